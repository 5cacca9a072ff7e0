/*
 * Tests WidgetFeed, which turns the current meetings, the alert pause and the look into a
 * WidgetSnapshot, writes it to the widget file and asks for a reload. FeedFixture wires a feed to
 * a temporary folder, to a look it reads on each update and to a counter of reload requests. The
 * tests fix when a write happens: at once for changed content, and for unchanged content only once
 * 900 seconds have passed since the last write. Changes in quick succession are written once after
 * the burst settles, or when the feed is destroyed. A failed write keeps the previous snapshot,
 * and with no file location nothing happens at all.
 */
#include "app/widgetfeed/WidgetFeed.h"

#include "tests/support/app/EventWaiting.h"
#include "tests/support/app/PrivateBus.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

// A fixed time that every test measures from.
const Date kT = Date::fromUnix(1773046800);

// Builds a half-hour meeting in the work calendar, titled after its id.
MeetingEvent meeting(std::string id, Date start) {
  MeetingEvent event;
  event.id = id;
  event.title = "Meeting " + id;
  event.start = start;
  event.end = start + 1800;
  event.calendarID = "work";
  event.calendarName = "Work";
  return event;
}

/// A feed on a temporary data folder, counting reloads.
struct FeedFixture {
  QTemporaryDir dir;
  // Declared after dir, so the temporary folder already exists when the location is made.
  std::optional<fs::path> file = WidgetFile::location(fs::path(dir.path().toStdString()) / "Pondrel", "group");
  Look look = Look::ember;
  int reloads = 0;
  // Constructed after file, which it receives; its callbacks read look and bump reloads through
  // this on each update.
  WidgetFeed feed{file, [this] { return look; }, [this] { ++reloads; }};
  std::vector<MeetingEvent> events = {meeting("a", kT + 3600)};

  Date writtenAt() const { return WidgetFile::read(file)->writtenAt; }
  // Pointers into events, valid only until events next changes.
  std::vector<const MeetingEvent*> pointers() const {
    std::vector<const MeetingEvent*> result;
    for (const MeetingEvent& event : events)
      result.push_back(&event);
    return result;
  }
  // Every fixture update keeps the flag true and sets no pause, so only events, look and time
  // vary.
  void update(Date now) { feed.update(pointers(), true, std::nullopt, now); }
};

// The first update has nothing to compare against, so it writes, reloads once and keeps the
// snapshot it wrote.
TEST(WidgetFeedTest, FirstUpdateWritesAndReloads) {
  FeedFixture fixture;
  fixture.update(kT);
  ASSERT_TRUE(WidgetFile::read(fixture.file));
  EXPECT_EQ(WidgetFile::read(fixture.file), fixture.feed.last());
  EXPECT_EQ(fixture.writtenAt(), kT);
  EXPECT_EQ(fixture.reloads, 1);
  EXPECT_EQ(fixture.feed.last()->colors, WidgetSnapshot::Colors::ember());
}

// At 899 seconds the content is the same and nothing is written. At 900 it is rewritten with the
// new time, but the reload count stays 1.
TEST(WidgetFeedTest, UnchangedContentIsRewrittenEvery900SecondsWithoutReload) {
  FeedFixture fixture;
  fixture.update(kT);
  fixture.update(kT + 899);
  EXPECT_EQ(fixture.writtenAt(), kT);
  fixture.update(kT + 900);
  EXPECT_EQ(fixture.writtenAt(), kT + 900);
  EXPECT_EQ(fixture.reloads, 1);
}

// The interval runs from the last write time, so a now an hour earlier does not write, and the
// next write comes at kT + 900.
TEST(WidgetFeedTest, AClockSetBackWaitsForTheIntervalAfterTheLastWrite) {
  FeedFixture fixture;
  fixture.update(kT);
  fixture.update(kT - 3600);
  EXPECT_EQ(fixture.writtenAt(), kT);
  fixture.update(kT + 900);
  EXPECT_EQ(fixture.writtenAt(), kT + 900);
}

