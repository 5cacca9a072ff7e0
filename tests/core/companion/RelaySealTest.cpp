/*
 * Exercises the relay's sealing stack from the bottom up: the ChaCha20-Poly1305 primitive,
 * unpadded URL-safe Base64, the 32-byte RelayKey and its text forms, RelayMessage clipping, JSON
 * encoding and strict decoding, and RelaySeal. RelaySeal produces texts of the form "1.<key
 * id>.<Base64URL payload>". The hex and counting helpers build exact byte inputs, and sequenceKey,
 * made of bytes 0 to 31, makes every key-derived string fixed so it can be compared literally.
 * Decoding takes a receive time because missing or future creation times fall back to it.
 */
#include "core/companion/Base64URL.h"
#include "core/companion/ChaCha20Poly1305.h"
#include "core/companion/RelayKey.h"
#include "core/companion/RelayMessage.h"
#include "core/companion/RelaySeal.h"

#include <gtest/gtest.h>

#include <string>

namespace pondrel {
namespace {

// Reads two hex digits per output byte; the i + 1 bound skips a lone trailing digit instead of
// reading past the end.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// Emits lower-case digits, high nibble first, so results compare directly with the lower-case
// vectors. Reading each byte as unsigned char keeps values above 0x7f from sign-extending before
// the shift.
std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Produces count bytes valued first, first + 1, and so on. counting(32) is the key bytes 0..31,
// and counting(31) or counting(33) give keys one byte short or long.
std::string counting(std::size_t count, int first = 0) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i)
    out += char(first + int(i));
  return out;
}

// Dereferenced without a check because 32 bytes is the length fromRaw accepts, as
// KeysOnlyFromThirtyTwoBytes shows.
RelayKey sequenceKey() { return *RelayKey::fromRaw(counting(32)); }

// Fills every field, including a two-line body, an https link and a creation time with a half
// second, so encoding and sealing round trips cover each of them.
AttentionAlert sampleAlert() {
  AttentionAlert alert;
  alert.id = "build-42";
  alert.source = "Claude";
  alert.kind = AttentionAlert::Kind::question;
  alert.title = "Allow the migration?";
  alert.body = "It rewrites\nthree tables.";
  alert.openURL = Url::parse("https://example.com/run/42");
  alert.createdAt = Date::fromUnix(1767225600.5);
  alert.wantsTakeover = false;
  return alert;
}

TEST(RelaySealTest, AeadPrimitiveMeetsTheRfc8439Vector) {
  // RFC 8439 section 2.8.2.
  std::string key = fromHex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
  std::string nonce = fromHex("070000004041424344454647");
  std::string aad = fromHex("50515253c0c1c2c3c4c5c6c7");
  std::string plaintext =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be "
      "it.";
  std::string expected =
      "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69da92728b1a71de0a9e060b29"
      "05d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc3ff4def08e4b7a9de576d26586cec6"
      "4b6116"
      "1ae10b594f09e26a7e902ecbd0600691";
  // The expected hex is the ciphertext followed by the 16-byte Poly1305 tag, so seal returns both
  // in one string.
  auto box = ChaCha20Poly1305::seal(plaintext, aad, nonce, key);
  ASSERT_TRUE(box);
  EXPECT_EQ(toHex(*box), expected);
  EXPECT_EQ(ChaCha20Poly1305::open(*box, aad, nonce, key), plaintext);
  // Flipping the lowest bit of the first byte, and separately opening with empty associated data,
  // must both fail, since the tag covers the ciphertext and the AAD.
  std::string tampered = *box;
  tampered[0] ^= 1;
  EXPECT_FALSE(ChaCha20Poly1305::open(tampered, aad, nonce, key));
  EXPECT_FALSE(ChaCha20Poly1305::open(*box, "", nonce, key));
}

