#include "core/links/RunningLate.h"

#include "core/base/Text.h"
#include "core/links/OrganizerAddress.h"

namespace pondrel::RunningLate {

namespace {

// Characters an address may keep as they are inside the mail link; anything else that the
// address cleaning lets through (a "{", a letter outside ASCII) is escaped so that the link
// stays a valid URL.
constexpr std::string_view kAddressKeeps = "@!$'*+=";

}  // namespace

bool isOffered(const MeetingEvent& event, const AlertSettings& settings) {
  return settings.runningLateEnabled && !event.isReminder && !event.isAllDay;
}

Date comeBackDate(Date start, Date now) { return start > now ? start : now + snoozeAfterStartSeconds; }

std::optional<Url> mailtoURL(std::string_view address, std::string_view subject, std::string_view body) {
  return Url::parse("mailto:" + Url::percentEncode(address, kAddressKeeps) + "?subject=" + Url::percentEncode(subject) +
                    "&body=" + Url::percentEncode(body));
}

RunningLateDraft draft(const MeetingEvent& event, std::string_view message) {
  std::string body = text::trimmed(message);
  if (body.empty())
    body = defaultMessage;
  auto address = OrganizerAddress::clean(event.organizerEmail);
  if (!address)
    return {body, std::nullopt};

  std::string title = text::trimmed(event.title);
  std::string subject = title.empty() ? "Running late" : "Running late: " + title;
  return {body, mailtoURL(*address, subject, body)};
}

}  // namespace pondrel::RunningLate
