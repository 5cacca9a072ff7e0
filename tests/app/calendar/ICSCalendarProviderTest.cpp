/*
 * Tests a provider of subscribed iCalendar feeds against a loopback HTTP server and an in-memory
 * secret vault. Links are normalized and downloaded when added, kept as a list in the vault, and
 * synced again on request or on a timer. A sync reads the vault, downloads each feed and parses
 * it, and events are then expanded for the asked window. statistics() counts parses and
 * expansions, which shows what is reused across feed text, time zone and hour window. When the
 * vault fails, changes wait in the provider and, if given, in a file on disk, reaching the vault
 * at a later save or sync without writing over a stored list that could not be read.
 */
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/ICSSubscriptionStore.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/PrivateBus.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/SubscriptionCalls.h"
#include "support/app/VaultCalls.h"
#include "support/platform/FileMode.h"
#include "support/platform/RecordedSaves.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDBusMessage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

using namespace pondrel;
using namespace pondrel::testing;
using namespace std::chrono_literals;
using pondrel::testing::LoopbackHttpServer;
using pondrel::testing::processEventsUntil;

namespace {

// 2025-03-10 in UTC.
Date at(int hour, int minute = 0) { return Calendar::utc().date(2025, 3, 10, hour, minute); }

// Builds one VEVENT with CRLF line ends. Times ending in Z are UTC; those without are placed in
// the provider's zone, as the hour-window test shows.
std::string event(std::string_view uid, std::string_view start, std::string_view end, std::string_view summary) {
  return "BEGIN:VEVENT\r\nUID:" + std::string(uid) + "\r\nDTSTART:" + std::string(start) +
         "\r\nDTEND:" + std::string(end) + "\r\nSUMMARY:" + std::string(summary) + "\r\nEND:VEVENT\r\n";
}

std::string calendar(std::string_view name, const std::string& events) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  // An empty name leaves out X-WR-CALNAME, so the provider falls back to another title, such as
  // the host.
  if (!name.empty())
    text += "X-WR-CALNAME:" + std::string(name) + "\r\n";
  return text + events + "END:VCALENDAR\r\n";
}

// One meeting, Standup, from 10:30 to 10:45 UTC on the test day, in a calendar named Team.
const std::string kTeamFeed = calendar("Team", event("standup", "20250310T103000Z", "20250310T104500Z", "Standup"));

ICSSubscription stored(std::string id, std::string_view url, std::string title, std::string color = "#E8590C") {
  // Dereferences the parsed URL, so each link given here must parse.
  return ICSSubscription{std::move(id), *Url::parse(url), std::move(title), std::move(color)};
}

std::vector<std::string> titles(const std::vector<MeetingEvent>& events) {
  std::vector<std::string> result;
  for (const MeetingEvent& event : events)
    result.push_back(event.title);
  return result;
}

class ICSCalendarProviderTest : public ::testing::Test {
protected:
  ICSCalendarProviderTest() {
    server.setHandler([this](const LoopbackHttpServer::Request& request) {
      auto found = feeds.find(request.target);
      if (found == feeds.end())
        return LoopbackHttpServer::Response{404, "missing", "text/plain"};
      return found->second;
    });
  }

  void serve(const std::string& path, std::string text, int status = 200) {
    // Replacing a path's response between syncs is how the tests change or break a feed.
    feeds[path] = LoopbackHttpServer::Response{status, std::move(text), "text/calendar"};
  }

  ICSCalendarProvider::Options options() {
    ICSCalendarProvider::Options options;
    // Downloads go to the loopback server instead of the link's host.
    options.download.loopbackBase = server.baseURL();
    // The zone is read at each call, so assigning zone in a test moves floating times from the
    // next events() call on.
    options.timeZone = [this] { return zone; };
    return options;
  }

  // Makes the provider, whose first sync starts at once.
  void make(ICSCalendarProvider::Options options) {
    provider = std::make_unique<ICSCalendarProvider>(vault, std::move(options));
    // notices records the order in which both callbacks fire, and tests compare it as a list.
    provider->onChange = [this] { notices.push_back("change"); };
    provider->onSubscriptionsChange = [this] { notices.push_back("subscriptions"); };
  }

