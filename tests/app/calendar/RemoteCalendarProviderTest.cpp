/*
 * Checks RemoteCalendarProvider against fake accounts and a scripted FakeService that answers
 * calendar lists and event reads from tables. The provider takes its current time from a lambda
 * over the fixture's now and reports changes through onChange, which the fixture counts.
 * FakeService can hold event reads on shared gates until the test releases them. That lets tests
 * count concurrent reads, interleave account changes with a running sync, and watch cancellation.
 * settle and processEventsUntil pump the Qt event loop until syncing ends, so assertions see the
 * state left by the coroutines the provider started.
 */
#include "app/calendar/RemoteCalendarProvider.h"
#include "platform/tasks/SharedOutcome.h"
#include "support/app/EventWaiting.h"
#include "support/app/FakeAccounts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace pondrel;
using pondrel::testing::FakeAccounts;
using pondrel::testing::processEventsUntil;

namespace {

using EventsResult = AccountResult<std::vector<MeetingEvent>>;
using CalendarsResult = AccountResult<std::vector<CalendarInfo>>;

// One account per service kind, so syncs exercise both the Google and the Microsoft paths.
const ConnectedAccount kAnn = ConnectedAccount::make(AccountKind::google, "ann@example.com");
const ConnectedAccount kBob = ConnectedAccount::make(AccountKind::microsoft, "bob@contoso.com");

// Answers from its tables. While `holding`, event reads wait until the test releases them
// (or their cancellation ends them), so that tests can see how many run at once.
class FakeService final : public RemoteCalendarService {
public:
  // A held event read: the calendar it serves and the gate its coroutine waits on.
  struct Pending {
    CalendarInfo calendar;
    std::shared_ptr<SharedOutcome<EventsResult>> answer;
  };

  // Keyed by account ID; an account missing from it answers an empty calendar list.
  std::map<std::string, CalendarsResult> calendarLists;
  // Keyed by full calendar ID; a calendar missing from it makes its read throw.
  std::map<std::string, EventsResult> eventAnswers;
  // Checked when each event read starts, so clearing it affects only later reads; reads already
  // held still need release.
  bool holding = false;
  std::vector<Pending> pending;
  std::vector<std::string> calendarListReads;
  std::vector<std::string> eventReads;
  std::vector<std::string> kindsRead;
  /// The window of each event read, in the order they were asked for.
  std::vector<std::pair<Date, Date>> windows;
  // Counts reads that passed the missing-answer check and have not finished; mostRunning keeps the
  // peak of that count.
  std::size_t running = 0;
  std::size_t mostRunning = 0;

  // Both list overrides ignore the token and cancellation and answer from the same table.
  QCoro::Task<CalendarsResult> googleCalendars(std::string, ConnectedAccount account, Cancellation) override {
    return calendarsOf(account);
  }
  QCoro::Task<CalendarsResult> microsoftCalendars(std::string, ConnectedAccount account, Cancellation) override {
    return calendarsOf(account);
  }
  // Records the kind and window before delegating, so tests can see which override the provider
  // chose for each account.
  QCoro::Task<EventsResult> googleEvents(std::string, CalendarInfo calendar, Date from, Date to,
                                         Cancellation cancel) override {
    kindsRead.push_back("google");
    windows.emplace_back(from, to);
    return eventsOf(std::move(calendar), std::move(cancel));
  }
  QCoro::Task<EventsResult> microsoftEvents(std::string, CalendarInfo calendar, Date from, Date to,
                                            Cancellation cancel) override {
    kindsRead.push_back("microsoft");
    windows.emplace_back(from, to);
    return eventsOf(std::move(calendar), std::move(cancel));
  }

