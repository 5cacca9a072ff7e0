#pragma once

#include "app/calendar/CalendarProviding.h"
#include "app/settings/FormTab.h"
#include "core/model/SettingsValues.h"

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pondrel {

class SettingsSwitch;

struct AlertSettings;
class SettingsStore;

/// Where meetings come from and how each calendar alerts: the accounts and calendar links
/// sections made elsewhere, the calendar list with its rule menus, and the reminders switch.
class CalendarsTab : public FormTab {
public:
  struct Seams {
    /// Makes the local calendar folder private and opens it for the user: the way to grant
    /// access on this system.
    std::function<void()> openPrivacySettings;
    /// Whether reading reminders was refused: the calendar folder exists but cannot be read.
    /// A missing folder has not been asked about yet and counts as not refused.
    std::function<bool()> remindersDenied;
    /// The sentence about calendar folders or files that cannot be read; none when all can.
    std::function<std::optional<std::string>()> readProblem;
  };

  /// `accountsSection` and `subscriptionsSection` are placed first, in that order; null
  /// places nothing.
  CalendarsTab(SettingsStore& store, CalendarProviding& calendars, Seams seams, QWidget* accountsSection,
               QWidget* subscriptionsSection, QWidget* parent = nullptr);

  /// Asks the source for its calendars again and redraws both sections.
  void reload();

  /// Writes one field of the calendar's rule, keeping the entry even when it equals the default.
  void setRule(const std::string& calendarID, const std::function<void(CalendarRule&)>& change);
  void setCalendarEnabled(const std::string& calendarID, bool on);

  /// The group titles as drawn, in order; tests read the list through these.
  QStringList groupTitles() const;
  SettingsSwitch* calendarSwitch(const std::string& calendarID) const;
  QToolButton* ruleButton(const std::string& calendarID) const;
  QLabel* captionLabel(const std::string& calendarID) const;
  QWidget* noAccessNote() const { return noAccess_; }
  QWidget* remindersNote() const { return remindersNote_; }
  QWidget* readProblemNote() const { return readProblem_; }

private:
  void drawCalendars(const AlertSettings& settings);
  void drawReminders(const AlertSettings& settings);
  QWidget* calendarRow(const CalendarInfo& info, const AlertSettings& settings, QWidget* parent);
  QToolButton* ruleMenu(const CalendarInfo& info, const AlertSettings& settings, QWidget* parent);

  SettingsStore& store_;
  CalendarProviding& calendars_;
  Seams seams_;
  QVBoxLayout* calendarRows_;
  QWidget* list_ = nullptr;
  QWidget* noAccess_;
  QWidget* readProblem_;
  SettingsSwitch* reminders_;
  QWidget* remindersNote_;
};

}  // namespace pondrel
