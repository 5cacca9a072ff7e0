#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace pondrel {
namespace {

/// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const std::string& path) {
  std::ifstream file(path);
  std::map<std::string, std::string> keys;
  std::string line;
  bool inGroup = false;
  while (std::getline(file, line)) {
    if (line.starts_with('['))
      inGroup = line == "[Desktop Entry]";
    auto equals = line.find('=');
    if (inGroup && equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

TEST(DesktopEntryTest, HandlesPondrelLinksThroughTheProgram) {
  auto keys = desktopEntry(PONDREL_TEST_DATA "/../../app/desktop/com.pondrel.Pondrel.desktop");
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Exec"], "pondrel %u");
  EXPECT_EQ(keys["MimeType"], "x-scheme-handler/pondrel;");
  EXPECT_EQ(keys["Icon"], "com.pondrel.Pondrel");
  std::ifstream icon(PONDREL_TEST_DATA "/../../app/desktop/com.pondrel.Pondrel.svg");
  EXPECT_TRUE(icon.good());
}

}  // namespace
}  // namespace pondrel
