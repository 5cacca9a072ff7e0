#pragma once

#include <string>

namespace pondrel {

/// Why a Shortcuts action failed; each carries one complete, localized sentence, and a D-Bus
/// error name so a caller can tell them apart without reading the sentence.
enum class ShortcutsError { notReady, linksOff, badRequest, noMeeting };

/// The English sentence, which is also the localization key.
const char* englishMessage(ShortcutsError error);
/// The sentence in the user's language.
std::string message(ShortcutsError error);
/// "com.pondrel.Pondrel.Error.NotReady" and so on.
const char* dbusErrorName(ShortcutsError error);

}  // namespace pondrel
