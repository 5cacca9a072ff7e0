/*
 * WatchCommand travels as a JSON object with one member named after the request, whose object
 * value holds the arguments. decode is the strict side, enforcing ranges, member names and types.
 * The factories and encoded write any values they are given. The tests cover reading, exact
 * writing, round trips and the gap between what is written and what is read.
 */
#include "core/companion/WatchCommand.h"

#include "core/base/Json.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Shows what a mismatching input actually decoded to, or "none", in the failure message.
std::string describe(const std::optional<WatchCommand>& command) { return command ? command->encoded() : "none"; }

}  // namespace

TEST(WatchCommand, ReadsRequestsInRange) {
  struct Case {
    const char* data;
    std::optional<WatchCommand> expected;
  };
  // Snooze seconds must be a whole number from 30 to 3600, so 29, 3601, 120.5, 1e12 and "120" all
  // fail, and the one-argument snooze equals 120. Timer minutes run 1 to 240. Extra members inside
  // the arguments and non-command members at top level are ignored. Two command members, a
  // non-object value or a wrong-case name give nothing. dismiss takes eventID while clearWaiting
  // takes id.
  const Case cases[] = {
      {R"({"snooze":{"eventID":"e1","seconds":30}})", WatchCommand::snooze("e1", 30)},
      {R"({"snooze":{"seconds":3600,"eventID":"e1"}})", WatchCommand::snooze("e1", 3600)},
      {R"({"snooze":{"eventID":"e1","seconds":120}})", WatchCommand::snooze("e1")},
      {R"({"snooze":{"eventID":"e1","seconds":29}})", std::nullopt},
      {R"({"snooze":{"eventID":"e1","seconds":3601}})", std::nullopt},
      {R"({"snooze":{"eventID":"e1"}})", std::nullopt},
      {R"({"snooze":{"eventID":"e1","seconds":"120"}})", std::nullopt},
      {R"({"snooze":{"eventID":"e1","seconds":120.5}})", std::nullopt},
      {R"({"snooze":{"eventID":"e1","seconds":1e12}})", std::nullopt},
      {R"({"snooze":{"eventID":7,"seconds":120}})", std::nullopt},
      {R"({"snooze":{"eventID":null,"seconds":120}})", std::nullopt},
      {R"({"startTimer":{"minutes":1}})", WatchCommand::startTimer(1)},
      {R"({"startTimer":{"minutes":240}})", WatchCommand::startTimer(240)},
      {R"({"startTimer":{"minutes":0}})", std::nullopt},
      {R"({"startTimer":{"minutes":241}})", std::nullopt},
      {R"({"startTimer":{"minutes":-5}})", std::nullopt},
      {R"({"dismiss":{"eventID":""}})", WatchCommand::dismiss("")},
      {R"({"dismiss":{"id":"e1"}})", std::nullopt},
      {R"({"clearWaiting":{"id":"w 1","extra":true}})", WatchCommand::clearWaiting("w 1")},
      {R"({"clearWaiting":{"eventID":"w"}})", std::nullopt},
      {R"({"cancelTimer":{}})", WatchCommand::cancelTimer()},
      {R"({"refresh":{},"version":2})", WatchCommand::refresh()},
      {R"({"refresh":{"force":true}})", WatchCommand::refresh()},
      {R"({"refresh":{},"cancelTimer":{}})", std::nullopt},
      {R"({"refresh":true})", std::nullopt},
      {R"({"refresh":null})", std::nullopt},
      {R"({"refresh":[]})", std::nullopt},
      {R"({"Refresh":{}})", std::nullopt},
      {R"({})", std::nullopt},
      {R"([{"refresh":{}}])", std::nullopt},
      {R"("refresh")", std::nullopt},
      {"", std::nullopt},
      {"{", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WatchCommand::decode(c.data), c.expected)
        << c.data << " read as " << describe(WatchCommand::decode(c.data));
}

TEST(WatchCommand, EveryInRangeCommandRoundTrips) {
  // Covers both range ends, non-ASCII ids and quote and backslash escaping.
  const WatchCommand commands[] = {
      WatchCommand::snooze("evt-1|2026", 30),
      WatchCommand::snooze("e", 3600),
      WatchCommand::snooze("\xC3\xA9v\xC3\xA9nement"),
      WatchCommand::dismiss(""),
      WatchCommand::dismiss("abc"),
      WatchCommand::startTimer(1),
      WatchCommand::startTimer(240),
      WatchCommand::clearWaiting("w\"1\\"),
      WatchCommand::cancelTimer(),
      WatchCommand::refresh(),
  };
  for (const WatchCommand& command : commands)
    EXPECT_EQ(WatchCommand::decode(command.encoded()), command) << command.encoded();
}

TEST(WatchCommand, WritesOneMemberNamedAfterTheRequest) {
  struct Case {
    WatchCommand command;
    const char* json;
  };
  const Case cases[] = {
      {WatchCommand::snooze("a", 300), R"({"snooze":{"eventID":"a","seconds":300}})"},
      {WatchCommand::dismiss("a"), R"({"dismiss":{"eventID":"a"}})"},
      {WatchCommand::startTimer(5), R"({"startTimer":{"minutes":5}})"},
      {WatchCommand::clearWaiting("w"), R"({"clearWaiting":{"id":"w"}})"},
      {WatchCommand::cancelTimer(), R"({"cancelTimer":{}})"},
      {WatchCommand::refresh(), R"({"refresh":{}})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(*json::parse(c.command.encoded()), *json::parse(c.json)) << c.json;
  // Pins the message key and the default length the one-argument snooze uses.
  EXPECT_EQ(WatchCommand::messageKey, "command.v1");
  EXPECT_EQ(WatchCommand::snoozeSeconds, 120);
}

TEST(WatchCommand, OutOfRangeCommandsAreWrittenButNotRead) {
  // A sender may build any value; the reading side is the one that checks.
  EXPECT_EQ(WatchCommand::decode(WatchCommand::snooze("a", 5).encoded()), std::nullopt);
  EXPECT_EQ(WatchCommand::decode(WatchCommand::startTimer(0).encoded()), std::nullopt);
}
