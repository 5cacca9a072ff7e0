/*
 * Encodes bytes as unpadded base64url and decodes such text strictly. encode packs each three
 * bytes into 24 bits and writes four alphabet characters, then two or three characters for a
 * trailing one or two bytes. decode strips and checks the padding, maps each character through
 * sextet, and releases a byte each time eight bits have gathered. It rejects any leftover non-zero
 * bits.
 */
#include "core/companion/Base64URL.h"

#include <cstdint>

namespace pondrel::Base64URL {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverse of kAlphabet: the index of c in it, or -1 for any other character, which makes decode
// fail.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '-')
    return 62;
  if (c == '_')
    return 63;
  return -1;
}

}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  // Four characters per three bytes, rounded up: 5 bytes reserve (20 + 2) / 3 = 7, exactly the
  // output length.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One leftover byte holds 8 bits, so two characters (12 bits) cover it; two bytes hold 16 bits,
  // so three characters (18 bits). The unused low bits are zero, as decode demands.
  if (rest == 1) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
  } else if (rest == 2) {
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::string> decode(std::string_view text) {
  // Padding is accepted only where it belongs: at the end, up to a multiple of four.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '=')
    --end;
  std::size_t padding = text.size() - end;
  if (padding > 0 && (padding > 2 || text.size() % 4 != 0))
    return std::nullopt;
  std::string_view body = text.substr(0, end);
  // A length of 4n+1 leaves only 6 bits in its last group, too few for a byte.
  if (body.size() % 4 == 1)
    return std::nullopt;

  std::string out;
  out.reserve(body.size() * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : body) {
    int value = sextet(c);
    if (value < 0)
      return std::nullopt;
    buffer = (buffer << 6) | uint32_t(value);
    bits += 6;
    // Example "AQ": 6 bits, then 12; at 12 the top eight give byte 1, bits drops to 4, and the low
    // four bits left must be zero.
    if (bits >= 8) {
      bits -= 8;
      out += char((buffer >> bits) & 0xff);
    }
  }
  // The bits left over must be zero, as a standard decoder that rejects non-canonical input
  // requires.
  if ((buffer & ((1u << bits) - 1)) != 0)
    return std::nullopt;
  if (padding > 0 && (body.size() + padding) % 4 != 0)
    return std::nullopt;
  return out;
}

}  // namespace pondrel::Base64URL
