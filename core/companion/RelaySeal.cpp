/*
 * Turns a relay message into sealed text and back. seal draws a fresh nonce, encrypts the
 * message's wire JSON under the key and joins the version, the key id and base64url of the nonce
 * followed by the box. open undoes each step in reverse, and keyID reads the same split so a
 * receiver can pick a key before opening.
 */
#include "core/companion/RelaySeal.h"

#include "core/companion/Base64URL.h"
#include "core/companion/ChaCha20Poly1305.h"

#include <cstdlib>
#include <vector>

namespace pondrel::RelaySeal {

namespace {

// Splits at every "." and keeps empty parts; stops early once there are more than three.
std::vector<std::string_view> parts(std::string_view sealed) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // At most four parts come out, e.g. "1.a.b.c.d" gives "1", "a", "b", "c", which is enough for
  // callers to refuse anything but three.
  while (out.size() <= 3) {
    std::size_t dot = sealed.find('.', start);
    if (dot == std::string_view::npos) {
      out.push_back(sealed.substr(start));
      break;
    }
    out.push_back(sealed.substr(start, dot - start));
    start = dot + 1;
  }
  return out;
}

}  // namespace

std::string seal(const RelayMessage& message, const RelayKey& key) {
  std::string nonce = ChaCha20Poly1305::randomBytes(ChaCha20Poly1305::nonceBytes);
  auto box = ChaCha20Poly1305::seal(message.encoded(), {}, nonce, key.bytes());
  // A 32-byte key and a 12-byte nonce cannot fail.
  if (!box)
    std::abort();
  return std::string(version) + "." + key.id() + "." + Base64URL::encode(nonce + *box);
}

std::optional<std::string> keyID(std::string_view sealed) {
  auto split = parts(sealed);
  if (split.size() != 3 || split[0] != version)
    return std::nullopt;
  return std::string(split[1]);
}

std::optional<RelayMessage> open(std::string_view sealed, const RelayKey& key, Date receivedAt) {
  auto split = parts(sealed);
  if (split.size() != 3 || split[0] != version || split[1] != key.id())
    return std::nullopt;
  auto bytes = Base64URL::decode(split[2]);
  // Fewer than 28 bytes cannot hold both the 12-byte nonce and the 16-byte tag.
  if (!bytes || bytes->size() < ChaCha20Poly1305::nonceBytes + ChaCha20Poly1305::tagBytes)
    return std::nullopt;
  std::string_view all(*bytes);
  // The first 12 bytes are the nonce; the rest is the ciphertext followed by the tag, in the order
  // seal wrote them.
  auto plaintext = ChaCha20Poly1305::open(all.substr(ChaCha20Poly1305::nonceBytes), {},
                                          all.substr(0, ChaCha20Poly1305::nonceBytes), key.bytes());
  if (!plaintext)
    return std::nullopt;
  return RelayMessage::decoded(*plaintext, receivedAt);
}

}  // namespace pondrel::RelaySeal
