/*
 * Drives RemoteCalendarAPI against a loopback HTTP server that replays queued or handler-built
 * answers and records each request's target and headers. The static helpers for calendar IDs, time
 * stamps and addresses are checked directly. The fixture points both the Google and Graph bases at
 * that server, so tests can compare the exact request targets and headers the service would
 * receive. The tests pin how paging, HTTP failures, cancellation and foreign next links turn into
 * data or AccountError values. Each fixture read blocks on its coroutine with QCoro::waitFor until
 * the task finishes.
 */
#include "app/calendar/RemoteCalendarAPI.h"
#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

// The mixed-case address appears lowercased in account and calendar IDs but unchanged in source
// titles, as the calendar list test expects.
const ConnectedAccount kGoogleAccount = ConnectedAccount::make(AccountKind::google, "Ann@Example.com");
const ConnectedAccount kMicrosoftAccount = ConnectedAccount::make(AccountKind::microsoft, "ann@contoso.com");
// Expected $select value of every Graph event read. It is appended raw, so its commas must reach
// the server unescaped.
const std::string kSelect =
    "id,subject,start,end,isAllDay,isCancelled,location,bodyPreview,onlineMeeting,onlineMeetingUrl,responseStatus,"
    "attendees,isReminderOn,reminderMinutesBeforeStart,organizer,isOrganizer";

// Builds one Google events page holding a single fixed 14:00–14:30 UTC event. Passing next adds
// nextPageToken, which makes the API ask for another page.
std::string googleEventsPage(const std::string& id, std::optional<std::string> next = std::nullopt) {
  Json page = {{"items",
                {{{"id", id},
                  {"summary", "Standup"},
                  {"start", {{"dateTime", "2026-03-09T14:00:00Z"}}},
                  {"end", {{"dateTime", "2026-03-09T14:30:00Z"}}}}}}};
  if (next)
    page["nextPageToken"] = *next;
  return page.dump();
}

// Graph counterpart of googleEventsPage: a seven-digit fraction with a separate timeZone field.
// Here next becomes @odata.nextLink, a full address that the API may follow.
std::string graphEventsPage(const std::string& id, std::optional<std::string> next = std::nullopt) {
  Json page = {{"value",
                {{{"id", id},
                  {"subject", "Review"},
                  {"start", {{"dateTime", "2026-03-09T14:00:00.0000000"}, {"timeZone", "UTC"}}},
                  {"end", {{"dateTime", "2026-03-09T15:00:00.0000000"}, {"timeZone", "UTC"}}}}}}};
  if (next)
    page["@odata.nextLink"] = *next;
  return page.dump();
}

// Graph calendar list page with one calendar; next works as in graphEventsPage.
std::string graphCalendarsPage(const std::string& id, std::optional<std::string> next = std::nullopt) {
  Json page = {{"value", {{{"id", id}, {"name", "Calendar"}}}}};
  if (next)
    page["@odata.nextLink"] = *next;
  return page.dump();
}

std::vector<std::string> ids(const std::vector<MeetingEvent>& events) {
  std::vector<std::string> result;
  for (const auto& event : events)
    result.push_back(event.id);
  return result;
}

std::vector<std::string> ids(const std::vector<CalendarInfo>& calendars) {
  std::vector<std::string> result;
  for (const auto& calendar : calendars)
    result.push_back(calendar.id);
  return result;
}

class RemoteCalendarAPITest : public ::testing::Test {
protected:
  // Fixing the zone to UTC keeps the expected window strings independent of the machine's local
  // zone.
  RemoteCalendarAPITest() {
    api.setTimeZone([] { return Calendar::utc(); });
  }

  // Points both service bases at one address, so Google and Graph requests alike reach the given
  // server or bad address.
  static AccountServiceSettings settingsFor(const std::string& base) {
    AccountServiceSettings settings;
    settings.googleCalendarBase = settings.microsoftGraphBase = base;
    return settings;
  }