  void start() {
    make(options());
    settle();
  }

  void settle() {
    // Runs the event loop until no sync is in progress, and fails the test if that never happens.
    ASSERT_TRUE(processEventsUntil([this] { return !provider->isSyncing(); }));
  }

  void sync() {
    provider->syncNow();
    settle();
  }

  ICSResult<ICSSubscription> add(std::string link) { return QCoro::waitFor(provider->add(std::move(link))); }

  /// `options()` with the file where changes wait for the keyring.
  ICSCalendarProvider::Options keepingUnsaved() {
    ICSCalendarProvider::Options withFile = options();
    withFile.unsavedFile = unsavedFile;
    return withFile;
  }

  QTemporaryDir data;
  // This is built from data's path, and data is declared first, so the temporary folder exists by
  // then.
  const std::filesystem::path unsavedFile =
      std::filesystem::path(data.path().toStdString()) / "Pondrel" / "subscriptions-unsaved.json";
  LoopbackHttpServer server;
  std::map<std::string, LoopbackHttpServer::Response> feeds;
  MemorySecretVault vault;
  Calendar zone = Calendar::utc();
  // Declared after server, vault and zone, so it is destroyed before the things it uses.
  std::unique_ptr<ICSCalendarProvider> provider;
  std::vector<std::string> notices;
};

}  // namespace

TEST(ICSCalendarProviderLinks, NormalizeKeepsTheLinkAsWritten) {
  struct Case {
    const char* link;
    const char* expected;
  } cases[] = {
      {"  WEBCAL://Example.com/Cal.ics \n", "https://Example.com/Cal.ics"},
      {"webcals://Cal.Example.com/A/B.ics?Token=XyZ", "https://Cal.Example.com/A/B.ics?Token=XyZ"},
      {"HTTPS://example.com/x", "https://example.com/x"},
      {"http://example.com/cal.ics", nullptr},
      {"example.com/cal.ics", nullptr},
      {"", nullptr},
      {"webcal://", nullptr},
      {"webcal://exa mple.com/cal.ics", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Surrounding whitespace goes, and webcal, webcals or HTTPS become https while host, path and
    // query keep their case. Plain http, a missing scheme or host, and a space in the host are bad
    // links.
    auto result = ICSCalendarProvider::normalize(c.link);
    if (c.expected)
      EXPECT_EQ(result.value().text(), c.expected);
    else
      EXPECT_EQ(result, ICSSubscriptionError::badLink());
  }
}

TEST(ICSCalendarProviderLinks, NamesAndColoursANewSubscription) {
  Url address = *Url::parse("https://Cal.Example.com/feed.ics");
  ICSSubscription named = ICSCalendarProvider::makeSubscription(address, std::string("Holidays"), 0);
  EXPECT_EQ(named.title, "Holidays");
  EXPECT_EQ(named.url, address);
  EXPECT_EQ(named.colorHex, "#E8590C");
  // The id has 36 characters, is upper case, and differs for each call even with the same link.
  EXPECT_EQ(named.id.size(), 36u);
  EXPECT_EQ(named.id, QString::fromStdString(named.id).toUpper().toStdString());
  EXPECT_NE(named.id, ICSCalendarProvider::makeSubscription(address, std::nullopt, 0).id);

  // Without a name, the title is the host as written.
  EXPECT_EQ(ICSCalendarProvider::makeSubscription(address, std::nullopt, 1).title, "Cal.Example.com");
  // Eight colours repeat by count, so count 8 gives the first again and count 9 the second.
  const char* colours[] = {"#E8590C", "#1C7ED6", "#2F9E44", "#AE3EC9", "#F08C00",
                           "#0CA678", "#D6336C", "#4263EB", "#E8590C", "#1C7ED6"};
  for (std::size_t count = 0; count < std::size(colours); ++count)
    EXPECT_EQ(ICSCalendarProvider::makeSubscription(address, std::nullopt, count).colorHex, colours[count]);
}

TEST_F(ICSCalendarProviderTest, AddsALinkAndServesItsFeedAtOnce) {
  start();
  // There are no subscriptions yet, so the provider reports no access.
  EXPECT_FALSE(provider->hasAccess());
  serve("/Cal.ics", kTeamFeed);

  auto added = add("  WEBCAL://Example.com/Cal.ics ");

  ASSERT_TRUE(added.ok());
  const ICSSubscription& subscription = added.value();
  EXPECT_EQ(subscription.url.text(), "https://Example.com/Cal.ics");
  EXPECT_EQ(subscription.title, "Team");
  EXPECT_EQ(subscription.colorHex, "#E8590C");
  EXPECT_EQ(provider->subscriptions(), std::vector<ICSSubscription>{subscription});
  EXPECT_EQ(storedLinks(vault), std::vector<ICSSubscription>{subscription});
  // The list notice comes before the events notice.
  EXPECT_EQ(notices, (std::vector<std::string>{"subscriptions", "change"}));
  EXPECT_TRUE(provider->hasAccess());
  EXPECT_TRUE(QCoro::waitFor(provider->requestAccess()));
  // A calendar id is the subscription id behind an ics| prefix, and each one carries the source
  // text Subscribed calendars.
  CalendarInfo expected{"ics|" + subscription.id, "Team", "Subscribed calendars", "#E8590C"};
  EXPECT_EQ(provider->calendars(), std::vector<CalendarInfo>{expected});

  auto events = provider->events(at(9), at(12));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].title, "Standup");
  EXPECT_EQ(events[0].calendarID, "ics|" + subscription.id);
  EXPECT_EQ(events[0].calendarColorHex, "#E8590C");
  // Events come from the download made during add, so no second request is made.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ICSCalendarProviderTest, AddingAKnownLinkDownloadsNothing) {
  serve("/Cal.ics", kTeamFeed);
  start();
  auto first = add("https://Example.com/Cal.ics");
  notices.clear();

  auto again = add("webcal://Example.com/Cal.ics");

  // Both links normalize to the same https link, so the existing subscription comes back with no
  // download and no notice.
  EXPECT_EQ(again, first);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(provider->subscriptions().size(), 1u);
}

