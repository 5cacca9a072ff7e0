/*
 * Checks the helpers behind the running-late action. OrganizerAddress::clean turns a raw organizer
 * field into one bare address or nothing. RunningLate::isOffered decides when the action is shown,
 * and comeBackDate picks when an alert returns. draft builds the apology text and a mailto URL
 * from the cleaned address. The draft cases show that chain: a mailto-prefixed organizer is
 * cleaned first and then percent-encoded into the URL, and an organizer that fails cleaning leaves
 * the URL absent.
 */
#include "core/links/OrganizerAddress.h"
#include "core/links/RunningLate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pondrel;

// Cleaning trims whitespace, drops a mailto: prefix in any case along with anything from the
// question mark on, and keeps letter case. It gives nothing for blank input, spaces inside (a
// no-break space included), commas, angle brackets, slashes, percent signs, more than one @, an
// empty local part, or a domain without a dot or one that starts or ends with a dot.
TEST(OrganizerAddress, CleansUsableAddresses) {
  struct Case {
    std::optional<std::string> raw;
    std::optional<std::string> clean;
  };
  std::vector<Case> cases = {
      {"  MAILTO:Ada.Lovelace@Example.ORG?subject=Hi \n", "Ada.Lovelace@Example.ORG"},
      {"mailto: bob@example.com ", "bob@example.com"},
      {"o'brien+team@mail.example.co.uk", "o'brien+team@mail.example.co.uk"},
      {std::nullopt, std::nullopt},
      {"   ", std::nullopt},
      {"mailto:", std::nullopt},
      {"bob@localhost", std::nullopt},
      {"bob@a@example.com", std::nullopt},
      {"@example.com", std::nullopt},
      {"bob@.example.com", std::nullopt},
      {"bob@example.com.", std::nullopt},
      {"bob,carol@example.com", std::nullopt},
      {"bob smith@example.com", std::nullopt},
      {"bob\u00A0smith@example.com", std::nullopt},
      {"Bob <bob@example.com>", std::nullopt},
      {"bob@example.com/path", std::nullopt},
      {"bob%40x@example.com", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OrganizerAddress::clean(c.raw), c.clean) << c.raw.value_or("<absent>");
}

TEST(RunningLate, OfferedForTimedEventsWhenEnabled) {
  AlertSettings settings;
  MeetingEvent event;
  EXPECT_TRUE(RunningLate::isOffered(event, settings));
  MeetingEvent reminder = event;
  reminder.isReminder = true;
  MeetingEvent allDay = event;
  allDay.isAllDay = true;
  EXPECT_FALSE(RunningLate::isOffered(reminder, settings));
  EXPECT_FALSE(RunningLate::isOffered(allDay, settings));
  settings.runningLateEnabled = false;
  EXPECT_FALSE(RunningLate::isOffered(event, settings));
}

// A start still ahead is used as is. A start that has passed or equals now gives now plus 120
// seconds, so a start of now - 60 comes back at now + 120, not at the start.
TEST(RunningLate, ComesBackAtTheStartOrTwoMinutesLater) {
  Date now{700'000'000};
  EXPECT_EQ(RunningLate::comeBackDate(now + 600, now), now + 600);
  EXPECT_EQ(RunningLate::comeBackDate(now - 60, now), now + 120);
  EXPECT_EQ(RunningLate::comeBackDate(now, now), now + 120);
}

TEST(RunningLate, DraftsTheApologyAndMail) {
  MeetingEvent event;
  event.title = "  Q3 R&D review ";
  event.organizerEmail = "mailto:Lead@Example.com";

  // The message is trimmed, and both the "Running late: " subject and the body are
  // percent-encoded, so the ampersand in the title becomes %26.
  auto draft = RunningLate::draft(event, "  Five minutes late, sorry!\n");
  EXPECT_EQ(draft.message, "Five minutes late, sorry!");
  ASSERT_TRUE(draft.mailtoURL);
  EXPECT_EQ(draft.mailtoURL->text(),
            "mailto:Lead@Example.com?subject=Running%20late%3A%20Q3%20R%26D%20review"
            "&body=Five%20minutes%20late%2C%20sorry%21");

  // A blank title drops the colon part of the subject, and a blank message falls back to
  // defaultMessage in both the text and the body.
  event.title = "   ";
  auto fallback = RunningLate::draft(event, " \n ");
  EXPECT_EQ(fallback.message, RunningLate::defaultMessage);
  EXPECT_EQ(fallback.mailtoURL->text(),
            "mailto:Lead@Example.com?subject=Running%20late"
            "&body=Running%20a%20few%20minutes%20late.%20Be%20there%20soon.");

  // Non-ASCII characters are percent-encoded as their UTF-8 bytes in the address as well as in the
  // subject.
  event.title = "Réunion";
  event.organizerEmail = "jörg@example.de";
  EXPECT_EQ(RunningLate::draft(event, "OK").mailtoURL,
            Url::parse("mailto:j%C3%B6rg@example.de?subject=Running%20late%3A%20R%C3%A9union&body=OK"));

  // An absent organizer and a display-name form both fail cleaning, so the draft keeps the message
  // but has no URL.
  for (std::optional<std::string> organizer :
       {std::optional<std::string>(), std::optional<std::string>("Lead <lead@example.com>")}) {
    event.organizerEmail = organizer;
    EXPECT_EQ(RunningLate::draft(event, "OK"), (RunningLateDraft{"OK", std::nullopt}));
  }
}