  // Runs the coroutine to completion while pumping events, so tests can read results
  // synchronously.
  template <typename T>
  static T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
  }

  // A null cancellation makes the read uncancellable; the transfer test passes a real one to
  // cancel during or before a read.
  AccountResult<std::vector<MeetingEvent>> googleEvents(RemoteCalendarService::Cancellation cancel = nullptr) {
    return wait(api.googleEvents("tok", holidays, from, to, std::move(cancel)));
  }
  AccountResult<std::vector<MeetingEvent>> microsoftEvents() {
    return wait(api.microsoftEvents("tok", work, from, to, nullptr));
  }
  AccountResult<std::vector<CalendarInfo>> microsoftCalendars() {
    return wait(api.microsoftCalendars("tok", kMicrosoftAccount, nullptr));
  }

  // Request targets, path plus query, in the order the server received them.
  std::vector<std::string> targets() const {
    std::vector<std::string> result;
    for (const auto& request : service.requests())
      result.push_back(request.target);
    return result;
  }

  LoopbackHttpServer service;
  QNetworkAccessManager network;
  // Declared after service and network because members initialize in declaration order, and the
  // API needs both the manager and the server's base address.
  RemoteCalendarAPI api{network, settingsFor(service.baseURL())};
  // Calendar IDs are the account ID, a bar, then the service's own ID; the service part's odd
  // characters test percent-encoding in the path.
  CalendarInfo holidays{kGoogleAccount.id + "|en.usa#holiday@group.v.calendar.google.com", "Holidays", "Google", {}};
  CalendarInfo work{kMicrosoftAccount.id + "|AAMk-x_y.z~==", "Work", "Microsoft", {}};
  // The fraction of a second is dropped from the window bounds.
  Date from = Calendar::utc().date(2026, 3, 9, 14, 0, 0) + 0.75;
  Date to = Calendar::utc().date(2026, 3, 9, 15, 0, 0);
};

}  // namespace

// serviceCalendarID cuts at the first bar only: an ID ending in '|primary|x' gives 'primary|x', an
// ID with no bar comes back whole, and a trailing bar leaves an empty string.
TEST(RemoteCalendarAPIForms, ServiceCalendarIDsAndWindowBounds) {
  EXPECT_EQ(RemoteCalendarAPI::serviceCalendarID("google:a@b.c|primary|x"), "primary|x");
  EXPECT_EQ(RemoteCalendarAPI::serviceCalendarID("no-bar"), "no-bar");
  EXPECT_EQ(RemoteCalendarAPI::serviceCalendarID("google:a@b.c|"), "");

  // internetDateTime truncates instead of rounding: a time 0.999 s before midnight keeps its old
  // day and year rather than rolling over.
  EXPECT_EQ(RemoteCalendarAPI::internetDateTime(Calendar::utc().date(2026, 3, 9, 14, 0, 0)), "2026-03-09T14:00:00Z");
  EXPECT_EQ(RemoteCalendarAPI::internetDateTime(Calendar::utc().date(1999, 12, 31, 23, 59, 59) + 0.999),
            "1999-12-31T23:59:59Z");
}

TEST(RemoteCalendarAPIForms, AddressesKeepQueryPunctuationButNotItemSeparators) {
  // The given items replace the base's own query, so old=1 disappears. Only characters that would
  // split or end an item (space, &, =, + and #) are escaped, while ':', ',' and '/' stay literal.
  // A nullopt value yields a bare key with no '='.
  auto url = RemoteCalendarAPI::makeURL("https://graph.example/v1.0/me/calendars?old=1",
                                        {{"$top", "100"}, {"t", "a b&c=d+e#f:g,h/i"}, {"bare", std::nullopt}});
  ASSERT_TRUE(url);
  EXPECT_EQ(url.value(), "https://graph.example/v1.0/me/calendars?$top=100&t=a%20b%26c%3Dd%2Be%23f:g,h/i&bare");
  // With no items, the address comes back exactly as given.
  EXPECT_EQ(RemoteCalendarAPI::makeURL("https://graph.example/x", {}).value(), "https://graph.example/x");

  // A host with a space, a relative path, an empty string and a scheme without a host all fail
  // alike, before any request is made.
  for (const char* bad : {"http://bad host/x", "/relative/path", "", "https:///no-host"})
    EXPECT_EQ(RemoteCalendarAPI::makeURL(bad, {{"a", "b"}}),
              AccountResult<std::string>(AccountError::server("Bad address")))
        << bad;
}

