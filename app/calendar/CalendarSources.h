#pragma once

#include "app/calendar/CalendarProviding.h"

#include <functional>
#include <memory>
#include <string>

namespace pondrel {

class ICSCalendarProvider;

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
};

}  // namespace pondrel
