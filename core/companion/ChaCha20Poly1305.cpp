/*
 * Wraps libsodium's IETF ChaCha20-Poly1305 AEAD and its random source behind byte-string calls.
 * seal and open first check the key and nonce lengths, then call ensureSodium so libsodium is
 * initialised before any primitive runs. seal writes ciphertext and tag into one buffer, and open
 * returns plaintext only when the tag verifies.
 */
#include "core/companion/ChaCha20Poly1305.h"

#include <sodium.h>

#include <cstdlib>

namespace pondrel::ChaCha20Poly1305 {

namespace {

// Ties the header's constants to libsodium's, so the length checks in seal and open match what
// libsodium reads.
static_assert(keyBytes == crypto_aead_chacha20poly1305_ietf_KEYBYTES);
static_assert(nonceBytes == crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
static_assert(tagBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// sodium_init answers negative only on failure, and libsodium cannot be used after that, so the
// process aborts.
void ensureSodium() {
  if (sodium_init() < 0)
    std::abort();
}

}  // namespace

std::optional<std::string> seal(std::string_view plaintext, std::string_view associatedData, std::string_view nonce,
                                std::string_view key) {
  if (nonce.size() != nonceBytes || key.size() != keyBytes)
    return std::nullopt;
  ensureSodium();
  // Sized for the ciphertext plus the 16-byte tag: a 5-byte plaintext gets a 21-byte box.
  std::string box(plaintext.size() + tagBytes, '\0');
  unsigned long long length = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(box.data()), &length, bytes(plaintext),
                                            plaintext.size(), bytes(associatedData), associatedData.size(), nullptr,
                                            bytes(nonce), bytes(key));
  box.resize(static_cast<std::size_t>(length));
  return box;
}

std::optional<std::string> open(std::string_view box, std::string_view associatedData, std::string_view nonce,
                                std::string_view key) {
  // A box shorter than the tag cannot hold one, and the size subtraction below would wrap.
  if (nonce.size() != nonceBytes || key.size() != keyBytes || box.size() < tagBytes)
    return std::nullopt;
  ensureSodium();
  std::string plaintext(box.size() - tagBytes, '\0');
  unsigned long long length = 0;
  // A nonzero return means the tag did not verify, and the partly written plaintext buffer is
  // discarded.
  if (crypto_aead_chacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plaintext.data()), &length, nullptr,
                                                bytes(box), box.size(), bytes(associatedData), associatedData.size(),
                                                bytes(nonce), bytes(key)) != 0)
    return std::nullopt;
  plaintext.resize(static_cast<std::size_t>(length));
  return plaintext;
}

// Fills count bytes from libsodium's random source.
std::string randomBytes(std::size_t count) {
  ensureSodium();
  std::string out(count, '\0');
  randombytes_buf(out.data(), count);
  return out;
}

}  // namespace pondrel::ChaCha20Poly1305
