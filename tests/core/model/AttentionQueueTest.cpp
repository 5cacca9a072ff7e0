/*
 * Tests AttentionQueue, which keeps alerts in arrival order together with a reminder date and a
 * seen mark per id. add moves an alert with an existing id to the end and clears its marks. The
 * exceptions are that a done notice never replaces an open alert and a quiet alert keeps its
 * reminder but is marked seen. Past 100 entries the oldest done alerts go first. next orders by
 * fire date then age, where the fire date is the latest of creation, reminder, pause and an
 * unstored hold.
 */
#include "core/model/AttentionQueue.h"

#include <gtest/gtest.h>

using namespace pondrel;
using Kind = AttentionAlert::Kind;

namespace {

const Date kNow{800'000'000};

AttentionAlert alert(std::string id, Kind kind = Kind::question, Date createdAt = kNow, bool wantsTakeover = true) {
  AttentionAlert result;
  result.id = std::move(id);
  result.source = "Agent";
  result.kind = kind;
  result.createdAt = createdAt;
  result.wantsTakeover = wantsTakeover;
  return result;
}

AttentionAlert quiet(std::string id) { return alert(std::move(id), Kind::question, kNow, false); }

std::vector<std::string> ids(const std::vector<AttentionAlert>& alerts) {
  std::vector<std::string> result;
  for (const auto& a : alerts)
    result.push_back(a.id);
  return result;
}

// Reports the id of the alert next would pick at kNow with every alert allowed.
std::optional<std::string> nextID(const AttentionQueue& queue, std::optional<Date> pausedUntil = std::nullopt) {
  auto next = queue.next(kNow, pausedUntil, [](const AttentionAlert&) { return true; });
  return next ? std::optional(next->alert.id) : std::nullopt;
}

}  // namespace

TEST(AttentionQueue, DoneNoticeNeverReplacesAnOpenAlert) {
  AttentionQueue queue;
  queue.add(alert("a", Kind::question));
  // A done notice for an id that is still open is dropped. A newer done notice for an id that is
  // itself done replaces it at the end.
  queue.add(alert("a", Kind::done));
  ASSERT_EQ(queue.waiting().size(), 1u);
  EXPECT_EQ(queue.waiting()[0].kind, Kind::question);

  queue.add(alert("b", Kind::done));
  AttentionAlert later = alert("b", Kind::done, kNow + 5);
  queue.add(later);
  EXPECT_EQ(queue.waiting().back(), later);
  EXPECT_EQ(queue.waiting().size(), 2u);
}

TEST(AttentionQueue, ReAddingMovesToTheEndAndRestartsTheCycle) {
  AttentionQueue queue;
  queue.add(alert("a"));
  queue.add(alert("b"));
  queue.markSeen("a");
  queue.remind("b", kNow + 3600);
  // Re-adding clears a's seen mark and b's reminder, so both become due at their creation time,
  // and othersDue for a counts b.
  queue.add(alert("a"));
  queue.add(alert("b"));
  EXPECT_EQ(ids(queue.waiting()), (std::vector<std::string>{"a", "b"}));
  auto next = queue.next(kNow, std::nullopt, {});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->alert.id, "a");
  EXPECT_EQ(next->fireDate, kNow);
  EXPECT_EQ(queue.othersDue("a"), 1u);
}

TEST(AttentionQueue, QuietAlertKeepsItsReminder) {
  AttentionQueue queue;
  queue.add(alert("a"));
  queue.remind("a", kNow + 600);
  queue.add(quiet("a"));
  auto next = queue.next(kNow, std::nullopt, {});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->fireDate, kNow + 600);

  queue.add(quiet("b"));
  EXPECT_EQ(queue.othersDue("a"), 0u);  // seen without a reminder
}

TEST(AttentionQueue, DoneAndQuietAlertsOnlyWait) {
  AttentionQueue queue;
  queue.add(alert("done", Kind::done));
  queue.add(quiet("quiet"));
  // Done and quiet alerts stay in the list, but next never offers them and othersDue never counts
  // them.
  EXPECT_FALSE(nextID(queue));
  EXPECT_EQ(queue.othersDue("x"), 0u);
}

