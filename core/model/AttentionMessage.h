#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/model/AttentionAlert.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// What one inbox, relay or link message asks for: add an alert (replacing one with the same
/// id), or resolve the alert with an id. `parse` is the one validation of the JSON message
/// form that agents drop into the inbox; a message that breaks a rule gives no message at all.
struct AttentionMessage {
  enum class Kind { alert, resolve };

  Kind kind = Kind::alert;
  /// The alert to add (kind alert).
  AttentionAlert alert;
  /// The id concerned: the alert's id, or the id to resolve.
  std::string id;

  static AttentionMessage makeAlert(AttentionAlert alert);
  static AttentionMessage makeResolve(std::string id);

  bool operator==(const AttentionMessage&) const = default;

  /// Schemes an alert from a message may open, compared with the lower-cased scheme.
  static constexpr std::array<std::string_view, 4> openableSchemes{"https", "http", "claude", "codex"};

  static constexpr std::size_t maxIDLength = 200;
  static constexpr std::size_t maxSourceLength = 40;
  static constexpr std::size_t maxTitleLength = 200;
  static constexpr std::size_t maxBodyLength = 1200;

  /// Reads one message. `receivedAt` is when the caller received it (the inbox file's
  /// modification time, or the link's arrival); an alert is never dated after it. The
  /// message's "created" counts seconds since 1970.
  static std::optional<AttentionMessage> parse(std::string_view bytes, Date receivedAt);
  /// The same rules for a message already read as JSON.
  static std::optional<AttentionMessage> parseValue(const Json& message, Date receivedAt);

  /// The kind named exactly by the text; "timer", unknown texts and no text give `other`, so
  /// no message can raise a timer alert.
  static AttentionAlert::Kind inboxKind(std::optional<std::string_view> text);

  /// A JSON string that, trimmed of spaces and tabs, holds 3 to 200 ASCII letters, digits,
  /// "-" and "." with at least one "."; none for anything else.
  static std::optional<std::string> bundleID(const Json* value);

  static bool isOpenable(const Url& url);
};

}  // namespace pondrel
