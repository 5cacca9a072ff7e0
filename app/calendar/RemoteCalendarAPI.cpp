/*
 * Builds request addresses for the Google Calendar and Microsoft Graph calendar and event
 * endpoints, and reads their answers page by page. Each public read sets up a Paging pair: a
 * parser for one page's body and a way to reach the next page. readPages takes that pair, calls
 * get() for each page and appends the parsed items. It stops at the last page, at kMaxPages, or at
 * the first failure. get() sends one authorised GET with a size limit, a transfer timeout and
 * same-origin redirects, and turns the answer into a body or an AccountError.
 */
#include "app/calendar/RemoteCalendarAPI.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "core/remote/GoogleCalendarParser.h"
#include "core/remote/MicrosoftCalendarParser.h"
#include "core/remote/RemotePage.h"
#include "platform/network/LimitedTransfer.h"
#include "platform/network/RequestCancellation.h"
#include "platform/system/SystemCalendar.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace pondrel {

namespace {

// The transfer timeout set on every request: 30 seconds.
constexpr int kTransferTimeoutMilliseconds = 30'000;
// A full page of 250 events with long descriptions stays well below this; an answer beyond
// it is not a calendar page, and reading it whole would only cost memory.
constexpr qint64 kMaxAnswerBytes = qint64(32) << 20;
// Besides the unreserved characters, a query value keeps these as they are, as the usual URL
// builders do ("2026-03-09T14:00:00Z", "$top", "id,subject"); "&", "=", "+" and "#" never.
constexpr std::string_view kQueryKeeps = "!$'()*,;:@/?";

// Fixed failure texts. kCancelled is returned whenever a read stops because its cancellation was
// asked for, whether before or during the transfer.
const std::string kCancelled = "Cancelled";
const std::string kBadAddress = "Bad address";
const std::string kNoResponse = "No response";
const std::string kUnexpectedResponse = "Unexpected response";

using Cancellation = RemoteCalendarService::Cancellation;
using Headers = RemoteCalendarAPI::Headers;

// A null cancellation means the read can never be cancelled.
bool isCancelled(const Cancellation& cancel) { return cancel && cancel->isCancelled(); }

// One GET with the bearer token; the body of a 2xx answer, else the failure as an AccountError.
QCoro::Task<AccountResult<QByteArray>> get(QNetworkAccessManager* network, std::string address, std::string token,
                                           Headers headers, Cancellation cancel) {
  // Checked before anything is built, so a cancelled paging loop ends without sending another
  // request.
  if (isCancelled(cancel))
    co_return AccountError::network(kCancelled);
  // StrictMode makes an address with characters that should have been percent-encoded invalid,
  // instead of correcting it.
  QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid())
    co_return AccountError::server(kBadAddress);

  QNetworkRequest request(url);
  request.setTransferTimeout(kTransferTimeoutMilliseconds);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + token));
  request.setRawHeader("Accept", "application/json");
  // Extra headers come after the fixed ones; an extra header with the same name replaces the value
  // set above.
  for (const auto& [name, value] : headers)
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

  // The answer is read up to kMaxAnswerBytes (32 MiB); a larger one ends as tooLarge.
  TransferOutcome reply = co_await sendLimited(*network, request, std::nullopt, kMaxAnswerBytes, cancel);
  if (reply.cancelled)
    co_return AccountError::network(kCancelled);
  if (reply.tooLarge)
    co_return AccountError::server(kUnexpectedResponse);
  // A status of 0 means no HTTP answer arrived. Otherwise 401 becomes signInExpired, and any other
  // status outside 200–299 becomes a server error with its message. A 2xx body is returned only
  // when the transfer also reported no error; a 2xx whose transfer failed falls through to the
  // network error below.
  if (reply.status != 0) {
    if (reply.status == 401)
      co_return AccountError::signInExpired();
    if (reply.status < 200 || reply.status > 299)
      co_return AccountError::server(RemoteCalendarAPI::shortMessage(reply.status, reply.body));
    if (reply.error == QNetworkReply::NoError)
      co_return reply.body;
  }
  if (reply.error != QNetworkReply::NoError)
    co_return AccountError::network(reply.errorText);
  // No status and no transfer error: nothing usable arrived.
  co_return AccountError::server(kNoResponse);
}

template <typename Item>
struct Paging {
  /// None for a body that is no page at all.
  std::function<std::optional<RemotePage<Item>>(std::string_view body)> parse;
  /// The address of the page after the one whose next token or link is given; none ends
  /// the paging.
  std::function<std::optional<std::string>(const std::string& next)> nextAddress;
};