// Each content change writes and reloads at once: an added meeting, the flag turned off, then a
// pause end.
TEST(WidgetFeedTest, ChangedContentWritesAndReloadsAtOnce) {
  FeedFixture fixture;
  fixture.update(kT);
  fixture.events.push_back(meeting("b", kT + 7200));
  fixture.update(kT + 10);
  EXPECT_EQ(fixture.writtenAt(), kT + 10);
  EXPECT_EQ(WidgetFile::read(fixture.file)->meetings.size(), 2u);
  EXPECT_EQ(fixture.reloads, 2);

  fixture.feed.update(fixture.pointers(), false, std::nullopt, kT + 20);
  EXPECT_EQ(fixture.reloads, 3);
  fixture.feed.update(fixture.pointers(), false, kT + 600, kT + 30);
  EXPECT_EQ(fixture.reloads, 4);
}

// Changes that follow one another within WidgetFeed::burstSeconds are held and written later from
// the event loop, so the test runs events until the reload comes.
TEST(WidgetFeedTest, ChangesInABurstAreWrittenTogetherWhenItEnds) {
  FeedFixture fixture;
  fixture.update(kT);
  auto pause = [&](std::optional<Date> until, double at) {
    fixture.feed.update(fixture.pointers(), true, until, kT + at);
  };
  auto stored = [&] { return WidgetFile::read(fixture.file)->pausedUntil; };
  // Two links pausing alerts right after the write, then the burst's end.
  pause(kT + 600, 0.05);
  pause(kT + 900, 0.1);
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_EQ(fixture.reloads, 1);
  ASSERT_TRUE(testing::processEventsUntil([&] { return fixture.reloads == 2; }));
  EXPECT_EQ(stored(), kT + 900);

  // A change undone within its burst writes nothing.
  pause(std::nullopt, 0.15);
  pause(kT + 900, 0.2);
  // Waits three burst lengths, converting seconds to milliseconds.
  QTest::qWait(static_cast<int>(WidgetFeed::burstSeconds * 3000));
  EXPECT_EQ(fixture.reloads, 2);

  // What waits when the feed goes is written then.
  {
    // A second feed on the same file, whose held change is written when it is destroyed at the end
    // of the block.
    WidgetFeed feed(
        fixture.file, [] { return Look::ember; }, [] {});
    feed.update(fixture.pointers(), true, std::nullopt, kT + 60);
    feed.update(fixture.pointers(), true, kT + 1200, kT + 60.1);
    EXPECT_EQ(stored(), std::nullopt);
  }
  EXPECT_EQ(stored(), kT + 1200);
}

TEST(WidgetFeedTest, TheFileHoldsWhatTheSnapshotMakesOfAllEvents) {
  // More meetings than the widget shows, with equal starts ordered by title, ties kept in
  // input order across the cut, and some the widget leaves out.
  FeedFixture fixture;
  fixture.events.clear();
  for (int i = 0; i < WidgetSnapshot::maxMeetings + 4; ++i) {
    MeetingEvent event = meeting("m" + std::to_string(i), kT + 3600 * (i % 3));
    event.title = i % 2 == 0 ? "Same" : "Zed " + std::to_string(i % 4);
    event.isAllDay = i == 1;
    event.isReminder = i == 4;
    fixture.events.push_back(event);
  }
  fixture.events.push_back(meeting("over", kT - 3600));
  fixture.update(kT);

  // The file must match what WidgetSnapshot::make gives for the same events, look colours and
  // time, since make does the cutting, ordering and leaving out.
  WidgetSnapshot expected =
      WidgetSnapshot::make(fixture.events, true, std::nullopt, WidgetFeed::colors(Look::ember), kT);
  EXPECT_EQ(WidgetFile::read(fixture.file)->meetings, expected.meetings);
}

TEST(WidgetFeedTest, ALookChangeWritesItsColoursAndReloads) {
  FeedFixture fixture;
  fixture.update(kT);
  // A change of look alone counts as new content.
  fixture.look = Look::moss;
  fixture.update(kT + 5);
  EXPECT_EQ(fixture.reloads, 2);
  EXPECT_EQ(WidgetFile::read(fixture.file)->colors,
            (WidgetSnapshot::Colors{"#0B1912", "#2FA36B", "#D6E36A", "#04140C"}));
}