TEST(AttentionQueue, TrimmingPrefersTheOldestDoneAlert) {
  struct Case {
    const char* name;
    std::vector<Kind> existing;  // oldest first, 100 entries after padding
    Kind added;
    std::string expectedRemoved;
  };
  // Pads each case to maxWaiting entries with questions, so adding one more forces exactly one
  // removal.
  auto build = [](const std::vector<Kind>& head) {
    std::vector<Kind> kinds = head;
    kinds.resize(AttentionQueue::maxWaiting, Kind::question);
    return kinds;
  };
  // With no done alert the oldest entry goes. A done alert at index 2 goes instead of the older
  // questions. A newly added done alert is kept while the oldest question goes.
  const Case cases[] = {
      {"none done", build({}), Kind::question, "0"},
      {"done is younger", build({Kind::question, Kind::question, Kind::done}), Kind::question, "2"},
      {"new done is kept", build({}), Kind::done, "0"},
  };
  for (const auto& c : cases) {
    AttentionQueue queue;
    for (std::size_t i = 0; i < c.existing.size(); ++i)
      queue.add(alert(std::to_string(i), c.existing[i], kNow + static_cast<double>(i)));
    queue.add(alert("new", c.added, kNow + 1000));
    ASSERT_EQ(queue.waiting().size(), AttentionQueue::maxWaiting) << c.name;
    EXPECT_EQ(queue.waiting().back().id, "new") << c.name;
    for (const auto& a : queue.waiting())
      EXPECT_NE(a.id, c.expectedRemoved) << c.name;
  }
}

TEST(AttentionQueue, OversizedStoredListIsTrimmedByTheNextAdd) {
  Json stored = {{"waiting", Json::array()}, {"remindAt", Json::object()}, {"seen", Json::array()}};
  for (int i = 0; i < 150; ++i)
    stored["waiting"].push_back(toJson(alert(std::to_string(i), i % 2 ? Kind::done : Kind::question)));
  AttentionQueue queue;
  ASSERT_TRUE(fromJson(stored, queue));
  // A stored list over the limit is read as is, and trimming waits for the next add.
  EXPECT_EQ(queue.waiting().size(), 150u);
  queue.add(alert("new"));
  ASSERT_EQ(queue.waiting().size(), 100u);
  // 51 removals: the 51 oldest done alerts (1, 3, ..., 101); the rest stays in order.
  EXPECT_EQ(queue.waiting()[0].id, "0");
  EXPECT_EQ(queue.waiting()[51].id, "102");
  EXPECT_EQ(queue.waiting().back().id, "new");
}

TEST(AttentionQueue, RemindAndMarkSeen) {
  AttentionQueue queue;
  queue.add(alert("done", Kind::done));
  // A reminder on a done alert does not make it due, and a reminder for an unknown id adds no
  // entry.
  queue.remind("done", kNow);
  EXPECT_FALSE(nextID(queue));
  queue.remind("unknown", kNow);
  EXPECT_EQ(queue.waiting().size(), 1u);

  queue.add(alert("q"));
  queue.markSeen("done");
  queue.markSeen("q");
  // A seen alert without a reminder is not due. A reminder makes it due at that date, and marking
  // it seen again clears the reminder.
  EXPECT_FALSE(nextID(queue));
  queue.remind("q", kNow + 60);
  auto next = queue.next(kNow, std::nullopt, {});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->fireDate, kNow + 60);
  queue.markSeen("q");  // drops the reminder too
  EXPECT_FALSE(nextID(queue));
}

TEST(AttentionQueue, NextOrdersByFireDateThenAge) {
  AttentionQueue queue;
  queue.add(alert("older"));
  queue.add(alert("younger"));
  EXPECT_EQ(nextID(queue), "older");

  AttentionQueue reminded = queue;
  reminded.remind("older", kNow + 3600);
  EXPECT_EQ(nextID(reminded), "younger");

  // A pause later than every fire date moves the older alert's fire date to the pause end rather
  // than skipping it, and the filter limits which alerts next may return.
  auto paused = queue.next(kNow, kNow + 7200, {});
  ASSERT_TRUE(paused);
  EXPECT_EQ(paused->alert.id, "older");
  EXPECT_EQ(paused->fireDate, kNow + 7200);

  auto onlyYounger = queue.next(kNow, std::nullopt, [](const AttentionAlert& a) { return a.id == "younger"; });
  ASSERT_TRUE(onlyYounger);
  EXPECT_EQ(onlyYounger->alert.id, "younger");
}

TEST(AttentionQueue, HoldDelaysEveryAlertAndIsNotStored) {
  AttentionQueue queue;
  queue.add(alert("a", Kind::question, kNow - 10));
  queue.hold(kNow + 120);
  EXPECT_EQ(queue.next(kNow, std::nullopt, {})->fireDate, kNow + 120);
  EXPECT_EQ(queue.next(kNow, kNow + 300, {})->fireDate, kNow + 300);
  // A hold only ever raises fire dates, so one in the past leaves the creation date in force.
  // Holds are not stored, so a round trip loses it and the read queue compares unequal.
  queue.hold(kNow - 60);
  EXPECT_EQ(queue.next(kNow, std::nullopt, {})->fireDate, kNow - 10);

  queue.hold(kNow + 120);
  AttentionQueue read;
  ASSERT_TRUE(fromJson(toJson(queue), read));
  EXPECT_NE(read, queue);
  EXPECT_EQ(read.next(kNow, std::nullopt, {})->fireDate, kNow - 10);
}

