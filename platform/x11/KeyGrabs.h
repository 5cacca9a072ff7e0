#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace pondrel {

/// Key combinations grabbed on the X root window, so they reach this application whichever
/// window has the keyboard. It talks to the X server over a connection of its own, so it
/// works whatever Qt platform draws the windows; without an X display (a Wayland session
/// without XWayland) it grabs nothing. Main thread only.
class KeyGrabs : public QObject {
  Q_OBJECT

public:
  /// X modifier masks of the combinations.
  static constexpr std::uint16_t shift = 1 << 0;
  static constexpr std::uint16_t control = 1 << 2;
  static constexpr std::uint16_t mod1 = 1 << 3;
  static constexpr std::uint16_t mod4 = 1 << 6;

  struct Combination {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;
    bool operator==(const Combination&) const = default;
  };

  explicit KeyGrabs(QObject* parent = nullptr);
  ~KeyGrabs() override;

  /// Whether an X server answered.
  bool isConnected() const;

  /// Releases every grab of this object, then grabs each combination on every key that
  /// types its symbol in the current mapping, also with Caps Lock and Num Lock on. Answers
  /// per combination whether it is grabbed: false for a key the mapping lacks, or when
  /// another client holds the combination (that one is skipped; the others still count).
  std::vector<bool> grab(const std::vector<Combination>& combinations);
  void releaseAll();

signals:
  /// Once per press of a grabbed combination, with its index in the last `grab`; a held
  /// key's repeats are ignored until it is released.
  void pressed(int index);
  /// After the server's keyboard mapping changed; grabs may now sit on the wrong keys.
  void mappingChanged();

private:
  void readEvents();

  struct Connection;
  std::unique_ptr<Connection> x_;
};

}  // namespace pondrel