  /// Answers the oldest waiting read of the calendar with its table entry.
  void release(const std::string& calendarID) {
    // Takes the first matching entry, which is the oldest because reads are appended.
    auto found = std::find_if(pending.begin(), pending.end(),
                              [&](const Pending& read) { return read.calendar.id == calendarID; });
    ASSERT_NE(found, pending.end()) << calendarID;
    auto answer = found->answer;
    // The entry is erased before the answer is set, so pending no longer lists it when the waiting
    // read resumes.
    pending.erase(found);
    answer->set(eventAnswers.at(calendarID));
  }

  void releaseAll() {
    while (!pending.empty()) {
      // The ID is copied because release erases the front entry. The loop runs until no read
      // waits, including reads started while answering.
      const std::string id = pending.front().calendar.id;
      release(id);
    }
  }

private:
  QCoro::Task<CalendarsResult> calendarsOf(ConnectedAccount account) {
    calendarListReads.push_back(account.id);
    auto found = calendarLists.find(account.id);
    co_return found == calendarLists.end() ? CalendarsResult(std::vector<CalendarInfo>{}) : found->second;
  }

  QCoro::Task<EventsResult> eventsOf(CalendarInfo calendar, Cancellation cancel) {
    eventReads.push_back(calendar.id);
    auto answer = eventAnswers.find(calendar.id);
    // Thrown inside the coroutine before the read counts as running. The 'thrown' case expects the
    // provider to report the message as a network error.
    if (answer == eventAnswers.end())
      throw std::runtime_error("The operation couldn’t be completed.");
    mostRunning = std::max(mostRunning, ++running);
    EventsResult result = answer->second;
    // While holding, the table answer is replaced by whatever the gate delivers: the table entry
    // at release time, or Cancelled.
    if (holding) {
      auto gate = SharedOutcome<EventsResult>::make();
      pending.push_back({calendar, gate});
      // Needs a cancellation object while holding. On cancel, the read leaves pending and ends at
      // once with a network error.
      QObject::connect(cancel.get(), &RequestCancellation::cancelled, [this, gate] {
        std::erase_if(pending, [&](const Pending& read) { return read.answer == gate; });
        gate->set(AccountError::network("Cancelled"));
      });
      result = co_await gate->wait();
    }
    // Decremented only after the answer arrives, so a held read still counts as running.
    --running;
    co_return result;
  }
};

// Calendar IDs take the form account ID, bar, service ID; the "source" string and the empty last
// field play no part in these tests.
CalendarInfo calendar(const ConnectedAccount& account, const std::string& id, const std::string& title) {
  return CalendarInfo{account.id + "|" + id, title, "source", std::nullopt};
}

// Event IDs extend the calendar ID; start and end are bare Date values chosen to sit inside or
// around test windows.
MeetingEvent event(const CalendarInfo& calendar, const std::string& name, double start, double end) {
  MeetingEvent meeting;
  meeting.id = calendar.id + "|" + name;
  meeting.title = name;
  meeting.start = Date{start};
  meeting.end = Date{end};
  meeting.calendarID = calendar.id;
  meeting.calendarName = calendar.title;
  return meeting;
}

std::vector<std::string> titles(const std::vector<MeetingEvent>& events) {
  std::vector<std::string> result;
  for (const auto& meeting : events)
    result.push_back(meeting.title);
  return result;
}

std::vector<std::string> titles(const std::vector<CalendarInfo>& calendars) {
  std::vector<std::string> result;
  for (const auto& info : calendars)
    result.push_back(info.title);
  return result;
}

class RemoteCalendarProviderTest : public ::testing::Test {
protected:
  // Each call builds a fresh provider on the shared fakes; its clock reads the fixture's now
  // whenever it is called.
  std::unique_ptr<RemoteCalendarProvider> start() {
    auto provider = std::make_unique<RemoteCalendarProvider>(accounts, service, [this] { return now; });
    provider->onChange = [this] { ++changes; };
    return provider;
  }

  // Fails the test if the provider is still syncing when processEventsUntil gives up.
  static void settle(const RemoteCalendarProvider& provider) {
    ASSERT_TRUE(processEventsUntil([&] { return !provider.isSyncing(); }));
  }

