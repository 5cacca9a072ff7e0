/*
 * Makes and reads the 32-byte relay key, and derives values from it. A key comes from raw bytes,
 * random generation, the base64url stored text or a pairing link, and each path but generation
 * ends in fromRaw's length check. From a key come the hex id (SHA-256 over idLabel and the key),
 * the stored text, the link, and per-message collapse ids (HMAC-SHA-256 keyed by it).
 */
#include "core/companion/RelayKey.h"

#include "core/base/Text.h"
#include "core/base/Url.h"
#include "core/companion/Base64URL.h"

#include <sodium.h>

#include <cstring>

namespace pondrel {

namespace {

// Two lowercase digits per byte, high nibble first: 0x3f becomes "3f".
std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0f];
  }
  return out;
}

void ensureSodium() {
  // Safe to call repeatedly and from any thread; it fails only without a random source,
  // where no key could be made at all.
  if (sodium_init() < 0)
    std::abort();
}

}  // namespace

std::optional<RelayKey> RelayKey::fromRaw(std::string_view bytes) {
  if (bytes.size() != size)
    return std::nullopt;
  RelayKey key;
  std::memcpy(key.raw_.data(), bytes.data(), size);
  return key;
}

RelayKey RelayKey::generate() {
  ensureSodium();
  RelayKey key;
  randombytes_buf(key.raw_.data(), size);
  return key;
}

std::optional<RelayKey> RelayKey::fromStored(std::string_view stored) {
  auto bytes = Base64URL::decode(stored);
  if (!bytes)
    return std::nullopt;
  auto key = fromRaw(*bytes);
  // The decoded copy is wiped once the key has taken it, whether or not its length fitted.
  sodium_memzero(bytes->data(), bytes->size());
  return key;
}

std::optional<RelayKey> RelayKey::fromPairingLink(std::string_view link) {
  auto url = Url::parse(link);
  // Scheme and host compare lowercased; queryItems percent-decodes the k value before base64url
  // decoding.
  if (!url || text::lowercased(url->scheme()) != "pondrel" || text::lowercased(url->host()) != "pair")
    return std::nullopt;
  if (!url->query())
    return std::nullopt;
  // Only the first item named exactly "k" decides: a bare "k" without a value fails rather than
  // falling through to a later one.
  for (const QueryItem& item : url->queryItems()) {
    if (item.name != "k")
      continue;
    if (!item.value)
      return std::nullopt;
    return fromStored(*item.value);
  }
  return std::nullopt;
}

std::string RelayKey::id() const {
  ensureSodium();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(idLabel.data()), idLabel.size());
  crypto_hash_sha256_update(&state, raw_.data(), raw_.size());
  crypto_hash_sha256_final(&state, digest);
  // Keeps the first 8 of the 32 digest bytes, giving 16 hex digits.
  return hex(digest, 8);
}

std::string RelayKey::stored() const { return Base64URL::encode(bytes()); }

std::string RelayKey::pairingLink() const { return std::string(pairingPrefix) + stored(); }

std::string RelayKey::collapseID(std::string_view messageID) const {
  ensureSodium();
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, raw_.data(), raw_.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(collapseLabel.data()),
                                collapseLabel.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(messageID.data()), messageID.size());
  crypto_auth_hmacsha256_final(&state, mac);
  // Keeps the first 16 of the 32 MAC bytes, giving 32 hex digits.
  return hex(mac, 16);
}

}  // namespace pondrel
