/*
 * Tests AlertSettings in two parts: its JSON form, and the rules that decide whether an event
 * alerts, how early, and with which sound. Decoding fills missing or null keys with defaults and
 * turns unknown enumeration values into the default case. A present value of the wrong JSON type
 * rejects the whole record. includes runs event filters that reminders bypass, though skip
 * keywords still apply to reminders. leadTimeSecondsFor layers event alert times, calendar rules
 * and the in-person lead over a 60-second default, and mutes hold an event's end date under its id
 * until forgetFinishedMutes drops them.
 */
#include "core/model/AlertSettings.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

std::optional<AlertSettings> decode(const char* text) { return decodeAlertSettings(*json::parse(text)); }

// Builds a timed event on the "work" calendar running from 1000 to 2800, which default settings
// include.
MeetingEvent event(std::string id = "e1") {
  MeetingEvent e;
  e.id = std::move(id);
  e.title = "Planning";
  e.start = Date{1000};
  e.end = Date{2800};
  e.calendarID = "work";
  e.calendarName = "Work";
  return e;
}

Calendar utc() { return Calendar::utc(); }

}  // namespace

TEST(AlertSettingsJson, DefaultsRoundTripAndOptionalKeysAreLeftOut) {
  AlertSettings defaults;
  Json written = toJson(defaults);
  // Defaults write 39 keys. Unset optional settings are left out rather than written as null, yet
  // decoding that output still equals the defaults.
  EXPECT_EQ(written.size(), 39u);
  for (const char* key : {"pausedUntil", "meetingBrowserBundleID", "customSoundFile", "inPersonLeadSeconds",
                          "shortcutOnTakeover", "shortcutOnJoin"})
    EXPECT_FALSE(written.contains(key)) << key;
  EXPECT_EQ(decodeAlertSettings(*json::parse(written.dump())), defaults);

  AlertSettings changed;
  // The changed record covers a fractional date, a non-default look, a calendar rule, a mute and
  // two optional keys, each of which must survive the round trip.
  changed.pausedUntil = Date{812345678.25};
  changed.look = Look::plum;
  changed.workDays = {1, 7};
  changed.calendarRules["cal"] = CalendarRule{CalendarAlertStyle::bannerOnly, 300, true};
  changed.mutedMeetings["a|1"] = Date{99.5};
  changed.shortcutOnJoin = "Focus";
  changed.inPersonLeadSeconds = 1800;
  EXPECT_EQ(decodeAlertSettings(*json::parse(toJson(changed).dump())), changed);
}

TEST(AlertSettingsJson, MissingNullAndForeignKeysFallBack) {
  EXPECT_EQ(decode("{}"), AlertSettings{});
  EXPECT_EQ(decode(R"({"somethingElse": 1, "more": [true]})"), AlertSettings{});
  AlertSettings moss;
  moss.look = Look::moss;
  // A null value counts as missing, so leadTimeSeconds keeps its default while the look next to it
  // is still read.
  EXPECT_EQ(decode(R"({"leadTimeSeconds": null, "look": "moss"})"), moss);
}

TEST(AlertSettingsJson, EnumerationKeysNeverFail) {
  // An unknown look text, a numeric menuBarDisplay, an unknown takeoverScreens text and an unknown
  // rule style each become the default case instead of failing. Valid keys beside them, such as
  // the lead times, are still read.
  auto read = decode(R"({"look": "Ember", "menuBarDisplay": 3, "takeoverScreens": "every", "leadTimeSeconds": 90,
                        "calendarRules": {"c": {"style": "loud", "leadTimeSeconds": 300}}})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->look, Look::ember);
  EXPECT_EQ(read->menuBarDisplay, MenuBarDisplay::countdown);
  EXPECT_EQ(read->takeoverScreens, TakeoverScreens::all);
  EXPECT_EQ(read->leadTimeSeconds, 90);
  EXPECT_EQ(read->rule("c"), (CalendarRule{CalendarAlertStyle::fullScreen, 300, false}));
  EXPECT_EQ(decode(R"({"look": "harbor"})")->look, Look::harbor);
}

