/*
 * Tests AutostartLoginItem: where its desktop entry lives, how the program path is written into
 * the Exec line, enabling and disabling by writing and removing the entry, and reading an existing
 * entry as off when the desktop has hidden or disabled it.
 */
#include "platform/session/AutostartLoginItem.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

TEST(AutostartLoginItemTest, EntryLiesInTheUsersAutostartFolder) {
  // An absolute config home gets autostart appended; an empty or relative one falls back to
  // .config under home.
  EXPECT_EQ(AutostartLoginItem::entryPath("/cfg", "/home/me"), fs::path("/cfg/autostart/com.pondrel.Pondrel.desktop"));
  EXPECT_EQ(AutostartLoginItem::entryPath("", "/home/me"),
            fs::path("/home/me/.config/autostart/com.pondrel.Pondrel.desktop"));
  EXPECT_EQ(AutostartLoginItem::entryPath("rel", "/home/me"),
            fs::path("/home/me/.config/autostart/com.pondrel.Pondrel.desktop"));
}

TEST(AutostartLoginItemTest, ProgramPathIsQuotedForTheExecKey) {
  struct Case {
    const char* path;
    std::optional<std::string> exec;
  };
  // Inside the double quotes a quote, $, backquote and backslash each take a backslash, then every
  // backslash is doubled again as the value is a string, and % is doubled so it is not read as a
  // field code; a line break cannot fit on one line, so that path is refused.
  const Case cases[] = {
      {"/usr/bin/pondrel", R"(Exec="/usr/bin/pondrel")"},
      {"/opt/my apps/pondrel", R"(Exec="/opt/my apps/pondrel")"},
      {"/opt/a\"b$c`d/pondrel", R"(Exec="/opt/a\\"b\\$c\\`d/pondrel")"},
      {"/opt/back\\slash/100%/pondrel", R"(Exec="/opt/back\\\\slash/100%%/pondrel")"},
      {"/opt/line\nbreak/pondrel", std::nullopt},
  };
  for (const auto& c : cases) {
    auto text = AutostartLoginItem::entryText(c.path);
    if (!c.exec) {
      EXPECT_EQ(text, std::nullopt) << c.path;
      continue;
    }
    ASSERT_TRUE(text) << c.path;
    // The surrounding newlines make the Exec text a whole line of its own.
    EXPECT_NE(text->find("\n" + *c.exec + "\n"), std::string::npos) << *text;
  }
}

TEST(AutostartLoginItemTest, EnableWritesTheEntryAndDisableRemovesIt) {
  QTemporaryDir temporary;
  fs::path entry = fs::path(temporary.path().toStdString()) / "autostart" / "com.pondrel.Pondrel.desktop";
  // The autostart folder does not exist yet, so enable must create it.
  AutostartLoginItem item(entry, "/usr/bin/pondrel");
  EXPECT_FALSE(item.isEnabled());
  ASSERT_TRUE(item.enable());
  EXPECT_TRUE(item.isEnabled());
  EXPECT_TRUE(item.disable());
  EXPECT_FALSE(fs::exists(entry));
  // Disabling with no entry present still succeeds.
  EXPECT_TRUE(item.disable());
}

TEST(AutostartLoginItemTest, AnEntrySwitchedOffByTheDesktopReadsOff) {
  QTemporaryDir temporary;
  fs::path entry = fs::path(temporary.path().toStdString()) / "com.pondrel.Pondrel.desktop";
  AutostartLoginItem item(entry, "/usr/bin/pondrel");
  struct Case {
    const char* text;
    bool enabled;
  };
  // Spaces around = are allowed, and a Hidden key in a group other than Desktop Entry does not
  // count.
  const Case cases[] = {
      {"[Desktop Entry]\nExec=pondrel\n", true},
      {"[Desktop Entry]\nExec=pondrel\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=pondrel\nX-GNOME-Autostart-enabled = false\n", false},
      {"[Desktop Entry]\nExec=pondrel\n[Desktop Action x]\nHidden=true\n", true},
  };
  for (const auto& c : cases) {
    // Each case overwrites the entry before it is read.
    std::ofstream(entry) << c.text;
    EXPECT_EQ(item.isEnabled(), c.enabled) << c.text;
  }
}

}  // namespace
}  // namespace pondrel
