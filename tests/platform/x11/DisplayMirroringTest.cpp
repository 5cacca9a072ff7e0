/*
 * Checks DisplayMirroring::isMirrored on listed CRTC layouts, then, inside a test session, reads
 * the live layout of the virtual display and expects a single unmirrored CRTC.
 */
#include "platform/x11/DisplayMirroring.h"

#include "support/app/Session.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using DisplayMirroring::Crtc;

TEST(DisplayMirroringTest, mirroredWhenAPictureGoesToSeveralOutputs) {
  struct Case {
    const char* what;
    std::vector<Crtc> crtcs;
    bool mirrored;
  };
  // By these cases a layout is mirrored when one CRTC's last field is above 1 or two CRTCs share
  // origin and size; a shared origin alone does not count.
  const Case cases[] = {
      {"no display", {}, false},
      {"one monitor", {{0, 0, 1920, 1080, 1}}, false},
      {"one CRTC cloned to two outputs", {{0, 0, 1920, 1080, 2}}, true},
      {"side by side", {{0, 0, 1920, 1080, 1}, {1920, 0, 1920, 1080, 1}}, false},
      {"same origin, different size", {{0, 0, 1920, 1080, 1}, {0, 0, 1280, 720, 1}}, false},
      {"two CRTCs on the same area", {{0, 0, 1920, 1080, 1}, {1920, 0, 2560, 1440, 1}, {0, 0, 1920, 1080, 1}}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayMirroring::isMirrored(c.crtcs), c.mirrored) << c.what;
}

// The test session's virtual display has one screen of 1920 by 1080 on one output.
TEST(DisplayMirroringTest, readsTheSessionDisplayInSession) {
  // Without a session the test does not go on to read the display.
  PONDREL_REQUIRE_SESSION();
  auto crtcs = DisplayMirroring::activeCrtcs();
  ASSERT_TRUE(crtcs);
  ASSERT_EQ(crtcs->size(), 1u);
  EXPECT_EQ(crtcs->front(), (Crtc{0, 0, 1920, 1080, 1}));
  EXPECT_FALSE(DisplayMirroring::displaysMirrored());
}

}  // namespace
}  // namespace pondrel