TEST_F(ICSCalendarProviderTest, AFailedAddStoresNothing) {
  start();
  serve("/gone.ics", "", 404);
  serve("/page", "<html><body>Sign in</body></html>");
  struct Case {
    const char* link;
    ICSSubscriptionError expected;
  } cases[] = {
      {"http://example.com/cal.ics", ICSSubscriptionError::badLink()},
      {"https://example.com/gone.ics", ICSSubscriptionError::serverAnswered(404)},
      {"https://example.com/page", ICSSubscriptionError::notACalendar()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // A bad link fails before any download, a non-200 answer yields its code, and an HTML page is
    // not a calendar. None of them leaves a subscription, a vault entry or a notice.
    EXPECT_EQ(add(c.link), c.expected);
  }
  EXPECT_TRUE(provider->subscriptions().empty());
  EXPECT_EQ(vault.count(), 0u);
  EXPECT_TRUE(notices.empty());
}

TEST_F(ICSCalendarProviderTest, TheNinthSubscriptionTakesTheFirstColourAgain) {
  start();
  for (int i = 0; i < 9; ++i)
    serve("/" + std::to_string(i) + ".ics", calendar("", ""));
  std::vector<std::string> colours;
  for (int i = 0; i < 9; ++i)
    colours.push_back(add("https://example.com/" + std::to_string(i) + ".ics").value().colorHex);

  EXPECT_EQ(colours.front(), "#E8590C");
  EXPECT_EQ(colours.back(), "#E8590C");
  // The feed has no calendar name, so the title falls back to the host.
  EXPECT_EQ(provider->subscriptions().back().title, "example.com");
}

TEST_F(ICSCalendarProviderTest, AFailingFeedKeepsItsEventsAndReportsItsProblem) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team (old)")});
  serve("/team.ics", kTeamFeed);
  start();
  // Loading the stored list gives only a change notice, not a subscriptions one.
  EXPECT_EQ(notices, std::vector<std::string>{"change"});
  EXPECT_EQ(titles(provider->events(at(9), at(12))), std::vector<std::string>{"Standup"});
  notices.clear();

  serve("/team.ics", "oops", 500);
  sync();

  // A 500 keeps the events from the last good download.
  EXPECT_EQ(titles(provider->events(at(9), at(12))), std::vector<std::string>{"Standup"});
  EXPECT_EQ(provider->lastErrors(), (std::map<std::string, std::string>{
                                        {"A", "Could not download the calendar. The server answered with code 500."}}));
  // A new error changes only what is reported about subscriptions, so there is no change notice.
  EXPECT_EQ(notices, std::vector<std::string>{"subscriptions"});
  notices.clear();

  sync();
  // The same error again is not news.
  EXPECT_TRUE(notices.empty());

  serve("/team.ics", kTeamFeed);
  sync();
  EXPECT_TRUE(provider->lastErrors().empty());
  // Clearing the error sends a subscriptions notice, and the same feed text as before brings no
  // change notice.
  EXPECT_EQ(notices, std::vector<std::string>{"subscriptions"});
}

