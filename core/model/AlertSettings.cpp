/*
 * Holds the rules that decide whether and when a calendar event alerts, plus its stored JSON form.
 * `includes` filters events, `isWithinWorkingHours` gates by clock and weekday, and
 * `leadTimeSecondsFor` picks how early to fire. Per-calendar rules and mutes are kept as maps
 * inside the value; `setRule` keeps only non-default rules, and `forgetFinishedMutes` prunes mutes
 * whose event has ended. `fromJson` starts from the defaults and replaces only the keys present;
 * `toJson` leaves out any optional that is unset.
 */
#include "core/model/AlertSettings.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pondrel {

bool AlertSettings::includes(const MeetingEvent& event) const {
  // Reminders pass only three checks: the reminders switch, the disabled calendars and the title
  // keywords. None of the meeting filters below apply to them.
  if (event.isReminder)
    return remindersEnabled && !disabledCalendarIDs.contains(event.calendarID) && !titleIsSkipped(event.title);

  // Each filter rejects on its own, so the order of these checks does not change the answer.
  if (event.isAllDay && !includeAllDayEvents)
    return false;
  if (event.attendeeStatus == AttendeeStatus::declined && skipDeclinedEvents)
    return false;
  if (disabledCalendarIDs.contains(event.calendarID))
    return false;
  if (onlyMeetingsWithPeople && !event.isMeetingWithPeople())
    return false;
  if (event.attendeeStatus == AttendeeStatus::tentative && skipTentativeEvents)
    return false;
  if (event.attendeeStatus == AttendeeStatus::pending && skipUnansweredEvents)
    return false;
  if (skipEventsWithoutLink && !event.joinLink)
    return false;
  return !titleIsSkipped(event.title);
}

bool AlertSettings::titleIsSkipped(std::string_view title) const {
  // With no keywords, no title is skipped and the title is never folded.
  if (skipTitleKeywords.empty())
    return false;
  std::string foldedTitle;
  bool titleFolded = false;
  for (const std::string& entry : skipTitleKeywords) {
    std::string keyword = text::trimmed(entry);
    if (keyword.empty())
      continue;
    // The title is folded once, and only after a non-blank keyword turns up, so a list of blank
    // entries costs no folding.
    if (!titleFolded) {
      foldedTitle = text::folded(title);
      titleFolded = true;
    }
    // This is a substring match on folded text: the keyword "lunch" skips "Team Lunch" as well as
    // "Lunchtime".
    if (foldedTitle.find(text::folded(keyword)) != std::string::npos)
      return true;
  }
  return false;
}

void AlertSettings::toggleMute(const MeetingEvent& event) {
  // `erase` returns 0 when the event was not muted, so that case mutes it until its end; a second
  // call unmutes it.
  if (mutedMeetings.erase(event.id) == 0)
    mutedMeetings.emplace(event.id, event.end);
}

bool AlertSettings::forgetFinishedMutes(Date now) {
  // `!(end > now)` also drops a mute that ends exactly at `now`.
  return std::erase_if(mutedMeetings, [now](const auto& entry) { return !(entry.second > now); }) > 0;
}

bool AlertSettings::isWithinWorkingHours(Date date, const Calendar& calendar) const {
  if (!workingHoursEnabled)
    return true;
  LocalDateTime local = calendar.components(date);
  // Minute of the day: 9:30 gives 570.
  int minute = local.hour * 60 + local.minute;
  int start = workStartMinutes;
  int end = workEndMinutes;
  // Equal start and end counts the whole day, gated only by the weekday.
  if (start == end)
    return workDays.contains(local.weekday);
  // With 540 to 1080, 9:00 counts and 18:00 does not, because the end is exclusive.
  if (start < end)
    return start <= minute && minute < end && workDays.contains(local.weekday);
  // Hours across midnight: the early minutes belong to the shift that began the evening before.
  if (minute >= start)
    return workDays.contains(local.weekday);
  // With 1320 to 360 (22:00 to 6:00), 3:00 on Monday (2) checks Sunday (1), and 3:00 on Sunday (1)
  // wraps to Saturday (7).
  if (minute < end)
    return workDays.contains(local.weekday == 1 ? 7 : local.weekday - 1);
  // These minutes fall between the end and the start, e.g. 12:00 in the example above.
  return false;
}

std::optional<int> AlertSettings::ownAlertLead(const MeetingEvent& event) {
  std::optional<int> closest;
  // Leads outside 0 ... 7200 are ignored; for example {900, 300, -60, 10000} gives 300.
  for (int lead : event.alertLeadSeconds)
    if (lead >= 0 && lead <= maxEventAlertLeadSeconds && (!closest || lead < *closest))
      closest = lead;
  return closest;
}