  // Two accounts: Ann's two Google calendars and Bob's one Microsoft calendar, each with
  // one meeting inside the window.
  void addTwoAccounts() {
    // This account order is the order in which calendar lists are read and in which events with
    // equal starts appear.
    accounts.connected = {kAnn, kBob};
    service.calendarLists[kAnn.id] = std::vector<CalendarInfo>{annWork, annHome};
    service.calendarLists[kBob.id] = std::vector<CalendarInfo>{bobWork};
    service.eventAnswers[annWork.id] = std::vector<MeetingEvent>{event(annWork, "standup", 100, 200)};
    service.eventAnswers[annHome.id] = std::vector<MeetingEvent>{event(annHome, "dentist", 300, 400)};
    service.eventAnswers[bobWork.id] = std::vector<MeetingEvent>{event(bobWork, "review", 100, 150)};
  }

  FakeAccounts accounts;
  FakeService service;
  // Clock value the provider sees; a test sets it before building the provider.
  Date now{0};
  int changes = 0;
  CalendarInfo annWork = calendar(kAnn, "work", "work");
  CalendarInfo annHome = calendar(kAnn, "home", "Birthdays");
  CalendarInfo bobWork = calendar(kBob, "AAMk", "alpha");
};

}  // namespace

TEST_F(RemoteCalendarProviderTest, WithoutAccountsThereIsNothingToAskOrShow) {
  auto provider = start();
  settle(*provider);

  EXPECT_FALSE(provider->hasAccess());
  // With no accounts, an access request resolves false and nothing is read or reported as changed.
  EXPECT_FALSE(QCoro::waitFor(provider->requestAccess()));
  EXPECT_TRUE(provider->calendars().empty());
  EXPECT_TRUE(provider->events(Date{-1e9}, Date{1e9}).empty());
  EXPECT_TRUE(service.calendarListReads.empty());
  EXPECT_EQ(changes, 0);
}

TEST_F(RemoteCalendarProviderTest, SyncsEveryAccountWithItsOwnService) {
  addTwoAccounts();
  auto provider = start();
  // Construction starts the first sync immediately.
  EXPECT_TRUE(provider->isSyncing());
  settle(*provider);

  EXPECT_TRUE(provider->hasAccess());
  EXPECT_TRUE(QCoro::waitFor(provider->requestAccess()));
  EXPECT_EQ(service.calendarListReads, (std::vector<std::string>{kAnn.id, kBob.id}));
  // Ann's calendars go through googleEvents and Bob's through microsoftEvents, chosen by each
  // account's kind.
  EXPECT_EQ(service.kindsRead, (std::vector<std::string>{"google", "google", "microsoft"}));
  // Within Ann's account 'Birthdays' sorts before 'work', and Bob's calendars follow all of Ann's.
  EXPECT_EQ(titles(provider->calendars()), (std::vector<std::string>{"Birthdays", "work", "alpha"}));
  // Standup and review both start at 100, so Ann's comes first; dentist, at 300, is last.
  EXPECT_EQ(titles(provider->events(Date{0}, Date{1000})), (std::vector<std::string>{"standup", "review", "dentist"}));
  EXPECT_TRUE(provider->lastErrors().empty());
  EXPECT_EQ(changes, 1);

  // Nothing new: no change reported.
  provider->syncNow();
  settle(*provider);
  // The second sync re-reads both lists (2 + 2 = 4), yet with identical data onChange stays at
  // one.
  EXPECT_EQ(service.calendarListReads.size(), 4u);
  EXPECT_EQ(changes, 1);
}