TEST_F(ICSCalendarProviderTest, AnUnchangedFeedCausesNoNotice) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  serve("/team.ics", kTeamFeed);
  start();
  provider->events(at(9), at(12));
  notices.clear();

  // The feed text is the same, so there is no notice and no second parse at the next events()
  // call.
  sync();

  EXPECT_TRUE(notices.empty());
  provider->events(at(9), at(12));
  // reads counts parses of feed text, and the parse from the first sync is reused.
  EXPECT_EQ(provider->statistics().reads, 1u);

  serve("/team.ics", calendar("Team", event("review", "20250310T110000Z", "20250310T113000Z", "Review")));
  sync();
  EXPECT_EQ(notices, std::vector<std::string>{"change"});
  EXPECT_EQ(titles(provider->events(at(9), at(12))), std::vector<std::string>{"Review"});
  // The new text is parsed once more and announced as a change.
  EXPECT_EQ(provider->statistics().reads, 2u);
}

TEST_F(ICSCalendarProviderTest, ShowsTheFeedsNewNameButKeepsTheStoredTitle) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  start();
  // Nothing is served at this path yet, so the download gets 404 and the stored title is shown.
  EXPECT_EQ(provider->calendars().front().title, "Team");

  serve("/team.ics", calendar("Team Berlin", ""));
  sync();
  EXPECT_EQ(provider->calendars().front().title, "Team Berlin");
  serve("/team.ics", calendar("", ""));
  sync();
  // An empty name leaves the last shown name in place rather than going back to the stored title.
  EXPECT_EQ(provider->calendars().front().title, "Team Berlin");
  // The vault keeps the title given when subscribing.
  EXPECT_EQ(storedLinks(vault).front().title, "Team");
}

TEST_F(ICSCalendarProviderTest, ParsesOncePerTextZoneAndHourWindow) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  // These times have no Z, so 11:00 is placed in the provider's zone.
  serve("/team.ics", calendar("Team", event("local", "20250310T110000", "20250310T113000", "Floating")));
  start();

  auto first = provider->events(at(10, 5), at(12, 10));
  // 10:05–12:10 and 10:40–12:50 both round out to 10:00–13:00, so the second call reuses the first
  // expansion.
  provider->events(at(10, 40), at(12, 50));
  EXPECT_EQ(provider->statistics().reads, 1u);
  EXPECT_EQ(provider->statistics().expansions, 1u);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].start, at(11));

  // Starting in hour 11 makes another hour window, so a second expansion runs on the same parse.
  provider->events(at(11, 5), at(12, 10));
  EXPECT_EQ(provider->statistics().expansions, 2u);
  EXPECT_EQ(provider->statistics().reads, 1u);

  // A new zone forces a new parse. Floating 11:00 in Berlin, which is UTC+1 on this day, becomes
  // 10:00 UTC.
  zone = *Calendar::inZone("Europe/Berlin");
  auto moved = provider->events(at(9), at(12, 10));
  EXPECT_EQ(provider->statistics().reads, 2u);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].start, at(10));
}