int AlertSettings::leadTimeSecondsFor(const MeetingEvent& event) const {
  std::optional<int> ruleLead;
  if (auto stored = calendarRules.find(event.calendarID); stored != calendarRules.end())
    ruleLead = stored->second.leadTimeSeconds;

  // Reminders take only the calendar rule's lead, or 0; they never use the event's alarms or the
  // global lead.
  if (event.isReminder)
    return ruleLead.value_or(0);
  // For meetings the precedence is: the event's own alarm (when enabled), then the in-person lead,
  // then the calendar rule, then the global `leadTimeSeconds`.
  if (useEventAlertTimes) {
    if (auto own = ownAlertLead(event))
      return *own;
  }
  if (inPersonLeadSeconds && event.isInPerson())
    return *inPersonLeadSeconds;
  return ruleLead.value_or(leadTimeSeconds);
}

CalendarRule AlertSettings::rule(std::string_view calendarID) const {
  auto stored = calendarRules.find(std::string(calendarID));
  // A calendar without a stored entry gets a default-constructed rule.
  return stored == calendarRules.end() ? CalendarRule{} : stored->second;
}

void AlertSettings::setRule(const CalendarRule& rule, const std::string& calendarID) {
  if (rule.isDefault())
    calendarRules.erase(calendarID);
  else
    calendarRules[calendarID] = rule;
}

AlertSoundChoice AlertSettings::alertSound(const std::function<bool(const std::string&)>& customFileExists) const {
  // The custom sound is used only when it is switched on, a non-empty file name is set and the
  // callback finds the file; otherwise the named system sound plays.
  if (useCustomSound && customSoundFile && !customSoundFile->empty() && customFileExists(*customSoundFile))
    return AlertSoundChoice::custom(*customSoundFile);
  return AlertSoundChoice::system(soundName);
}

namespace {

template <typename Enum, std::size_t N>
auto parserOf(const TextEnumTable<Enum, N>& table) {
  // The lambda captures the table by reference, so the table must outlive the returned parser.
  return [&table](std::string_view text) { return table.parse(text); };
}

}  // namespace

bool fromJson(const Json& value, AlertSettings& out) {
  // Filling a fresh default value means any absent key keeps its default, and `out` is untouched
  // on failure.
  AlertSettings s;
  JsonObjectReader r(value);
  // The three enum fields are read with `readLenient`, which takes a fallback value and a text
  // parser for that enum.
  r.read("leadTimeSeconds", s.leadTimeSeconds)
      .read("snoozeOptionsSeconds", s.snoozeOptionsSeconds)
      .read("includeAllDayEvents", s.includeAllDayEvents)
      .read("skipDeclinedEvents", s.skipDeclinedEvents)
      .read("disabledCalendarIDs", s.disabledCalendarIDs)
      .read("soundEnabled", s.soundEnabled)
      .read("soundName", s.soundName)
      .read("pausedUntil", s.pausedUntil)
      .read("attentionAlertsEnabled", s.attentionAlertsEnabled)
      .read("onlyMeetingsWithPeople", s.onlyMeetingsWithPeople)
      .read("takeOverWhileViewing", s.takeOverWhileViewing)
      .read("holdWhileSharing", s.holdWhileSharing)
      .read("headsUpSeconds", s.headsUpSeconds)
      .read("skipTentativeEvents", s.skipTentativeEvents)
      .read("skipUnansweredEvents", s.skipUnansweredEvents)
      .read("skipEventsWithoutLink", s.skipEventsWithoutLink)
      .read("skipTitleKeywords", s.skipTitleKeywords)
      .read("workingHoursEnabled", s.workingHoursEnabled)
      .read("workStartMinutes", s.workStartMinutes)
      .read("workEndMinutes", s.workEndMinutes)
      .read("workDays", s.workDays)
      .readLenient("takeoverScreens", s.takeoverScreens, TakeoverScreens::all, parserOf(kTakeoverScreensTexts))
      .read("openZoomInApp", s.openZoomInApp)
      .read("openTeamsInApp", s.openTeamsInApp)
      .read("meetingBrowserBundleID", s.meetingBrowserBundleID)
      .readLenient("look", s.look, Look::ember, parserOf(kLookTexts))
      .read("customSoundFile", s.customSoundFile)
      .read("useCustomSound", s.useCustomSound)
      .read("calendarRules", s.calendarRules)
      .read("mutedMeetings", s.mutedMeetings)
      .readLenient("menuBarDisplay", s.menuBarDisplay, MenuBarDisplay::countdown, parserOf(kMenuBarDisplayTexts))
      .read("useEventAlertTimes", s.useEventAlertTimes)
      .read("remindersEnabled", s.remindersEnabled)
      .read("linksEnabled", s.linksEnabled)
      .read("pauseMediaOnJoin", s.pauseMediaOnJoin)
      .read("dailyPreviewEnabled", s.dailyPreviewEnabled)
      .read("dailyPreviewMinutes", s.dailyPreviewMinutes)
      .read("runningLateEnabled", s.runningLateEnabled)
      .read("runningLateMessage", s.runningLateMessage)
      .read("inPersonLeadSeconds", s.inPersonLeadSeconds)
      .read("largeText", s.largeText)
      .read("showInDock", s.showInDock)
      .read("phoneRelayEnabled", s.phoneRelayEnabled)
      .read("shortcutOnTakeover", s.shortcutOnTakeover)
      .read("shortcutOnJoin", s.shortcutOnJoin);
  if (!r.ok())
    return false;
  // Assigned only after every read succeeded, so a failed read never leaves `out` half filled.
  out = std::move(s);
  return true;
}

