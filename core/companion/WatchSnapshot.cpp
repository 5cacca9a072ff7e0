/*
 * Builds the watch snapshot from the desktop's plan and waiting alerts, writes it as JSON and
 * reads it back, and answers time-based questions about it. make filters, orders, deduplicates and
 * caps the meetings and waiting alerts. encoded writes members in a fixed order, and decode
 * rebuilds the same fields through readArray, readMeeting, readWaiting and JsonObjectReader,
 * failing the whole snapshot on any bad part. upcoming, next, timeline and isCountingDown judge
 * the stored meetings against a given current time.
 */
#include "core/companion/WatchSnapshot.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "core/companion/UnixDate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace pondrel {

namespace {

using OrderedJson = nlohmann::ordered_json;

// On false, `out` may already hold some members; the caller discards it.
bool readMeeting(const Json& json, WatchSnapshot::Meeting& out) {
  JsonObjectReader reader(json);
  UnixDate start, end, alertAt;
  reader.require("id", out.id)
      .require("title", out.title)
      .require("start", start)
      .require("end", end)
      .require("alertAt", alertAt)
      .read("service", out.service)
      .read("place", out.place)
      .require("calendarName", out.calendarName)
      .require("isTimer", out.isTimer);
  if (!reader.ok())
    return false;
  // Dates are copied out of their UnixDate holders only after every member has read.
  out.start = start.value;
  out.end = end.value;
  out.alertAt = alertAt.value;
  return true;
}

bool readWaiting(const Json& json, WatchSnapshot::Waiting& out) {
  JsonObjectReader reader(json);
  UnixDate createdAt;
  reader.require("id", out.id)
      .require("source", out.source)
      .require("title", out.title)
      .require("body", out.body)
      .require("createdAt", createdAt);
  if (!reader.ok())
    return false;
  out.createdAt = createdAt.value;
  return true;
}

// Fails for a missing or non-array member, and fails as a whole when any one element fails.
template <typename T>
bool readArray(const Json* json, std::vector<T>& out, bool (*readOne)(const Json&, T&)) {
  if (!json || !json->is_array())
    return false;
  // Cleared first so nothing from before is left beside the decoded elements.
  out.clear();
  out.reserve(json->size());
  for (const Json& element : *json) {
    T item;
    if (!readOne(element, item))
      return false;
    out.push_back(std::move(item));
  }
  return true;
}

}  // namespace

std::string WatchSnapshot::Meeting::timeRange(const TimeText& timeText) const {
  // A timer entry's end equals its start (see make), so only that one time is shown.
  if (isTimer)
    return "Ends at " + timeText(end);
  return timeText(start) + " to " + timeText(end);
}

std::optional<std::string> WatchSnapshot::Meeting::whereLine() const {
  if (service)
    return "on " + *service;
  if (place)
    return "at " + *place;
  return std::nullopt;
}