TEST_F(ICSCalendarProviderTest, KeepsWhatTouchesTheWindowInOrder) {
  saveLinks(vault, {stored("B", "https://example.com/b.ics", "B"), stored("A", "https://example.com/a.ics", "A")});
  serve("/b.ics", calendar("", event("before", "20250310T090000Z", "20250310T100000Z", "Before") +
                                   event("instant", "20250310T100000Z", "20250310T100000Z", "Instant") +
                                   event("same", "20250310T103000Z", "20250310T110000Z", "B at 10:30") +
                                   event("atEnd", "20250310T120000Z", "20250310T123000Z", "At the end")));
  serve("/a.ics", calendar("", event("same", "20250310T103000Z", "20250310T110000Z", "A at 10:30") +
                                   event("across", "20250310T093000Z", "20250310T103000Z", "Across")));
  start();

  // In the window 10:00–12:00, Before ends at the start and At the end starts at the end, so both
  // are out. The zero-length Instant at 10:00 and Across, which began at 9:30, are in. Results
  // come in start order, and at 10:30 A comes before B even though B is stored first.
  EXPECT_EQ(titles(provider->events(at(10), at(12))),
            (std::vector<std::string>{"Across", "Instant", "A at 10:30", "B at 10:30"}));
  // A reversed window or a NaN start gives no events.
  EXPECT_TRUE(provider->events(at(12), at(10)).empty());
  EXPECT_TRUE(provider->events(Date{std::nan("")}, at(10)).empty());
}

TEST_F(ICSCalendarProviderTest, SyncRequestsDuringASyncBringExactlyOneMore) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  serve("/team.ics", kTeamFeed);
  make(options());
  // The constructor has already started the first sync.
  ASSERT_TRUE(provider->isSyncing());

  // Both requests land during that sync and fold into a single further sync, so there are two
  // syncs in all.
  provider->syncNow();
  provider->syncNow();
  settle();

  EXPECT_EQ(provider->statistics().syncs, 2u);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ICSCalendarProviderTest, SyncsAgainOnItsTimer) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  serve("/team.ics", kTeamFeed);
  auto repeating = options();
  repeating.syncInterval = 10ms;
  make(repeating);

  // A sync can outlast so short an interval, so the provider may never be idle in between.
  EXPECT_TRUE(processEventsUntil([this] { return provider->statistics().syncs >= 3; }));
  provider.reset();
}

TEST_F(ICSCalendarProviderTest, GoingAwayDuringASyncEndsItQuietly) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  // The server takes requests but never answers, which keeps the download open.
  server.setSilent(true);
  make(options());
  ASSERT_TRUE(processEventsUntil([this] { return !server.requests().empty(); }));
  ASSERT_EQ(server.openConnections(), 1);
  const auto noticesBefore = notices;

  provider.reset();

  // The download is abandoned: its connection closes without an answer ever coming.
  EXPECT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; }));
  // A few more loop turns let any late completion run, and none of them may add a notice.
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  EXPECT_EQ(notices, noticesBefore);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ICSCalendarProviderTest, WithoutSubscriptionsNothingSyncs) {
  start();
  // With nothing to download, syncNow does not start a sync.
  provider->syncNow();

  EXPECT_FALSE(provider->isSyncing());
  EXPECT_EQ(provider->statistics().syncs, 0u);
  EXPECT_FALSE(provider->hasAccess());
  EXPECT_FALSE(QCoro::waitFor(provider->requestAccess()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ICSCalendarProviderTest, ASubscriptionRemovedDuringItsDownloadLeavesNothing) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  serve("/team.ics", "oops", 500);
  make(options());
  ASSERT_TRUE(provider->isSyncing());

  // The subscription is removed while its failing download is under way, and that download leaves
  // no error behind.
  provider->remove("A");
  settle();

  EXPECT_TRUE(provider->subscriptions().empty());
  EXPECT_TRUE(provider->lastErrors().empty());
  EXPECT_TRUE(provider->calendars().empty());
  EXPECT_EQ(vault.count(), 0u);
  EXPECT_EQ(notices, (std::vector<std::string>{"subscriptions", "change"}));

  notices.clear();
  // Removing an id that is no longer present changes nothing and sends no notice.
  provider->remove("A");
  EXPECT_TRUE(notices.empty());
}

TEST_F(ICSCalendarProviderTest, NeverWritesOverAListItCouldNotRead) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  // The vault fails its reads, so the provider never learns the stored list of one link.
  vault.setFailure(std::pair{-1, std::string("locked")});
  start();
  EXPECT_TRUE(provider->subscriptions().empty());
  serve("/new.ics", calendar("New", ""));
  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());

  vault.setFailure(std::nullopt);
  // The add did not replace the stored list, which still holds only the original link.
  EXPECT_EQ(storedLinks(vault).size(), 1u);
  serve("/team.ics", kTeamFeed);
  sync();

  // A sync that reads the vault puts the stored links first, then the link added meanwhile, and
  // saves that list.
  std::vector<ICSSubscription> expected = {stored("A", "https://example.com/team.ics", "Team"), added.value()};
  EXPECT_EQ(provider->subscriptions(), expected);
  EXPECT_EQ(storedLinks(vault), expected);
}