TEST_F(RemoteCalendarProviderTest, ReadsAtMostFourCalendarsAtATime) {
  accounts.connected = {kAnn};
  std::vector<CalendarInfo> seven;
  for (int index = 1; index <= 7; ++index) {
    seven.push_back(calendar(kAnn, "c" + std::to_string(index), "C" + std::to_string(index)));
    service.eventAnswers[seven.back().id] =
        std::vector<MeetingEvent>{event(seven.back(), "m" + std::to_string(index), 10, 20)};
  }
  service.calendarLists[kAnn.id] = seven;
  service.holding = true;

  auto provider = start();
  // Seven calendars, but only four reads start; the rest wait for a free slot.
  ASSERT_TRUE(processEventsUntil([&] { return service.pending.size() == 4; }));
  EXPECT_EQ(service.eventReads.size(), 4u);

  // Freeing one slot starts the next unread calendar, the fifth, so four are running again.
  service.release(seven[2].id);
  ASSERT_TRUE(processEventsUntil([&] { return service.eventReads.size() == 5; }));
  EXPECT_EQ(service.eventReads.back(), seven[4].id);
  EXPECT_EQ(service.pending.size(), 4u);

  // Each release frees a slot for a new held read, so releasing happens inside the wait until the
  // sync ends.
  ASSERT_TRUE(processEventsUntil([&] {
    service.releaseAll();
    return !provider->isSyncing();
  }));
  EXPECT_EQ(service.eventReads.size(), 7u);
  EXPECT_EQ(service.mostRunning, 4u);
  EXPECT_EQ(provider->events(Date{0}, Date{100}).size(), 7u);
  // Completion order: the third calendar answered first.
  EXPECT_EQ(provider->events(Date{0}, Date{100})[0].title, "m3");
}

TEST_F(RemoteCalendarProviderTest, AnUnreadableCalendarKeepsItsEarlierEvents) {
  addTwoAccounts();
  auto provider = start();
  settle(*provider);

  // A server error on one event read stays with that calendar; the account's other calendars still
  // update.
  service.eventAnswers[annWork.id] = AccountError::server("HTTP 404: Not Found");
  service.eventAnswers[annHome.id] = std::vector<MeetingEvent>{event(annHome, "dentist moved", 350, 400)};
  provider->syncNow();
  settle(*provider);

  EXPECT_EQ(titles(provider->events(Date{0}, Date{1000})),
            (std::vector<std::string>{"standup", "review", "dentist moved"}));
  // Errors are keyed by account ID, not by calendar.
  EXPECT_EQ(provider->lastErrors(),
            (std::map<std::string, AccountError>{{kAnn.id, AccountError::server("HTTP 404: Not Found")}}));
  // Two changes in all: the first sync, then this one's moved dentist.
  EXPECT_EQ(changes, 2);

  // The next good read clears the error.
  service.eventAnswers[annWork.id] = std::vector<MeetingEvent>{event(annWork, "standup", 100, 200)};
  provider->syncNow();
  settle(*provider);
  EXPECT_TRUE(provider->lastErrors().empty());
}

