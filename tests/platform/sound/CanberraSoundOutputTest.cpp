#include "platform/sound/CanberraSoundOutput.h"

#include "support/app/Files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace pondrel {
namespace {

TEST(CanberraSoundOutputTest, refusesAMissingFileAndOneThatIsNotAudio) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString notAudio = folder.filePath(QStringLiteral("notes.wav"));
  ASSERT_TRUE(testing::writeFile(notAudio, "These are notes, not a sound.\n"));
  CanberraSoundOutput output;
  for (const std::string& path :
       {std::string("/nonexistent/sound.wav"), notAudio.toStdString(), folder.path().toStdString()}) {
    EXPECT_FALSE(output.playFile(path)) << path;
    EXPECT_EQ(output.lastFailure(), "Not a readable WAV or Ogg Vorbis file.") << path;
  }
  output.stop();
}

// Machines without a sound device (CI, containers) cannot play, so a theme event may be
// declined; it must then say why, and a started one leaves no reason behind.
TEST(CanberraSoundOutputTest, aThemeEventPlaysOrIsDeclinedWithTheReason) {
  CanberraSoundOutput output;
  output.stop();
  std::vector<std::string> reasons;
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool played = output.playEvent("bell");
    if (played) {
      EXPECT_EQ(output.lastFailure(), "");
      continue;
    }
    EXPECT_NE(output.lastFailure(), "") << "declined without a reason";
    reasons.push_back(output.lastFailure());
    std::cout << "bell declined: " << output.lastFailure() << "\n";
  }
  // A second refusal gives the same reason, not one grown from the first.
  if (reasons.size() == 2) {
    EXPECT_EQ(reasons[0], reasons[1]);
  }
  output.stop();
}

}  // namespace
}  // namespace pondrel
