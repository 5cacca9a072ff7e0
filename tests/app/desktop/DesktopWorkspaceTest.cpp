/*
 * Tests DesktopWorkspace on a desktop system. It checks how desktop file IDs become D-Bus names,
 * and that activation reaches a running application on a private bus and skips a missing one. It
 * also checks how a place opens in maps. The maps tests run in an isolated child process inside a
 * fake desktop tree whose handlers record what they receive. They check that a registered maps:
 * handler gets the link and that, without one, the default browser gets a web-map search.
 */
#include "app/desktop/DesktopWorkspace.h"

#include "core/links/InPerson.h"
#include "platform/desktop/GioUrlHandlers.h"
#include "support/app/DesktopTree.h"
#include "support/app/EventWaiting.h"
#include "support/app/IsolatedRun.h"
#include "support/app/PrivateBus.h"
#include "support/platform/FakeUrlHandlers.h"

#include <QAtomicInt>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(DesktopWorkspaceTest, BusNamesOfDesktopIDs) {
  struct Case {
    std::string desktopID;
    std::optional<std::string> busName;
  };
  // A ".desktop" suffix is dropped and the rest must be a D-Bus name: at least two non-empty
  // elements, none starting with a digit, only allowed characters, and at most 255 characters in
  // total, which the 300-character case exceeds.
  const Case cases[] = {
      {"org.gnome.Terminal.desktop", "org.gnome.Terminal"},
      {"com.example.my-app", "com.example.my-app"},
      {"code.desktop", std::nullopt},  // no reverse-domain name
      {"firefox", std::nullopt},
      {".desktop", std::nullopt},
      {"org..Empty.desktop", std::nullopt},
      {"org.example.9lives", std::nullopt},  // an element may not start with a digit
      {"org.example.", std::nullopt},
      {"org/example.App", std::nullopt},
      {"org.example.App;rm -rf", std::nullopt},
      {std::string(300, 'a') + ".b", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopWorkspace::busName(c.desktopID), c.busName) << c.desktopID;
}

/// An application's org.freedesktop.Application object that counts activations.
class FakeApplication : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
  // Holds the counter by reference, so the test can still read it after the object itself is
  // handed to the bus.
  explicit FakeApplication(QAtomicInt& activations) : activations_(activations) {}

public Q_SLOTS:
  void Activate(const QVariantMap&) { activations_.fetchAndAddOrdered(1); }

private:
  QAtomicInt& activations_;
};

/// Opens nothing; the activation tests need no link handlers.
std::unique_ptr<UrlHandlers> noHandlers() {
  auto handlers = std::make_unique<testing::FakeUrlHandlers>();
  handlers->defaultStarts = false;
  return handlers;
}

// Skips instead of failing when no D-Bus daemon can be started for the private bus.
TEST(DesktopWorkspaceTest, ARunningApplicationIsActivatedAndAMissingOneIsLeftAlone) {
  testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  QAtomicInt activations;
  ASSERT_TRUE(bus.serve(std::make_unique<FakeApplication>(activations), QStringLiteral("org.example.Editor"),
                        QStringLiteral("/org/example/Editor")));
  DesktopWorkspace workspace(noHandlers(), bus.connect());

  // The missing name is activated first, so the check also shows that it causes no activation and
  // does not stop the later call.
  workspace.activateApplication("org.example.Missing.desktop");
  workspace.activateApplication("org.example.Editor.desktop");
  // Activation arrives through the event loop, so the test keeps processing events until the count
  // reaches exactly one.
  EXPECT_TRUE(testing::processEventsUntil([&] { return activations.loadAcquire() == 1; }));
}

// "Open in Maps", through GIO in a desktop tree whose handlers record the link they get.

const std::string kPlace = "Café Central\nHerrengasse 14, Wien";
const QString kMapsLink = QStringLiteral("maps://?q=Caf%C3%A9%20Central%2C%20Herrengasse%2014%2C%20Wien");
const QString kWebSearch =
    QStringLiteral("https://www.openstreetmap.org/search?query=Caf%C3%A9%20Central%2C%20Herrengasse%2014%2C%20Wien");

// Starts the isolated openMap test in a child process that gets the tree's environment plus the
// place text.
testing::IsolatedRun openMapInTree(const testing::DesktopTree& tree) {
  auto env = tree.environment();
  env.insert("PONDREL_TEST_PLACE", QString::fromStdString(kPlace));
  return testing::runIsolated("DesktopWorkspaceIsolated.openMap", env);
}

// Does its work only inside the child started by openMapInTree; it uses the real GIO handlers and
// an unconnected bus named "none", so only the tree decides who opens the link.
TEST(DesktopWorkspaceIsolated, openMap) {
  PONDREL_REQUIRE_ISOLATED();
  auto link = InPerson::mapsURL(qEnvironmentVariable("PONDREL_TEST_PLACE").toStdString());
  ASSERT_TRUE(link);
  DesktopWorkspace workspace(std::make_unique<GioUrlHandlers>(), QDBusConnection(QStringLiteral("none")));
  EXPECT_TRUE(workspace.openURL(*link));
}

TEST(DesktopWorkspaceTest, aMapsLinkOpensTheMapsApplicationWhenOneIsRegistered) {
  testing::DesktopTree tree;
  tree.addApp("maps.desktop", {"Name=Maps"}, {"x-scheme-handler/maps"});
  tree.addBrowser("browser.desktop");
  tree.setDefaultBrowser("browser.desktop");

  auto run = openMapInTree(tree);
  // recordedSoFar then shows that no other handler in the tree received anything.
  ASSERT_TRUE(testing::ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.recorded("maps.desktop"), kMapsLink);
  EXPECT_EQ(tree.recordedSoFar(), QStringList{"maps.desktop"});
}

TEST(DesktopWorkspaceTest, withoutAMapsApplicationTheBrowserSearchesTheWebMapForThePlace) {
  testing::DesktopTree tree;
  tree.addBrowser("browser.desktop");
  tree.setDefaultBrowser("browser.desktop");

  auto run = openMapInTree(tree);
  ASSERT_TRUE(testing::ranAlone(run)) << run.output.toStdString();
  EXPECT_EQ(tree.recorded("browser.desktop"), kWebSearch);
  EXPECT_EQ(tree.recordedSoFar(), QStringList{"browser.desktop"});
}

TEST(DesktopWorkspaceTest, theWebMapSearchEscapesEverythingButUnreservedCharacters) {
  // Spaces become %20, "&" becomes %26 and "," becomes %2C, "ã" is escaped as its UTF-8 bytes, and
  // "-" and the digits stay as they are because they are unreserved.
  EXPECT_EQ(DesktopWorkspace::webMapSearch("Rua São Bento 7 & 9, 1200-109 Lisboa"),
            "https://www.openstreetmap.org/search?query=Rua%20S%C3%A3o%20Bento%207%20%26%209%2C%201200-109%20Lisboa");
}

}  // namespace
}  // namespace pondrel

#include "DesktopWorkspaceTest.moc"
