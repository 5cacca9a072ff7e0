/*
 * Tests LocalCalendarProvider, and the store and loader under it, against a fixture tree of source
 * folders holding calendar folders of .ics files. StoreUnderTest builds the store with a clock and
 * a time zone that the tests can change. The provider's first request starts a load, and tests
 * wait for loads before comparing calendars and meetings with the expected values. Other tests
 * show that reloads reuse unchanged files and that a zone change reloads meetings written without
 * a zone. They also show that tree changes reach onChange, that a change during a load brings a
 * second load, and that unreadable entries are named and read again once mended.
 */
#include "app/calendar/LocalCalendarProvider.h"

#include "CalendarTestSupport.h"
#include "app/localization/Wording.h"
#include "support/app/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace pondrel {
namespace {

using testing::berlin;
using testing::StoreUnderTest;
using testing::utc;

// The calendar fields are copied from the CalendarInfo, so the expected meetings match the
// calendars the provider lists.
MeetingEvent meeting(std::string id, std::string title, Date start, Date end, const CalendarInfo& calendar) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.start = start;
  event.end = end;
  event.calendarID = calendar.id;
  event.calendarName = calendar.title;
  event.calendarColorHex = calendar.colorHex;
  return event;
}

MeetingLink link(const char* service, const char* url) { return MeetingLink{service, *Url::parse(url)}; }

// Ids are the calendar folder paths below the root; calendars() is expected to list these two in
// this order.
const CalendarInfo kPersonal{"home/personal", "Personal", "Home", "#FF8000"};
const CalendarInfo kTeam{"work/team", "team", "work", "#3366CC"};

// Each id is the calendar path, the item's UID and, after a bar, the occurrence's start in Unix
// seconds: 1740988800 is 2025-03-03 08:00 UTC. The list is in start order. The weekly series is
// expected on 3, 17 (moved to 09:00) and 24 March only.
std::vector<MeetingEvent> expectedMeetings() {
  std::vector<MeetingEvent> all;

  MeetingEvent weekly = meeting("home/personal/weekly-sync@example.com|1740988800", "Weekly sync", utc(2025, 3, 3, 8),
                                utc(2025, 3, 3, 8, 30), kPersonal);
  weekly.location = "https://zoom.us/j/123456789";
  weekly.joinLink = link("Zoom", "https://zoom.us/j/123456789");
  // 900 is an alert 15 minutes before the start; 0 is one at the start.
  weekly.alertLeadSeconds = {900, 0};
  all.push_back(weekly);

  MeetingEvent review =
      meeting("work/team/review-42|1741093200", "Design review", utc(2025, 3, 4, 13), utc(2025, 3, 4, 14), kTeam);
  review.attendeeStatus = AttendeeStatus::tentative;
  review.hasOtherPeople = false;
  review.organizerEmail = "ann@example.com";
  all.push_back(review);

  MeetingEvent holiday =
      meeting("home/personal/holiday-1|1741129200", "Holiday", utc(2025, 3, 4, 23), utc(2025, 3, 5, 23), kPersonal);
  // The all-day holiday on 5 March runs from 23:00 to 23:00 UTC, that is, midnight to midnight in
  // a zone one hour ahead of UTC.
  holiday.isAllDay = true;
  all.push_back(holiday);

  MeetingEvent planning =
      meeting("work/team/planning-7|1741251600", "Planning", utc(2025, 3, 6, 9), utc(2025, 3, 6, 9, 45), kTeam);
  planning.notes = "Join at https://meet.google.com/abc-defg-hij";
  planning.joinLink = link("Google Meet", "https://meet.google.com/abc-defg-hij");
  planning.attendeeStatus = AttendeeStatus::accepted;
  planning.hasOtherPeople = true;
  planning.alertLeadSeconds = {900};
  all.push_back(planning);

  // An event with no title keeps an empty title.
  all.push_back(meeting("work/team/untitled-3|1741780800", "", utc(2025, 3, 12, 12), utc(2025, 3, 12, 12, 30), kTeam));

  all.push_back(meeting("home/personal/weekly-sync@example.com|1742202000", "Weekly sync (moved)", utc(2025, 3, 17, 9),
                        utc(2025, 3, 17, 9, 30), kPersonal));

  // The 24 March occurrence is the first one with a new id and new times, so it keeps the link and
  // alerts of the series.
  weekly.id = "home/personal/weekly-sync@example.com|1742803200";
  weekly.start = utc(2025, 3, 24, 8);
  weekly.end = utc(2025, 3, 24, 8, 30);
  all.push_back(weekly);
  return all;
}

class LocalCalendarProviderTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(copy.isValid()); }

  /// A private copy of the fixture tree, for tests that change it.
  std::filesystem::path copiedTree() {
    // Each test that calls this gets its own copy under the fixture's temporary directory, so the
    // shared fixture tree is never changed.
    EXPECT_TRUE(testing::copyTree(QString::fromStdString(testing::fixtureTree().string()), copy.filePath("calendars")));
    return std::filesystem::path(copy.filePath("calendars").toStdString());
  }

  QTemporaryDir copy;
};

TEST_F(LocalCalendarProviderTest, FixtureTreeGivesTheExpectedCalendarsAndMeetings) {
  StoreUnderTest under(testing::fixtureTree(), utc(2025, 3, 4));
  LocalCalendarProvider provider(under.store, under.clock());
  ASSERT_TRUE(provider.hasAccess());
  // Nothing is there before the first load, which the first request starts.
  EXPECT_TRUE(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).empty());
  // waitForLoads waits for the load that the empty request above started.
  ASSERT_TRUE(under.waitForLoads());

  EXPECT_EQ(provider.calendars(), (std::vector<CalendarInfo>{kPersonal, kTeam}));
  std::vector<MeetingEvent> expected = expectedMeetings();
  EXPECT_EQ(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)), expected);

  // A window inside what the load expanded gives the same meetings as one expanded afresh.
  std::vector<MeetingEvent> firstWeek(expected.begin(), expected.begin() + 4);
  // The first four expected meetings are those before 10 March.
  EXPECT_EQ(provider.events(utc(2025, 3, 3), utc(2025, 3, 10)), firstWeek);
  EXPECT_TRUE(provider.events(utc(2025, 5, 1), utc(2025, 6, 1)).empty());

  // Another run over the same tree knows every meeting by the same id.
  StoreUnderTest again(testing::fixtureTree(), utc(2025, 3, 20));
  LocalCalendarProvider rerun(again.store, again.clock());
  ASSERT_TRUE(QCoro::waitFor(rerun.requestAccess()));
  ASSERT_TRUE(again.waitForLoads());
  // A store made at 20 March yields the same ids, so ids do not depend on when the tree was
  // loaded.
  EXPECT_EQ(rerun.events(utc(2025, 3, 1), utc(2025, 4, 1)), expected);
}

