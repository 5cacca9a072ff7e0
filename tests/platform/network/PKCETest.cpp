/*
 * Tests PKCE's challenge against the published example and randomString's mapping of bytes onto
 * kAlphabet, using ScriptedBytes to feed chosen bytes and count how many passes randomString
 * draws.
 */
#include "platform/network/PKCE.h"

#include <gtest/gtest.h>

#include <deque>

using namespace pondrel;

namespace {

// Hands out the given bytes in order, then zeros; counts the passes drawn.
struct ScriptedBytes {
  std::deque<unsigned char> bytes;
  int passes = 0;

  PKCE::RandomBytes source() {
    // Captures this, so the ScriptedBytes must outlive the returned function.
    return [this](unsigned char* out, std::size_t count) {
      ++passes;
      for (std::size_t i = 0; i < count; ++i) {
        out[i] = bytes.empty() ? 0 : bytes.front();
        if (!bytes.empty())
          bytes.pop_front();
      }
    };
  }
};

}  // namespace

TEST(PKCE, ChallengeOfTheRfc7636Example) {
  EXPECT_EQ(PKCE::challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // 43 characters is a 32-byte digest in unpadded base64url, whatever the verifier's length.
  EXPECT_EQ(PKCE::challenge(PKCE::randomString(64)).size(), 43u);
}

TEST(PKCE, BytesMapOntoTheAlphabetAndHighBytesAreSkipped) {
  // 132 % 66 = 0, 194 % 66 = 62; 195 and 255 give nothing; 65 is the last character.
  ScriptedBytes random{{132, 195, 194, 255, 65, 0}};
  EXPECT_EQ(PKCE::randomString(3, random.source()), "A-~");
  // Pass one gives 132, 195 and 194, yielding two characters; pass two gives 255, which is
  // skipped, then 65, completing the string.
  EXPECT_EQ(random.passes, 2);

  ScriptedBytes spread{{0, 61, 62, 63, 64, 65, 66, 128, 129, 131}};
  EXPECT_EQ(PKCE::randomString(10, spread.source()), "A9-._~A-.~");
}

TEST(PKCE, APassOfHighBytesLeadsToAnotherPass) {
  ScriptedBytes random{{200, 201, 202, 203, 5, 250, 6, 7}};
  EXPECT_EQ(PKCE::randomString(4, random.source()), "FGHA");
  // Pass one is all skipped bytes, pass two yields three characters around the skipped 250, and
  // pass three's zeros supply the final A.
  EXPECT_EQ(random.passes, 3);

  ScriptedBytes unused;
  EXPECT_EQ(PKCE::randomString(0, unused.source()), "");
  // A zero length draws no bytes at all.
  EXPECT_EQ(unused.passes, 0);
}

TEST(PKCE, RandomStringsHaveTheLengthAndOnlyAlphabetCharacters) {
  for (std::size_t length : {1u, 32u, 64u, 128u}) {
    std::string text = PKCE::randomString(length);
    EXPECT_EQ(text.size(), length);
    EXPECT_EQ(text.find_first_not_of(PKCE::kAlphabet), std::string::npos) << text;
  }
  EXPECT_NE(PKCE::randomString(64), PKCE::randomString(64));
}
