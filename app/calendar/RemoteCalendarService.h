#pragma once

#include "app/accounts/AccountResult.h"
#include "app/accounts/ConnectedAccount.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "platform/network/RequestCancellation.h"

#include <QCoroTask>

#include <memory>
#include <string>
#include <vector>

namespace pondrel {

/// The four reads the remote calendar source makes of a connected account's calendar
/// service. Each follows the service's paging and gives the items of every page in order,
/// or one `AccountError`: `signInExpired` when the service refuses the token, `network` when
/// the transfer fails (or was cancelled through `cancel`), `server` for any other unusable
/// answer. `RemoteCalendarAPI` is the production implementation; tests use a fake.
/// Main thread; several calls may run at once.
class RemoteCalendarService {
public:
  using Cancellation = std::shared_ptr<RequestCancellation>;

  virtual ~RemoteCalendarService() = default;

  virtual QCoro::Task<AccountResult<std::vector<CalendarInfo>>> googleCalendars(std::string token,
                                                                                ConnectedAccount account,
                                                                                Cancellation cancel) = 0;
  virtual QCoro::Task<AccountResult<std::vector<MeetingEvent>>> googleEvents(std::string token, CalendarInfo calendar,
                                                                             Date from, Date to,
                                                                             Cancellation cancel) = 0;
  virtual QCoro::Task<AccountResult<std::vector<CalendarInfo>>> microsoftCalendars(std::string token,
                                                                                   ConnectedAccount account,
                                                                                   Cancellation cancel) = 0;
  virtual QCoro::Task<AccountResult<std::vector<MeetingEvent>>> microsoftEvents(std::string token,
                                                                                CalendarInfo calendar, Date from,
                                                                                Date to, Cancellation cancel) = 0;
};

}  // namespace pondrel
