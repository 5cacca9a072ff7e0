#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The AEAD cipher of RFC 8439 (ChaCha20-Poly1305, 96-bit nonce), on byte strings. The relay
/// seal uses it without associated data; the associated data is here so the primitive can be
/// checked against the RFC's own test vector.
namespace pondrel::ChaCha20Poly1305 {

inline constexpr std::size_t keyBytes = 32;
inline constexpr std::size_t nonceBytes = 12;
inline constexpr std::size_t tagBytes = 16;

/// The ciphertext (as long as the plaintext) followed by the 16-byte tag. None only for a key
/// or nonce of the wrong length.
std::optional<std::string> seal(std::string_view plaintext, std::string_view associatedData, std::string_view nonce,
                                std::string_view key);

/// The plaintext, or none when the box is too short, a length is wrong or authentication
/// fails.
std::optional<std::string> open(std::string_view box, std::string_view associatedData, std::string_view nonce,
                                std::string_view key);

/// `count` bytes from the system's secure random source.
std::string randomBytes(std::size_t count);

}  // namespace pondrel::ChaCha20Poly1305
