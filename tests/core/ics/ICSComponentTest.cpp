/*
 * Checks ICSComponent::readAll, which reads iCalendar text into a tree of named components that
 * hold properties and child components. The tests show the VCALENDAR wrapper left out with its
 * members returned in its place, folded lines joined, names upper-cased, broken BEGIN and END
 * pairs costing only what they enclose, and nesting cut off at kMaxDepth.
 */
#include "core/ics/ICSComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace pondrel;

namespace {

std::vector<std::string> names(const std::vector<ICSComponent>& components) {
  std::vector<std::string> found;
  for (const ICSComponent& component : components)
    found.push_back(component.name);
  return found;
}

}  // namespace

TEST(ICSComponent, NestsComponentsInsideTheCalendar) {
  std::vector<ICSComponent> all = ICSComponent::readAll(
      "BEGIN:VCALENDAR\r\nPRODID:x\r\n"
      "BEGIN:vevent\r\nUID:1\r\nBEGIN:VALARM\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\nSUMMARY:After the al\r\n "
      "arm\r\nEND:VEVENT\r\n"
      "BEGIN:VTODO\r\nUID:2\r\nEND:VTODO\r\n"
      "END:VCALENDAR\r\n");
  // VCALENDAR does not appear; its two members are the result, and the lower-case vevent is read
  // as VEVENT.
  ASSERT_EQ(names(all), (std::vector<std::string>{"VEVENT", "VTODO"}));
  // Only UID and SUMMARY belong to the event; the alarm's TRIGGER stays with the child, which is
  // why property returns nullptr for it on the event.
  ASSERT_EQ(all[0].properties.size(), 2u);
  // The folded SUMMARY is joined by dropping the line break together with the single leading
  // space.
  EXPECT_EQ(all[0].property("SUMMARY")->value, "After the alarm");
  ASSERT_EQ(names(all[0].children), std::vector<std::string>{"VALARM"});
  EXPECT_EQ(all[0].children[0].property("TRIGGER")->value, "-PT5M");
  EXPECT_EQ(all[0].property("TRIGGER"), nullptr);
}

TEST(ICSComponent, BrokenNestingLosesOnlyWhatIsBroken) {
  // A stray END is ignored; an unterminated block is dropped with what it holds.
  EXPECT_EQ(
      names(ICSComponent::readAll("END:VEVENT\nBEGIN:VEVENT\nUID:1\nEND:VTODO\nEND:VEVENT\nBEGIN:VTODO\nUID:2\n")),
      std::vector<std::string>{"VEVENT"});
  // Components outside a VCALENDAR are read as well.
  EXPECT_EQ(names(ICSComponent::readAll("BEGIN:VTODO\nEND:VTODO\n")), std::vector<std::string>{"VTODO"});
}

TEST(ICSComponent, DeepNestingIsSkipped) {
  // Twenty nested levels sit inside the event, and the SUMMARY after all of them must still be
  // read.
  std::string text = "BEGIN:VEVENT\nUID:top\n";
  for (int i = 0; i < 20; ++i)
    text += "BEGIN:X-DEEP\nX-LEVEL:" + std::to_string(i) + "\n";
  for (int i = 0; i < 20; ++i)
    text += "END:X-DEEP\n";
  text += "SUMMARY:still read\nEND:VEVENT\n";
  std::vector<ICSComponent> all = ICSComponent::readAll(text);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].property("SUMMARY")->value, "still read");
  std::size_t depth = 0;
  // Counts the levels kept below the event by following each first child until one has no
  // children.
  for (const ICSComponent* level = &all[0]; !level->children.empty(); level = &level->children[0])
    ++depth;
  EXPECT_EQ(depth, ICSComponent::kMaxDepth - 1);
}
