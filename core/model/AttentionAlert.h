#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/base/Url.h"
#include "core/model/TextEnum.h"

#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// A question or notice that must reach the user outside the calendar: from a coding agent
/// (the inbox), a script or shortcut (the URL scheme) or the quick timer. The same value goes
/// to the phones through the relay.
struct AttentionAlert {
  enum class Kind { question, finished, approval, other, done, timer };

  /// Chosen by the sender; a later alert with the same id replaces the earlier one.
  std::string id;
  /// Who is asking, as shown to the user.
  std::string source;
  Kind kind = Kind::other;
  std::string title;
  /// May hold line breaks.
  std::string body;
  std::optional<Url> openURL;
  /// Desktop id of the application to bring forward for this alert.
  std::optional<std::string> activateApp;
  Date createdAt;
  /// When false the alert only waits in the list and never takes over the screen.
  bool wantsTakeover = true;

  bool operator==(const AttentionAlert&) const = default;

  /// Every kind but `done` waits for the user's answer.
  bool needsAnswer() const { return kind != Kind::done; }

  /// The body's non-blank lines, each trimmed of spaces and tabs, joined with one space.
  std::string oneLineBody() const;
};

/// The source the script commands give their alerts. It is stored with the alert and handed
/// to the user's shortcuts as it stands, so it keeps its first spelling; screens show "Script".
inline constexpr std::string_view kScriptAlertSource = "AppleScript";

inline constexpr TextEnumTable<AttentionAlert::Kind, 6> kAttentionAlertKindTexts{{{
    {AttentionAlert::Kind::question, "question"},
    {AttentionAlert::Kind::finished, "finished"},
    {AttentionAlert::Kind::approval, "approval"},
    {AttentionAlert::Kind::other, "other"},
    {AttentionAlert::Kind::done, "done"},
    {AttentionAlert::Kind::timer, "timer"},
}}};
constexpr std::string_view toText(AttentionAlert::Kind value) { return kAttentionAlertKindTexts.text(value); }
inline std::optional<AttentionAlert::Kind> attentionKindFromText(std::string_view text) {
  return kAttentionAlertKindTexts.parse(text);
}

/// The stored form: every key but "openURL" and "activateApp" is required, and a missing key,
/// a mistyped value, an unknown kind or an unreadable link fails the read.
bool fromJson(const Json& value, AttentionAlert& out);
/// Keys named after the fields; "createdAt" in seconds since 2001; absent optionals left out.
Json toJson(const AttentionAlert& alert);

}  // namespace pondrel
