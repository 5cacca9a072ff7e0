#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/app/Files.h"
#include "support/app/Readme.h"
#include "support/platform/FakeLoginItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Qt's settings files take the quotes out of a value written bare, so JSON only survives in
// the escaped form the README shows; the settings must read back from that very line.
TEST(HandEditedSettingsTest, TheReadmesSettingsLineReadsBackWithLinksOn) {
  const std::string file = testing::readmeBlock("### Running Pondrel", "ini", "alertSettings=");
  ASSERT_FALSE(file.empty());
  QTemporaryDir home;
  const QString path = home.filePath(QStringLiteral("Pondrel.conf"));
  ASSERT_TRUE(testing::writeFile(path, QByteArray::fromStdString(file)));

  std::optional<std::string> stored = QSettingsDefaults(path).text(SettingsStore::settingsKey);
  ASSERT_TRUE(stored.has_value());
  std::optional<Json> value = json::parse(*stored);
  ASSERT_TRUE(value.has_value()) << *stored;
  std::optional<AlertSettings> settings = decodeAlertSettings(*value);
  ASSERT_TRUE(settings.has_value()) << *stored;
  AlertSettings expected;
  expected.linksEnabled = true;
  EXPECT_EQ(*settings, expected);
}

// JSON written without the quotes the INI form wants is split at its commas and loses its
// quotes in Qt's reader; it reads from its line as written, or, failing that, as the pieces
// joined back. A line that reads neither way gives the defaults and is kept, as the reader
// gives it, under alertSettingsUnreadable, in the file as well.
TEST(HandEditedSettingsTest, JsonWrittenWithoutQuotesReadsAndWhatStillDoesNotIsKept) {
  AlertSettings linksOnSoundOff;
  linksOnSoundOff.linksEnabled = true;
  linksOnSoundOff.soundEnabled = false;
  AlertSettings linksOn;
  linksOn.linksEnabled = true;
  struct Case {
    const char* line;
    std::optional<AlertSettings> settings;
    /// What is kept aside when the line does not read.
    std::optional<std::string> kept;
  };
  const Case cases[] = {
      {R"(alertSettings={"linksEnabled": true, "soundEnabled": false})", linksOnSoundOff, std::nullopt},
      {R"(alertSettings={\"linksEnabled\": true, \"soundEnabled\": false})", linksOnSoundOff, std::nullopt},
      {R"(alertSettings = {"linksEnabled": true}  )", linksOn, std::nullopt},
      {R"(alertSettings={"linksEnabled": yes, "soundEnabled": false})", std::nullopt,
       "{linksEnabled: yes, soundEnabled: false}"},
      {"alertSettings=on, off", std::nullopt, "on, off"},
  };
  for (const Case& c : cases) {
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Pondrel.conf"));
    // Lines of other sections never count, whatever their key.
    const std::string file = std::string("[General]\n") + c.line + "\n[Other]\nalertSettings=x, y\n";
    ASSERT_TRUE(testing::writeFile(path, QByteArray::fromStdString(file)));
    QSettingsDefaults defaults(path);
    testing::FakeLoginItem login;
    SettingsStore store(defaults, login);
    EXPECT_EQ(store.settings(), c.settings.value_or(AlertSettings{})) << c.line;
    EXPECT_EQ(defaults.text(SettingsStore::unreadableSettingsKey), c.kept) << c.line;
    defaults.flush();

    QTemporaryDir later;
    const QString copy = later.filePath(QStringLiteral("Pondrel.conf"));
    ASSERT_TRUE(QFile::copy(path, copy));
    EXPECT_EQ(QSettingsDefaults(copy).text(SettingsStore::unreadableSettingsKey), c.kept) << c.line;
  }
}

}  // namespace
}  // namespace pondrel
