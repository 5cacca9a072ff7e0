#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// What goes to the phones: a new attention alert, or the resolution of one. Its wire form
/// is a small JSON record ("v", "type", "id" and, for an alert, "source", "kind", "title",
/// "body", "open", "created" in seconds since 1970, "takeover"), which the seal encrypts.
struct RelayMessage {
  enum class Kind { alert, resolve };

  Kind kind = Kind::alert;
  /// The alert (kind alert).
  AttentionAlert alert;
  /// The id of the resolved alert (kind resolve).
  std::string resolvedID;

  static RelayMessage makeAlert(AttentionAlert alert);
  static RelayMessage makeResolve(std::string id);

  /// The alert's id, or the resolved id.
  const std::string& id() const { return kind == Kind::alert ? alert.id : resolvedID; }

  /// Counted in user-perceived characters.
  static constexpr std::size_t maxTitle = 120;
  static constexpr std::size_t maxBody = 500;
  static constexpr std::size_t maxSource = 40;
  static constexpr std::size_t maxID = 200;

  /// The compact wire JSON. Title and body are clipped; the source is not; the alert's
  /// application to bring forward stays on this computer.
  std::string encoded() const;

  /// The receiving side: reads the wire JSON arriving at `receivedAt`; none for anything
  /// malformed (a wrong type on any known key fails the whole record).
  static std::optional<RelayMessage> decoded(std::string_view bytes, Date receivedAt);

  /// Trimmed; beyond `limit` characters, the first `limit` trimmed again plus "…".
  static std::string clip(std::string_view text, std::size_t limit);

  /// Same kind and equal payload.
  bool operator==(const RelayMessage& other) const;
};

}  // namespace pondrel
