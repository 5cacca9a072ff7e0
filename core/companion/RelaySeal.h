#pragma once

#include "core/base/Date.h"
#include "core/companion/RelayKey.h"
#include "core/companion/RelayMessage.h"

#include <optional>
#include <string>
#include <string_view>

/// The sealed text that the account server and the phones receive: "1." + the key id + "." +
/// base64url (unpadded) of the 12-byte nonce, the ciphertext and the 16-byte tag, sealed with
/// ChaCha20-Poly1305 under the relay key, a fresh random nonce and no associated data. The
/// server sees only which key sealed it.
namespace pondrel::RelaySeal {

inline constexpr std::string_view version = "1";

/// Seals the message's wire JSON with a fresh nonce.
std::string seal(const RelayMessage& message, const RelayKey& key);

/// The key id part of a sealed text (possibly empty), or none unless the text has exactly
/// three "."-separated parts and the first is "1". Lets a receiver with several keys choose.
std::optional<std::string> keyID(std::string_view sealed);

/// The receiving side: none for another version or key, a damaged or tampered box, or a
/// plaintext that does not decode.
std::optional<RelayMessage> open(std::string_view sealed, const RelayKey& key, Date receivedAt);

}  // namespace pondrel::RelaySeal
