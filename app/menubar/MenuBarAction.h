#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string>
#include <utility>

namespace pondrel {

/// A request from the tray item or its panel. Build values with the named constructors; two
/// actions are equal when the case and every payload are equal.
struct MenuBarAction {
  enum class Kind {
    /// Join the meeting at `url`.
    join,
    /// Pause alerts for `seconds`; no seconds resumes.
    pause,
    /// Open the waiting attention alert `id`.
    openWaiting,
    /// Remove the waiting attention alert `id`.
    clearWaiting,
    /// Start a quick timer of `minutes`.
    startTimer,
    testAlert,
    /// Remove every finished (done-kind) alert.
    clearFinished,
    cancelTimer,
    openSettings,
    openCalendarPrivacySettings,
    quit,
  };

  Kind kind = Kind::openSettings;
  std::optional<Url> url;
  std::optional<int> seconds;
  std::string id;
  int minutes = 0;

  static MenuBarAction join(Url url) { return make(Kind::join, std::move(url)); }
  static MenuBarAction pause(std::optional<int> seconds) {
    MenuBarAction action = make(Kind::pause);
    action.seconds = seconds;
    return action;
  }
  static MenuBarAction resume() { return pause(std::nullopt); }
  static MenuBarAction openWaiting(std::string id) { return withID(Kind::openWaiting, std::move(id)); }
  static MenuBarAction clearWaiting(std::string id) { return withID(Kind::clearWaiting, std::move(id)); }
  static MenuBarAction startTimer(int minutes) {
    MenuBarAction action = make(Kind::startTimer);
    action.minutes = minutes;
    return action;
  }
  static MenuBarAction testAlert() { return make(Kind::testAlert); }
  static MenuBarAction clearFinished() { return make(Kind::clearFinished); }
  static MenuBarAction cancelTimer() { return make(Kind::cancelTimer); }
  static MenuBarAction openSettings() { return make(Kind::openSettings); }
  static MenuBarAction openCalendarPrivacySettings() { return make(Kind::openCalendarPrivacySettings); }
  static MenuBarAction quit() { return make(Kind::quit); }

  bool operator==(const MenuBarAction&) const = default;

private:
  static MenuBarAction make(Kind kind, std::optional<Url> url = std::nullopt) {
    MenuBarAction action;
    action.kind = kind;
    action.url = std::move(url);
    return action;
  }
  static MenuBarAction withID(Kind kind, std::string id) {
    MenuBarAction action = make(kind);
    action.id = std::move(id);
    return action;
  }
};

}  // namespace pondrel