template <typename Item>
QCoro::Task<AccountResult<std::vector<Item>>> readPages(QNetworkAccessManager* network,
                                                        AccountResult<std::string> firstAddress, std::string token,
                                                        Headers headers, Paging<Item> paging, Cancellation cancel) {
  // A failed first address from makeURL fails the read before any request is sent.
  if (!firstAddress)
    co_return firstAddress.error();
  std::vector<Item> items;
  std::string address = firstAddress.value();
  // page counts the pages read so far. With kMaxPages at 20 and 250 items on a Google page, one
  // call returns at most 5000 items; a next token after the 20th page is ignored.
  for (int page = 1;; ++page) {
    AccountResult<QByteArray> body = co_await get(network, address, token, headers, cancel);
    if (!body)
      co_return body.error();
    std::optional<RemotePage<Item>> parsed =
        paging.parse(std::string_view(body.value().constData(), static_cast<std::size_t>(body.value().size())));
    // One page that cannot be parsed fails the whole read, and the pages already gathered are
    // dropped.
    if (!parsed)
      co_return AccountError::server(kUnexpectedResponse);
    std::move(parsed->items.begin(), parsed->items.end(), std::back_inserter(items));
    if (!parsed->nextPageToken || page >= RemoteCalendarAPI::kMaxPages)
      co_return items;
    // When no next address comes back (a token whose address cannot be built, or a foreign link),
    // paging ends with the items so far as a success.
    auto next = paging.nextAddress(*parsed->nextPageToken);
    if (!next)
      co_return items;
    address = std::move(*next);
  }
}

int portOf(const Url& url) {
  if (auto port = url.port())
    return *port;
  std::string scheme = text::lowercased(url.scheme());
  if (scheme == "https")
    return 443;
  if (scheme == "http")
    return 80;
  return -1;
}

// Scheme and host compare without regard to case, and ports compare after defaults are filled in.
// An address without an authority never matches.
bool sameOrigin(const Url& a, const Url& b) {
  return a.hasAuthority() && b.hasAuthority() && text::lowercased(a.scheme()) == text::lowercased(b.scheme()) &&
         text::lowercased(a.host()) == text::lowercased(b.host()) && portOf(a) == portOf(b);
}

// A Graph next link is a whole address; the token goes along only to Graph itself.
std::function<std::optional<std::string>(const std::string&)> graphNextLink(const std::string& graphBase) {
  // The base is parsed once, when the pager is made; if it cannot be parsed, every next link is
  // refused.
  return [base = Url::parse(graphBase)](const std::string& link) -> std::optional<std::string> {
    auto next = Url::parse(link);
    if (!base || !next || !sameOrigin(*base, *next))
      return std::nullopt;
    return next->text();
  };
}

// The same address with a page token added after the first page's query items.
std::function<std::optional<std::string>(const std::string&)> googleNextPage(std::string address,
                                                                             std::vector<QueryItem> query) {
  // The token is added to a copy of the first page's query, and the address is rebuilt from the
  // original, so tokens never pile up: page three carries only the second page's token.
  return [address = std::move(address), query = std::move(query)](const std::string& token) {
    std::vector<QueryItem> items = query;
    items.push_back({"pageToken", token});
    auto next = RemoteCalendarAPI::makeURL(address, items);
    return next ? std::optional<std::string>(next.value()) : std::nullopt;
  };
}

std::string encodedCalendarID(std::string_view calendarID) {
  // The part before the first "|" is dropped, and the rest is percent-encoded before it goes into
  // the path.
  return Url::percentEncode(RemoteCalendarAPI::serviceCalendarID(calendarID));
}

Calendar systemZone() { return SystemCalendar::current(); }

}  // namespace

// The zone source defaults to the system's current zone until setTimeZone replaces it.
RemoteCalendarAPI::RemoteCalendarAPI(QNetworkAccessManager& network, AccountServiceSettings settings)
    : network_(network), settings_(std::move(settings)), timeZone_(systemZone) {}

QCoro::Task<AccountResult<std::vector<CalendarInfo>>> RemoteCalendarAPI::googleCalendars(std::string token,
                                                                                         ConnectedAccount account,
                                                                                         Cancellation cancel) {
  std::string address = settings_.googleCalendarBase + "/calendar/v3/users/me/calendarList";
  std::vector<QueryItem> query{{"maxResults", std::to_string(kGooglePageSize)}};
  Paging<CalendarInfo> paging{
      [account](std::string_view body) { return GoogleCalendarParser::calendars(body, account.id, account.email); },
      googleNextPage(address, query)};
  return readPages(&network_, makeURL(address, query), std::move(token), {}, std::move(paging), std::move(cancel));
}

QCoro::Task<AccountResult<std::vector<MeetingEvent>>> RemoteCalendarAPI::googleEvents(std::string token,
                                                                                      CalendarInfo calendar, Date from,
                                                                                      Date to, Cancellation cancel) {
  std::string address =
      settings_.googleCalendarBase + "/calendar/v3/calendars/" + encodedCalendarID(calendar.id) + "/events";
  std::vector<QueryItem> query{
      {"singleEvents", "true"},
      {"orderBy", "startTime"},
      {"timeMin", internetDateTime(from)},
      {"timeMax", internetDateTime(to)},
      {"maxResults", std::to_string(kGooglePageSize)},
  };
  // The zone function is copied into the parser and called for each page, so a zone change between
  // pages applies from the next page.
  Paging<MeetingEvent> paging{[calendar, zone = timeZone_](std::string_view body) {
                                return GoogleCalendarParser::events(body, calendar, zone());
                              },
                              googleNextPage(address, query)};
  return readPages(&network_, makeURL(address, query), std::move(token), {}, std::move(paging), std::move(cancel));
}