WatchSnapshot WatchSnapshot::make(const std::vector<PlannedAlert>& plan, const std::vector<AttentionAlert>& waiting,
                                  const std::optional<QuickTimer>& timer,
                                  const std::optional<std::string>& timerEventID, const AlertSettings& settings,
                                  Date now) {
  WatchSnapshot snapshot;
  const Date horizon = now + horizonSeconds;

  std::vector<const PlannedAlert*> candidates;
  for (const PlannedAlert& alert : plan) {
    const MeetingEvent& event = alert.event;
    // Kept: not all-day, not yet ended, starting within 36 hours. At 09:00 a meeting starting
    // tomorrow at 20:00 (35 hours ahead) is in, and one running from 08:00 to 10:00 is in too.
    if (!event.isAllDay && event.end > now && event.start <= horizon)
      candidates.push_back(&alert);
  }
  // Ties on start are broken by id in code point order, so the result does not depend on plan
  // order; entries with the same start and id keep their plan order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const PlannedAlert* a, const PlannedAlert* b) {
    if (a->event.start != b->event.start)
      return a->event.start < b->event.start;
    return text::codePointLess(a->event.id, b->event.id);
  });

  // A meeting with several alerts in the plan (a snooze beside the original) is shown once,
  // with its earliest entry; only distinct meetings use up places.
  std::set<std::string> taken;
  for (const PlannedAlert* alert : candidates) {
    // Checked before the duplicate test, so a skipped duplicate never uses up one of the 12
    // places.
    if (snapshot.meetings.size() >= static_cast<std::size_t>(maxMeetings))
      break;
    const MeetingEvent& event = alert->event;
    if (!taken.insert(event.id).second)
      continue;
    Meeting meeting;
    meeting.isTimer = timerEventID && *timerEventID == event.id;
    meeting.id = event.id;
    meeting.title = event.title;
    meeting.start = event.start;
    // The timer's plan entry starts at the timer's end, so start and end both carry that moment.
    meeting.end = meeting.isTimer ? event.start : event.end;
    // The fire date of the first entry kept for this meeting, not of any later snooze entry.
    meeting.alertAt = alert->fireDate;
    if (event.joinLink)
      meeting.service = event.joinLink->service;
    if (event.isInPerson())
      meeting.place = event.location;
    meeting.calendarName = event.calendarName;
    snapshot.meetings.push_back(std::move(meeting));
  }

  // Only alerts still needing an answer; the stable sort puts the newest first, and the cut to 10
  // comes after it, so the oldest are the ones dropped.
  std::vector<const AttentionAlert*> open;
  for (const AttentionAlert& alert : waiting)
    if (alert.needsAnswer())
      open.push_back(&alert);
  std::stable_sort(open.begin(), open.end(),
                   [](const AttentionAlert* a, const AttentionAlert* b) { return a->createdAt > b->createdAt; });
  if (open.size() > static_cast<std::size_t>(maxWaiting))
    open.resize(static_cast<std::size_t>(maxWaiting));
  // The body is flattened to one line and cut to 400 user-perceived characters.
  for (const AttentionAlert* alert : open)
    snapshot.waiting.push_back({alert->id, alert->source, alert->title,
                                text::prefix(alert->oneLineBody(), maxBodyCharacters), alert->createdAt});

  // A pause already over is left out, so the watch sees no stale pause.
  if (settings.pausedUntil && *settings.pausedUntil > now)
    snapshot.pausedUntil = settings.pausedUntil;
  if (timer)
    snapshot.timerEndsAt = timer->endsAt;
  snapshot.look = settings.look;
  snapshot.madeAt = now;
  return snapshot;
}

