/*
 * Decides what a takeover's main action does and what it says aloud and in its window title, for
 * either an attention alert or a meeting. An alert opens its link or application, unless it is a
 * timer without a link, which only dismisses. For a meeting, a reminder completes; otherwise a
 * join link joins, an in-person place opens in maps, and anything else dismisses.
 */
#include "app/takeover/TakeoverContent.h"

#include "app/localization/AttentionFormat.h"
#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"
#include "app/localization/Wording.h"
#include "core/links/InPerson.h"

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

constexpr std::string_view kSourceUntitled = "Untitled meeting";

/// The spoken hint of a meeting's Return action, if it has one.
std::optional<std::string> hint(const MeetingEvent& event) {
  if (event.isReminder)
    return L10n::text("Mark it done");
  if (event.joinLink) {
    // A service named exactly "Link" gets the generic wording instead of being named.
    if (event.joinLink->service == "Link")
      return L10n::text("Join the meeting");
    return L10n::format("Join with %@", {event.joinLink->service});
  }
  if (inPersonMapsURL(event))
    return L10n::text("Open in Maps");
  return std::nullopt;
}

}  // namespace

long long secondsUntil(Date start, Date now) {
  // Rounds up, so a start 0.2 seconds away counts as 1 second; infinite or NaN gaps give 0, and
  // the rest is clamped to ±10^12 before the cast.
  double seconds = std::ceil(start - now);
  if (!std::isfinite(seconds))
    return 0;
  return static_cast<long long>(std::clamp(seconds, -1e12, 1e12));
}

bool offersOpen(const AttentionAlert& alert) {
  return alert.kind != AttentionAlert::Kind::timer || alert.openURL.has_value();
}

std::optional<Url> inPersonMapsURL(const MeetingEvent& event) {
  if (!event.isInPerson())
    return std::nullopt;
  return InPerson::mapsURL(event.location);
}

TakeoverAction TakeoverContent::primaryAction() const {
  if (const Attention* shown = attention()) {
    if (!offersOpen(shown->alert))
      return TakeoverAction::dismiss();
    return TakeoverAction::open(shown->alert.openURL);
  }
  const MeetingEvent& event = meeting()->event;
  if (event.isReminder)
    return TakeoverAction::complete();
  if (event.joinLink)
    return TakeoverAction::join(event.joinLink->url);
  if (std::optional<Url> maps = inPersonMapsURL(event))
    return TakeoverAction::openMap(*maps);
  return TakeoverAction::dismiss();
}

std::string TakeoverContent::announcement(Date now) const {
  if (const Attention* shown = attention()) {
    const AttentionAlert& alert = shown->alert;
    std::string text = L10n::format("%@.", {AttentionFormat::headline(alert)});
    text += " " + L10n::format("%@.", {shownTitle(alert)});
    if (offersOpen(alert))
      text += " " + L10n::format("Open %@.", {shownSource(alert)});
    return text;
  }
  const Meeting& shown = *meeting();
  const MeetingEvent& event = shown.event;
  std::string text = Wording::sentence(shownTitle(event), secondsUntil(event.start, now), event.isReminder);
  // The spoken text adds how many other meetings start at the same moment.
  if (!shown.companions.empty())
    text += " " + L10n::format("%lld other meetings start at the same time.",
                               {static_cast<long long>(shown.companions.size())});
  if (std::optional<std::string> spoken = hint(event))
    text += " " + L10n::format("%@.", {*spoken});
  return text;
}

std::string TakeoverContent::windowTitle() const {
  if (const Attention* shown = attention())
    return L10n::format("Pondrel, %@", {AttentionFormat::headline(shown->alert)});
  const MeetingEvent& event = meeting()->event;
  // An empty title reads "Untitled"; the source's own untitled placeholder is replaced by the
  // meeting or reminder wording; any other title is used as it is.
  std::string name = event.title.empty()              ? L10n::text("Untitled")
                     : event.title == kSourceUntitled ? Wording::untitled(event.isReminder)
                                                      : event.title;
  return L10n::format(event.isReminder ? "Pondrel, reminder due: %@" : "Pondrel, meeting starting: %@", {name});
}

}  // namespace pondrel