QCoro::Task<AccountResult<std::vector<CalendarInfo>>> RemoteCalendarAPI::microsoftCalendars(std::string token,
                                                                                            ConnectedAccount account,
                                                                                            Cancellation cancel) {
  std::string address = settings_.microsoftGraphBase + "/v1.0/me/calendars";
  Paging<CalendarInfo> paging{
      [account](std::string_view body) { return MicrosoftCalendarParser::calendars(body, account.id, account.email); },
      graphNextLink(settings_.microsoftGraphBase)};
  // The calendar list asks only for a page size; later pages come from Graph's own next links, not
  // from makeURL.
  return readPages(&network_, makeURL(address, {{"$top", std::to_string(kMicrosoftPageSize)}}), std::move(token), {},
                   std::move(paging), std::move(cancel));
}

QCoro::Task<AccountResult<std::vector<MeetingEvent>>> RemoteCalendarAPI::microsoftEvents(std::string token,
                                                                                         CalendarInfo calendar,
                                                                                         Date from, Date to,
                                                                                         Cancellation cancel) {
  std::string address =
      settings_.microsoftGraphBase + "/v1.0/me/calendars/" + encodedCalendarID(calendar.id) + "/calendarView";
  std::vector<QueryItem> query{
      {"startDateTime", internetDateTime(from)},
      {"endDateTime", internetDateTime(to)},
      {"$top", std::to_string(kMicrosoftPageSize)},
      {"$select", std::string(kMicrosoftEventFields)},
  };
  Paging<MeetingEvent> paging{[calendar, zone = timeZone_](std::string_view body) {
                                return MicrosoftCalendarParser::events(body, calendar, zone());
                              },
                              graphNextLink(settings_.microsoftGraphBase)};
  Headers headers{{"Prefer", std::string(kUtcPreference)}};
  return readPages(&network_, makeURL(address, query), std::move(token), std::move(headers), std::move(paging),
                   std::move(cancel));
}

std::string RemoteCalendarAPI::serviceCalendarID(std::string_view calendarID) {
  // Only the first "|" splits: "a|b|c" gives "b|c", and "abc" is returned whole.
  auto bar = calendarID.find('|');
  return std::string(bar == std::string_view::npos ? calendarID : calendarID.substr(bar + 1));
}

std::string RemoteCalendarAPI::internetDateTime(Date date) {
  // The date is split into UTC fields; the 40-byte buffer holds the 20 characters of a four-digit
  // year with room to spare.
  LocalDateTime utc = Calendar::utc().components(date);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year, utc.month, utc.day, utc.hour, utc.minute,
                utc.second);
  return text;
}

AccountResult<std::string> RemoteCalendarAPI::makeURL(std::string_view address, const std::vector<QueryItem>& query) {
  std::string text(address);
  if (!query.empty()) {
    text = text.substr(0, text.find_first_of("?#"));
    char separator = '?';
    for (const QueryItem& item : query) {
      text += separator;
      separator = '&';
      text += Url::percentEncode(item.name, kQueryKeeps);
      // An item without a value is written as its bare name, with no "=".
      if (item.value) {
        text += '=';
        text += Url::percentEncode(*item.value, kQueryKeeps);
      }
    }
  }
  // Two checks run. The own parser must find a scheme, an authority and a non-empty host. Qt's
  // strict parser must also accept the same text, because get() parses it that way again.
  auto url = Url::parse(text);
  if (!url || url->scheme().empty() || !url->hasAuthority() || url->host().empty())
    return AccountError::server(kBadAddress);
  if (!QUrl::fromEncoded(QByteArray::fromStdString(text), QUrl::StrictMode).isValid())
    return AccountError::server(kBadAddress);
  return text;
}

std::string RemoteCalendarAPI::shortMessage(int status, const QByteArray& body) {
  std::string description = "HTTP " + std::to_string(status);
  // The body is read only for its error message. A body that is not a JSON object, such as an HTML
  // error page, gives just "HTTP 403" for a 403.
  auto json = json::parse(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  if (!json || !json->is_object())
    return description;
  const Json* error = json::find(*json, "error");
  const Json* message = error ? json::find(*error, "message") : nullptr;
  if (!message || !message->is_string() || message->get_ref<const std::string&>().empty())
    return description;
  // Example: status 404 with {"error":{"message":"Not found"}} gives "HTTP 404: Not found"; longer
  // messages are cut to 120 characters.
  return description + ": " + text::prefix(message->get_ref<const std::string&>(), kMaxMessageCharacters);
}

}  // namespace pondrel
