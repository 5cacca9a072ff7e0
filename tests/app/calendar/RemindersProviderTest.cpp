/*
 * Tests RemindersProvider, which shows open to-do items of the calendar tree as short events and
 * can mark one completed in its file. Each test copies the fixture tree into a temporary directory
 * and makes a StoreUnderTest at kNow. A provider gets the store, a lambda reading the enabled flag
 * and the clock, and its onChange counts notices in changes. After flipping enabled, a test calls
 * settingChanged, which empties the provider or starts a load. Other tests cover reloading a
 * result older than 600 seconds, and completing an item, which rewrites only its block and refuses
 * unknown ids or a file changed since the load.
 */
#include "app/calendar/RemindersProvider.h"

#include "CalendarTestSupport.h"
#include "support/app/Files.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using testing::StoreUnderTest;
using testing::utc;

// Completion stamps written below come from this clock, as 20250305T100000Z.
const Date kNow = utc(2025, 3, 5, 10);
// The reminders calendar has no colour.
const CalendarInfo kErrands{"home/tasks", "Errands", "Reminders", std::nullopt};
// The number after the last bar is the due time in Unix seconds: 1741248000 is 2025-03-06 08:00
// UTC.
const char* kCallID = "reminder|home/tasks/todo-call|1741248000";

MeetingEvent reminder(std::string id, std::string title, Date due) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.start = due;
  // Each reminder shows as a 15-minute event from its due time.
  event.end = due + 900;
  event.calendarID = "home/tasks";
  event.calendarName = "Errands";
  event.isReminder = true;
  return event;
}

class RemindersProviderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testing::copyTree(QString::fromStdString(testing::fixtureTree().string()), dir.filePath("calendars")));
    // Made after the copy, so that the copying is no change it could see.
    under = std::make_unique<StoreUnderTest>(root(), kNow);
  }

  std::filesystem::path root() const { return std::filesystem::path(dir.filePath("calendars").toStdString()); }
  QString callFile() const { return dir.filePath("calendars/home/tasks/call.ics"); }

  /// A provider whose first load has finished.
  std::unique_ptr<RemindersProvider> loadedProvider() {
    auto provider = std::make_unique<RemindersProvider>(
        under->store, [this] { return enabled; }, under->clock());
    provider->onChange = [this] { ++changes; };
    // Awaiting the load here leaves changes at 1 before each test starts checking.
    EXPECT_TRUE(QCoro::waitFor(provider->requestAccess()));
    EXPECT_TRUE(under->waitForLoads());
    return provider;
  }

  QTemporaryDir dir;
  std::unique_ptr<StoreUnderTest> under;
  bool enabled = true;
  int changes = 0;
};

TEST_F(RemindersProviderTest, OpenItemsDueSoonBecomeShortEvents) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(provider->calendars(), std::vector<CalendarInfo>{kErrands});

  MeetingEvent milk = reminder("reminder|home/tasks/todo-buy-milk|1741179600", "Buy milk", utc(2025, 3, 5, 13));
  MeetingEvent call = reminder(kCallID, "Call the bank", utc(2025, 3, 6, 8));
  call.notes = "Dial in via https://acme.zoom.us/j/987654321 and ask about the account";
  call.joinLink = MeetingLink{"Zoom", *Url::parse("https://acme.zoom.us/j/987654321")};
  EXPECT_EQ(provider->events(utc(2025, 3, 1), utc(2025, 4, 1)), (std::vector<MeetingEvent>{milk, call}));
  // The window is applied to what was loaded: an event that ends after its start counts.
  EXPECT_EQ(provider->events(utc(2025, 3, 5, 13, 10), utc(2025, 3, 6)), std::vector<MeetingEvent>{milk});

  // A load with the same result says nothing.
  under->store->load();
  ASSERT_TRUE(under->waitForLoads());
  EXPECT_EQ(changes, 1);
}

TEST_F(RemindersProviderTest, TurnedOffThereIsNothing) {
  enabled = false;
  RemindersProvider provider(
      under->store, [this] { return enabled; }, under->clock());
  EXPECT_FALSE(provider.hasAccess());
  EXPECT_FALSE(QCoro::waitFor(provider.requestAccess()));
  // Turned off, the provider starts no load.
  EXPECT_FALSE(under->store->isLoading());
  EXPECT_TRUE(provider.calendars().empty());
  EXPECT_TRUE(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).empty());
}

TEST_F(RemindersProviderTest, TurningOffEmptiesOnceAndTurningOnLoadsAgain) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  enabled = false;
  provider->settingChanged();
  provider->settingChanged();
  // The second settingChanged, with the setting still off, brings no further notice.
  EXPECT_EQ(changes, 2);

  enabled = true;
  provider->settingChanged();
  EXPECT_TRUE(under->store->isLoading());
  ASSERT_TRUE(under->waitForLoads());
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(provider->events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), 2u);
}

