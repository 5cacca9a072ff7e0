#pragma once

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountTokenProviding.h"
#include "app/calendar/CalendarSources.h"
#include "app/calendar/ICSCalendarProvider.h"
#include "core/base/Calendar.h"
#include "core/base/Date.h"

#include <QDBusConnection>

#include <filesystem>
#include <functional>

namespace pondrel {

class SecretVault;

/// The application's calendar sources behind one composite, in the order that decides which
/// copy of a meeting seen twice survives: the connected accounts, the local calendar folders,
/// the subscribed links, the reminders. The composite also owns what the sources stand on
/// (the calendar services' client and its network manager, the wake watcher), and the
/// downloading sources sync again after the machine wakes.
namespace StandardCalendarSources {

/// Where the sources read from: the user's folders, the services and buses this program was
/// built for, unless a test points them elsewhere.
struct Settings {
  std::filesystem::path localRoot;
  AccountServiceSettings services;
  ICSCalendarProvider::Options subscriptions;
  /// The bus on which logind announces the wake.
  QDBusConnection systemBus{QString()};
  std::function<Date()> now;
  /// The zone of times written without one; asked afresh at every load and request.
  std::function<Calendar()> zone;

  /// The production values.
  static Settings standard();
};

/// `accounts` and `vault` must outlive the sources; `remindersEnabled` answers the reminders
/// setting and is asked afresh at every use.
CalendarSources make(AccountTokenProviding& accounts, SecretVault& vault, std::function<bool()> remindersEnabled,
                     Settings settings = Settings::standard());

}  // namespace StandardCalendarSources

}  // namespace pondrel
