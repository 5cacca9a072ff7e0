#pragma once

#include <functional>
#include <string>

class QObject;

namespace pondrel {

/// What the General tab needs of the updater, so the settings need not know it. `available`
/// answers whether the build has an update controller now; the other functions are only
/// called while it does.
struct SettingsUpdates {
  /// This program's version, "1.2.0"; may be empty.
  std::string version;
  std::function<bool()> available;
  std::function<bool()> automaticallyChecks;
  std::function<void(bool on)> setAutomaticallyChecks;
  /// Starts a check the user asked for; `done` receives one sentence on how it went.
  std::function<void(std::function<void(const std::string& outcome)> done)> check;
  /// A newer release a check found, as one sentence ("Pondrel 1.4.2 is available."); empty
  /// while there is none.
  std::function<std::string()> news;
  /// Calls `changed` after every finished check (the panel's too) while `receiver` lives.
  std::function<void(QObject* receiver, std::function<void()> changed)> watch;

  bool isAvailable() const { return available && available(); }
};

}  // namespace pondrel
