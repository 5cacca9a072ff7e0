#include "core/links/InPerson.h"

#include "core/model/MeetingEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pondrel;

TEST(InPerson, TellsPlacesFromEverythingElse) {
  struct Case {
    std::optional<std::string> location;
    bool isPlace;
  };
  // These are not places: blank text, whole-text words such as Online or Zoom in any case, http,
  // https or www links anywhere in the text, a lone zoommtg link, and phone numbers such as
  // 555-0109. Words before a scheme, only six digits, or added words keep the text a place.
  std::vector<Case> cases = {
      {"1 Infinite Loop, Cupertino, CA 95014", true},
      {"Conference room Kepler", true},
      {"Café Central, Wien", true},
      {"zoom room 4", true},
      {std::nullopt, false},
      {"", false},
      {" \n\t ", false},
      {"  Online  ", false},
      {"Zoom", false},
      {"MICROSOFT TEAMS MEETING", false},
      {"tbd", false},
      {"HTTP://intranet/rooms", false},
      {"https://example.com/map", false},
      {"WWW.example.com", false},
      {"zoommtg://zoom.us/join?confno=123", false},
      {"://odd but spaced text", true},
      {"room 4 zoommtg://zoom.us/join", true},
      {"Main office or https://meet.google.com/abc-defg-hij", false},
      {"tel:+15550109999", false},
      {"+1 (555) 010-9999", false},
      {"555-0109", false},
      {"55-0109", true},
      {"5550109 ext 12", true},
      {"Room 5550109", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InPerson::isPlace(c.location), c.isPlace) << c.location.value_or("<absent>");
    EXPECT_EQ(InPerson::mapsURL(c.location).has_value(), c.isPlace) << c.location.value_or("<absent>");
  }
}

TEST(InPerson, MapsLinkJoinsLinesAndEncodesTheQuery) {
  // Each line is trimmed, blank lines are dropped, and the rest are joined with ", " before
  // percent-encoding. é goes out as its UTF-8 bytes, and & and # are encoded so they cannot break
  // the query.
  EXPECT_EQ(InPerson::mapsURL("  Main Street 1 \r\n\n\t Springfield  \n")->text(),
            "maps://?q=Main%20Street%201%2C%20Springfield");
  EXPECT_EQ(InPerson::mapsURL("Café Central")->text(), "maps://?q=Caf%C3%A9%20Central");
  EXPECT_EQ(InPerson::mapsURL("A&B Building #3")->text(), "maps://?q=A%26B%20Building%20%233");
}

// Only a timed event that is not a reminder, has no join link, and has a location that is a place
// counts.
TEST(InPerson, MeetingEventIsInPersonOnlyForTimedEventsWithoutLink) {
  MeetingEvent event;
  event.location = "Main Street 1, Springfield";
  EXPECT_TRUE(event.isInPerson());

  MeetingEvent withLink = event;
  withLink.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/1")};
  MeetingEvent allDay = event;
  allDay.isAllDay = true;
  MeetingEvent reminder = event;
  reminder.isReminder = true;
  MeetingEvent noLocation = event;
  noLocation.location.reset();
  MeetingEvent online = event;
  online.location = "Online";
  for (const auto* other : {&withLink, &allDay, &reminder, &noLocation, &online})
    EXPECT_FALSE(other->isInPerson());
}
