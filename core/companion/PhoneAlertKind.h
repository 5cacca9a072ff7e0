#pragma once

#include "core/model/TextEnum.h"

#include <optional>
#include <string_view>

namespace pondrel {

/// How the phone books one meeting alert: as an alarm that rings through silent modes, or as
/// an ordinary notification. Exchanged with the phone as its text.
enum class PhoneAlertKind { alarm, notification };

inline constexpr TextEnumTable<PhoneAlertKind, 2> kPhoneAlertKindTexts{{{
    {PhoneAlertKind::alarm, "alarm"},
    {PhoneAlertKind::notification, "notification"},
}}};
constexpr std::string_view toText(PhoneAlertKind value) { return kPhoneAlertKindTexts.text(value); }
/// None for any text but the two exact ones.
inline std::optional<PhoneAlertKind> phoneAlertKindFromText(std::string_view text) {
  return kPhoneAlertKindTexts.parse(text);
}

}  // namespace pondrel