TEST(WidgetFeedTest, ColoursFollowEachLook) {
  struct Row {
    Look look;
    WidgetSnapshot::Colors colors;
  };
  for (const Row& row : std::vector<Row>{
           {Look::ember, {"#0B1020", "#FF5A36", "#FFB04D", "#1A0A05"}},
           {Look::harbor, {"#07131F", "#2F7CF6", "#7FD1FF", "#040B18"}},
           {Look::moss, {"#0B1912", "#2FA36B", "#D6E36A", "#04140C"}},
           {Look::plum, {"#150C22", "#A25CF0", "#F2A7E0", "#12061F"}},
           {Look::graphite, {"#131316", "#E5484D", "#F5C26B", "#1A0506"}},
       })
    EXPECT_EQ(WidgetFeed::colors(row.look), row.colors);
}

TEST(WidgetFeedTest, AFailedWriteKeepsTheLastSnapshotAndTheNextWriteReloads) {
  FeedFixture fixture;
  fixture.update(kT);
  std::optional<WidgetSnapshot> first = fixture.feed.last();

  // A folder in the file's place makes every write fail.
  fs::remove(*fixture.file);
  fs::create_directory(*fixture.file);
  fixture.events.push_back(meeting("b", kT + 7200));
  fixture.update(kT + 10);
  // The failed write leaves last() and the reload count as they were.
  EXPECT_EQ(fixture.feed.last(), first);
  EXPECT_EQ(fixture.reloads, 1);

  // Once the folder is gone the next update writes, because the content still differs from the
  // last snapshot.
  fs::remove(*fixture.file);
  fixture.update(kT + 20);
  EXPECT_EQ(fixture.writtenAt(), kT + 20);
  EXPECT_EQ(fixture.reloads, 2);
}

// With no file the look callback is never called and last() stays empty.
TEST(WidgetFeedTest, WithoutAGroupFolderNothingEverHappens) {
  int reloads = 0;
  int looks = 0;
  WidgetFeed feed(
      std::nullopt,
      [&] {
        ++looks;
        return Look::ember;
      },
      [&] { ++reloads; });
  const MeetingEvent event = meeting("a", kT + 3600);
  for (double offset : {0.0, 900.0, 1800.0})
    feed.update({&event}, true, std::nullopt, kT + offset);
  EXPECT_EQ(feed.last(), std::nullopt);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(looks, 0);
}

// Records the argument of each reload signal.
class ReloadListener : public QObject {
  Q_OBJECT
public:
  QStringList kinds;
public slots:
  void reload(const QString& kind) { kinds << kind; }
};

// Runs on a private bus and is skipped when no dbus-daemon is available. Sending uses a separate
// connection, so the signal must cross the bus and reach the listener with kind NextMeeting.
// Sending on a connection that is not connected returns false.
TEST(WidgetFeedTest, TheReloadRequestIsASignalOnTheBus) {
  testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  QDBusConnection listening = bus.connect();
  ReloadListener listener;
  ASSERT_TRUE(listening.connect(QString(), WidgetReload::kPath, WidgetReload::kInterface, WidgetReload::kSignal,
                                &listener, SLOT(reload(QString))));

  FeedFixture fixture;
  QDBusConnection sending = bus.connect();
  WidgetFeed feed(
      fixture.file, [] { return Look::ember; }, [sending] { WidgetReload::send(sending); });
  feed.update(fixture.pointers(), true, std::nullopt, kT);
  EXPECT_TRUE(testing::processEventsUntil([&] { return !listener.kinds.isEmpty(); }));
  EXPECT_EQ(listener.kinds, QStringList{QStringLiteral("NextMeeting")});
  EXPECT_FALSE(WidgetReload::send(QDBusConnection(QStringLiteral("not-connected"))));
}

}  // namespace
}  // namespace pondrel

#include "WidgetFeedTest.moc"