// encode writes the URL-safe alphabet without padding, so two bytes become three characters.
// decode accepts that form with or without correct padding and rejects the "+/" alphabet, extra
// padding, a lone leftover character, spaces, data after padding and nonzero spare bits. In "AB"
// the twelve bits give one byte plus four spare bits of 0001, so it fails. Empty text decodes to
// empty bytes, not to nothing.
TEST(RelaySealTest, Base64URLReading) {
  EXPECT_EQ(Base64URL::encode(fromHex("fbff")), "-_8");
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"-_8", fromHex("fbff")},       {"-_8=", fromHex("fbff")}, {"", std::string()},     {"AA", std::string(1, '\0')},
      {"AA==", std::string(1, '\0')}, {"+/8", std::nullopt},     {"-_8==", std::nullopt}, {"A", std::nullopt},
      {"AA =", std::nullopt},         {" AA", std::nullopt},     {"AA=A", std::nullopt},  {"AB", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Base64URL::decode(c.text), c.bytes) << c.text;
}

TEST(RelaySealTest, KeyFormsAndPublishedVectors) {
  RelayKey key = sequenceKey();
  // 32 bytes are 256 bits, which need 43 six-bit digits when unpadded, hence the 43-character
  // stored form.
  EXPECT_EQ(key.stored(), "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8");
  EXPECT_EQ(key.pairingLink(), "pondrel://pair?k=AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8");
  // Published so that every device that opens relay messages can check its label.
  EXPECT_EQ(key.id(), "6a10c15486fc7fe0");
  // collapseID depends on the key as well as the id: "build-42" under a freshly generated key
  // differs, and an empty id still yields 32 characters.
  EXPECT_EQ(key.collapseID("build-42"), "bcad155496a30a98f0a5f274f1ad904a");
  EXPECT_EQ(key.collapseID("").size(), 32u);
  EXPECT_NE(RelayKey::generate().collapseID("build-42"), key.collapseID("build-42"));

  for (int i = 0; i < 20; ++i) {
    RelayKey made = RelayKey::generate();
    std::string stored = made.stored();
    EXPECT_EQ(stored.size(), 43u);
    EXPECT_EQ(stored.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(RelayKey::fromStored(stored), made);
    EXPECT_EQ(made.id().size(), 16u);
  }
}

TEST(RelaySealTest, KeysOnlyFromThirtyTwoBytes) {
  EXPECT_FALSE(RelayKey::fromRaw(counting(31)));
  EXPECT_FALSE(RelayKey::fromRaw(counting(33)));
  EXPECT_FALSE(RelayKey::fromStored(Base64URL::encode(counting(31))));
  const std::string stored = sequenceKey().stored();
  struct Case {
    std::string link;
    bool gives;
  };
  const Case cases[] = {
      {"pondrel://pair?k=" + stored, true},
      {"PONDREL://PAIR?k=" + stored, true},
      {"pondrel://pair?k=" + stored + "&k=AAAA", true},
      {"pondrel://pair?x=1&k=" + stored, true},
      {"pondrel://pair?K=" + stored, false},
      {"pondrel://pair?k=", false},
      {"pondrel://pair?k", false},
      {"pondrel://pair", false},
      {"pondrel://pairing?k=" + stored, false},
      {"https://pair?k=" + stored, false},
  };
  for (const Case& c : cases) {
    auto key = RelayKey::fromPairingLink(c.link);
    EXPECT_EQ(key.has_value(), c.gives) << c.link;
    if (key) {
      // Every accepted link must equal sequenceKey, which shows the first k was used rather than
      // the later "AAAA".
      EXPECT_EQ(*key, sequenceKey());
    }
  }
}

// clip trims surrounding whitespace before measuring, so the padded 120-character title passes
// whole and blank text becomes empty.
TEST(RelaySealTest, ClipsTitleAndBody) {
  std::string title120(120, 'a');
  EXPECT_EQ(RelayMessage::clip("  " + title120 + "\n", 120), title120);
  // Traced: 119 a's, a space and b are 121 characters. The kept 120 end in that space, and the
  // expected text has it removed before the ellipsis. By contrast, 120 a's plus b keeps all 120
  // a's.
  EXPECT_EQ(RelayMessage::clip(std::string(119, 'a') + " b", 120), std::string(119, 'a') + "…");
  EXPECT_EQ(RelayMessage::clip(title120 + "b", 120), title120 + "…");
  EXPECT_EQ(RelayMessage::clip("   ", 120), "");
  // The two-byte é past the limit goes whole, leaving no partial UTF-8 sequence before the
  // ellipsis.
  EXPECT_EQ(RelayMessage::clip(std::string(120, 'e') + "\xC3\xA9", 120), std::string(120, 'e') + "…");
}

TEST(RelaySealTest, EncodesTheWireRecord) {
  auto resolve = json::parse(RelayMessage::makeResolve("build-42").encoded());
  ASSERT_TRUE(resolve);
  EXPECT_EQ(*resolve, Json::parse(R"({"v":1,"type":"resolve","id":"build-42"})"));

  // An alert record uses the short names open, created and takeover, and clips the title to 120
  // characters. It writes the creation time as fractional Unix seconds, leaves out activateApp
  // under either name, and drops open entirely when there is no link.
  AttentionAlert alert = sampleAlert();
  alert.activateApp = "org.example.Term";
  alert.title = std::string(130, 't');
  auto record = json::parse(RelayMessage::makeAlert(alert).encoded());
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["type"], "alert");
  EXPECT_EQ((*record)["kind"], "question");
  EXPECT_EQ((*record)["source"], "Claude");
  EXPECT_EQ((*record)["title"], std::string(120, 't') + "…");
  EXPECT_EQ((*record)["open"], "https://example.com/run/42");
  EXPECT_DOUBLE_EQ((*record)["created"].get<double>(), 1767225600.5);
  EXPECT_EQ((*record)["takeover"], false);
  EXPECT_FALSE(record->contains("activateApp"));
  EXPECT_FALSE(record->contains("activate"));
  alert.openURL.reset();
  EXPECT_FALSE(json::parse(RelayMessage::makeAlert(alert).encoded())->contains("open"));
}