TEST_F(ICSCalendarProviderTest, ReadsTheKeyringOnlyInItsFirstSyncAndServesTheStoredFeeds) {
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team")});
  serve("/team.ics", kTeamFeed);
  const std::size_t before = vault.calls();
  // Vault calls made from here on wait until they are released.
  vault.setHeld(true);
  make(options());
  // Made and synced without an answer from the keyring: nothing waits for it.
  EXPECT_TRUE(provider->subscriptions().empty());
  EXPECT_TRUE(provider->events(at(0), at(23)).empty());
  vault.setHeld(false);
  settle();
  // Only one vault call was made for the construction and the first sync.
  EXPECT_EQ(vault.calls(), before + 1);
  EXPECT_EQ(titles(provider->events(at(9), at(12))), std::vector<std::string>{"Standup"});
}

TEST_F(ICSCalendarProviderTest, ALinkTheKeyringDoesNotKeepStaysMarkedAndIsSavedAtTheNextTry) {
  start();
  serve("/new.ics", calendar("New", ""));
  vault.setFailure(std::pair{-1, std::string("locked")});
  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());
  EXPECT_EQ(provider->subscriptions(), std::vector<ICSSubscription>{added.value()});
  // The id of each link the vault failed to keep is listed as unsaved.
  EXPECT_EQ(provider->unsaved(), std::set<std::string>{added.value().id});
  EXPECT_EQ(provider->keyringProblem(), ICSCalendarProvider::KeyringProblem::notSaved);

  vault.setFailure(std::nullopt);
  EXPECT_TRUE(storedLinks(vault).empty());
  notices.clear();
  // saveNow writes the list again; on success it clears the marks and the problem and sends a
  // notice.
  provider->saveNow();
  EXPECT_EQ(storedLinks(vault), std::vector<ICSSubscription>{added.value()});
  EXPECT_TRUE(provider->unsaved().empty());
  EXPECT_EQ(provider->keyringProblem(), ICSCalendarProvider::KeyringProblem::none);
  EXPECT_FALSE(notices.empty());
}

TEST_F(ICSCalendarProviderTest, APreviewListsItsSubscriptionsAndNothingElse) {
  // Built from a list alone, this provider has no vault, no downloads and no syncing, only
  // calendars for the given subscriptions.
  ICSCalendarProvider preview({stored("A", "https://example.com/team.ics", "Team")});
  preview.syncNow();

  EXPECT_FALSE(preview.isSyncing());
  EXPECT_EQ(preview.calendars().size(), 1u);
  EXPECT_TRUE(preview.events(at(0), at(23)).empty());
  EXPECT_TRUE(server.requests().empty());
}

