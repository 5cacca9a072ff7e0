/*
 * Tests how NextMeetingProvider turns the widget file into a timeline of dated entries, each
 * holding the display due at that date, the colors to paint it in and the date to rebuild at.
 * Every test gets a fresh temporary folder, and its `file` points into a "group" subfolder there.
 * A test writes a snapshot with WidgetFile::write, then asks for the timeline at the fixed moment
 * kNow. The expected displays come from WidgetDisplay::at on the same snapshot, so these tests
 * check which dates are chosen, not what each display holds. The last test checks the fixed sample
 * shown in previews.
 */
#include "widget/NextMeetingProvider.h"

#include "core/companion/WidgetDisplay.h"
#include "widgetviews/WidgetFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace pondrel {
namespace {

// All expected dates are plain offsets in seconds from this one moment, so 7200 means two hours
// after it.
const Date kNow = Date::fromUnix(1767261600);  // 2026-01-01 10:00 UTC
// A palette written into snapshots; a readable file must hand it back unchanged in every entry.
const WidgetSnapshot::Colors kHarbor{"#07131F", "#2F7CF6", "#7FD1FF", "#040B18"};

// Half an hour long unless told otherwise, with the two trailing optional fields left empty.
WidgetSnapshot::Meeting meeting(std::string id, Date start, double length = 1800) {
  return {std::move(id), "Meeting", start, start + length, "Zoom", std::nullopt, std::nullopt};
}

// Stamped as written at kNow, with the flag set to true, the optional left empty and the kHarbor
// palette.
WidgetSnapshot snapshotOf(std::vector<WidgetSnapshot::Meeting> meetings) {
  return {kNow, true, std::nullopt, kHarbor, std::move(meetings)};
}

struct ProviderTest : ::testing::Test {
  QTemporaryDir folder;
  std::filesystem::path data{folder.path().toStdString()};
  // Tests dereference this without a check, so a non-empty group must always give a location.
  std::optional<std::filesystem::path> file = WidgetFile::location(data, "group");
};

// Three inputs that yield nothing usable: a missing file, a cut-off JSON file and the location for
// an empty group name. Each must fall back to the same single entry.
TEST_F(ProviderTest, WithoutAUsableFileOneEntryAsksToOpenPondrelInEmber) {
  // Makes the group folder so the broken file can be written beside the path of the missing one.
  std::filesystem::create_directories(file->parent_path());
  // The object is never closed, so reading the file has to fail.
  std::ofstream(data / "group" / "broken.json") << "{\"writtenAt\": 1";
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> file;
  };
  for (const Case& c : {Case{"no file", file}, Case{"unreadable file", data / "group" / "broken.json"},
                        Case{"empty group setting", WidgetFile::location(data, "")}}) {
    NextMeetingProvider::Timeline timeline = NextMeetingProvider::timeline(c.file, kNow);
    ASSERT_EQ(timeline.entries.size(), 1u) << c.name;
    EXPECT_EQ(timeline.entries[0],
              (NextMeetingEntry{kNow, WidgetDisplay::openTheApp(), WidgetSnapshot::Colors::ember()}))
        << c.name;
    // Even the fallback asks to be rebuilt 1800 seconds on, so a file written later still gets
    // picked up.
    EXPECT_EQ(timeline.reloadAt, kNow + 1800) << c.name;
    // A single entry asked for at one moment agrees with the first timeline entry.
    EXPECT_EQ(NextMeetingProvider::entry(c.file, kNow).display, WidgetDisplay::openTheApp()) << c.name;
  }
}

