#pragma once

#include "app/accounts/AccountServiceSettings.h"
#include "app/calendar/RemoteCalendarService.h"
#include "core/base/Calendar.h"
#include "core/base/Url.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace pondrel {

/// Reads calendar lists and events of connected accounts from the Google Calendar API v3
/// and Microsoft Graph v1.0 with the account's access token, page by page (at most 20 pages
/// a call; later pages are left unread and the call still succeeds), and hands each answered
/// page to the service's parser. Keeps no state between calls; nothing is retried here.
///
/// The token goes only to the configured service addresses: a Graph next-page link is
/// followed only when its scheme, host and port are those of `microsoftGraphBase` (https in
/// production), else paging ends there, and redirects are followed only within one origin.
class RemoteCalendarAPI final : public RemoteCalendarService {
public:
  static constexpr int kMaxPages = 20;
  static constexpr int kGooglePageSize = 250;
  static constexpr int kMicrosoftPageSize = 100;
  /// The event fields the Microsoft parser reads.
  static constexpr std::string_view kMicrosoftEventFields =
      "id,subject,start,end,isAllDay,isCancelled,location,bodyPreview,onlineMeeting,onlineMeetingUrl,responseStatus,"
      "attendees,isReminderOn,reminderMinutesBeforeStart,organizer,isOrganizer";
  /// Asks Graph to write every event time in UTC, which is how the Microsoft parser reads them.
  static constexpr std::string_view kUtcPreference = "outlook.timezone=\"UTC\"";
  /// Service error messages are cut to this many characters after "HTTP <status>: ".
  static constexpr std::size_t kMaxMessageCharacters = 120;

  using Headers = std::map<std::string, std::string>;

  /// Uses `googleCalendarBase` and `microsoftGraphBase` of the settings. The network manager
  /// must outlive every call.
  RemoteCalendarAPI(QNetworkAccessManager& network, AccountServiceSettings settings);

  /// The zone whose midnights all-day events start at; the system's current zone (read at
  /// every page) unless a test sets another.
  void setTimeZone(std::function<Calendar()> timeZone) { timeZone_ = std::move(timeZone); }

  QCoro::Task<AccountResult<std::vector<CalendarInfo>>> googleCalendars(std::string token, ConnectedAccount account,
                                                                        Cancellation cancel) override;
  QCoro::Task<AccountResult<std::vector<MeetingEvent>>> googleEvents(std::string token, CalendarInfo calendar,
                                                                     Date from, Date to, Cancellation cancel) override;
  QCoro::Task<AccountResult<std::vector<CalendarInfo>>> microsoftCalendars(std::string token, ConnectedAccount account,
                                                                           Cancellation cancel) override;
  QCoro::Task<AccountResult<std::vector<MeetingEvent>>> microsoftEvents(std::string token, CalendarInfo calendar,
                                                                        Date from, Date to,
                                                                        Cancellation cancel) override;

  /// The service's own id of a calendar: the part of its id after the first "|", or the
  /// whole id when it has none.
  static std::string serviceCalendarID(std::string_view calendarID);
  /// A window bound as the services take it: UTC, whole seconds (fractions dropped), "Z".
  static std::string internetDateTime(Date date);
  /// The address text with the items set as its query (an empty list leaves it as it is):
  /// every character that may not stand in a query value, and "&", "=", "+" and "#", is
  /// percent-encoded. Fails with server("Bad address") when the result is no absolute
  /// address.
  static AccountResult<std::string> makeURL(std::string_view address, const std::vector<QueryItem>& query);
  /// The description of a refused request: "HTTP " and the status, then ": " and the first
  /// 120 characters of the service's error message when the body is a JSON object holding
  /// a non-empty text at error.message.
  static std::string shortMessage(int status, const QByteArray& body);

private:
  QNetworkAccessManager& network_;
  AccountServiceSettings settings_;
  std::function<Calendar()> timeZone_;
};

}  // namespace pondrel
