#include "core/ics/TodoCompletion.h"

#include "core/ics/LocalTodo.h"

#include "core/remote/RemoteFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// This is a fixed clock. The COMPLETED and LAST-MODIFIED stamps expected below are this instant in
// UTC, 20250305T123015Z.
const Date kNow = utcDate(2025, 3, 5, 12, 30, 15);

const std::string kTwoItems =
    "BEGIN:VCALENDAR\r\n"
    "PRODID:-//Pondrel tests//EN\r\n"
    "BEGIN:VTODO\r\n"
    "UID:first\r\n"
    "SUMMARY:First\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\n"
    "UID:second\r\n"
    "DUE:20250306T080000Z\r\n"
    "DESCRIPTION:Dial in and ask about the\r\n"
    "  account\r\n"
    "STATUS:IN-PROCESS\r\n"
    "PERCENT-COMPLETE:40\r\n"
    "LAST-MODIFIED:20250102T000000Z\r\n"
    "X-UNKNOWN;X-PARAM=1:kept\r\n"
    "BEGIN:VALARM\r\n"
    "TRIGGER:-PT10M\r\n"
    "STATUS:NOT-MINE\r\n"
    "END:VALARM\r\n"
    "END:VTODO\r\n"
    "END:VCALENDAR\r\n";

}  // namespace

// The block's own STATUS, PERCENT-COMPLETE and LAST-MODIFIED lines are removed, and four new lines
// go in just before the nested VALARM. The folded description, the unknown property and the
// alarm's own STATUS stay byte for byte.
TEST(TodoCompletion, RewritesOnlyTheBlocksOwnLines) {
  std::optional<std::string> done = TodoCompletion::complete(kTwoItems, 1, "second", kNow);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(*done,
            "BEGIN:VCALENDAR\r\n"
            "PRODID:-//Pondrel tests//EN\r\n"
            "BEGIN:VTODO\r\n"
            "UID:first\r\n"
            "SUMMARY:First\r\n"
            "END:VTODO\r\n"
            "BEGIN:VTODO\r\n"
            "UID:second\r\n"
            "DUE:20250306T080000Z\r\n"
            "DESCRIPTION:Dial in and ask about the\r\n"
            "  account\r\n"
            "X-UNKNOWN;X-PARAM=1:kept\r\n"
            "STATUS:COMPLETED\r\n"
            "COMPLETED:20250305T123015Z\r\n"
            "PERCENT-COMPLETE:100\r\n"
            "LAST-MODIFIED:20250305T123015Z\r\n"
            "BEGIN:VALARM\r\n"
            "TRIGGER:-PT10M\r\n"
            "STATUS:NOT-MINE\r\n"
            "END:VALARM\r\n"
            "END:VTODO\r\n"
            "END:VCALENDAR\r\n");
  // The reader no longer finds it open.
  for (const LocalTodo& todo : LocalTodo::readAll(*done, Calendar::utc()))
    EXPECT_NE(todo.uid, "second");
}

// New lines use the input's bare LF endings. The missing final newline and the leading byte order
// mark are kept. With no nested component, the new lines go just before END:VTODO.
TEST(TodoCompletion, KeepsLineEndsFoldsAndTheByteOrderMark) {
  const std::string text =
      "\xEF\xBB\xBF"
      "BEGIN:VCALENDAR\n"
      "BEGIN:VTODO\n"
      "UID:only\n"
      "SUMMARY:A long\n"
      "\t title\n"
      "STATUS:NEEDS-ACTION\n"
      "END:VTODO\n"
      "END:VCALENDAR";
  EXPECT_EQ(TodoCompletion::complete(text, 0, "only", kNow),
            "\xEF\xBB\xBF"
            "BEGIN:VCALENDAR\n"
            "BEGIN:VTODO\n"
            "UID:only\n"
            "SUMMARY:A long\n"
            "\t title\n"
            "STATUS:COMPLETED\n"
            "COMPLETED:20250305T123015Z\n"
            "PERCENT-COMPLETE:100\n"
            "LAST-MODIFIED:20250305T123015Z\n"
            "END:VTODO\n"
            "END:VCALENDAR");
}

// Each case gives nullopt: a UID belonging to another block, an index past the last block, an
// empty UID, an item with RRULE, and a block without END:VTODO.
TEST(TodoCompletion, RefusesWhatItCannotMatchExactly) {
  const std::string repeating =
      "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:r\r\nRRULE:FREQ=DAILY\r\nDUE:20250306T080000Z\r\nEND:VTODO\r\n"
      "END:VCALENDAR\r\n";
  const std::string unterminated = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:open\r\n";
  struct Case {
    const std::string* text;
    std::size_t block;
    const char* uid;
  };
  const std::vector<Case> cases = {
      {&kTwoItems, 1, "first"},   // the UID of another block
      {&kTwoItems, 2, "second"},  // no such block
      {&kTwoItems, 0, ""},       {&repeating, 0, "r"}, {&unterminated, 0, "open"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TodoCompletion::complete(*c.text, c.block, c.uid, kNow), std::nullopt) << c.block << " " << c.uid;
}

TEST(LocalTodo, OpenItemsDueAtATimeOfDay) {
  const std::string text =
      "BEGIN:VCALENDAR\r\n"
      "BEGIN:VTODO\r\nUID:milk\r\nDUE;TZID=Europe/Berlin:20250305T140000\r\nSUMMARY:  Buy milk \r\n"
      "LOCATION:Corner shop\r\nURL:https://example.com/list\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:done\r\nDUE:20250305T150000Z\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:done-too\r\nDUE:20250305T150000Z\r\nCOMPLETED:20250301T000000Z\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:dropped\r\nDUE:20250305T150000Z\r\nSTATUS:CANCELLED\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:day\r\nDUE;VALUE=DATE:20250305\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:someday\r\nSUMMARY:No due date\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:floating\r\nDUE:20250306T090000\r\nRRULE:FREQ=WEEKLY\r\nDESCRIPTION:a\\nb\r\nEND:VTODO\r\n"
      "BEGIN:VEVENT\r\nUID:event\r\nDTSTART:20250305T150000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  // Only milk and floating are returned. Completed, cancelled, date-only and undated items are
  // skipped, and so is the VEVENT.
  std::vector<LocalTodo> todos = LocalTodo::readAll(text, zoneNamed("Europe/Berlin"));
  ASSERT_EQ(todos.size(), 2u);
  // A due time of 14:00 in Europe/Berlin becomes 13:00 UTC, and the summary's surrounding spaces
  // are trimmed.
  EXPECT_EQ(todos[0], (LocalTodo{"milk", 0, utcDate(2025, 3, 5, 13), "Buy milk", "Corner shop", std::nullopt,
                                 urlOf("https://example.com/list"), false}));
  // floating is the seventh VTODO, so its position is 6. Its floating 09:00 is read in the zone
  // passed in and becomes 08:00 UTC, and the escaped \n becomes a newline. The final flag is set
  // for this item, which carries RRULE.
  EXPECT_EQ(todos[1], (LocalTodo{"floating", 6, utcDate(2025, 3, 6, 8), "", std::nullopt, "a\nb", std::nullopt, true}));
}