TEST_F(RemoteCalendarProviderTest, ALostConnectionOrSignInKeepsTheWholeAccount) {
  struct Case {
    std::string stage;
    AccountError error;
  } cases[] = {
      {"token", AccountError::signInExpired()},
      {"token", AccountError::network("offline")},
      {"calendars", AccountError::network("offline")},
      {"calendars", AccountError::server("HTTP 500")},
      {"events", AccountError::signInExpired()},
      {"events", AccountError::network("The Internet connection appears to be offline.")},
      {"thrown", AccountError::network("The operation couldn’t be completed.")},
  };
  for (const auto& testCase : cases) {
    // Each case rebuilds the fakes and the provider; the previous provider was destroyed at the
    // end of the last loop pass, before these reassignments.
    accounts = FakeAccounts{};
    service = FakeService{};
    addTwoAccounts();
    auto provider = start();
    settle(*provider);
    const auto calendarsBefore = provider->calendars();
    const auto eventsBefore = provider->events(Date{0}, Date{1000});
    changes = 0;

    // A good sync would add 'New' and change the dentist. Seeing neither shows the failed stage
    // froze all of Ann's data, not just one calendar.
    service.calendarLists[kAnn.id] = std::vector<CalendarInfo>{annWork, annHome, calendar(kAnn, "new", "New")};
    service.eventAnswers[annHome.id] = std::vector<MeetingEvent>{event(annHome, "changed", 300, 400)};
    // Gives the new calendar an answer so it cannot throw on its own.
    service.eventAnswers[kAnn.id + "|new"] = std::vector<MeetingEvent>{};
    if (testCase.stage == "token")
      accounts.tokens[kAnn.id] = testCase.error;
    else if (testCase.stage == "calendars")
      service.calendarLists[kAnn.id] = testCase.error;
    else if (testCase.stage == "events")
      service.eventAnswers[annWork.id] = testCase.error;
    else
      service.eventAnswers.erase(annWork.id);
    service.eventReads.clear();
    provider->syncNow();
    settle(*provider);

    EXPECT_EQ(provider->calendars(), calendarsBefore) << testCase.stage;
    EXPECT_EQ(provider->events(Date{0}, Date{1000}), eventsBefore) << testCase.stage;
    EXPECT_EQ(provider->lastErrors(), (std::map<std::string, AccountError>{{kAnn.id, testCase.error}}))
        << testCase.stage;
    // The visible data is unchanged, so no change is reported even though Ann's error is new.
    EXPECT_EQ(changes, 0) << testCase.stage;
    // A failed token stops Ann before any list or event read, so only Bob's calendar is read.
    if (testCase.stage == "token") {
      EXPECT_EQ(service.eventReads, std::vector<std::string>{bobWork.id});
    }
  }
}

TEST_F(RemoteCalendarProviderTest, ARefusedCalendarStopsTheOtherReadsOfItsAccount) {
  accounts.connected = {kAnn};
  std::vector<CalendarInfo> six;
  for (int index = 1; index <= 6; ++index) {
    // Six calendars, more than the four concurrent reads, so two are still queued when the refusal
    // arrives.
    six.push_back(calendar(kAnn, "c" + std::to_string(index), "C"));
    service.eventAnswers[six.back().id] = std::vector<MeetingEvent>{};
  }
  service.calendarLists[kAnn.id] = six;
  auto provider = start();
  settle(*provider);
  ASSERT_EQ(provider->calendars().size(), 6u);

  service.holding = true;
  service.eventReads.clear();
  // Only the second calendar answers with an expired sign-in; the others stay empty lists.
  service.eventAnswers[six[1].id] = AccountError::signInExpired();
  provider->syncNow();
  ASSERT_TRUE(processEventsUntil([&] { return service.pending.size() == 4; }));
  // The expired sign-in cancels the other three held reads and keeps the last two from ever
  // starting.
  service.release(six[1].id);
  settle(*provider);

  EXPECT_EQ(service.eventReads.size(), 4u);
  EXPECT_TRUE(service.pending.empty());
  EXPECT_EQ(service.running, 0u);
  EXPECT_EQ(provider->lastErrors().at(kAnn.id), AccountError::signInExpired());
  // The account keeps its six calendars from the earlier sync.
  EXPECT_EQ(provider->calendars().size(), 6u);
}

TEST_F(RemoteCalendarProviderTest, AFirstSyncThatFailsLeavesTheAccountWithoutData) {
  addTwoAccounts();
  // Ann's very first calendar list fails, so she has no earlier data to keep.
  service.calendarLists[kAnn.id] = AccountError::network("offline");
  auto provider = start();
  settle(*provider);

  EXPECT_EQ(titles(provider->calendars()), std::vector<std::string>{"alpha"});
  EXPECT_EQ(provider->lastErrors().size(), 1u);
}

