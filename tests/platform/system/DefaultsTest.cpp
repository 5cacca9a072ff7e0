#include "platform/system/MemoryDefaults.h"
#include "platform/system/QSettingsDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pondrel {
namespace {

struct MemoryStore {
  std::unique_ptr<Defaults> make() { return std::make_unique<MemoryDefaults>(); }
};

struct QSettingsStore {
  QTemporaryDir folder;
  std::unique_ptr<Defaults> make() { return std::make_unique<QSettingsDefaults>(folder.filePath("Pondrel.conf")); }
};

template <typename Store>
class DefaultsTest : public ::testing::Test {
protected:
  Store store;
};

using Stores = ::testing::Types<MemoryStore, QSettingsStore>;
TYPED_TEST_SUITE(DefaultsTest, Stores);

TYPED_TEST(DefaultsTest, TextsRoundTripExactly) {
  auto defaults = this->store.make();
  const std::string texts[] = {
      R"({"leadTimeSeconds":60,"skipTitleKeywords":["a, b","c"],"soundName":"Glass"})",
      "@ByteArray(not really)",
      "line one\nline two\ttab \\ backslash \"quoted\" ; # = [section]",
      "Zoë 会议 🧑🏽‍💻",
      "",
      "   padded   ",
  };
  for (const auto& text : texts) {
    defaults->setText("alertSettings", text);
    EXPECT_EQ(defaults->text("alertSettings"), text);
  }
}

TYPED_TEST(DefaultsTest, MissingRemovedAndFlags) {
  auto defaults = this->store.make();
  EXPECT_EQ(defaults->text("quickTimer"), std::nullopt);
  EXPECT_FALSE(defaults->flag("launchAtLoginDefaultApplied"));

  defaults->setText("quickTimer", R"({"endsAt":1,"minutes":5})");
  defaults->setFlag("launchAtLoginDefaultApplied", true);
  EXPECT_TRUE(defaults->contains("quickTimer"));
  EXPECT_TRUE(defaults->flag("launchAtLoginDefaultApplied"));

  defaults->remove("quickTimer");
  defaults->setFlag("launchAtLoginDefaultApplied", false);
  EXPECT_FALSE(defaults->contains("quickTimer"));
  EXPECT_FALSE(defaults->flag("launchAtLoginDefaultApplied"));
  EXPECT_TRUE(defaults->contains("launchAtLoginDefaultApplied"));
}

TYPED_TEST(DefaultsTest, KeysAreExactAndIndependent) {
  auto defaults = this->store.make();
  defaults->setText("slackStatusText", "In a meeting");
  defaults->setText("slackStatusEnabled", "true");
  EXPECT_EQ(defaults->text("SlackStatusText"), std::nullopt);
  defaults->remove("slackStatusEnabled");
  EXPECT_EQ(defaults->text("slackStatusText"), "In a meeting");
  // An empty key names nothing; removing it must not clear the store.
  defaults->remove("");
  EXPECT_EQ(defaults->text("slackStatusText"), "In a meeting");
}

TEST(QSettingsDefaultsTest, ValuesOutliveTheObject) {
  QTemporaryDir folder;
  const QString file = folder.filePath("Pondrel.conf");
  QSettingsDefaults(file).setText("dailyPreviewLastDay", "2025-01-01");
  EXPECT_EQ(QSettingsDefaults(file).text("dailyPreviewLastDay"), "2025-01-01");
}

TEST(QSettingsDefaultsTest, ValueOfAnotherKindReadsAsNothing) {
  QTemporaryDir folder;
  const QString file = folder.filePath("Pondrel.conf");
  {
    QSettings raw(file, QSettings::IniFormat);
    raw.setValue("alertSettings", QStringList{"a", "b"});
  }
  EXPECT_EQ(QSettingsDefaults(file).text("alertSettings"), std::nullopt);
}

}  // namespace
}  // namespace pondrel
