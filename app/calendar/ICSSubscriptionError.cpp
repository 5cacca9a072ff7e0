/*
 * Builds the translated sentences for feed failures: each transfer failure is a `network` error
 * holding one sentence, and `message` puts that sentence into a general download sentence or gives
 * the fixed sentence of another kind.
 */
#include "app/calendar/ICSSubscriptionError.h"

#include "app/localization/L10n.h"

namespace pondrel {

ICSSubscriptionError ICSSubscriptionError::timedOut() {
  return network(L10n::text("The server took too long to answer."));
}

ICSSubscriptionError ICSSubscriptionError::offline() { return network(L10n::text("You are offline.")); }

ICSSubscriptionError ICSSubscriptionError::unreachable() {
  return network(L10n::text("The server could not be reached."));
}

ICSSubscriptionError ICSSubscriptionError::serverAnswered(int status) {
  // The status is widened to long long to match the %lld placeholder, so 404 gives "The server
  // answered with code 404."
  return network(L10n::format("The server answered with code %lld.", {static_cast<long long>(status)}));
}

ICSSubscriptionError ICSSubscriptionError::tooLarge() {
  return network(L10n::text("The calendar file is larger than 10 MB."));
}

ICSSubscriptionError ICSSubscriptionError::certificateNotVerified() {
  return network(L10n::text("The server's certificate could not be verified."));
}

std::string ICSSubscriptionError::message() const {
  switch (kind_) {
  case Kind::network:
    return L10n::format("Could not download the calendar. %@", {detail_});
  case Kind::badLink:
    return L10n::text("That does not look like a calendar link. Paste one that starts with https:// or webcal://.");
  case Kind::notACalendar:
    // notACalendar breaks out to the final return, which gives its sentence.
    break;
  }
  return L10n::text("That link did not return a calendar. Check that you copied the whole link.");
}

}  // namespace pondrel