TEST_F(RemoteCalendarAPITest, GoogleEventsAskForTheWindowAndFollowPageTokens) {
  // The page token holds '/' and '+'; when it is sent back as pageToken, only the '+' is escaped.
  service.enqueue({200, googleEventsPage("e1", "next/page+1")});
  service.enqueue({200, googleEventsPage("e2")});

  auto events = googleEvents();

  ASSERT_TRUE(events) << events.error().text();
  // The service part of the calendar ID forms one path segment, so '#' and '@' are escaped.
  // timeMin drops the fixture's extra 0.75 s.
  const std::string first =
      "/calendar/v3/calendars/en.usa%23holiday%40group.v.calendar.google.com/events"
      "?singleEvents=true&orderBy=startTime&timeMin=2026-03-09T14:00:00Z"
      "&timeMax=2026-03-09T15:00:00Z&maxResults=250";
  EXPECT_EQ(targets(), (std::vector<std::string>{first, first + "&pageToken=next/page%2B1"}));
  for (const auto& request : service.requests()) {
    EXPECT_EQ(request.headers.at("authorization"), "Bearer tok");
    EXPECT_EQ(request.headers.at("accept"), "application/json");
    // Google requests carry no Prefer header; only Graph event reads ask for a time zone.
    EXPECT_FALSE(request.headers.contains("prefer"));
  }
  const std::string prefix = holidays.id + "|";
  // Each event ID is the calendar ID, the service's event ID and 1773064800, joined by bars. That
  // last number is the 14:00:00Z start in seconds since 1970, which is why both events share it.
  EXPECT_EQ(ids(events.value()), (std::vector<std::string>{prefix + "e1|1773064800", prefix + "e2|1773064800"}));
  EXPECT_EQ(events.value()[0].calendarName, "Holidays");
}

TEST_F(RemoteCalendarAPITest, GoogleCalendarListPagesCarryTheAccount) {
  // Two pages: the second request repeats the first query and adds pageToken=p2.
  service.enqueue({200, R"({"items":[{"id":"primary","summary":"Ann"}],"nextPageToken":"p2"})"});
  service.enqueue({200, R"({"items":[{"id":"team@group.calendar.google.com","summary":"Team"}]})"});

  auto calendars = wait(api.googleCalendars("tok", kGoogleAccount, nullptr));

  ASSERT_TRUE(calendars);
  EXPECT_EQ(targets(), (std::vector<std::string>{"/calendar/v3/users/me/calendarList?maxResults=250",
                                                 "/calendar/v3/users/me/calendarList?maxResults=250&pageToken=p2"}));
  // The account part of each ID is the lowercased address, while sourceTitle keeps the address as
  // it was entered.
  EXPECT_EQ(ids(calendars.value()),
            (std::vector<std::string>{"google:ann@example.com|primary",
                                      "google:ann@example.com|team@group.calendar.google.com"}));
  EXPECT_EQ(calendars.value()[0].sourceTitle, "Google (Ann@Example.com)");
  EXPECT_FALSE(service.requests()[0].headers.contains("prefer"));
}

TEST_F(RemoteCalendarAPITest, GraphEventsAskForUtcOnEveryPage) {
  // The next link is absolute on the same server and already encoded. The second request must use
  // it verbatim, without re-encoding its %3D.
  const std::string nextTarget = "/v1.0/me/calendars/AAMk/calendarView?$skiptoken=X%3D%3D";
  service.enqueue({200, graphEventsPage("m1", service.baseURL() + nextTarget)});
  service.enqueue({200, graphEventsPage("m2")});

  auto events = microsoftEvents();

  ASSERT_TRUE(events) << events.error().text();
  const std::string first =
      "/v1.0/me/calendars/AAMk-x_y.z~%3D%3D/calendarView?startDateTime=2026-03-09T14:00:00Z"
      "&endDateTime=2026-03-09T15:00:00Z&$top=100&$select=" +
      kSelect;
  EXPECT_EQ(targets(), (std::vector<std::string>{first, nextTarget}));
  for (const auto& request : service.requests()) {
    // The length check rules out extra spaces or quoting around the value: the header must be
    // exactly 22 characters.
    EXPECT_EQ(request.headers.at("prefer"), "outlook.timezone=\"UTC\"");
    EXPECT_EQ(request.headers.at("prefer").size(), 22u);
    EXPECT_EQ(request.headers.at("authorization"), "Bearer tok");
  }
  EXPECT_EQ(events.value().size(), 2u);
  // Events from later pages carry the same full calendar ID as those on the first page.
  EXPECT_EQ(events.value()[1].calendarID, work.id);
}

