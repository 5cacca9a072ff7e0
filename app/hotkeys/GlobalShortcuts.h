#pragma once

#include "app/hotkeys/GlobalShortcutKeys.h"
#include "platform/x11/KeyGrabs.h"

#include <QObject>

#include <vector>

namespace pondrel {

class ShortcutStore;

/// The store's combinations as system-wide hot keys, grabbed on the X root window. They are
/// grabbed again from scratch on the event-loop turn after each change of the combinations,
/// of the store's recording flag and of the keyboard mapping; while a row records nothing is
/// grabbed, so the typed keys reach the row. A combination another application holds is
/// skipped without a word: the settings still show it, the others still work. Under a
/// Wayland session only keys that reach XWayland arrive.
///
/// While one of our own windows grabs the keyboard (the panel is a popup), the X server gives
/// every key to that window and the root-window grabs never fire; so a key press that reaches
/// any of our windows and matches a combination carries out its action too, and goes no
/// further.
class GlobalShortcuts final : public QObject, public GlobalShortcutKeys {
  Q_OBJECT

public:
  explicit GlobalShortcuts(ShortcutStore& store, QObject* parent = nullptr);
  ~GlobalShortcuts() override;

  /// The actions whose combination is grabbed now.
  const std::vector<ShortcutAction>& grabbed() const { return grabbed_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void scheduleRegistration();
  void registerAll();
  void fire(int index);
  void run(ShortcutAction action);

  ShortcutStore& store_;
  KeyGrabs keys_;
  /// The action of each combination of the last grab, by its index there.
  std::vector<ShortcutAction> asked_;
  std::vector<ShortcutAction> grabbed_;
  bool scheduled_ = false;
};

}  // namespace pondrel