TEST(AttentionQueue, ListsByKind) {
  AttentionQueue queue;
  queue.add(alert("d1", Kind::done));
  queue.add(alert("q1"));
  queue.add(alert("d2", Kind::done));
  queue.add(alert("q2", Kind::approval));
  EXPECT_EQ(ids(queue.needingAnswer()), (std::vector<std::string>{"q1", "q2"}));
  // needingAnswer keeps arrival order, while finished lists done alerts newest first.
  EXPECT_EQ(ids(queue.finished()), (std::vector<std::string>{"d2", "d1"}));
  queue.clearFinished();
  EXPECT_EQ(ids(queue.waiting()), (std::vector<std::string>{"q1", "q2"}));
}

TEST(AttentionQueue, ResolveForgetsReminderAndSeenMark) {
  AttentionQueue queue;
  queue.add(alert("a"));
  queue.remind("a", kNow + 60);
  // Resolving removes the alert with its reminder and seen mark, leaving a queue equal to a new
  // one, and an unknown id is ignored.
  queue.resolve("a");
  queue.resolve("unknown");
  EXPECT_TRUE(queue.waiting().empty());
  EXPECT_EQ(queue, AttentionQueue());
}

TEST(AttentionQueue, ExpiresAtTwelveHours) {
  AttentionQueue queue;
  queue.add(alert("old", Kind::question, kNow - 43200));
  queue.add(alert("recent", Kind::question, kNow - 43199));
  queue.add(alert("future", Kind::question, kNow + 60));
  queue.markSeen("old");
  // Alerts 43200 seconds old or older are dropped along with their seen marks. One second younger
  // survives, and so does a future creation date.
  queue.expire(kNow);
  EXPECT_EQ(ids(queue.waiting()), (std::vector<std::string>{"recent", "future"}));
  EXPECT_EQ(toJson(queue)["seen"], Json::array());
}

TEST(AttentionQueue, OthersDueCountsUnseenAlertsWithFutureReminders) {
  AttentionQueue queue;
  queue.add(alert("shown"));
  queue.add(alert("later"));
  queue.remind("later", kNow + 4 * 3600);
  queue.add(quiet("quiet"));
  // othersDue leaves out the given id and quiet alerts, but it counts an unseen alert whose
  // reminder is four hours ahead.
  EXPECT_EQ(queue.othersDue("shown"), 1u);
}

TEST(AttentionQueue, StoredForm) {
  AttentionQueue queue;
  queue.add(alert("a"));
  queue.add(alert("b"));
  queue.add(quiet("c"));
  queue.remind("a", kNow + 90.5);
  Json stored = toJson(queue);
  // Reminders are stored as their sinceReference number keyed by id, and quiet alerts appear in
  // seen from the moment they are added.
  EXPECT_EQ(stored["remindAt"], (Json{{"a", kNow.sinceReference + 90.5}}));
  EXPECT_EQ(stored["seen"], (Json{"c"}));
  AttentionQueue read;
  ASSERT_TRUE(fromJson(stored, read));
  EXPECT_EQ(read, queue);

  // All three keys are required, and a bad alert kind or a non-number reminder fails the whole
  // read.
  for (const char* key : {"waiting", "remindAt", "seen"}) {
    Json missing = stored;
    missing.erase(key);
    EXPECT_FALSE(fromJson(missing, read)) << key;
  }
  Json badEntry = stored;
  badEntry["waiting"][0]["kind"] = "unknown";
  EXPECT_FALSE(fromJson(badEntry, read));
  Json badDate = stored;
  badDate["remindAt"]["a"] = "soon";
  EXPECT_FALSE(fromJson(badDate, read));
}

TEST(AttentionQueue, StoredMarksOfIdsNotWaitingAreDropped) {
  Json stored = {{"waiting", Json{toJson(quiet("a"))}}, {"remindAt", {{"gone", 5.0}}}, {"seen", Json{"a", "gone"}}};
  AttentionQueue read;
  ASSERT_TRUE(fromJson(stored, read));
  // Reading drops reminders and seen marks for ids that are not in the waiting list.
  EXPECT_EQ(toJson(read)["remindAt"], Json::object());
  EXPECT_EQ(toJson(read)["seen"], (Json{"a"}));
  // A later quiet alert with that id gets no leftover reminder.
  read.add(quiet("gone"));
  EXPECT_FALSE(nextID(read));
}