TEST_F(LocalCalendarProviderTest, LoadWithNothingChangedParsesNoFile) {
  std::filesystem::path root = copiedTree();
  StoreUnderTest under(root, utc(2025, 3, 4));
  under.store->load();
  ASSERT_TRUE(under.waitForLoads());
  // The fixture tree holds eight .ics files, all parsed on the first load.
  EXPECT_EQ(under.store->snapshot()->parsedFiles, 8u);
  std::uint64_t revision = under.store->revision();

  under.store->load();
  ASSERT_TRUE(under.waitForLoads());
  EXPECT_EQ(under.store->snapshot()->parsedFiles, 0u);
  EXPECT_EQ(under.store->snapshot()->reusedFiles, 8u);
  // Nothing changed, so the revision stays the same.
  EXPECT_EQ(under.store->revision(), revision);

  // One file changes, one goes: only the changed one is read again.
  ASSERT_TRUE(testing::writeFile(QString::fromStdString((root / "work/team/untitled.ics").string()),
                                 "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
  std::filesystem::remove(root / "home/personal/holiday.ics");
  under.store->load();
  ASSERT_TRUE(under.waitForLoads());
  EXPECT_EQ(under.store->snapshot()->parsedFiles, 1u);
  EXPECT_EQ(under.store->snapshot()->reusedFiles, 6u);
  // Of the eight files, one is parsed again, one is dropped and six are reused: 1 + 6 + 1 = 8.
  EXPECT_EQ(under.store->snapshot()->droppedFiles, 1u);
  EXPECT_GT(under.store->revision(), revision);

  // A file that sorts before the others comes in: the rest are still known as they were.
  ASSERT_TRUE(testing::writeFile(QString::fromStdString((root / "home/personal/0-first.ics").string()),
                                 "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
  under.store->load();
  ASSERT_TRUE(under.waitForLoads());
  EXPECT_EQ(under.store->snapshot()->parsedFiles, 1u);
  // The seven known files are all reused although a new one now comes first, so files are not
  // matched by position.
  EXPECT_EQ(under.store->snapshot()->reusedFiles, 7u);
  EXPECT_EQ(under.store->snapshot()->droppedFiles, 0u);

  // A calendar's name kept from the load before is read again once its file changes.
  ASSERT_TRUE(testing::writeFile(QString::fromStdString((root / "home/personal/displayname").string()), "Private"));
  under.store->load();
  ASSERT_TRUE(under.waitForLoads());
  const std::vector<LocalCalendarFolder>& calendars = under.store->snapshot()->calendars;
  auto personal = std::find_if(calendars.begin(), calendars.end(),
                               [](const LocalCalendarFolder& folder) { return folder.info.id == kPersonal.id; });
  ASSERT_NE(personal, calendars.end());
  EXPECT_EQ(personal->info.title, "Private");
}

TEST_F(LocalCalendarProviderTest, MeetingsWithoutAZoneMoveWithTheZone) {
  StoreUnderTest under(testing::fixtureTree(), utc(2025, 3, 4));
  LocalCalendarProvider provider(under.store, under.clock());
  int changes = 0;
  provider.onChange = [&changes] { ++changes; };
  ASSERT_TRUE(QCoro::waitFor(provider.requestAccess()));
  ASSERT_TRUE(under.waitForLoads());
  // The planning meeting is written at 10:00 without a zone.
  auto planningStart = [&provider]() -> std::optional<Date> {
    for (const MeetingEvent& event : provider.events(utc(2025, 3, 6), utc(2025, 3, 7))) {
      if (event.title == "Planning")
        return event.start;
    }
    return std::nullopt;
  };
  // In the store's starting zone, one hour ahead of UTC, that 10:00 is 09:00 UTC.
  EXPECT_EQ(planningStart(), utc(2025, 3, 6, 9));

  *under.zone = Calendar::utc();
  // The request answers from the last load and starts one in the new zone.
  EXPECT_EQ(planningStart(), utc(2025, 3, 6, 9));
  EXPECT_TRUE(under.store->isLoading());
  ASSERT_TRUE(under.waitForLoads());
  // There is one notice for the first load and one for the load in UTC, where the same 10:00
  // becomes 10:00 UTC.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(planningStart(), utc(2025, 3, 6, 10));
  EXPECT_FALSE(under.store->isLoading());
}

TEST_F(LocalCalendarProviderTest, WithoutTheFolderThereIsNoAccessAndNothingIsCreated) {
  std::filesystem::path root = std::filesystem::path(copy.filePath("calendars").toStdString());
  StoreUnderTest under(root, utc(2025, 3, 4));
  LocalCalendarProvider provider(under.store, under.clock());
  // Without the root folder there is no access. Neither the check nor the request starts a load or
  // creates the folder.
  EXPECT_FALSE(provider.hasAccess());
  EXPECT_FALSE(QCoro::waitFor(provider.requestAccess()));
  EXPECT_TRUE(provider.calendars().empty());
  EXPECT_TRUE(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).empty());
  EXPECT_FALSE(under.store->isLoading());
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST_F(LocalCalendarProviderTest, ChangeInTheTreeReachesOnChange) {
  std::filesystem::path root = copiedTree();
  StoreUnderTest under(root, utc(2025, 3, 4));
  LocalCalendarProvider provider(under.store, under.clock());
  int changes = 0;
  provider.onChange = [&changes] { ++changes; };
  ASSERT_TRUE(QCoro::waitFor(provider.requestAccess()));
  // The first completed load gives the first notice.
  ASSERT_TRUE(testing::processEventsUntil([&] { return changes == 1; }));

  ASSERT_TRUE(testing::writeFile(QString::fromStdString((root / "work/team/standup.ics").string()),
                                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:standup\r\nDTSTART:20250307T083000Z\r\n"
                                 "SUMMARY:Standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
  ASSERT_TRUE(testing::processEventsUntil([&] { return changes == 2; }));
  std::vector<MeetingEvent> events = provider.events(utc(2025, 3, 7), utc(2025, 3, 8));
  ASSERT_EQ(events.size(), 1u);
  // The id's number is the event's start, 2025-03-07 08:30 UTC, in Unix seconds.
  EXPECT_EQ(events[0].id, "work/team/standup|1741336200");

  // The folder goes away: no access, no meetings, one more notice.
  std::filesystem::remove_all(root);
  ASSERT_TRUE(testing::processEventsUntil([&] { return changes == 3; }));
  EXPECT_FALSE(provider.hasAccess());
  EXPECT_TRUE(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).empty());
}

TEST_F(LocalCalendarProviderTest, ChangeDuringALoadBringsOneMoreLoad) {
  std::filesystem::path root = copiedTree();
  StoreUnderTest under(root, utc(2025, 3, 4));
  under.store->load();
  // The notice of a file written while that load runs asks for a load of its own.
  ASSERT_TRUE(testing::writeFile(QString::fromStdString((root / "work/team/late.ics").string()),
                                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:late\r\nDTSTART:20250305T083000Z\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n"));
  under.store->load();
  EXPECT_TRUE(under.store->isLoading());
  // Two loads are awaited: the one running and the one asked for during it.
  ASSERT_TRUE(under.waitForLoads(2));
  const LocalCalendarSnapshot& snapshot = *under.store->snapshot();
  // The snapshot holds three calendar folders, one more than the provider lists; the test takes
  // index 2 as the folder of late.ics.
  ASSERT_EQ(snapshot.calendars.size(), 3u);
  const auto& files = snapshot.calendars[2].files;
  EXPECT_TRUE(
      std::any_of(files.begin(), files.end(), [](const auto& file) { return file->path.filename() == "late.ics"; }));
}

TEST_F(LocalCalendarProviderTest, WhatCannotBeReadIsNamedAndEverythingElseStillAlerts) {
  struct Case {
    const char* name;
    /// Below the root; empty for the root itself.
    std::string entry;
    /// Meetings of March 2025 still read.
    std::size_t meetings;
    /// Made unreadable by its mode, which does not stop root.
    bool byMode = true;
  };
  // Worked counts out of seven March meetings: without work/team, its three meetings go, leaving
  // four. Without home, only the three team meetings stay. Without review.ics, six stay. An
  // oversized new file takes none away, and an unreadable root leaves none.
  const Case cases[] = {
      {"a calendar folder", "work/team", 4},       {"a source folder", "home", 3},
      {"an .ics file", "work/team/review.ics", 6}, {"an .ics file too large to read", "work/team/huge.ics", 7, false},
      {"the calendar folder itself", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.byMode && ::geteuid() == 0)
      continue;
    QTemporaryDir home;
    const std::filesystem::path root = std::filesystem::path(home.filePath("calendars").toStdString());
    ASSERT_TRUE(testing::copyTree(QString::fromStdString(testing::fixtureTree().string()), home.filePath("calendars")));
    const std::filesystem::path unreadable = c.entry.empty() ? root : root / c.entry;
    if (c.byMode) {
      ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    } else {
      // An empty file is made and extended to one byte over kMaxFileBytes, so it is too large
      // without holding any meeting.
      std::ofstream(unreadable).close();
      std::filesystem::resize_file(unreadable, LocalCalendarLoader::kMaxFileBytes + 1);
    }

    StoreUnderTest under(root, utc(2025, 3, 4));
    LocalCalendarProvider provider(under.store, under.clock());
    // With the root unreadable, access may be refused, and then no load runs to wait for.
    if (QCoro::waitFor(provider.requestAccess())) {
      ASSERT_TRUE(under.waitForLoads());
    }
    EXPECT_EQ(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), c.meetings);
    UnreadableCalendars found = under.store->unreadable();
    // One path is named and the count is one.
    EXPECT_EQ(found, (UnreadableCalendars{{unreadable.string()}, 1}));
    EXPECT_EQ(Wording::cannotRead(found.paths, found.count),
              "Pondrel cannot read " + unreadable.string() + ". Its meetings won't alert until it can.");

    // Mended, it is read again at once and no longer named.
    if (c.byMode)
      ::chmod(unreadable.c_str(), 0755);
    else
      std::filesystem::remove(unreadable);
    // No load call is made here; the store notices the mend by itself.
    ASSERT_TRUE(under.waitForLoads());
    EXPECT_EQ(under.store->unreadable(), UnreadableCalendars());
    // After mending, all seven meetings read again.
    EXPECT_EQ(provider.events(utc(2025, 3, 1), utc(2025, 4, 1)).size(), expectedMeetings().size());
  }
}

TEST(LocalCalendarLoader, ColourFiles) {
  // Surrounding white space is trimmed, letters are made upper case and a missing hash is added. A
  // trailing alpha pair after six digits is dropped.
  EXPECT_EQ(LocalCalendarLoader::colorHex("#ff8000\n"), "#FF8000");
  EXPECT_EQ(LocalCalendarLoader::colorHex("  #3366ccFF "), "#3366CC");
  EXPECT_EQ(LocalCalendarLoader::colorHex("3366cc"), "#3366CC");
  // Refused: empty text, three digits, seven or ten digits, a non-hex letter and a colour name.
  for (const char* bad : {"", "#fff", "#3366cc8", "#3366cc00ff", "#33g6cc", "red"})
    EXPECT_EQ(LocalCalendarLoader::colorHex(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace pondrel