// ordered_json keeps insertion order, so members always appear in the order written here.
std::string WatchSnapshot::encoded() const {
  OrderedJson meetingsJson = OrderedJson::array();
  for (const Meeting& meeting : meetings) {
    OrderedJson json;
    json["id"] = meeting.id;
    json["title"] = meeting.title;
    json["start"] = unixJson<OrderedJson>(meeting.start);
    json["end"] = unixJson<OrderedJson>(meeting.end);
    json["alertAt"] = unixJson<OrderedJson>(meeting.alertAt);
    if (meeting.service)
      json["service"] = *meeting.service;
    if (meeting.place)
      json["place"] = *meeting.place;
    json["calendarName"] = meeting.calendarName;
    json["isTimer"] = meeting.isTimer;
    meetingsJson.push_back(std::move(json));
  }
  OrderedJson waitingJson = OrderedJson::array();
  for (const Waiting& alert : waiting) {
    OrderedJson json;
    json["id"] = alert.id;
    json["source"] = alert.source;
    json["title"] = alert.title;
    json["body"] = alert.body;
    json["createdAt"] = unixJson<OrderedJson>(alert.createdAt);
    waitingJson.push_back(std::move(json));
  }

  OrderedJson json;
  json["meetings"] = std::move(meetingsJson);
  json["waiting"] = std::move(waitingJson);
  // Absent optionals are left out entirely, not written as null.
  if (timerEndsAt)
    json["timerEndsAt"] = unixJson<OrderedJson>(*timerEndsAt);
  if (pausedUntil)
    json["pausedUntil"] = unixJson<OrderedJson>(*pausedUntil);
  json["look"] = std::string(toText(look));
  json["madeAt"] = unixJson<OrderedJson>(madeAt);
  return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Read with the plain Json type, since members are looked up by name and their order does not
// matter.
std::optional<WatchSnapshot> WatchSnapshot::decode(std::string_view data) {
  std::optional<Json> json = json::parse(data);
  if (!json || !json->is_object())
    return std::nullopt;

  WatchSnapshot snapshot;
  // Both arrays are required; an empty array is fine, a missing one fails.
  if (!readArray(json::find(*json, "meetings"), snapshot.meetings, readMeeting) ||
      !readArray(json::find(*json, "waiting"), snapshot.waiting, readWaiting))
    return std::nullopt;

  const Json* lookJson = json::find(*json, "look");
  if (!lookJson || !lookJson->is_string())
    return std::nullopt;
  // Only a look text that kLookTexts knows is accepted.
  std::optional<Look> look = kLookTexts.parse(lookJson->get_ref<const std::string&>());
  if (!look)
    return std::nullopt;
  snapshot.look = *look;

  JsonObjectReader reader(*json);
  UnixDate madeAt;
  std::optional<UnixDate> timerEndsAt, pausedUntil;
  // madeAt must be present; timerEndsAt and pausedUntil may be absent.
  reader.require("madeAt", madeAt).read("timerEndsAt", timerEndsAt).read("pausedUntil", pausedUntil);
  if (!reader.ok())
    return std::nullopt;
  snapshot.madeAt = madeAt.value;
  if (timerEndsAt)
    snapshot.timerEndsAt = timerEndsAt->value;
  if (pausedUntil)
    snapshot.pausedUntil = pausedUntil->value;
  return snapshot;
}

std::vector<WatchSnapshot::Meeting> WatchSnapshot::upcoming(Date now) const {
  std::vector<Meeting> result;
  for (const Meeting& meeting : meetings) {
    // A timer at 10:00 stays upcoming until 10:05; a meeting stays until its end.
    bool notOver = meeting.isTimer ? meeting.start > now - nowGraceSeconds : meeting.end > now;
    if (notOver)
      result.push_back(meeting);
  }
  return result;
}

std::optional<WatchSnapshot::Meeting> WatchSnapshot::next(Date now) const {
  // A meeting that started ten minutes ago and is still running is upcoming but not next; in start
  // order, the first match is the earliest.
  for (const Meeting& meeting : upcoming(now))
    if (meeting.start > now - nowGraceSeconds)
      return meeting;
  return std::nullopt;
}

// A strict comparison, so a snapshot exactly 12 hours old still counts as fresh.
bool WatchSnapshot::isStale(Date now) const { return now - madeAt > staleSeconds; }

bool WatchSnapshot::isPaused(Date now) const { return pausedUntil && *pausedUntil > now; }

std::vector<Date> WatchSnapshot::timeline(Date now) const {
  // The set sorts and removes duplicate moments and always holds `now`. At 09:00, a meeting at
  // 10:30 adds 09:30 and 10:35, giving {09:00, 09:30, 10:35}; moments at or before now are
  // skipped.
  std::set<Date> moments = {now};
  for (const Meeting& meeting : upcoming(now)) {
    for (Date moment : {meeting.start - countdownWindowSeconds, meeting.start + nowGraceSeconds})
      if (moment > now)
        moments.insert(moment);
  }
  return {moments.begin(), moments.end()};
}

bool WatchSnapshot::isCountingDown(const Meeting& meeting, Date now) {
  // No lower bound: a meeting that has already started gives a negative difference and counts as
  // counting down.
  return meeting.start - now <= countdownWindowSeconds;
}

bool WatchSnapshot::sameContent(const WatchSnapshot& other) const {
  // The copy takes this snapshot's madeAt, so the defaulted == compares everything else.
  WatchSnapshot aligned = other;
  aligned.madeAt = madeAt;
  return *this == aligned;
}

void WatchSnapshot::dropMeeting(const std::string& meetingID) {
  // Every meeting with a matching id goes, not just the first.
  std::erase_if(meetings, [&](const Meeting& meeting) { return meeting.id == meetingID; });
}

void WatchSnapshot::dropWaiting(const std::string& waitingID) {
  std::erase_if(waiting, [&](const Waiting& alert) { return alert.id == waitingID; });
}

}  // namespace pondrel