TEST_F(RemoteCalendarProviderTest, RequestsDuringASyncGiveOneMoreSync) {
  addTwoAccounts();
  service.holding = true;
  auto provider = start();
  ASSERT_TRUE(processEventsUntil([&] { return !service.pending.empty(); }));

  // Two syncNow calls and an account change, all made while the first sync is held.
  provider->syncNow();
  provider->syncNow();
  provider->accountsChanged();
  ASSERT_TRUE(processEventsUntil([&] {
    service.releaseAll();
    return !provider->isSyncing();
  }));
  // One more pass lets any further sync start before the reads are counted.
  QCoreApplication::processEvents();

  // The three requests collapse into one follow-up sync: two list reads per sync, four in all.
  EXPECT_EQ(service.calendarListReads, (std::vector<std::string>{kAnn.id, kBob.id, kAnn.id, kBob.id}));
}

TEST_F(RemoteCalendarProviderTest, RemovingAnAccountDropsItsAnswersAtOnce) {
  addTwoAccounts();
  // Bob's extra calendar fails with a 403, leaving one account error to watch disappear.
  service.calendarLists[kBob.id] = std::vector<CalendarInfo>{bobWork, calendar(kBob, "broken", "Broken")};
  service.eventAnswers[kBob.id + "|broken"] = AccountError::server("HTTP 403");
  auto provider = start();
  settle(*provider);
  ASSERT_EQ(provider->lastErrors().size(), 1u);
  changes = 0;

  accounts.connected = {kAnn};
  service.holding = true;
  // Bob's calendars, events and error vanish inside accountsChanged itself, while the new sync it
  // starts is held.
  provider->accountsChanged();

  EXPECT_EQ(changes, 1);
  EXPECT_EQ(titles(provider->calendars()), (std::vector<std::string>{"Birthdays", "work"}));
  EXPECT_EQ(titles(provider->events(Date{0}, Date{1000})), (std::vector<std::string>{"standup", "dentist"}));
  EXPECT_TRUE(provider->lastErrors().empty());
  EXPECT_TRUE(provider->isSyncing());

  // Adding an account forgets nothing.
  service.holding = false;
  service.releaseAll();
  settle(*provider);
  changes = 0;
  accounts.connected = {kAnn, kBob};
  provider->accountsChanged();
  // Bob's return changes nothing until his data arrives through the sync that accountsChanged
  // starts.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(provider->calendars().size(), 2u);
  settle(*provider);
  EXPECT_EQ(provider->calendars().size(), 4u);
}

TEST_F(RemoteCalendarProviderTest, AnAccountRemovedDuringASyncIsNotBroughtBack) {
  addTwoAccounts();
  service.holding = true;
  auto provider = start();
  // The first sync holds two reads, then Bob is removed without calling accountsChanged.
  ASSERT_TRUE(processEventsUntil([&] { return service.pending.size() == 2; }));

  accounts.connected = {kAnn};
  service.releaseAll();
  // Releasing may let the sync start more held reads, so the wait stops once it either ends or
  // holds another read.
  ASSERT_TRUE(processEventsUntil([&] { return !provider->isSyncing() || !service.pending.empty(); }));
  service.releaseAll();
  settle(*provider);
  // Bob was gone when the sync finished, so his answers from it were dropped.
  EXPECT_EQ(titles(provider->calendars()), (std::vector<std::string>{"Birthdays", "work"}));

  // Its data of that sync was not kept either.
  accounts.connected = {kAnn, kBob};
  // Reconnecting without accountsChanged starts no sync, so only data already stored could show up
  // here.
  EXPECT_EQ(titles(provider->calendars()), (std::vector<std::string>{"Birthdays", "work"}));
}

