/*
 * Tests how MeetingLinkLauncher picks the application for a meeting link and how it lists
 * browsers. The first tests use a FakeUrlHandlers that records each launch attempt as "<handler>
 * <link>". The other tests use the real GIO handlers inside a temporary DesktopTree. GLib reads
 * the XDG folders only once, so each desktop case starts a child process through runIsolated. The
 * child re-enters a MeetingLinkLauncherIsolated test with its inputs in environment variables, and
 * the parent then checks which handlers recorded a link.
 */
#include "app/links/MeetingLinkLauncher.h"

#include "platform/desktop/GioUrlHandlers.h"
#include "support/app/DesktopTree.h"
#include "support/app/Files.h"
#include "support/app/IsolatedRun.h"
#include "support/platform/FakeUrlHandlers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace pondrel {
namespace {

// ---------------------------------------------------------------------------------------
// The decisions, against a fake desktop.

Url url(std::string_view text) { return *Url::parse(text); }

// A Zoom web link with a meeting number, a password and an extra "from" parameter.
const std::string kZoomLink = "https://us02web.zoom.us/j/85412345678?pwd=AbC123xyz&from=addon";
// The form the launcher is expected to hand to a zoommtg handler. The web path /j/85412345678
// becomes join?action=join&confno=85412345678, pwd is carried over and from=addon is dropped.
const std::string kZoomAppLink = "zoommtg://us02web.zoom.us/join?action=join&confno=85412345678&pwd=AbC123xyz";

// Each case sets the schemes that have a handler, the chosen browser, the installed desktop ids
// and the handlers that fail to start ("default" stands for the system default). It also gives the
// launch attempts expected in order. For example, "zoom app failing to start" expects the app link
// at the default handler first, then the plain web link at b.desktop.
TEST(MeetingLinkLauncherTest, opensWithTheFirstApplicationThatCan) {
  struct Case {
    const char* what;
    std::string link;
    std::set<std::string> schemes;
    std::optional<std::string> browser;
    std::set<std::string> installed;
    std::set<std::string> failing;
    bool openZoomInApp;
    std::vector<std::string> log;
    // Only the last three cases expect open to return false, and each of them has every attempted
    // handler failing.
    bool opened = true;
  };
  const std::string teams = "https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0";
  const std::string meet = "https://meet.google.com/abc-defg-hij";
  const Case cases[] = {
      {"zoom app", kZoomLink, {"zoommtg"}, "b.desktop", {"b.desktop"}, {}, true, {"default " + kZoomAppLink}},
      {"teams app",
       teams,
       {"msteams"},
       std::nullopt,
       {},
       {},
       true,
       {"default msteams://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0"}},
      {"zoom app not installed", kZoomLink, {}, "b.desktop", {"b.desktop"}, {}, true, {"b.desktop " + kZoomLink}},
      {"zoom app not wanted", kZoomLink, {"zoommtg"}, std::nullopt, {}, {}, false, {"default " + kZoomLink}},
      {"zoom app failing to start",
       kZoomLink,
       {"zoommtg"},
       "b.desktop",
       {"b.desktop"},
       {"default"},
       true,
       {"default " + kZoomAppLink, "b.desktop " + kZoomLink}},
      {"other service", meet, {"zoommtg", "msteams"}, "b.desktop", {"b.desktop"}, {}, true, {"b.desktop " + meet}},
      {"no browser chosen", meet, {}, std::nullopt, {"b.desktop"}, {}, true, {"default " + meet}},
      {"chosen browser uninstalled", meet, {}, "gone.desktop", {"b.desktop"}, {}, true, {"default " + meet}},
      {"chosen browser failing to start",
       meet,
       {},
       "b.desktop",
       {"b.desktop"},
       {"b.desktop"},
       true,
       {"b.desktop " + meet, "default " + meet}},
      {"nothing opens web links", meet, {}, std::nullopt, {}, {"default"}, true, {"default " + meet}, false},
      {"chosen browser and the default failing",
       meet,
       {},
       "b.desktop",
       {"b.desktop"},
       {"b.desktop", "default"},
       true,
       {"b.desktop " + meet, "default " + meet},
       false},
      {"zoom app and the default failing",
       kZoomLink,
       {"zoommtg"},
       std::nullopt,
       {},
       {"default"},
       true,
       {"default " + kZoomAppLink, "default " + kZoomLink},
       false},
  };
  // A fresh log and fake for each case, so attempts never carry over between cases.
  for (const Case& c : cases) {
    std::vector<std::string> log;
    auto handlers = std::make_unique<testing::FakeUrlHandlers>();
    handlers->schemesWithHandler = c.schemes;
    handlers->installed = c.installed;
    handlers->failingToStart = c.failing;
    // The default handler is modeled separately from the desktop ids, so "default" in the failing
    // set turns it off here.
    handlers->defaultStarts = !c.failing.contains("default");
    handlers->log = &log;
    AlertSettings settings;
    settings.meetingBrowserBundleID = c.browser;
    settings.openZoomInApp = c.openZoomInApp;
    // The launcher is a temporary that owns the fake, so it is destroyed before the local log is
    // read on the next line.
    EXPECT_EQ(MeetingLinkLauncher(std::move(handlers)).open(url(c.link), settings), c.opened) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
  }
}

// The fake's entries are {id, name, full name}. The expectations show four rules. A repeated id
// keeps its first entry ("Firefox", not the second copy), and an empty id is dropped. The shown
// name falls back from name to full name to the id without ".desktop", as with brave-browser.
// Sorting ignores case, since "brave-browser" comes before "Chromium Web Browser".
TEST(MeetingLinkLauncherTest, browsersAreListedOncePerIdSortedByName) {
  auto handlers = std::make_unique<testing::FakeUrlHandlers>();
  handlers->httpsApps = {
      {"zeta.desktop", "zeta", ""},
      {"firefox.desktop", "Firefox", "Firefox Web Browser"},
      {"org.chromium.Chromium.desktop", "", "Chromium Web Browser"},
      {"brave-browser.desktop", "", ""},
      {"firefox.desktop", "Firefox (second copy)", ""},
      {"firefox-esr.desktop", "firefox", ""},
      {"", "No id", ""},
  };
  EXPECT_EQ(MeetingLinkLauncher(std::move(handlers)).browsers(),
            (std::vector<MeetingLinkLaunching::Browser>{{"brave-browser.desktop", "brave-browser"},
                                                        {"org.chromium.Chromium.desktop", "Chromium Web Browser"},
                                                        {"firefox.desktop", "Firefox"},
                                                        {"firefox-esr.desktop", "firefox"},
                                                        {"zeta.desktop", "zeta"}}));
}

// Accepted ids are bare file names ending in ".desktop", and dots or spaces before the suffix are
// allowed. Rejected are empty text, the bare suffix, a missing suffix, path parts, absolute paths,
// a leading dot and an embedded NUL.
TEST(GioUrlHandlersTest, desktopFileIdsNameOnlyFilesOfAnApplicationsFolder) {
  for (std::string id : {"firefox.desktop", "org.mozilla.firefox.desktop", "a b.desktop"})
    EXPECT_TRUE(GioUrlHandlers::isDesktopFileID(id)) << id;
  // The NUL case is built with an explicit length of 16 so the byte after "fire" survives into the
  // string.
  for (std::string id : std::vector<std::string>{"", ".desktop", "firefox", "../firefox.desktop",
                                                 "/usr/share/applications/firefox.desktop", ".hidden.desktop",
                                                 std::string("fire\0fox.desktop", 16)})
    EXPECT_FALSE(GioUrlHandlers::isDesktopFileID(id)) << id;
}

// ---------------------------------------------------------------------------------------
// The real desktop: GIO in a temporary XDG tree whose handlers record the link they get.
// GLib reads the XDG folders once per process, so each case runs in a process of its own.

using testing::DesktopTree;
using testing::ranAlone;

// The link and chosen browser travel to the child as environment variables. An empty browser means
// none was chosen, as the child reads it.
testing::IsolatedRun openInTree(const DesktopTree& tree, const std::string& link, const QString& browser = {}) {
  auto env = tree.environment();
  env.insert("PONDREL_TEST_LINK", QString::fromStdString(link));
  env.insert("PONDREL_TEST_BROWSER", browser);
  return testing::runIsolated("MeetingLinkLauncherIsolated.open", env);
}

// PONDREL_REQUIRE_ISOLATED keeps this test to the child process. open's result is not checked; the
// parent judges the run by what the handlers recorded.
TEST(MeetingLinkLauncherIsolated, open) {
  PONDREL_REQUIRE_ISOLATED();
  AlertSettings settings;
  QString browser = qEnvironmentVariable("PONDREL_TEST_BROWSER");
  if (!browser.isEmpty())
    settings.meetingBrowserBundleID = browser.toStdString();
  auto link = Url::parse(qEnvironmentVariable("PONDREL_TEST_LINK").toStdString());
  ASSERT_TRUE(link);
  MeetingLinkLauncher().open(*link, settings);
}

// Writes one "id<TAB>name" line per listed browser to the file named by PONDREL_TEST_OUT, in the
// launcher's order.
TEST(MeetingLinkLauncherIsolated, listBrowsers) {
  PONDREL_REQUIRE_ISOLATED();
  QString text;
  for (const auto& browser : MeetingLinkLauncher().browsers())
    text += QString::fromStdString(browser.bundleID + "\t" + browser.name + "\n");
  ASSERT_TRUE(testing::writeFile(qEnvironmentVariable("PONDREL_TEST_OUT"), text.toUtf8()));
}

// With a zoommtg handler installed, the Zoom application gets the rewritten link, and no browser
// records anything, not even the chosen one.
TEST(MeetingLinkLauncherDesktopTest, zoomLinkReachesTheZoomApplication) {
  DesktopTree tree;
  tree.addApp("zoom.desktop", {"Name=Zoom"}, {"x-scheme-handler/zoommtg"});
  tree.addBrowser("browser-a.desktop");
  tree.addBrowser("browser-b.desktop");
  tree.setDefaultBrowser("browser-a.desktop");

  auto run = openInTree(tree, kZoomLink, "browser-b.desktop");
  ASSERT_TRUE(ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.recorded("zoom.desktop"), QString::fromStdString(kZoomAppLink));
  EXPECT_EQ(tree.recordedSoFar(), QStringList{"zoom.desktop"});
}

// Without a zoommtg handler the original https link goes to the chosen browser-b, not to the
// default browser-a.
TEST(MeetingLinkLauncherDesktopTest, withoutTheZoomApplicationTheChosenBrowserGetsTheLink) {
  DesktopTree tree;
  tree.addBrowser("browser-a.desktop");
  tree.addBrowser("browser-b.desktop");
  tree.setDefaultBrowser("browser-a.desktop");

  auto run = openInTree(tree, kZoomLink, "browser-b.desktop");
  ASSERT_TRUE(ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.recorded("browser-b.desktop"), QString::fromStdString(kZoomLink));
  EXPECT_EQ(tree.recordedSoFar(), QStringList{"browser-b.desktop"});
}

// The chosen id names no installed file, so the default browser gets the Teams link unchanged,
// query included. No msteams handler exists in this tree.
TEST(MeetingLinkLauncherDesktopTest, anUninstalledBrowserFallsBackToTheDefault) {
  DesktopTree tree;
  tree.addBrowser("browser-a.desktop");
  tree.addBrowser("browser-b.desktop");
  tree.setDefaultBrowser("browser-a.desktop");
  const std::string teams = "https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0?context=x";

  auto run = openInTree(tree, teams, "uninstalled.desktop");
  ASSERT_TRUE(ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.recorded("browser-a.desktop"), QString::fromStdString(teams));
  EXPECT_EQ(tree.recordedSoFar(), QStringList{"browser-a.desktop"});
}

TEST(MeetingLinkLauncherDesktopTest, browsersAreTheHandlersOfWebLinks) {
  DesktopTree tree;
  tree.addBrowser("zeta.desktop");
  tree.addApp("firefox.desktop", {"Name=Firefox", "X-GNOME-FullName=Firefox Web Browser"}, {"x-scheme-handler/https"});
  tree.addApp("chromium.desktop", {"X-GNOME-FullName=Chromium Web Browser"}, {"x-scheme-handler/https"});
  tree.addApp("bare-browser.desktop", {}, {"x-scheme-handler/https"});
  tree.addApp("copy.desktop", {"Name=Copy in the data home"}, {"x-scheme-handler/https"});
  tree.addApp("copy.desktop", {"Name=Copy in the data folder"}, {"x-scheme-handler/https"}, "share");
  tree.addApp("zoom.desktop", {"Name=Zoom"}, {"x-scheme-handler/zoommtg"});

  auto run = testing::runIsolated("MeetingLinkLauncherIsolated.listBrowsers", tree.environment());
  ASSERT_TRUE(ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.output(),
            "bare-browser.desktop\tbare-browser\n"
            "chromium.desktop\tChromium Web Browser\n"
            "copy.desktop\tCopy in the data home\n"
            "firefox.desktop\tFirefox\n"
            "zeta.desktop\tzeta.desktop\n");
}

}  // namespace
}  // namespace pondrel