// A meeting starting at kNow + 7200 gives kNow, then start - 3600, start - 900, start, start + 600
// and start + 1800, then one more entry a day after kNow.
TEST_F(ProviderTest, OneMeetingTwoHoursAheadGivesSevenEntries) {
  WidgetSnapshot snapshot = snapshotOf({meeting("m1", kNow + 7200)});
  ASSERT_TRUE(WidgetFile::write(snapshot, file));
  NextMeetingProvider::Timeline timeline = NextMeetingProvider::timeline(file, kNow);

  Date start = kNow + 7200;
  // The five meeting dates sit between the current moment and the entry a day later; they stay in
  // date order with no duplicates.
  std::vector<Date> expected{kNow, start - 3600, start - 900, start, start + 600, start + 1800, kNow + 86400};
  ASSERT_EQ(timeline.entries.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const NextMeetingEntry& entry = timeline.entries[index];
    EXPECT_EQ(entry.date, expected[index]) << index;
    // Each entry holds the display WidgetDisplay::at gives for its own date, so the display
    // changes exactly at these dates.
    EXPECT_EQ(entry.display, WidgetDisplay::at(entry.date, snapshot)) << index;
    EXPECT_EQ(entry.colors, kHarbor) << index;
  }
  // Entry 2 is fifteen minutes before the start, the first date at which joining is offered.
  EXPECT_TRUE(timeline.entries[2].display.canJoin);
  // A day after the snapshot was written, the widget no longer trusts it and asks for the app to
  // be opened.
  EXPECT_EQ(timeline.entries.back().display, WidgetDisplay::openTheApp());
  EXPECT_EQ(timeline.reloadAt, kNow + 1800);
}

// Meetings three hours apart, from kNow + 7200 to kNow + 82800, each give five dates with no
// overlap. Together with kNow and the day-later entry that makes 42 dates, but only 40 are kept,
// and the latest two are the ones dropped.
TEST_F(ProviderTest, EightMeetingsGiveFortyEntries) {
  std::vector<WidgetSnapshot::Meeting> meetings;
  for (int index = 0; index < 8; ++index)
    meetings.push_back(meeting("m" + std::to_string(index), kNow + 7200 + index * 10800.0));
  ASSERT_TRUE(WidgetFile::write(snapshotOf(meetings), file));
  NextMeetingProvider::Timeline timeline = NextMeetingProvider::timeline(file, kNow);
  ASSERT_EQ(timeline.entries.size(), 40u);
  EXPECT_EQ(timeline.entries.front().date, kNow);
  for (std::size_t index = 1; index < timeline.entries.size(); ++index)
    EXPECT_LT(timeline.entries[index - 1].date, timeline.entries[index].date);
  // The latest dates are the ones left out: the stale moment a day on is not among them.
  EXPECT_LT(timeline.entries.back().date, kNow + 86400);
}

// The sample headline starts 720 seconds after now, inside the fifteen-minute join window, so it
// can be joined. The two later meetings start one hour and three hours after it.
TEST(NextMeetingProviderSampleTest, ThreeMadeUpMeetingsWithTheFirstJoinable) {
  NextMeetingEntry sample = NextMeetingProvider::sample(kNow);
  Date s = kNow + 720;
  EXPECT_EQ(sample.date, kNow);
  EXPECT_EQ(sample.colors, WidgetSnapshot::Colors::ember());
  const WidgetDisplay& display = sample.display;
  ASSERT_EQ(display.kind, WidgetDisplay::Kind::meetings);
  EXPECT_EQ(*display.headline, (WidgetSnapshot::Meeting{"sample-1", "Weekly sync", s, s + 1800, "Zoom", {}, {}}));
  EXPECT_FALSE(display.isNow);
  EXPECT_TRUE(display.canJoin);
  EXPECT_FALSE(display.pausedUntil);
  ASSERT_EQ(display.later.size(), 2u);
  EXPECT_EQ(display.later[0], (WidgetSnapshot::Meeting{"sample-2", "Design review", s + 3600, s + 7200, {}, {}, {}}));
  EXPECT_EQ(display.later[1].id, "sample-3");
  // The third sample title is checked only up to the name that follows its fixed prefix.
  EXPECT_TRUE(display.later[1].title.starts_with("1:1 with "));
  EXPECT_EQ(display.later[1].start, s + 10800);
  EXPECT_EQ(display.later[1].end, s + 12600);
}

}  // namespace
}  // namespace pondrel