TEST_F(RemoteCalendarProviderTest, CalendarsSortByTitleWithinEachAccount) {
  accounts.connected = {kAnn, kBob};
  // Titles include a case-only pair to show that the sort ignores case.
  service.calendarLists[kAnn.id] = std::vector<CalendarInfo>{calendar(kAnn, "1", "work"), calendar(kAnn, "2", "Banana"),
                                                             calendar(kAnn, "3", "apple"), calendar(kAnn, "4", "Apple"),
                                                             calendar(kAnn, "5", "Birthdays")};
  service.calendarLists[kBob.id] = std::vector<CalendarInfo>{calendar(kBob, "1", "Zulu"), calendar(kBob, "2", "alpha")};
  // Every listed calendar gets an empty event list so no read throws; value() fits because both
  // lists were stored as successes.
  for (const auto& [account, calendars] : service.calendarLists)
    for (const auto& info : calendars.value())
      service.eventAnswers[info.id] = std::vector<MeetingEvent>{};
  auto provider = start();
  settle(*provider);

  auto sorted = provider->calendars();
  // Case is ignored: apple, Apple, Banana, Birthdays, work; then Bob's alpha before Zulu, after
  // all of Ann's.
  EXPECT_EQ(titles(sorted),
            (std::vector<std::string>{"apple", "Apple", "Banana", "Birthdays", "work", "alpha", "Zulu"}));
  // Equal titles keep the service's order.
  EXPECT_EQ(sorted[0].id, kAnn.id + "|3");
}

TEST_F(RemoteCalendarProviderTest, EventsInTheWindowByStartInAccountOrder) {
  accounts.connected = {kAnn, kBob};
  service.calendarLists[kAnn.id] = std::vector<CalendarInfo>{annWork};
  service.calendarLists[kBob.id] = std::vector<CalendarInfo>{bobWork};
  // The window [10, 1000) excludes an event ending at 10 unless it also starts there, includes one
  // spanning 10, and excludes one starting at 1000.
  service.eventAnswers[annWork.id] = std::vector<MeetingEvent>{
      event(annWork, "ann later", 500, 600),       event(annWork, "ann at ten", 10, 20),
      event(annWork, "ended at the start", 0, 10), event(annWork, "zero length at the start", 10, 10),
      event(annWork, "across the start", 5, 11),   event(annWork, "starts at the end", 1000, 1100)};
  service.eventAnswers[bobWork.id] = std::vector<MeetingEvent>{event(bobWork, "bob at ten", 10, 30)};
  auto provider = start();
  settle(*provider);

  // Sorted by start: 5 first; then the three at 10, Ann's in service order and then Bob's; 500
  // last. 'ann at ten' comes before the zero-length event although it ends later, so end time
  // breaks no tie.
  EXPECT_EQ(titles(provider->events(Date{10}, Date{1000})),
            (std::vector<std::string>{"across the start", "ann at ten", "zero length at the start", "bob at ten",
                                      "ann later"}));
}

TEST_F(RemoteCalendarProviderTest, GoingAwayDuringASyncStopsItsReads) {
  addTwoAccounts();
  service.holding = true;
  auto provider = start();
  // Two reads of the running sync are held when the provider is destroyed.
  ASSERT_TRUE(processEventsUntil([&] { return service.pending.size() == 2; }));

  // Destroying the provider cancels its held reads, whose coroutines then finish with Cancelled.
  provider.reset();
  ASSERT_TRUE(processEventsUntil([&] { return service.running == 0; }));

  EXPECT_TRUE(service.pending.empty());
  EXPECT_EQ(service.running, 0u);
  // A destroyed provider's unfinished sync fires no change callback.
  EXPECT_EQ(changes, 0);
}

TEST_F(RemoteCalendarProviderTest, SyncsAroundTheCurrentTime) {
  const CalendarInfo only = calendar(kAnn, "c", "C");
  service.calendarLists[kAnn.id] = std::vector<CalendarInfo>{only};
  service.eventAnswers[only.id] = std::vector<MeetingEvent>{};
  accounts.connected = {kAnn};
  now = Date{800'000'000};
  RemoteCalendarProvider provider(accounts, service, [this] { return now; });
  settle(provider);

  // The requested window starts 21,600 before the clock's value and ends 172,800 after it.
  EXPECT_EQ(service.windows,
            (std::vector<std::pair<Date, Date>>{{Date{800'000'000 - 21'600}, Date{800'000'000 + 172'800}}}));
}