TEST(AlertSettingsJson, WrongTypesFailTheWholeRecord) {
  // A present key of the wrong JSON type makes decoding return nothing rather than a partly filled
  // record. This includes a fraction where an integer is expected, a string where a date or list
  // is expected, and a mistyped field inside a calendar rule. A top-level array fails the same
  // way.
  for (const char* text :
       {R"({"leadTimeSeconds": "60"})", R"({"leadTimeSeconds": 60.5})", R"({"mutedMeetings": {"a": "soon"}})",
        R"({"workDays": [2, "3"]})", R"({"calendarRules": {"c": {"leadTimeSeconds": "300"}}})",
        R"({"calendarRules": {"c": {"autoJoin": "yes"}}})", R"({"pausedUntil": "0"})",
        R"({"skipTitleKeywords": "standup"})", "[]"})
    EXPECT_FALSE(decode(text)) << text;
}

TEST(AlertSettingsJson, ValuesAreTakenAsTheyAre) {
  // Decoding does no range checks: an empty work-day list, a zero date, an empty message and a
  // negative lead time are all kept as given.
  auto read = decode(R"({"workDays": [], "pausedUntil": 0, "runningLateMessage": "", "leadTimeSeconds": -30})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->workDays.empty());
  EXPECT_EQ(read->pausedUntil, Date{0});
  EXPECT_EQ(read->runningLateMessage, "");
  EXPECT_EQ(read->leadTimeSeconds, -30);
  EXPECT_EQ(AlertSettings{}.runningLateMessage, "Running a few minutes late. Be there soon.");
}

TEST(CalendarRule, DefaultnessAndJsonForm) {
  EXPECT_TRUE(CalendarRule{}.isDefault());
  // A zero lead time alone makes a rule non-default, so an absent lead time and zero are different
  // states, and a default rule writes no leadTimeSeconds key.
  EXPECT_FALSE((CalendarRule{CalendarAlertStyle::fullScreen, 0, false}.isDefault()));
  EXPECT_FALSE(toJson(CalendarRule{}).contains("leadTimeSeconds"));

  AlertSettings settings;
  settings.setRule(CalendarRule{CalendarAlertStyle::bannerOnly, std::nullopt, false}, "c");
  EXPECT_EQ(settings.calendarRules.size(), 1u);
  // Setting a default rule removes the calendar's entry, and rule() for a calendar without an
  // entry returns the default rule.
  settings.setRule(CalendarRule{}, "c");
  EXPECT_TRUE(settings.calendarRules.empty());
  EXPECT_EQ(settings.rule("c"), CalendarRule{});
}

TEST(TextEnums, OnlyStoredTextsNameACase) {
  EXPECT_FALSE(kLookTexts.parse("Ember"));
  EXPECT_FALSE(kTakeoverScreensTexts.parse("All"));
  EXPECT_EQ(kLookTexts.parse("graphite"), Look::graphite);
  EXPECT_EQ(displayName(Look::harbor), "Harbor");
  EXPECT_EQ(attendeeStatusFromText("pending"), AttendeeStatus::pending);
  EXPECT_EQ(kMenuBarDisplayTexts.allCases().size(), 3u);
}

TEST(AlertSettingsRules, IncludesAppliesFiltersInOrder) {
  // Default settings drop declined and all-day events. The strict flags reject the sample because
  // it has no join link. Once a link is added, a tentative or pending answer still fails the skip
  // flags.
  AlertSettings settings;
  MeetingEvent e = event();
  EXPECT_TRUE(settings.includes(e));

  MeetingEvent declined = e;
  declined.attendeeStatus = AttendeeStatus::declined;
  EXPECT_FALSE(settings.includes(declined));

  MeetingEvent allDay = e;
  allDay.isAllDay = true;
  EXPECT_FALSE(settings.includes(allDay));

  AlertSettings strict;
  strict.onlyMeetingsWithPeople = true;
  strict.skipTentativeEvents = true;
  strict.skipUnansweredEvents = true;
  strict.skipEventsWithoutLink = true;
  EXPECT_FALSE(strict.includes(e));
  MeetingEvent withLink = e;
  withLink.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/1")};
  EXPECT_TRUE(strict.includes(withLink));
  withLink.attendeeStatus = AttendeeStatus::tentative;
  EXPECT_FALSE(strict.includes(withLink));
  withLink.attendeeStatus = AttendeeStatus::pending;
  EXPECT_FALSE(strict.includes(withLink));

  // Listing the event's calendar id as disabled excludes it even with every other filter at its
  // default.
  settings.disabledCalendarIDs = {"work"};
  EXPECT_FALSE(settings.includes(e));
}

TEST(AlertSettingsRules, RemindersIgnoreEventFilters) {
  AlertSettings settings;
  settings.skipEventsWithoutLink = true;
  MeetingEvent reminder = event();
  reminder.isReminder = true;
  reminder.isAllDay = true;
  reminder.attendeeStatus = AttendeeStatus::declined;
  EXPECT_FALSE(settings.includes(reminder));  // reminders are off by default
  settings.remindersEnabled = true;
  // Once reminders are on, the all-day flag, the declined answer and the link filter no longer
  // exclude a reminder, but a skip keyword found in its title does.
  EXPECT_TRUE(settings.includes(reminder));
  settings.skipTitleKeywords = {"plan"};
  EXPECT_FALSE(settings.includes(reminder));
}

TEST(AlertSettingsRules, SkipKeywords) {
  AlertSettings settings;
  // Blank keywords match nothing. Other keywords are trimmed and looked for inside the title,
  // ignoring case and accents, so REUNION matches Réunion but not Re union.
  settings.skipTitleKeywords = {" ", "\n\t"};
  EXPECT_FALSE(settings.titleIsSkipped("Anything"));
  settings.skipTitleKeywords = {"  FOCUS TIME "};
  EXPECT_TRUE(settings.titleIsSkipped("Deep focus time block"));
  settings.skipTitleKeywords = {"REUNION"};
  EXPECT_TRUE(settings.titleIsSkipped("Réunion"));
  EXPECT_FALSE(settings.titleIsSkipped("Re union"));
}

TEST(AlertSettingsRules, MutesToggleAndExpire) {
  AlertSettings settings;
  MeetingEvent e = event();
  // toggleMute stores the event's end date under its id, and a second toggle removes the entry.
  settings.toggleMute(e);
  EXPECT_TRUE(settings.isMuted(e));
  EXPECT_EQ(settings.mutedMeetings.at("e1"), e.end);
  settings.toggleMute(e);
  EXPECT_FALSE(settings.isMuted(e));

  settings.toggleMute(e);
  // forgetFinishedMutes reports whether it removed anything. A mute stays while now is before its
  // stored end, so end - 1 keeps it and end drops it.
  EXPECT_FALSE(settings.forgetFinishedMutes(e.end - 1));
  EXPECT_TRUE(settings.isMuted(e));
  EXPECT_TRUE(settings.forgetFinishedMutes(e.end));
  EXPECT_FALSE(settings.isMuted(e));
}

// Minutes count from midnight. When start is later than end the window runs past midnight and
// belongs to the day it began, so 02:00 Saturday is Friday's shift, while 02:00 Monday is Sunday's
// shift and Sunday is not a work day. The end minute itself is outside, and a start equal to the
// end covers the whole day.
TEST(AlertSettingsRules, WorkingHours) {
  Calendar calendar = utc();
  // 2026-12-19 is a Saturday, 2026-12-21 a Monday.
  struct Case {
    int start, end, day, hour, minute;
    bool within;
  } cases[] = {
      {1320, 360, 19, 2, 0, true},   // Friday's night shift
      {1320, 360, 21, 2, 0, false},  // Sunday's night shift
      {1320, 360, 21, 23, 0, true},  {1320, 360, 21, 12, 0, false},
      {540, 1080, 21, 17, 59, true}, {540, 1080, 21, 18, 0, false},
      {540, 1080, 21, 8, 59, false}, {540, 540, 21, 3, 0, true},  // start equal to end: the whole work day
      {540, 540, 20, 12, 0, false},                               // Sunday
  };
  for (const Case& c : cases) {
    AlertSettings settings;
    settings.workingHoursEnabled = true;
    settings.workStartMinutes = c.start;
    settings.workEndMinutes = c.end;
    EXPECT_EQ(settings.isWithinWorkingHours(calendar.date(2026, 12, c.day, c.hour, c.minute), calendar), c.within)
        << c.start << "-" << c.end << " day " << c.day << " " << c.hour << ":" << c.minute;
  }
  AlertSettings off;
  // With working hours turned off every date counts as within, even on a Sunday.
  EXPECT_TRUE(off.isWithinWorkingHours(calendar.date(2026, 12, 20, 3, 0), calendar));
}

TEST(AlertSettingsRules, WorkingHoursFollowTheGivenZone) {
  auto tokyo = *Calendar::inZone("Asia/Tokyo");
  AlertSettings settings;
  settings.workingHoursEnabled = true;
  // Monday 2026-12-21 10:00 in Tokyo is Monday 01:00 UTC: inside in Tokyo, outside in UTC.
  Date date = tokyo.date(2026, 12, 21, 10, 0);
  EXPECT_TRUE(settings.isWithinWorkingHours(date, tokyo));
  EXPECT_FALSE(settings.isWithinWorkingHours(date, utc()));
}

TEST(AlertSettingsRules, LeadTimePrecedence) {
  AlertSettings settings;
  MeetingEvent e = event();
  // With no other setting the lead is 60 seconds, and a rule for the event's calendar replaces it
  // with its own 900.
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 60);

  settings.setRule(CalendarRule{CalendarAlertStyle::fullScreen, 900, false}, "work");
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 900);

  settings.useEventAlertTimes = true;
  e.alertLeadSeconds = {600, 300, 9000};
  // With event alert times on, the smallest accepted lead wins. In {600, 300, 9000} that gives
  // 300. In {9000, -60} neither value is used, so the calendar's 900 applies, while an explicit 0
  // is taken as is.
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 300);
  e.alertLeadSeconds = {9000, -60};
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 900);
  e.alertLeadSeconds = {0};
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 0);

  MeetingEvent reminder = event();
  reminder.isReminder = true;
  reminder.alertLeadSeconds = {120};
  settings.inPersonLeadSeconds = 1800;
  // A reminder ignores its own 120-second alert time and inPersonLeadSeconds. It takes the 900
  // from its calendar's rule, and on a calendar without a rule it gets 0 rather than the 60-second
  // default.
  EXPECT_EQ(settings.leadTimeSecondsFor(reminder), 900);
  reminder.calendarID = "other";
  EXPECT_EQ(settings.leadTimeSecondsFor(reminder), 0);
}

