#pragma once

#include "core/base/Date.h"
#include "core/companion/PhoneAlertKind.h"
#include "core/model/MeetingEvent.h"

#include <string>

namespace pondrel {

/// One meeting alert booked on the phone.
struct PhoneAlertBooking {
  MeetingEvent event;
  Date fireDate;
  PhoneAlertKind kind = PhoneAlertKind::notification;

  bool operator==(const PhoneAlertBooking&) const = default;

  /// The booking's identity on the phone: "id|seconds", the fire date in whole seconds since
  /// 1970 with the fraction dropped toward zero ("abc|100" for 100.7 s). The kind is left out,
  /// so a booking that only changes from alarm to notification keeps its place on the phone.
  std::string key() const;
};

}  // namespace pondrel
