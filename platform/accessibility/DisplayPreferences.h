#pragma once

#include <QObject>

namespace pondrel {

/// The desktop's accessibility display settings that the alert surfaces follow.
struct DisplayPreferences {
  /// Drop fades, hover scaling and switch animations.
  bool reduceMotion = false;
  /// Plain white secondary texts and white borders around controls.
  bool increaseContrast = false;
  bool operator==(const DisplayPreferences&) const = default;
};

/// Where the current display preferences come from; `changed` fires when they change, so
/// views on screen can redraw.
class DisplayPreferencesSource : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual DisplayPreferences current() const = 0;

signals:
  void changed();
};

/// A source whose preferences are set by its owner: both off until told otherwise. Picture
/// jobs and tests use it.
class FixedDisplayPreferences : public DisplayPreferencesSource {
  Q_OBJECT
public:
  explicit FixedDisplayPreferences(DisplayPreferences preferences = {}, QObject* parent = nullptr)
      : DisplayPreferencesSource(parent), preferences_(preferences) {}

  DisplayPreferences current() const override { return preferences_; }

  void set(DisplayPreferences preferences) {
    if (preferences == preferences_)
      return;
    preferences_ = preferences;
    emit changed();
  }

private:
  DisplayPreferences preferences_;
};

}  // namespace pondrel
