/*
 * Turns the stored running-late setting into localized text. message yields the user's trimmed
 * text or the translated default. boxText decides whether the settings box shows the stored text
 * or stays empty for its placeholder. draft pairs that message with a mailto link, but only when
 * the organizer address cleans up.
 */
#include "app/localization/LocalizedRunningLate.h"

#include "app/localization/L10n.h"
#include "app/localization/Wording.h"
#include "core/base/Text.h"
#include "core/links/OrganizerAddress.h"
#include "core/links/RunningLate.h"

namespace pondrel::LocalizedRunningLate {

std::string message(std::string_view stored) {
  std::string trimmed = text::trimmed(stored);
  if (!trimmed.empty() && trimmed != RunningLate::defaultMessage)
    return trimmed;
  return L10n::text(RunningLate::defaultMessage);
}

std::string boxText(std::string_view stored) {
  if (text::trimmed(stored) != RunningLate::defaultMessage)
    return std::string(stored);
  if (L10n::text(RunningLate::defaultMessage) != RunningLate::defaultMessage)
    return {};
  return std::string(stored);
}

RunningLateDraft draft(const MeetingEvent& event, std::string_view stored) {
  RunningLateDraft result{message(stored), std::nullopt};
  auto address = OrganizerAddress::clean(event.organizerEmail);
  if (!address)
    return result;
  // A literal "Untitled meeting" title is passed on as empty, so runningLateSubject gives its bare
  // "Running late" subject instead of naming the meeting.
  std::string title = event.title == "Untitled meeting" ? std::string() : event.title;
  result.mailtoURL = RunningLate::mailtoURL(*address, Wording::runningLateSubject(title), result.message);
  return result;
}

}  // namespace pondrel::LocalizedRunningLate
