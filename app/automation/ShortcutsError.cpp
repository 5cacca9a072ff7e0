/*
 * Maps each ShortcutsError to its English sentence, to that sentence translated, and to its D-Bus
 * error name.
 */
#include "app/automation/ShortcutsError.h"

#include "app/localization/L10n.h"

namespace pondrel {

const char* englishMessage(ShortcutsError error) {
  switch (error) {
  case ShortcutsError::notReady:
    return "Pondrel did not start in time. Open it and try again.";
  case ShortcutsError::linksOff:
    return "Turn on \"Let links and scripts trigger alerts\" in Pondrel settings, under Automation.";
  case ShortcutsError::badRequest:
    return "Pondrel could not use that request.";
  case ShortcutsError::noMeeting:
    return "No meeting is coming up.";
  }
  // Reached only for a value outside the four named ones.
  return "";
}

// The English text is the translation key, so rewording a sentence in englishMessage also changes
// which translation is found.
std::string message(ShortcutsError error) { return L10n::text(englishMessage(error)); }

const char* dbusErrorName(ShortcutsError error) {
  switch (error) {
  case ShortcutsError::notReady:
    return "com.pondrel.Pondrel.Error.NotReady";
  case ShortcutsError::linksOff:
    return "com.pondrel.Pondrel.Error.LinksOff";
  case ShortcutsError::badRequest:
    return "com.pondrel.Pondrel.Error.BadRequest";
  case ShortcutsError::noMeeting:
    return "com.pondrel.Pondrel.Error.NoMeeting";
  }
  return "";
}

}  // namespace pondrel
