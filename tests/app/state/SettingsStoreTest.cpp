/*
 * Checks how SettingsStore loads, saves and announces AlertSettings kept in a Defaults store under
 * "alertSettings", and how it applies the first-launch rule for launch at login through a
 * FakeLoginItem. Loading falls back to the default settings when the stored text cannot be read,
 * and that text is copied aside under "alertSettingsUnreadable". A look is handed to the theme
 * callback before the value is written or announced. Theme::look() is global state shared by every
 * test here, so each check reads it right after the store acts.
 */
#include "app/state/SettingsStore.h"

#include "app/theme/Theme.h"
#include "platform/system/MemoryDefaults.h"
#include "support/platform/FakeLoginItem.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;
using testing::FakeLoginItem;

/// Notes the theme at the moment the settings are written.
class ThemeNotingDefaults : public MemoryDefaults {
public:
  // Empty until the first write; after that it holds the look that was in use at the most recent
  // write.
  std::optional<Look> themeAtWrite;
  // The look is recorded before the base class stores the text, so it is the one in use when the
  // store starts writing.
  void setText(std::string_view key, std::string_view value) override {
    themeAtWrite = Theme::look();
    MemoryDefaults::setText(key, value);
  }
};

// An absent key reads as an empty string, so the tests can compare stored text directly.
std::string stored(const Defaults& defaults) { return defaults.text("alertSettings").value_or(""); }

// The theme is set to plum first, so the later check sees the look the store applied on
// construction. A write count of zero shows that missing settings are not written back.
TEST(SettingsStoreTest, MissingSettingsGiveTheDefaultsAndTheirLook) {
  Theme::use(Look::plum);
  MemoryDefaults defaults;
  FakeLoginItem login;
  SettingsStore store(defaults, login, Theme::use);
  EXPECT_EQ(store.settings(), AlertSettings{});
  EXPECT_EQ(Theme::look(), AlertSettings{}.look);
  EXPECT_EQ(defaults.writeCount(), 0);
}

TEST(SettingsStoreTest, StoredJsonIsReadWithDefaultsForMissingKeysOrNotAtAll) {
  AlertSettings partial;
  partial.leadTimeSeconds = 120;
  partial.look = Look::moss;
  struct Case {
    const char* name;
    std::string storedText;
    AlertSettings expected;
  };
  // One key of the wrong type drops the whole record, not just that key, and the result is the
  // plain defaults.
  const Case cases[] = {
      {"lacking keys", R"({"leadTimeSeconds":120,"look":"moss"})", partial},
      {"one key of the wrong type", R"({"leadTimeSeconds":"120","look":"moss"})", AlertSettings{}},
      {"not JSON", "garbage{", AlertSettings{}},
      {"JSON but not an object", "[1,2]", AlertSettings{}},
  };
  for (const auto& c : cases) {
    MemoryDefaults defaults;
    // This seeding call counts as one write, so a readable load stays at 1. An unreadable load
    // reaches 2 because of the copy set aside.
    defaults.setText("alertSettings", c.storedText);
    FakeLoginItem login;
    SettingsStore store(defaults, login, Theme::use);
    EXPECT_EQ(store.settings(), c.expected) << c.name;
    EXPECT_EQ(Theme::look(), c.expected.look) << c.name;
    // Loading never rewrites what is stored, readable or not; unreadable bytes are also
    // kept aside, where the first assignment does not reach them.
    EXPECT_EQ(stored(defaults), c.storedText) << c.name;
    // Only the first case expects the partial value; every other case falls back to defaults.
    bool readable = c.expected == partial;
    EXPECT_EQ(defaults.writeCount(), readable ? 1 : 2) << c.name;
    EXPECT_EQ(defaults.text("alertSettingsUnreadable"),
              readable ? std::nullopt : std::optional<std::string>(c.storedText))
        << c.name;
    // An assignment after an unreadable load leaves the copy set aside untouched.
    AlertSettings next = store.settings();
    next.soundEnabled = false;
    store.setSettings(next);
    EXPECT_EQ(defaults.text("alertSettingsUnreadable"),
              readable ? std::nullopt : std::optional<std::string>(c.storedText))
        << c.name;
  }
}

// The store starts from unreadable text, which shows that assigning works after a failed load.
TEST(SettingsStoreTest, EveryAssignmentSavesTheWholeValueAndSignalsOnce) {
  MemoryDefaults defaults;
  defaults.setText("alertSettings", "garbage{");
  FakeLoginItem login;
  SettingsStore store(defaults, login);
  QSignalSpy changed(&store, &SettingsStore::settingsChanged);

  AlertSettings next = store.settings();
  next.soundEnabled = false;
  store.setSettings(next);
  ASSERT_EQ(changed.count(), 1);
  // The signal's first argument is the assigned value itself.
  EXPECT_EQ(changed.at(0).at(0).value<AlertSettings>(), next);
  // The stored text equals toJson of the whole value and decodes back to it, so every field is
  // saved, not just the changed one.
  EXPECT_EQ(json::parse(stored(defaults)), toJson(next));
  EXPECT_EQ(decodeAlertSettings(*json::parse(stored(defaults))), next);

  // Assigning an equal value still writes once and signals once, so there is no skipping of
  // unchanged values.
  int writes = defaults.writeCount();
  store.setSettings(next);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(defaults.writeCount(), writes + 1);
}

