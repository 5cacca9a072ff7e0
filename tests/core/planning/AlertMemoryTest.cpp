/*
 * Tests AlertMemory::forget, which prunes the sets of handled and snoozed meeting ids. It keeps
 * only ids whose meeting is still running and records the end date of each kept id. A meeting's
 * end comes from the current events when it is listed there, taking the latest end among
 * duplicates, and otherwise from the previously known ends. An id is kept only while that end is
 * strictly after now.
 */
#include "core/planning/AlertMemory.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

const Date kNow = Date::fromUnix(1735732800);  // 2025-01-01T12:00:00Z

// Event that started 30 minutes before kNow and ends endOffset seconds after it.
MeetingEvent event(std::string id, double endOffset) {
  MeetingEvent e;
  e.id = std::move(id);
  e.start = kNow - 1800;
  e.end = kNow + endOffset;
  return e;
}

TEST(AlertMemoryTest, KeepsLiveMeetingsWithTheirEndsAndDropsTheRest) {
  struct Case {
    const char* name;
    std::set<std::string> handled;
    std::map<std::string, Date> snoozed;
    std::map<std::string, Date> knownEnds;
    std::vector<MeetingEvent> events;
    AlertMemory::Kept expected;
  };
  // An expired snooze still survives while its meeting is running, and a known end counts only for
  // ids missing from the events. A current end overrides a known end even when the known end is
  // later. Ends are kept only for ids that are themselves kept, and an end equal to now is over.
  const Case cases[] = {
      {"handled and in the window, ending in 10 minutes",
       {"a"},
       {},
       {},
       {event("a", 600)},
       {{"a"}, {}, {{"a", kNow + 600}}}},
      {"handled, gone from the window, known end ahead",
       {"a"},
       {},
       {{"a", kNow + 60}},
       {},
       {{"a"}, {}, {{"a", kNow + 60}}}},
      {"handled, gone from the window, known end passed", {"a"}, {}, {{"a", kNow - 1}}, {}, {}},
      {"handled, neither in the window nor known", {"a"}, {}, {}, {}, {}},
      {"expired snooze of a live meeting",
       {},
       {{"a", kNow - 300}},
       {},
       {event("a", 600)},
       {{}, {{"a", kNow - 300}}, {{"a", kNow + 600}}}},
      {"two events with one id: the later end wins",
       {"a"},
       {},
       {},
       {event("a", -3600), event("a", 1)},
       {{"a"}, {}, {{"a", kNow + 1}}}},
      {"current end beats the known end", {"a"}, {}, {{"a", kNow + 9999}}, {event("a", 0)}, {}},
      {"an event neither handled nor snoozed leaves no end behind", {}, {}, {{"b", kNow + 60}}, {event("a", 600)}, {}},
      {"an end equal to now is over", {"a"}, {{"a", kNow + 60}}, {{"a", kNow}}, {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AlertMemory::forget(c.handled, c.snoozed, c.knownEnds, c.events, kNow), c.expected) << c.name;
}

}  // namespace
}  // namespace pondrel