// Where the waiting links cannot be written the user hears why; the link stays in the list
// and the next change writes the file once it can be.
TEST_F(ICSCalendarProviderTest, AFailedWriteOfTheWaitingLinksIsToldAndMadeAtTheNextChange) {
  serve("/new.ics", calendar("New", ""));
  serve("/more.ics", calendar("More", ""));
  pondrel::testing::RecordedSaves saves;
  ICSCalendarProvider::Options reporting = keepingUnsaved();
  reporting.saves = &saves;
  // A file where the folder should be.
  std::ofstream(unsavedFile.parent_path()) << "in the way";
  make(reporting);
  settle();
  vault.setFailure(std::pair{-1, std::string("locked")});

  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());
  ASSERT_EQ(saves.failures().size(), 1u);
  // The failure is reported once through saves with the folder's error, and the link stays marked.
  EXPECT_EQ(saves.failures()[0], (SaveError{unsavedFile, unsavedFile.parent_path().string() + ": Not a directory"}));
  EXPECT_EQ(provider->unsaved(), std::set<std::string>{added.value().id});

  std::filesystem::remove(unsavedFile.parent_path());
  // With the obstacle gone, the next change writes the file, which holds both waiting links.
  auto more = add("https://example.com/more.ics");
  ASSERT_TRUE(more.ok());
  ASSERT_TRUE(saves.reports.back().outcome);
  provider.reset();
  // A new provider reads the file at construction, with no sync needed, while the vault still
  // fails.
  make(keepingUnsaved());
  EXPECT_EQ(provider->unsaved(), (std::set<std::string>{added.value().id, more.value().id}));
}

TEST_F(ICSCalendarProviderTest, ChangesTheKeyringHasNotKeptOutliveARestartAndReachItOnceItWorks) {
  const ICSSubscription team = stored("A", "https://example.com/team.ics", "Team");
  saveLinks(vault, {team, stored("B", "https://example.com/old.ics", "Old")});
  serve("/team.ics", kTeamFeed);
  serve("/old.ics", calendar("Old", ""));
  serve("/new.ics", calendar("New", event("launch", "20250310T140000Z", "20250310T150000Z", "Launch")));
  make(keepingUnsaved());
  settle();
  // No file exists while everything is in the vault.
  EXPECT_FALSE(std::filesystem::exists(unsavedFile));

  // The keyring stops answering, as a locked one does or one whose prompt nobody answers.
  vault.setFailure(std::pair{-1, std::string("locked")});
  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());
  provider->remove("B");
  // The file is readable only by its owner, and its folder can be entered only by the owner.
  EXPECT_EQ(modeOf(unsavedFile), 0600u);
  EXPECT_EQ(modeOf(unsavedFile.parent_path()), 0700u);

  // Quit, and start again with the keyring still failing: the new link is there at once,
  // marked as not saved, and its meetings are served.
  provider.reset();
  make(keepingUnsaved());
  // Right after construction the list comes from the file alone, before the vault is read.
  EXPECT_EQ(provider->subscriptions(), std::vector<ICSSubscription>{added.value()});
  EXPECT_EQ(provider->unsaved(), std::set<std::string>{added.value().id});
  settle();
  EXPECT_EQ(provider->keyringProblem(), ICSCalendarProvider::KeyringProblem::notRead);
  // The vault read failed, yet the waiting link's feed is downloaded and served.
  EXPECT_EQ(titles(provider->events(at(13), at(16))), std::vector<std::string>{"Launch"});

  // Once the keyring works, the stored list takes both changes and the file goes.
  vault.setFailure(std::nullopt);
  // This sync reads the vault and applies both waiting changes: B goes, the new link follows Team,
  // and the file is removed.
  sync();
  const std::vector<ICSSubscription> expected = {team, added.value()};
  EXPECT_EQ(provider->subscriptions(), expected);
  EXPECT_EQ(storedLinks(vault), expected);
  EXPECT_TRUE(provider->unsaved().empty());
  EXPECT_EQ(provider->keyringProblem(), ICSCalendarProvider::KeyringProblem::none);
  EXPECT_FALSE(std::filesystem::exists(unsavedFile));

  // A later start has nothing left over.
  provider.reset();
  make(keepingUnsaved());
  settle();
  EXPECT_EQ(provider->subscriptions(), expected);
  EXPECT_TRUE(provider->unsaved().empty());
}

