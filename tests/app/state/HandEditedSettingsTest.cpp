#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/app/Files.h"
#include "support/app/Readme.h"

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

}  // namespace
}  // namespace pondrel