TEST(AlertSettingsRules, InPersonLeadOverridesCalendarLead) {
  AlertSettings settings;
  settings.setRule(CalendarRule{CalendarAlertStyle::fullScreen, 900, false}, "work");
  settings.inPersonLeadSeconds = 1800;
  MeetingEvent e = event();
  e.location = "Hauptstraße 5, 10115 Berlin";
  // A physical location makes inPersonLeadSeconds win over the calendar's 900, while the location
  // Online keeps the calendar lead.
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 1800);
  e.location = "Online";
  EXPECT_EQ(settings.leadTimeSecondsFor(e), 900);
}

TEST(AlertSettingsRules, AlertSound) {
  AlertSettings settings;
  bool asked = false;
  auto exists = [&asked](const std::string&) {
    asked = true;
    return true;
  };
  settings.useCustomSound = true;
  settings.customSoundFile = "";
  // An empty custom file name falls back to the system Glass sound without calling the existence
  // check. A named file is chosen only when the check reports that it exists.
  EXPECT_EQ(settings.alertSound(exists), AlertSoundChoice::system("Glass"));
  EXPECT_FALSE(asked);
  settings.customSoundFile = "bell.wav";
  EXPECT_EQ(settings.alertSound(exists), AlertSoundChoice::custom("bell.wav"));
  EXPECT_EQ(settings.alertSound([](const std::string&) { return false; }), AlertSoundChoice::system("Glass"));
}
