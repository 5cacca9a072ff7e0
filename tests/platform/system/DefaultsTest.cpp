#include "platform/system/MemoryDefaults.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/platform/FileMode.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>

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

TEST(QSettingsDefaultsTest, TheFileIsPrivateAndALooserOneIsTightenedAtTheNextSave) {
  struct Case {
    const char* name;
    bool usersOwn;
    /// The folder's and the file's modes before the first save; 0 when they do not exist.
    mode_t folderBefore;
    mode_t fileBefore;
    mode_t folderAfter;
  };
  const Case cases[] = {
      {"own, made", true, 0, 0, 0700},
      {"own, left open by an older run", true, 0755, 0644, 0700},
      {"caller's, made", false, 0, 0, 0700},
      // A folder of the caller's choice may be shared on purpose; only the file is ours.
      {"caller's, existing", false, 0755, 0664, 0755},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    const std::filesystem::path config = root.filePath("config").toStdString();
    const std::filesystem::path folder = config / "Pondrel";
    const std::filesystem::path file = folder / "Pondrel.conf";
    std::filesystem::create_directories(config);
    if (c.folderBefore) {
      std::filesystem::create_directories(folder);
      ::chmod(folder.c_str(), c.folderBefore);
    }
    if (c.fileBefore) {
      QSettings(QString::fromStdString(file.string()), QSettings::IniFormat).setValue("older", "value");
      ::chmod(file.c_str(), c.fileBefore);
    }
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    {
      std::unique_ptr<QSettingsDefaults> defaults =
          c.usersOwn ? std::make_unique<QSettingsDefaults>()
                     : std::make_unique<QSettingsDefaults>(QString::fromStdString(file.string()));
      EXPECT_EQ(defaults->filePath().toStdString(), file.string()) << c.name;
      defaults->setText("slackStatusText", "In a meeting");
      defaults->flush();
      EXPECT_EQ(testing::modeOf(folder), c.folderAfter) << c.name;
      EXPECT_EQ(testing::modeOf(file), 0600u) << c.name;
      // Each save keeps it so, also one that removes a key.
      ::chmod(file.c_str(), 0644);
      defaults->remove("slackStatusText");
      defaults->flush();
      EXPECT_EQ(testing::modeOf(file), 0600u) << c.name;
    }
    if (savedHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", savedHome);
    if (c.fileBefore) {
      EXPECT_EQ(QSettingsDefaults(QString::fromStdString(file.string())).text("older"), "value") << c.name;
    }
  }
}

}  // namespace
}  // namespace pondrel
