#include "app/theme/Accessibility.h"

namespace pondrel::Accessibility {

namespace {

FixedDisplayPreferences& allOff() {
  // Never destroyed: it may be read until the very end of the process.
  static auto* source = new FixedDisplayPreferences;
  return *source;
}

DisplayPreferencesSource* installed = nullptr;

}  // namespace

DisplayPreferencesSource& source() { return installed ? *installed : allOff(); }

void install(DisplayPreferencesSource* source) { installed = source; }

Scope::Scope(DisplayPreferences preferences) : fixed_(preferences), previous_(installed) { installed = &fixed_; }

Scope::~Scope() { installed = previous_; }

}  // namespace pondrel::Accessibility