TEST_F(RemoteCalendarAPITest, GraphCalendarListFollowsNextLinksWithoutPreference) {
  // The next link's query differs from the first request only by $skip.
  service.enqueue({200, graphCalendarsPage("c1", service.baseURL() + "/v1.0/me/calendars?$top=100&$skip=100")});
  service.enqueue({200, graphCalendarsPage("c2")});

  auto calendars = microsoftCalendars();

  ASSERT_TRUE(calendars);
  EXPECT_EQ(targets(),
            (std::vector<std::string>{"/v1.0/me/calendars?$top=100", "/v1.0/me/calendars?$top=100&$skip=100"}));
  // Calendar list pages, including followed ones, send no Prefer header.
  EXPECT_FALSE(service.requests()[1].headers.contains("prefer"));
  EXPECT_EQ(ids(calendars.value()),
            (std::vector<std::string>{"microsoft:ann@contoso.com|c1", "microsoft:ann@contoso.com|c2"}));
}

TEST_F(RemoteCalendarAPITest, FailedAnswersBecomeAccountErrors) {
  // The message is 300 characters, so the expected text keeps only its first 120.
  const std::string longMessage = "Access is denied. " + std::string(282, 'x');
  // A 401 means an expired sign-in whatever the body says. Other statuses give 'HTTP n', plus ':
  // message' only when the body has a non-empty error.message, which keeps its newlines and is cut
  // to 120 characters. A 200 whose body is not a JSON object counts as 'Unexpected response'.
  struct Case {
    int status;
    std::string body;
    AccountError expected;
  } cases[] = {
      {401, R"({"error":{"message":"expired"}})", AccountError::signInExpired()},
      {401, "<html>no</html>", AccountError::signInExpired()},
      {403, Json{{"error", {{"code", "ErrorAccessDenied"}, {"message", longMessage}}}}.dump(),
       AccountError::server("HTTP 403: " + longMessage.substr(0, 120))},
      {429, R"({"error":{"message":"Slow down.\nLater."}})", AccountError::server("HTTP 429: Slow down.\nLater.")},
      {500, "<html><body>Internal error</body></html>", AccountError::server("HTTP 500")},
      {404, R"({"error":{"message":""}})", AccountError::server("HTTP 404")},
      {400, R"({"error":"invalid"})", AccountError::server("HTTP 400")},
      {200, "[1,2]", AccountError::server("Unexpected response")},
      {200, "not json", AccountError::server("Unexpected response")},
  };
  for (const auto& testCase : cases) {
    // One queued answer per read, because a failed page ends the read without further requests.
    service.enqueue({testCase.status, testCase.body});
    EXPECT_EQ(googleEvents(), AccountResult<std::vector<MeetingEvent>>(testCase.expected))
        << testCase.status << " " << testCase.body;
  }
}

TEST_F(RemoteCalendarAPITest, AFailedLaterPageDropsTheEarlierOnes) {
  service.enqueue({200, googleEventsPage("e1", "p2")});
  service.enqueue({503, R"({"error":{"message":"Backend Error"}})"});

  // The error replaces the whole result: the event from the first page is not returned with it.
  EXPECT_EQ(googleEvents(), AccountResult<std::vector<MeetingEvent>>(AccountError::server("HTTP 503: Backend Error")));
}