TEST_F(RemindersProviderTest, LoadFinishingAfterTurningOffKeepsNothing) {
  RemindersProvider provider(
      under->store, [this] { return enabled; }, under->clock());
  provider.onChange = [this] { ++changes; };
  ASSERT_TRUE(QCoro::waitFor(provider.requestAccess()));
  ASSERT_TRUE(under->store->isLoading());
  enabled = false;
  provider.settingChanged();
  ASSERT_TRUE(under->waitForLoads());
  // The load that finishes after turning off gives no notice.
  EXPECT_EQ(changes, 0);

  // Nothing of that load counts as loaded, so turning the setting on loads at once.
  enabled = true;
  provider.settingChanged();
  EXPECT_TRUE(under->store->isLoading());
  ASSERT_TRUE(under->waitForLoads());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), 2u);
}

TEST_F(RemindersProviderTest, TurningOnWithoutTheFolderSaysSoOnce) {
  std::filesystem::remove_all(root());
  enabled = false;
  RemindersProvider provider(
      under->store, [this] { return enabled; }, under->clock());
  provider.onChange = [this] { ++changes; };
  enabled = true;
  provider.settingChanged();
  // The single notice tells that there is nothing, and no load is started.
  ASSERT_TRUE(testing::processEventsUntil([this] { return changes == 1; }));
  EXPECT_FALSE(under->store->isLoading());
}

TEST_F(RemindersProviderTest, OldResultIsReloadedOnRequest) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  *under->now = kNow + 600;
  provider->events(utc(2025, 3, 1), utc(2025, 4, 1));
  // At exactly 600 seconds, the result still counts as fresh.
  EXPECT_FALSE(under->store->isLoading());
  *under->now = kNow + 601;
  // One second later, the old result is still returned while a new load starts.
  EXPECT_EQ(provider->events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), 2u);
  EXPECT_TRUE(under->store->isLoading());
  ASSERT_TRUE(under->waitForLoads());
}

TEST_F(RemindersProviderTest, CompletingRewritesOnlyTheItem) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  QByteArray before = testing::readFile(callFile());

  ASSERT_TRUE(provider->complete(kCallID));

  QByteArray after = testing::readFile(callFile());
  qsizetype blockStart = before.indexOf("BEGIN:VTODO");
  qsizetype blockEnd = before.indexOf("END:VTODO");
  // Everything before the VTODO block, and from its end on, must be unchanged byte for byte.
  EXPECT_TRUE(after.startsWith(before.left(blockStart)));
  EXPECT_TRUE(after.endsWith(before.mid(blockEnd)));
  EXPECT_TRUE(
      after.contains("STATUS:COMPLETED\r\nCOMPLETED:20250305T100000Z\r\nPERCENT-COMPLETE:100\r\n"
                     "LAST-MODIFIED:20250305T100000Z\r\nBEGIN:VALARM\r\n"));
  EXPECT_FALSE(after.contains("IN-PROCESS"));
  EXPECT_TRUE(
      after.contains("DESCRIPTION:Dial in via https://acme.zoom.us/j/987654321 and ask about the\r\n  account\r\n"));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.filePath("calendars/home/tasks")).entryList(QDir::Files | QDir::Hidden).size(), 3);

  std::vector<MeetingEvent> left = provider->events(utc(2025, 3, 1), utc(2025, 4, 1));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].title, "Buy milk");
  // The file read before the rewrite is gone, so a second completion finds nothing to match.
  EXPECT_FALSE(provider->complete(kCallID));
}

TEST_F(RemindersProviderTest, UnknownIdentifiersTouchNothing) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  QByteArray before = testing::readFile(callFile());
  // Refused: another prefix, paths that climb out or pass through .., empty or missing pieces, an
  // item without the prefix, and items the provider does not show.
  for (const char* id : {"cal|x|1", "reminder|../x|1", "reminder|home/tasks/../tasks/todo-call|1741248000",
                         "reminder|../../home/tasks/call.ics|1", "reminder||", "reminder|", "home/tasks/todo-call",
                         "reminder|home/tasks/todo-done|1741186800", "reminder|home/tasks/todo-day|1741129200"}) {
    EXPECT_FALSE(provider->complete(id)) << id;
  }
  // The file and the shown events are unchanged after all refusals.
  EXPECT_EQ(testing::readFile(callFile()), before);
  EXPECT_EQ(provider->events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), 2u);
  // Pieces after the item do not matter, empty ones before it neither.
  EXPECT_TRUE(provider->complete("reminder||home/tasks/todo-call"));
}

TEST_F(RemindersProviderTest, FileChangedSinceTheLoadIsNotRewritten) {
  std::unique_ptr<RemindersProvider> provider = loadedProvider();
  QByteArray changed = testing::readFile(callFile()).replace("Call the bank", "Call the BANK");
  ASSERT_TRUE(testing::writeFile(callFile(), changed));
  // The file no longer matches what was loaded, so completing refuses to write.
  EXPECT_FALSE(provider->complete(kCallID));
  EXPECT_EQ(testing::readFile(callFile()), changed);
}

}  // namespace
}  // namespace pondrel