TEST_F(ICSCalendarProviderTest, AStoredListThatReadsInPartSyncsWhatReadsAndIsNeverWrittenOver) {
  // The first entry lacks the fields of a subscription, while the second is whole.
  const std::string damaged =
      R"([{"bogus":true},{"id":"A","url":"https://example.com/team.ics","title":"Team","colorHex":"#E8590C"}])";
  saved(vault, ICSSubscriptionStore::kService, ICSSubscriptionStore::kAccount, damaged);
  serve("/team.ics", kTeamFeed);
  serve("/new.ics", calendar("New", ""));
  make(keepingUnsaved());
  // The model and section show how the provider's keyring state reaches the settings view.
  SubscriptionsModel model(*provider);
  SubscriptionsSection section(model);
  settle();

  // The link that reads syncs; the section says the list could not be read.
  EXPECT_EQ(provider->subscriptions(),
            std::vector<ICSSubscription>{stored("A", "https://example.com/team.ics", "Team")});
  EXPECT_EQ(titles(provider->events(at(9), at(12))), std::vector<std::string>{"Standup"});
  ASSERT_TRUE(model.keyringText().has_value());
  EXPECT_TRUE(model.keyringText()->starts_with("Couldn't read your calendar links."));
  EXPECT_NE(shownLabel(section, QString::fromStdString(*model.keyringText())), nullptr);

  // Additions and removals leave the stored text as it is and wait on this computer.
  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());
  model.reload();
  EXPECT_NE(shownLabel(section, QStringLiteral("Not saved in the keyring yet")), nullptr);
  provider->remove("A");
  sync();
  // The damaged text is left exactly as it was, and both changes wait in the file.
  EXPECT_EQ(loaded(vault, ICSSubscriptionStore::kService, ICSSubscriptionStore::kAccount).secret, damaged);
  EXPECT_EQ(provider->subscriptions(), std::vector<ICSSubscription>{added.value()});
  EXPECT_TRUE(std::filesystem::exists(unsavedFile));

  // Mended by hand, the list takes the changes made meanwhile.
  const ICSSubscription other = stored("C", "https://example.com/other.ics", "Other");
  serve("/other.ics", calendar("Other", ""));
  // In this readable list, A is dropped because of the waiting removal, C stays, and the added
  // link comes last.
  saveLinks(vault, {stored("A", "https://example.com/team.ics", "Team"), other});
  sync();
  const std::vector<ICSSubscription> expected = {other, added.value()};
  EXPECT_EQ(provider->subscriptions(), expected);
  EXPECT_EQ(storedLinks(vault), expected);
  // With the list readable again, the section has no keyring text and the file is gone.
  EXPECT_EQ(model.keyringText(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(unsavedFile));
}

TEST_F(ICSCalendarProviderTest, ALinkTheKeyringKeptOnlyAfterTheQuitIsNotMarkedAtTheNextStart) {
  serve("/new.ics", calendar("New", ""));
  make(keepingUnsaved());
  settle();
  // The save that add makes now waits for the keyring.
  vault.setHeld(true);
  auto added = add("https://example.com/new.ics");
  ASSERT_TRUE(added.ok());
  // Quitting while the save is unanswered leaves the link in the file.
  provider.reset();
  // The keyring answers the save only after the program ended.
  vault.setHeld(false);
  ASSERT_EQ(storedLinks(vault), std::vector<ICSSubscription>{added.value()});
  ASSERT_TRUE(std::filesystem::exists(unsavedFile));

  make(keepingUnsaved());
  settle();
  EXPECT_EQ(provider->subscriptions(), std::vector<ICSSubscription>{added.value()});
  // The stored list already holds the link, so it is not marked and the file is deleted.
  EXPECT_TRUE(provider->unsaved().empty());
  EXPECT_FALSE(std::filesystem::exists(unsavedFile));
}
