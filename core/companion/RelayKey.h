#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The symmetric key that this computer and its paired phones share: the phones learn it
/// from the pairing link, and every relayed message is sealed with it.
class RelayKey {
public:
  static constexpr std::size_t size = 32;

  /// Hashed in front of the key bytes to make the key id. Every program that seals or opens
  /// relay messages must use exactly this text, or the two ends cannot find each other's
  /// keys; it must never change.
  static constexpr std::string_view idLabel = "PondrelRelayKeyIdentifier/v1:";
  static_assert(idLabel.size() == 29);

  /// Hashed in front of a message id to make its collapse id (see `collapseID`).
  static constexpr std::string_view collapseLabel = "PondrelRelayCollapse/v1:";

  static constexpr std::string_view pairingPrefix = "pondrel://pair?k=";

  /// None unless exactly 32 bytes.
  static std::optional<RelayKey> fromRaw(std::string_view bytes);
  /// A new key from the system's secure random source.
  static RelayKey generate();
  /// None unless the text reads as base64url of exactly 32 bytes.
  static std::optional<RelayKey> fromStored(std::string_view stored);
  /// Reads "pondrel://pair?k=…" (scheme and host in any letter case); the first "k" item
  /// counts. None for anything else.
  static std::optional<RelayKey> fromPairingLink(std::string_view link);

  const std::array<uint8_t, size>& raw() const { return raw_; }
  std::string_view bytes() const { return {reinterpret_cast<const char*>(raw_.data()), raw_.size()}; }

  /// 16 lowercase hexadecimal digits: the first 8 bytes of SHA-256 of `idLabel` and the key.
  std::string id() const;
  /// 43 characters of unpadded base64url: the key's form in the keyring and the link.
  std::string stored() const;
  std::string pairingLink() const;

  /// The push service's collapse id of a message: HMAC-SHA-256 under this key of
  /// `collapseLabel` followed by the id's bytes, its first 16 bytes as 32 lowercase hex
  /// digits. An alert and its resolve share it; unlike a plain hash of the id, the server
  /// cannot test guesses of an id against it.
  std::string collapseID(std::string_view messageID) const;

  bool operator==(const RelayKey&) const = default;

private:
  RelayKey() = default;
  std::array<uint8_t, size> raw_{};
};

}  // namespace pondrel
