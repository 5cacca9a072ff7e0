/*
 * Builds the standard calendar sources and checks how the composite merges them. The inputs are a
 * copied fixture folder, one stored link subscription that a loopback server answers, fake
 * accounts and a reminders switch. settings() fixes the clock and zone and points downloads at the
 * loopback server. make() passes the accounts, the vault and a lambda that reads remindersOn each
 * time it is called. The first test takes the composite through access, merging, completing a
 * reminder, and reacting to settings and account changes. The second fakes a machine wake over a
 * private D-Bus bus and expects the downloading sources to sync again.
 */
#include "app/calendar/StandardCalendarSources.h"

#include "CalendarTestSupport.h"
#include "app/calendar/CompositeCalendarProvider.h"
#include "app/calendar/ICSSubscriptionStore.h"
#include "app/calendar/LocalCalendarProvider.h"
#include "app/calendar/RemindersProvider.h"
#include "app/calendar/RemoteCalendarProvider.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/FakeAccounts.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/PrivateBus.h"

#include <QCoroTask>
#include <QDBusMessage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace pondrel {
namespace {

using testing::LoopbackHttpServer;
using testing::processEventsUntil;
using testing::utc;

// Once this account is connected, the remote source asks the fake accounts for a token, and the
// tests count those requests through tokenRequests.
const ConnectedAccount kAnn = ConnectedAccount::make(AccountKind::google, "ann@example.com");

// A calendar holding one event, Retro, which the loopback server sends back for every request; the
// CRLF line ends follow the iCalendar format.
const std::string kFeed =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Team\r\nBEGIN:VEVENT\r\nUID:retro\r\n"
    "DTSTART:20250305T150000Z\r\nDTEND:20250305T160000Z\r\nSUMMARY:Retro\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class StandardCalendarSourcesTest : public ::testing::Test {
protected:
  // Copies the fixture tree into the temporary folder, answers every HTTP request with kFeed, and
  // stores one subscription in the vault so the link source has something to download at its first
  // sync.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testing::copyTree(QString::fromStdString(testing::fixtureTree().string()), dir.filePath("calendars")));
    server.setHandler([](const LoopbackHttpServer::Request&) {
      return LoopbackHttpServer::Response{200, kFeed, "text/calendar"};
    });
    ICSSubscriptionStore::save(vault,
                               {ICSSubscription{"S", *Url::parse("https://example.com/team.ics"), "Team", "#1C7ED6"}});
  }

  // A connection with an empty name means no usable system bus; the wake test passes a private bus
  // connection instead. The fixed clock and zone keep the merged event window the same on every
  // run.
  StandardCalendarSources::Settings settings(QDBusConnection bus = QDBusConnection(QString())) {
    StandardCalendarSources::Settings result;
    result.localRoot = std::filesystem::path(dir.filePath("calendars").toStdString());
    result.subscriptions.download.loopbackBase = server.baseURL();
    result.systemBus = std::move(bus);
    result.now = [] { return utc(2025, 3, 5, 10); };
    result.zone = testing::berlin;
    return result;
  }

  // Because the switch is read through the lambda on each call, setting remindersOn and then
  // calling settingsChanged is seen without rebuilding the sources.
  CalendarSources make(QDBusConnection bus = QDBusConnection(QString())) {
    return StandardCalendarSources::make(
        accounts, vault, [this] { return remindersOn; }, settings(std::move(bus)));
  }

  // Casts the composite, then its provider at index, to Source and returns null if either cast
  // fails; at() throws for an index past the end.
  template <typename Source>
  static Source* member(const CalendarSources& sources, std::size_t index) {
    auto* composite = dynamic_cast<CompositeCalendarProvider*>(sources.composite.get());
    return composite ? dynamic_cast<Source*>(composite->providers().at(index).get()) : nullptr;
  }

  // Keeps the titles in the order given, so a comparison checks both which events are present and
  // the order the composite returns them in.
  static std::vector<std::string> titles(const std::vector<MeetingEvent>& events) {
    std::vector<std::string> result;
    for (const MeetingEvent& event : events)
      result.push_back(event.title);
    return result;
  }

  QTemporaryDir dir;
  LoopbackHttpServer server;
  MemorySecretVault vault;
  testing::FakeAccounts accounts = testing::FakeAccounts::offline();
  bool remindersOn = true;
};

