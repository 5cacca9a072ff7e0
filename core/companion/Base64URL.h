#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Base64url (RFC 4648 section 5) as the relay writes it: the URL-safe alphabet without "="
/// padding, so keys and sealed texts fit into links and JSON without escaping.
namespace pondrel::Base64URL {

/// The unpadded base64url text of the bytes.
std::string encode(std::string_view bytes);

/// The bytes of base64url text, with or without its "=" padding. Anything outside the
/// alphabet (white space included), a wrong length or stray bits in the last character give
/// none, so one text never reads as two different byte strings.
std::optional<std::string> decode(std::string_view text);

}  // namespace pondrel::Base64URL
