/*
 * Maps the coordinator's outcome for a link onto the automation host's; ignored, like any value
 * outside the listed cases, answers ignored.
 */
#include "app/program/CoordinatorAutomationHost.h"

namespace pondrel {

AutomationHost::Outcome CoordinatorAutomationHost::runLink(const Url& link) {
  switch (coordinator_.runLink(link)) {
  case LinkOutcome::done:
    return Outcome::done;
  case LinkOutcome::linksOff:
    return Outcome::linksOff;
  case LinkOutcome::ignored:
    break;
  }
  return Outcome::ignored;
}

}  // namespace pondrel
