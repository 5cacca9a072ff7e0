#pragma once

#include "platform/accessibility/DisplayPreferences.h"

/// The display preferences every alert surface reads while it paints. The application
/// installs the settings-portal reader at start; until then, and in picture jobs, both
/// preferences are off. Main thread only.
namespace pondrel::Accessibility {

/// The source views read and whose `changed` signal they follow.
DisplayPreferencesSource& source();

/// Makes `source` the current one (not owned; it must outlive its use), or the built-in
/// all-off source for null.
void install(DisplayPreferencesSource* source);

inline bool reduceMotion() { return source().current().reduceMotion; }
inline bool increaseContrast() { return source().current().increaseContrast; }

/// Makes fixed preferences current while the scope lives (a test or a picture job).
class Scope {
public:
  explicit Scope(DisplayPreferences preferences);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  void set(DisplayPreferences preferences) { fixed_.set(preferences); }

private:
  FixedDisplayPreferences fixed_;
  DisplayPreferencesSource* previous_;
};

}  // namespace pondrel::Accessibility