TEST(SettingsStoreTest, ANewLookIsInUseBeforeTheValueIsWrittenOrAnnounced) {
  ThemeNotingDefaults defaults;
  FakeLoginItem login;
  SettingsStore store(defaults, login, Theme::use);
  std::optional<Look> themeAtSignal;
  // Records the theme at the moment the signal fires, to compare with the look at write time.
  QObject::connect(&store, &SettingsStore::settingsChanged, [&] { themeAtSignal = Theme::look(); });
  AlertSettings next = store.settings();
  next.look = Look::graphite;
  store.setSettings(next);
  EXPECT_EQ(defaults.themeAtWrite, Look::graphite);
  EXPECT_EQ(themeAtSignal, Look::graphite);
  EXPECT_EQ(Theme::look(), Look::graphite);
}

TEST(SettingsStoreTest, QueuedObserversReceiveTheAssignedValueLater) {
  MemoryDefaults defaults;
  FakeLoginItem login;
  SettingsStore store(defaults, login);
  std::vector<AlertSettings> received;
  QObject context;
  // With a queued connection the lambda runs only once the event loop processes events. The
  // context object bounds the connection's lifetime.
  QObject::connect(
      &store, &SettingsStore::settingsChanged, &context, [&](const AlertSettings& value) { received.push_back(value); },
      Qt::QueuedConnection);
  AlertSettings next = store.settings();
  next.leadTimeSeconds = 300;
  store.setSettings(next);
  EXPECT_TRUE(received.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], next);
}

// Members are initialised in declaration order, so the temporary directory exists before bin is
// derived from its path.
class LaunchAtLoginTest : public ::testing::Test {
protected:
  QTemporaryDir temporary;
  fs::path bin = fs::path(temporary.path().toStdString()) / "bin";
  MemoryDefaults defaults;
  FakeLoginItem login;

  void SetUp() override {
    fs::create_directories(bin);
    // Creates an empty file so that an executable exists at the installed path.
    std::ofstream(bin / "pondrel") << "";
  }
  // Pairs the executable path with the folder it is expected to live in.
  Installation installed() const { return {bin / "pondrel", bin}; }
  bool applied() const { return defaults.flag("launchAtLoginDefaultApplied"); }
};

// After the first successful call, a later call leaves login off even though it was turned off by
// hand, because the applied flag is already set.
TEST_F(LaunchAtLoginTest, FirstLaunchOfAnInstalledCopyTurnsItOnOnce) {
  SettingsStore store(defaults, login);
  QSignalSpy changed(&store, &SettingsStore::launchAtLoginChanged);
  store.turnOnLaunchAtLoginByDefault(installed());
  EXPECT_TRUE(login.enabled);
  EXPECT_TRUE(applied());
  EXPECT_EQ(changed.count(), 1);

  login.enabled = false;
  store.turnOnLaunchAtLoginByDefault(installed());
  EXPECT_FALSE(login.enabled);
}

// The flag stays unset when enabling fails, so the next call tries again.
TEST_F(LaunchAtLoginTest, AFailedRegistrationTriesAgainNextLaunch) {
  SettingsStore store(defaults, login);
  login.enableWorks = false;
  store.turnOnLaunchAtLoginByDefault(installed());
  EXPECT_FALSE(applied());
  login.enableWorks = true;
  store.turnOnLaunchAtLoginByDefault(installed());
  EXPECT_TRUE(login.enabled);
  EXPECT_TRUE(applied());
}

TEST_F(LaunchAtLoginTest, CopiesThatAreNotInstalledNeverRegister) {
  fs::path other = fs::path(temporary.path().toStdString()) / "build";
  fs::create_directories(other);
  std::ofstream(other / "pondrel") << "";
  std::ofstream(bin / "pondrel-widget") << "";
  const Installation copies[] = {
      {other / "pondrel", bin},         // a build tree
      {bin / "pondrel-widget", bin},    // another program
      {bin / "missing", bin},           // nothing there
      {bin / "pondrel", bin / "none"},  // no installed folder
  };
  // One store is reused for all four copies; enableCalls staying 0 shows each is rejected before
  // any attempt to register.
  SettingsStore store(defaults, login);
  for (const auto& copy : copies) {
    store.turnOnLaunchAtLoginByDefault(copy);
    EXPECT_EQ(login.enableCalls, 0) << copy.executable;
    EXPECT_FALSE(applied());
  }
}

// An explicit user choice sets the applied flag, so the default rule then does nothing.
TEST_F(LaunchAtLoginTest, TheUsersChoiceOutranksTheFirstLaunchRule) {
  SettingsStore store(defaults, login);
  store.setLaunchAtLogin(false);
  EXPECT_TRUE(applied());
  store.turnOnLaunchAtLoginByDefault(installed());
  EXPECT_FALSE(store.launchAtLogin());
  store.setLaunchAtLogin(true);
  EXPECT_TRUE(store.launchAtLogin());
}

// A preview value wins over the login item in both directions.
TEST_F(LaunchAtLoginTest, APreviewValueIsReportedWhateverTheSystemSays) {
  SettingsStore store(defaults, login);
  store.launchAtLoginPreview = true;
  EXPECT_TRUE(store.launchAtLogin());
  login.enabled = true;
  store.launchAtLoginPreview = false;
  EXPECT_FALSE(store.launchAtLogin());
}

}  // namespace
}  // namespace pondrel