TEST_F(StandardCalendarSourcesTest, MergesEverySourceInOrderAndPassesTheCoordinatorsWordOn) {
  CalendarSources sources = make();
  ASSERT_NE(member<RemoteCalendarProvider>(sources, 0), nullptr);
  ASSERT_NE(member<LocalCalendarProvider>(sources, 1), nullptr);
  ASSERT_NE(member<ICSCalendarProvider>(sources, 2), nullptr);
  ASSERT_NE(member<RemindersProvider>(sources, 3), nullptr);
  // The settings' list of links reads the very source the composite merges.
  EXPECT_EQ(sources.links.get(), member<ICSCalendarProvider>(sources, 2));
  // Counts the composite's change notifications, so the test can show it reports when the
  // downloaded and local events arrive.
  int changes = 0;
  sources.composite->onChange = [&changes] { ++changes; };

  ASSERT_TRUE(QCoro::waitFor(sources.composite->requestAccess()));
  const Date from = utc(2025, 3, 5);
  const Date to = utc(2025, 3, 7);
  // "Buy milk" goes away with the reminders and comes before the link's "Retro", so the merged
  // list is not simply each provider's events in provider order.
  std::vector<std::string> expected = {"Holiday", "Buy milk", "Retro", "Call the bank", "Planning"};
  // The link is downloaded asynchronously, so the loop pumps events until the whole expected list,
  // Retro included, is there.
  ASSERT_TRUE(processEventsUntil([&] { return titles(sources.composite->events(from, to)) == expected; }));
  EXPECT_GT(changes, 0);

  // An id that does not name a reminder is refused. A reminder id is accepted, and "Call the bank"
  // leaves the merged list straight away.
  EXPECT_FALSE(sources.completeReminder("cal|x|1"));
  EXPECT_TRUE(sources.completeReminder("reminder|home/tasks/todo-call|1741248000"));
  EXPECT_EQ(titles(sources.composite->events(from, to)),
            (std::vector<std::string>{"Holiday", "Buy milk", "Retro", "Planning"}));

  // With the switch off, settingsChanged drops the reminders' events, so "Buy milk" is gone as
  // well.
  remindersOn = false;
  sources.settingsChanged();
  EXPECT_EQ(titles(sources.composite->events(from, to)), (std::vector<std::string>{"Holiday", "Retro", "Planning"}));

  // An account connected after construction makes the remote source request a token, and the
  // access granted earlier is kept.
  accounts.connected = {kAnn};
  sources.accountsChanged();
  EXPECT_TRUE(sources.composite->hasAccess());
  EXPECT_TRUE(processEventsUntil([&] { return accounts.tokenRequests == 1; }));
}

TEST_F(StandardCalendarSourcesTest, TheDownloadingSourcesSyncAgainAfterTheMachineWakes) {
  // A private bus stands in for the system one, so no real logind is needed; the test is skipped
  // when no dbus-daemon can be started.
  testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  // logind lives on the system bus; here a connection of a private bus plays it.
  QDBusConnection logind = bus.connect();
  ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
  accounts.connected = {kAnn};
  // The sources get a second connection to the same bus, so they receive the signal sent from the
  // first one.
  CalendarSources sources = make(bus.connect());
  ICSCalendarProvider* subscribed = member<ICSCalendarProvider>(sources, 2);
  // The first sync starts on construction: one token request for the account and one download of
  // the stored link.
  ASSERT_TRUE(processEventsUntil([&] { return accounts.tokenRequests == 1 && !subscribed->isSyncing(); }));
  ASSERT_EQ(subscribed->statistics().syncs, 1u);

  QDBusMessage woke =
      QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
  // logind sends PrepareForSleep with true before sleeping and with false on waking; false is the
  // case that should start a new sync.
  woke << false;
  ASSERT_TRUE(logind.send(woke));

  // After the wake, both the account's token and the link are fetched again, so the server has
  // seen exactly two requests in all.
  EXPECT_TRUE(processEventsUntil(
      [&] { return accounts.tokenRequests == 2 && subscribed->statistics().syncs == 2 && !subscribed->isSyncing(); }));
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace pondrel
