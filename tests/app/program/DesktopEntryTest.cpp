#include "support/app/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace pondrel {
namespace {

/// The keys of the [Desktop Entry] group (or of a D-Bus service file's group).
std::map<std::string, std::string> desktopEntry(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::map<std::string, std::string> keys;
  std::string line;
  bool inGroup = false;
  while (std::getline(file, line)) {
    if (line.starts_with('['))
      inGroup = line == "[Desktop Entry]" || line == "[D-BUS Service]";
    auto equals = line.find('=');
    if (inGroup && equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

TEST(DesktopEntryTest, HandlesPondrelLinksThroughTheProgram) {
  auto keys = desktopEntry(testing::sourcePath("app/desktop/com.pondrel.Pondrel.desktop"));
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Exec"], "pondrel %u");
  EXPECT_EQ(keys["MimeType"], "x-scheme-handler/pondrel;");
  EXPECT_EQ(keys["Icon"], "com.pondrel.Pondrel");
  // Launchers then call the running Pondrel (or the bus starts it) under the name the
  // service file gives, which is the entry's own name.
  EXPECT_EQ(keys["DBusActivatable"], "true");
  // The class of Pondrel's windows, which the program takes from its application name.
  EXPECT_EQ(keys["StartupWMClass"], "Pondrel");
  auto service = desktopEntry(testing::sourcePath("app/desktop/com.pondrel.Pondrel.service.in"));
  EXPECT_EQ(service["Name"], "com.pondrel.Pondrel");
  EXPECT_EQ(service["Exec"], "@PONDREL_BINDIR@/pondrel");
  std::ifstream icon(testing::sourcePath("app/desktop/com.pondrel.Pondrel.svg"));
  EXPECT_TRUE(icon.good());
}

}  // namespace
}  // namespace pondrel
