#include "app/calendar/ICSSubscriptionError.h"

namespace pondrel {

ICSSubscriptionError ICSSubscriptionError::timedOut() { return network("The server took too long to answer."); }

ICSSubscriptionError ICSSubscriptionError::offline() { return network("You are offline."); }

ICSSubscriptionError ICSSubscriptionError::unreachable() { return network("The server could not be reached."); }

ICSSubscriptionError ICSSubscriptionError::serverAnswered(int status) {
  return network("The server answered with code " + std::to_string(status) + ".");
}

ICSSubscriptionError ICSSubscriptionError::tooLarge() { return network("The calendar file is larger than 10 MB."); }

std::string ICSSubscriptionError::message() const {
  switch (kind_) {
  case Kind::network:
    return "Could not download the calendar. " + detail_;
  case Kind::badLink:
    return "That does not look like a calendar link. Paste one that starts with https:// or webcal://.";
  case Kind::notACalendar:
    break;
  }
  return "That link did not return a calendar. Check that you copied the whole link.";
}

}  // namespace pondrel
