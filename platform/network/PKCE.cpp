#include "platform/network/PKCE.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace pondrel::PKCE {

namespace {

// Bytes 0 to 194 are used: the first 63 characters get three byte values each, ".", "_"
// and "~" two. That slight lean costs less than one bit over a whole 64-character verifier.
constexpr unsigned kLastAcceptedByte = 194;

void ensureSodium() {
  // Thread-safe and idempotent; it fails only when the system has no random source at all,
  // and then no sign-in can be made safely.
  static const bool ready = sodium_init() >= 0;
  if (!ready)
    std::abort();
}

}  // namespace

std::string randomString(std::size_t length) {
  ensureSodium();
  return randomString(length, [](unsigned char* bytes, std::size_t count) { randombytes_buf(bytes, count); });
}

std::string randomString(std::size_t length, const RandomBytes& random) {
  std::string text;
  text.reserve(length);
  std::vector<unsigned char> bytes(length);
  while (text.size() < length) {
    random(bytes.data(), bytes.size());
    for (unsigned char byte : bytes) {
      if (byte > kLastAcceptedByte || text.size() == length)
        continue;
      text += kAlphabet[byte % kAlphabet.size()];
    }
  }
  return text;
}

std::string challenge(std::string_view verifier) {
  ensureSodium();
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::array<char, sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, kVariant)> encoded{};
  sodium_bin2base64(encoded.data(), encoded.size(), digest.data(), digest.size(), kVariant);
  return std::string(encoded.data());
}

}  // namespace pondrel::PKCE