std::optional<AlertSettings> decodeAlertSettings(const Json& value) {
  AlertSettings settings;
  // A failed read gives none rather than the partly filled defaults.
  if (!fromJson(value, settings))
    return std::nullopt;
  return settings;
}

namespace {

template <typename T>
void putOptional(Json& object, const char* key, const std::optional<T>& value) {
  // The key is written only when a value is present, so reading it back leaves the optional empty.
  if (value)
    object[key] = *value;
}

}  // namespace

Json toJson(const AlertSettings& s) {
  // Calendar rules and mutes become JSON objects keyed by calendar id and by event id.
  Json rules = Json::object();
  for (const auto& [id, rule] : s.calendarRules)
    rules[id] = toJson(rule);
  Json muted = Json::object();
  for (const auto& [id, end] : s.mutedMeetings)
    muted[id] = toJson(end);

  Json o = {
      {"leadTimeSeconds", s.leadTimeSeconds},
      {"snoozeOptionsSeconds", s.snoozeOptionsSeconds},
      {"includeAllDayEvents", s.includeAllDayEvents},
      {"skipDeclinedEvents", s.skipDeclinedEvents},
      {"disabledCalendarIDs", s.disabledCalendarIDs},
      {"soundEnabled", s.soundEnabled},
      {"soundName", s.soundName},
      {"attentionAlertsEnabled", s.attentionAlertsEnabled},
      {"onlyMeetingsWithPeople", s.onlyMeetingsWithPeople},
      {"takeOverWhileViewing", s.takeOverWhileViewing},
      {"holdWhileSharing", s.holdWhileSharing},
      {"headsUpSeconds", s.headsUpSeconds},
      {"skipTentativeEvents", s.skipTentativeEvents},
      {"skipUnansweredEvents", s.skipUnansweredEvents},
      {"skipEventsWithoutLink", s.skipEventsWithoutLink},
      {"skipTitleKeywords", s.skipTitleKeywords},
      {"workingHoursEnabled", s.workingHoursEnabled},
      {"workStartMinutes", s.workStartMinutes},
      {"workEndMinutes", s.workEndMinutes},
      {"workDays", s.workDays},
      {"takeoverScreens", toText(s.takeoverScreens)},
      {"openZoomInApp", s.openZoomInApp},
      {"openTeamsInApp", s.openTeamsInApp},
      {"look", toText(s.look)},
      {"useCustomSound", s.useCustomSound},
      {"calendarRules", std::move(rules)},
      {"mutedMeetings", std::move(muted)},
      {"menuBarDisplay", toText(s.menuBarDisplay)},
      {"useEventAlertTimes", s.useEventAlertTimes},
      {"remindersEnabled", s.remindersEnabled},
      {"linksEnabled", s.linksEnabled},
      {"pauseMediaOnJoin", s.pauseMediaOnJoin},
      {"dailyPreviewEnabled", s.dailyPreviewEnabled},
      {"dailyPreviewMinutes", s.dailyPreviewMinutes},
      {"runningLateEnabled", s.runningLateEnabled},
      {"runningLateMessage", s.runningLateMessage},
      {"largeText", s.largeText},
      {"showInDock", s.showInDock},
      {"phoneRelayEnabled", s.phoneRelayEnabled},
  };
  // An unset pause writes no key, which `fromJson` reads back as no pause.
  if (s.pausedUntil)
    o["pausedUntil"] = toJson(*s.pausedUntil);
  putOptional(o, "meetingBrowserBundleID", s.meetingBrowserBundleID);
  putOptional(o, "customSoundFile", s.customSoundFile);
  putOptional(o, "inPersonLeadSeconds", s.inPersonLeadSeconds);
  putOptional(o, "shortcutOnTakeover", s.shortcutOnTakeover);
  putOptional(o, "shortcutOnJoin", s.shortcutOnJoin);
  return o;
}

}  // namespace pondrel