TEST_F(RemoteCalendarAPITest, EndlessPagingStopsAfterTwentyPages) {
  int pages = 0;
  // The handler counts requests across both reads and always offers another page, so only the
  // API's own limit ends each read.
  service.setHandler([&](const LoopbackHttpServer::Request& request) {
    ++pages;
    if (request.target.starts_with("/calendar/"))
      return LoopbackHttpServer::Response{200, googleEventsPage("g" + std::to_string(pages), "more")};
    return LoopbackHttpServer::Response{
        200, graphEventsPage("m" + std::to_string(pages), service.baseURL() + "/v1.0/next?n=" + std::to_string(pages))};
  });

  // Google first: twenty pages of one event each, taking twenty requests.
  auto google = googleEvents();
  ASSERT_TRUE(google);
  EXPECT_EQ(google.value().size(), 20u);
  EXPECT_EQ(service.requests().size(), 20u);

  auto microsoft = microsoftEvents();
  ASSERT_TRUE(microsoft);
  EXPECT_EQ(microsoft.value().size(), 20u);
  EXPECT_EQ(service.requests().size(), 40u);
  // Graph pages are requests 21 to 40. The fortieth follows the link that request 39 returned
  // (n=39); request 40's own link, n=40, is never followed.
  EXPECT_EQ(service.requests().back().target, "/v1.0/next?n=39");
}

TEST_F(RemoteCalendarAPITest, GraphNextLinksElsewhereEndThePagingWithoutTheToken) {
  // A second listener on another port; if the API followed a link there, a connection would be
  // waiting on it.
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  const std::string port = std::to_string(other.serverPort());
  // Port of the loopback server, taken after the last ':' of its base address.
  const std::string servicePort = service.baseURL().substr(service.baseURL().rfind(':') + 1);
  const std::string links[] = {
      "not a link",
      "/v1.0/me/calendars?$skip=100",
      "https://127.0.0.1:" + servicePort + "/v1.0/me/calendars?$skip=100",
      "http://localhost:" + servicePort + "/v1.0/me/calendars?$skip=100",
      "http://127.0.0.1:" + port + "/v1.0/me/calendars?$skip=100",
      "http://evil.example/v1.0/me/calendars?$skip=100",
  };
  // A dropped link ends the read quietly, leaving just the first page's calendar.
  for (const auto& link : links) {
    service.enqueue({200, graphCalendarsPage("c1", link)});
    auto calendars = microsoftCalendars();
    ASSERT_TRUE(calendars) << link;
    EXPECT_EQ(calendars.value().size(), 1u) << link;
  }
  // One request per link shows none was followed, so the bearer token was sent nowhere else.
  EXPECT_EQ(service.requests().size(), std::size(links));
  EXPECT_FALSE(other.hasPendingConnections());
}

TEST_F(RemoteCalendarAPITest, TransferFailuresAndCancellationAreNetworkErrors) {
  // Listening and then closing leaves a local port that refuses connections.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const std::string base = "http://127.0.0.1:" + std::to_string(closed.serverPort());
  closed.close();
  RemoteCalendarAPI offline(network, settingsFor(base));
  auto failed = QCoro::waitFor(offline.googleEvents("tok", holidays, from, to, nullptr));
  ASSERT_FALSE(failed);
  // A refused connection is a network error with some platform text, which the test does not pin
  // down.
  EXPECT_EQ(failed.error().kind(), AccountError::Kind::network);
  EXPECT_FALSE(failed.error().text().empty());

  auto cancel = std::make_shared<RequestCancellation>();
  service.enqueue({200, googleEventsPage("e1")});
  // Cancelling after the read has started, but before it is awaited, still ends it as Cancelled.
  auto running = api.googleEvents("tok", holidays, from, to, cancel);
  cancel->cancel();
  EXPECT_EQ(QCoro::waitFor(std::move(running)),
            AccountResult<std::vector<MeetingEvent>>(AccountError::network("Cancelled")));

  // Reusing the already-cancelled object ends a new read before any request is sent.
  const auto asked = service.requests().size();
  EXPECT_EQ(googleEvents(cancel), AccountResult<std::vector<MeetingEvent>>(AccountError::network("Cancelled")));
  EXPECT_EQ(service.requests().size(), asked);
}

TEST_F(RemoteCalendarAPITest, AnUnusableServiceAddressIsABadAddress) {
  // A host with a space makes every built address bad, so the read fails before reaching the
  // network.
  RemoteCalendarAPI broken(network, settingsFor("http://bad host"));
  EXPECT_EQ(QCoro::waitFor(broken.microsoftCalendars("tok", kMicrosoftAccount, nullptr)),
            AccountResult<std::vector<CalendarInfo>>(AccountError::server("Bad address")));
  EXPECT_TRUE(service.requests().empty());
}