// The envelope is strict: v must be the number 1, type exactly "resolve" or "alert", and the id
// non-empty and at most 200 characters (201 fails). A known member of the wrong type sinks the
// record, while a null title and unknown members are ignored.
TEST(RelaySealTest, DecodingRules) {
  const Date received = Date::fromUnix(1767225700);
  auto decode = [&](const std::string& text) { return RelayMessage::decoded(text, received); };
  const std::string head = R"({"v":1,"type":"alert","id":"a1")";

  EXPECT_EQ(decode(R"({"v":1,"type":"resolve","id":"a1"})"), RelayMessage::makeResolve("a1"));
  for (const std::string& bad : {
           std::string(R"({"v":2,"type":"resolve","id":"a1"})"),
           std::string(R"({"v":"1","type":"resolve","id":"a1"})"),
           std::string(R"({"v":1,"type":"resolve","id":""})"),
           R"({"v":1,"type":"resolve","id":")" + std::string(201, 'x') + "\"}",
           std::string(R"({"v":1,"type":"Resolve","id":"a1"})"),
           std::string(R"({"v":1,"id":"a1"})"),
           std::string(R"({"type":"resolve","id":"a1"})"),
           std::string(R"({"v":1,"type":"notice","id":"a1"})"),
           head + R"(,"takeover":"true"})",
           head + R"(,"created":"now"})",
           head + R"(,"title":5})",
           std::string("[1]"),
           std::string("not json"),
       })
    EXPECT_FALSE(decode(bad)) << bad;
  EXPECT_TRUE(decode(R"({"v":1,"type":"resolve","id":")" + std::string(200, 'x') + "\"}"));

  // Appends rest inside the alert object. On a decode failure it returns a default alert so the
  // later expectations still run.
  auto alertOf = [&](const std::string& rest) {
    auto message = decode(head + rest + "}");
    EXPECT_TRUE(message) << rest;
    return message ? message->alert : AttentionAlert{};
  };
  // With only the envelope, source falls back to "Something", kind to other, the creation time to
  // the receive time and takeover to true.
  AttentionAlert plain = alertOf("");
  EXPECT_EQ(plain.source, "Something");
  EXPECT_EQ(plain.kind, AttentionAlert::Kind::other);
  EXPECT_EQ(plain.createdAt, received);
  EXPECT_TRUE(plain.wantsTakeover);
  EXPECT_FALSE(plain.openURL);
  // A blank source counts as missing, and a 45-character source is clipped to 40 plus the
  // ellipsis.
  EXPECT_EQ(alertOf(R"(,"source":"   ","title":null,"unknown":[1])").source, "Something");
  EXPECT_EQ(alertOf(R"(,"source":")" + std::string(45, 's') + "\"").source, std::string(40, 's') + "…");
  EXPECT_EQ(alertOf(R"(,"kind":"timer")").kind, AttentionAlert::Kind::other);
  EXPECT_EQ(alertOf(R"(,"kind":"reboot")").kind, AttentionAlert::Kind::other);
  EXPECT_EQ(alertOf(R"(,"kind":"approval")").kind, AttentionAlert::Kind::approval);
  // A done alert has takeover turned off even when the sender asked for it.
  EXPECT_FALSE(alertOf(R"(,"kind":"done","takeover":true)").wantsTakeover);
  EXPECT_FALSE(alertOf(R"(,"takeover":false)").wantsTakeover);
  // Only http and https links survive, in any case. A file link or plain words leave openURL empty
  // while the alert itself still decodes.
  EXPECT_FALSE(alertOf(R"(,"open":"file:///etc/passwd")").openURL);
  EXPECT_FALSE(alertOf(R"(,"open":"not a link")").openURL);
  EXPECT_EQ(alertOf(R"(,"open":"HTTPS://example.com")").openURL, Url::parse("HTTPS://example.com"));
  // A creation time after the receive time, here by 100 seconds, is replaced by the receive time,
  // while an earlier one keeps its quarter second.
  EXPECT_EQ(alertOf(R"(,"created":1767225800)").createdAt, received);
  EXPECT_EQ(alertOf(R"(,"created":1767225600.25)").createdAt, Date::fromUnix(1767225600.25));
  EXPECT_EQ(alertOf(R"(,"title":")" + std::string(121, 't') + "\"").title, std::string(120, 't') + "…");
}

// Opening needs the sealing key, and both message types round trip. A different key, a changed
// payload character, another version digit or another key id each make open fail.
TEST(RelaySealTest, SealOpensOnlyWithItsKey) {
  RelayKey key = sequenceKey();
  RelayMessage alert = RelayMessage::makeAlert(sampleAlert());
  const Date received = Date::fromUnix(1767225700);

  std::string sealed = RelaySeal::seal(alert, key);
  EXPECT_EQ(sealed.rfind("1." + key.id() + ".", 0), 0u);
  EXPECT_EQ(RelaySeal::keyID(sealed), key.id());
  EXPECT_EQ(RelaySeal::open(sealed, key, received), alert);
  EXPECT_NE(RelaySeal::seal(alert, key), sealed);  // a fresh nonce each time

  RelayMessage resolve = RelayMessage::makeResolve("build-42");
  EXPECT_EQ(RelaySeal::open(RelaySeal::seal(resolve, key), key, received), resolve);

  EXPECT_FALSE(RelaySeal::open(sealed, RelayKey::generate(), received));
  std::string changed = sealed;
  // Swapping A and B keeps the payload valid Base64URL while changing its bytes.
  char& last = changed[changed.size() - 5];
  last = last == 'A' ? 'B' : 'A';
  EXPECT_FALSE(RelaySeal::open(changed, key, received));
  std::string versionTwo = sealed;
  versionTwo[0] = '2';
  EXPECT_FALSE(RelaySeal::open(versionTwo, key, received));
  std::string otherID = sealed;
  // Index 2 is the first character of the key id, just after "1.".
  otherID[2] = otherID[2] == '0' ? '1' : '0';
  EXPECT_FALSE(RelaySeal::open(otherID, key, received));
  EXPECT_FALSE(RelaySeal::open("1." + key.id() + "." + Base64URL::encode(counting(27)), key, received));
}

// keyID needs exactly three dot-separated parts led by "1". It returns the middle part even when
// empty, and nothing for any other count or version.
TEST(RelaySealTest, KeyIDOfASealedText) {
  EXPECT_EQ(RelaySeal::keyID("1..abc"), "");
  EXPECT_EQ(RelaySeal::keyID("1.0011223344556677.abc"), "0011223344556677");
  EXPECT_FALSE(RelaySeal::keyID("1.a.b.c"));
  EXPECT_FALSE(RelaySeal::keyID("2.a.b"));
  EXPECT_FALSE(RelaySeal::keyID("1.a"));
  EXPECT_FALSE(RelaySeal::keyID(""));
}

}  // namespace
}  // namespace pondrel
