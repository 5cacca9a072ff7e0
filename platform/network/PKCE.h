#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

/// Proof Key for Code Exchange (RFC 7636, method S256) for every browser sign-in: random
/// code verifiers and state values, and the code challenge of a verifier.
namespace pondrel::PKCE {

/// The 66 characters a verifier may hold: "A"-"Z", "a"-"z", "0"-"9", "-", ".", "_", "~".
inline constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

/// Fills a buffer with random bytes.
using RandomBytes = std::function<void(unsigned char* bytes, std::size_t count)>;

/// Exactly `length` characters of the alphabet from the system's secure random source.
/// Sign-ins use 64 for the code verifier and 32 for the state value.
std::string randomString(std::size_t length);

/// The same from a given byte source. Bytes 0 to 194 each give `kAlphabet[byte % 66]`;
/// higher bytes are skipped, and further passes of `length` bytes are drawn until the text
/// is full.
std::string randomString(std::size_t length, const RandomBytes& random);

/// Base64url (no padding) of the SHA-256 digest of the verifier's UTF-8 bytes: 43 characters.
std::string challenge(std::string_view verifier);

}  // namespace pondrel::PKCE
