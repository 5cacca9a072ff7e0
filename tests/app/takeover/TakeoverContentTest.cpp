/*
 * Table-driven checks of TakeoverContent: each row wraps a sample meeting or attention alert in
 * content through the helpers below and compares primaryAction, announcement or windowTitle with a
 * fixed expectation, the announcement rows reading the clock of a TakeoverScope so their countdown
 * depends on the offsets given to the sample builders.
 */
#include "app/takeover/TakeoverContent.h"

#include "core/links/InPerson.h"

#include "support/app/TakeoverSamples.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using Kind = AttentionAlert::Kind;

namespace {

// Builds meeting content with that many companion meetings, each a sample at offset 0 titled
// "Other 0", "Other 1" and so on and flagged true; with companions = 2 the announcement row
// expects "2 other meetings start at the same time".
TakeoverContent meeting(MeetingEvent event, int companions = 0) {
  std::vector<MeetingCompanion> list;
  for (int i = 0; i < companions; ++i)
    list.push_back({takeoverMeeting(0, std::nullopt, "Other " + std::to_string(i)), true});
  return {TakeoverContent::Meeting{std::move(event), std::move(list)}};
}

TakeoverContent attention(AttentionAlert alert) { return {TakeoverContent::Attention{std::move(alert), 0}}; }

// Dereferences the parse result without a check, so every literal handed in must be one Url::parse
// accepts.
Url url(const char* text) { return *Url::parse(text); }

}  // namespace

// Reminders complete even with a link, a join link wins over a place, and a place opens a map only
// when InPerson::mapsURL yields one and the meeting is not all-day; attention alerts open their
// link, but without one a timer dismisses while a question still answers open with no Url.
TEST(TakeoverContent, ReturnAnswersTheActionThatFitsTheContent) {
  MeetingEvent placeWithLink = inPersonMeeting();
  placeWithLink.joinLink = MeetingLink{"Zoom", url("https://meet.example.com/meet")};
  MeetingEvent allDayPlace = inPersonMeeting();
  allDayPlace.isAllDay = true;
  struct Row {
    const char* name;
    TakeoverContent content;
    TakeoverAction expected;
  };
  const Row rows[] = {
      {"reminder", meeting(takeoverReminder()), TakeoverAction::complete()},
      {"reminder with link", meeting(takeoverReminder("Zoom")), TakeoverAction::complete()},
      {"meeting with link", meeting(takeoverMeeting(60)), TakeoverAction::join(url("https://meet.example.com/meet"))},
      {"link wins over place", meeting(placeWithLink), TakeoverAction::join(url("https://meet.example.com/meet"))},
      {"in person", meeting(inPersonMeeting()),
       TakeoverAction::openMap(*InPerson::mapsURL(inPersonMeeting().location))},
      {"place without maps link", meeting(inPersonMeeting("https://example.com/room")), TakeoverAction::dismiss()},
      {"all-day place", meeting(allDayPlace), TakeoverAction::dismiss()},
      {"nothing to open", meeting(takeoverMeeting(60, std::nullopt)), TakeoverAction::dismiss()},
      {"timer", attention(takeoverAlert(Kind::timer)), TakeoverAction::dismiss()},
      {"timer with link", attention(takeoverAlert(Kind::timer, "claude://x")), TakeoverAction::open(url("claude://x"))},
      {"question without link", attention(takeoverAlert(Kind::question)), TakeoverAction::open(std::nullopt)},
      {"done with link", attention(takeoverAlert(Kind::done, "claude://y")), TakeoverAction::open(url("claude://y"))},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.content.primaryAction(), row.expected) << row.name;
}

// A start 300 seconds away reads "in 5 minutes" and -0.5 reads "starting now"; an empty title
// becomes "Untitled meeting", the companion count picks singular or plural, and the closing hint
// follows the primary action, with none for a timer or a place lacking a maps link.
TEST(TakeoverContent, AnnouncementSaysCountdownCompanionsAndHint) {
  TakeoverScope scope;
  MeetingEvent teams = takeoverMeeting(300, "Microsoft Teams");
  struct Row {
    TakeoverContent content;
    std::string expected;
  };
  const Row rows[] = {
      {meeting(takeoverMeeting(300), 2),
       "Weekly sync starts in 5 minutes. 2 other meetings start at the same time. Join with Zoom."},
      {meeting(takeoverMeeting(300), 1),
       "Weekly sync starts in 5 minutes. 1 other meeting starts at the same time. Join with Zoom."},
      {meeting(takeoverMeeting(300, "Link")), "Weekly sync starts in 5 minutes. Join the meeting."},
      {meeting(takeoverMeeting(-0.5, std::nullopt, "")), "Untitled meeting starting now."},
      {meeting(takeoverReminder()), "Pick up prescriptions due now. Mark it done."},
      {meeting(inPersonMeeting()), "Lunch with Priya starts in 15 minutes. Open in Maps."},
      {meeting(inPersonMeeting("https://example.com/room")), "Lunch with Priya starts in 15 minutes."},
      {attention(takeoverAlert(Kind::question)), "Claude has a question for you. Billing tests cleanup. Open Claude."},
      {attention(takeoverAlert(Kind::timer)), "Your timer is up. Billing tests cleanup."},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.content.announcement(scope.now), row.expected);
}

// An empty title shows as "Untitled", while a title that is literally "Untitled meeting" is kept
// as given; reminders and approval alerts get their own lead-in.
TEST(TakeoverContent, WindowTitleNamesWhatIsShown) {
  TakeoverScope scope;
  struct Row {
    TakeoverContent content;
    std::string expected;
  };
  const Row rows[] = {
      {meeting(takeoverMeeting(60)), "Pondrel, meeting starting: Weekly sync"},
      {meeting(takeoverMeeting(60, std::nullopt, "")), "Pondrel, meeting starting: Untitled"},
      {meeting(takeoverMeeting(60, std::nullopt, "Untitled meeting")), "Pondrel, meeting starting: Untitled meeting"},
      {meeting(takeoverReminder()), "Pondrel, reminder due: Pick up prescriptions"},
      {attention(takeoverAlert(Kind::approval)), "Pondrel, Claude needs your OK"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.content.windowTitle(), row.expected);
}
