#pragma once

#include "core/base/Json.h"
#include "core/model/TextEnum.h"

#include <optional>
#include <string_view>

namespace pondrel {

/// The calendar services an account can be connected to, stored as "google" and "microsoft".
enum class AccountKind { google, microsoft };

inline constexpr TextEnumTable<AccountKind, 2> kAccountKindTexts{{{
    {AccountKind::google, "google"},
    {AccountKind::microsoft, "microsoft"},
}}};
constexpr std::string_view toText(AccountKind value) { return kAccountKindTexts.text(value); }
inline std::optional<AccountKind> accountKindFromText(std::string_view text) { return kAccountKindTexts.parse(text); }

/// Only the two stored texts read; anything else fails.
bool fromJson(const Json& value, AccountKind& out);
inline Json toJson(AccountKind kind) { return std::string(toText(kind)); }

}  // namespace pondrel
