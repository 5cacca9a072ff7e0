#pragma once

#include "app/calendar/CalendarProviding.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pondrel {

class ICSCalendarProvider;

/// Calendar folders and .ics files that are there but cannot be read, so their meetings never
/// alert: the paths of the first ones and how many there are in all.
struct UnreadableCalendars {
  std::vector<std::string> paths;
  std::size_t count = 0;

  bool operator==(const UnreadableCalendars&) const = default;
};

/// The calendar sources: the composite the coordinator reads, and what it tells the sources
/// inside it.
struct CalendarSources {
  /// Remote accounts, local calendars, subscribed links and reminders, merged.
  std::unique_ptr<CalendarProviding> composite;
  /// The subscribed links inside the composite, for the settings' list of links.
  std::shared_ptr<ICSCalendarProvider> links;
  /// The remote source forgets the calendars of accounts that are gone.
  std::function<void()> accountsChanged;
  /// The reminders source re-reads whether reminders are on.
  std::function<void()> settingsChanged;
  /// Marks a reminder done; false when it could not be.
  std::function<bool(const std::string& eventID)> completeReminder;
  /// What the last read of the calendar folder could not read.
  std::function<UnreadableCalendars()> unreadable;
};

}  // namespace pondrel
