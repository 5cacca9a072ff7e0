#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/model/MeetingEvent.h"
#include "core/model/SettingsValues.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// Everything the user can set, as one value. The settings store owns the one live copy and
/// stores it as one JSON object keyed by the field names; every key is optional on reading.
struct AlertSettings {
  static constexpr int maxEventAlertLeadSeconds = 7200;
  static constexpr std::string_view kDefaultRunningLateMessage = "Running a few minutes late. Be there soon.";

  int leadTimeSeconds = 60;
  std::vector<int> snoozeOptionsSeconds = {60, 120, 300};
  bool includeAllDayEvents = false;
  bool skipDeclinedEvents = true;
  std::set<std::string> disabledCalendarIDs;
  bool soundEnabled = true;
  std::string soundName = "Glass";
  std::optional<Date> pausedUntil;
  bool attentionAlertsEnabled = true;
  bool onlyMeetingsWithPeople = false;
  bool takeOverWhileViewing = false;
  bool holdWhileSharing = true;
  std::vector<int> headsUpSeconds;
  bool skipTentativeEvents = false;
  bool skipUnansweredEvents = false;
  bool skipEventsWithoutLink = false;
  std::vector<std::string> skipTitleKeywords;
  bool workingHoursEnabled = false;
  int workStartMinutes = 540;
  int workEndMinutes = 1080;
  /// Weekday numbers, 1 = Sunday ... 7 = Saturday.
  std::set<int> workDays = {2, 3, 4, 5, 6};
  TakeoverScreens takeoverScreens = TakeoverScreens::all;
  bool openZoomInApp = true;
  bool openTeamsInApp = true;
  /// Desktop-file id of the browser for meeting links; none means the default handler.
  std::optional<std::string> meetingBrowserBundleID;
  Look look = Look::ember;
  std::optional<std::string> customSoundFile;
  bool useCustomSound = false;
  std::map<std::string, CalendarRule> calendarRules;
  /// Event id to the end of the muted event.
  std::map<std::string, Date> mutedMeetings;
  MenuBarDisplay menuBarDisplay = MenuBarDisplay::countdown;
  bool useEventAlertTimes = false;
  bool remindersEnabled = false;
  bool linksEnabled = false;
  bool pauseMediaOnJoin = false;
  bool dailyPreviewEnabled = false;
  int dailyPreviewMinutes = 510;
  bool runningLateEnabled = true;
  std::string runningLateMessage{kDefaultRunningLateMessage};
  std::optional<int> inPersonLeadSeconds;
  bool largeText = false;
  bool showInDock = false;
  bool phoneRelayEnabled = false;
  std::optional<std::string> shortcutOnTakeover;
  std::optional<std::string> shortcutOnJoin;

  bool operator==(const AlertSettings&) const = default;

  /// Whether the event may alert at all.
  bool includes(const MeetingEvent& event) const;
  /// Whether the title contains one of the skip keywords, ignoring case and diacritics.
  bool titleIsSkipped(std::string_view title) const;

  bool isMuted(const MeetingEvent& event) const { return mutedMeetings.contains(event.id); }
  void toggleMute(const MeetingEvent& event);
  /// Drops mutes whose end is not after `now`; answers whether any was dropped.
  bool forgetFinishedMutes(Date now);

  bool isWithinWorkingHours(Date date, const Calendar& calendar) const;

  /// Seconds before start at which the event's full-screen alert fires.
  int leadTimeSecondsFor(const MeetingEvent& event) const;
  /// The smallest of the event's own alarm leads within 0 ... 7200 seconds.
  static std::optional<int> ownAlertLead(const MeetingEvent& event);

  CalendarRule rule(std::string_view calendarID) const;
  /// A default rule removes the stored entry, so only real overrides are kept.
  void setRule(const CalendarRule& rule, const std::string& calendarID);

  AlertSoundChoice alertSound(const std::function<bool(const std::string&)>& customFileExists) const;
};

/// Reads the stored form; none when a key holds a value of the wrong type.
bool fromJson(const Json& value, AlertSettings& out);
std::optional<AlertSettings> decodeAlertSettings(const Json& value);
Json toJson(const AlertSettings& settings);

}  // namespace pondrel
