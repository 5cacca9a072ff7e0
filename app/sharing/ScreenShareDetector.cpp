/*
 * Reads three signs of screen sharing and keeps the answer for the main thread. isSharing()
 * answers from a reading younger than kFreshMilliseconds. Otherwise it starts one reading on a
 * worker through BackgroundWork and answers none until take() stores the result and calls
 * onReading. A single-shot timer bounds each reading: if it fires first, take(false) stores "not
 * shared", and a late completion later stores its own result. readings() and printReadings() take
 * the same reading synchronously for the command line.
 */
#include "app/sharing/ScreenShareDetector.h"

#include "core/base/Text.h"
#include "platform/session/SessionInhibitors.h"
#include "platform/system/BackgroundWork.h"
#include "platform/x11/DisplayMirroring.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace pondrel {

// Names are searched lowercased but returned as spelled, first hit wins: {"Firefox", "Screen
// Sharing"} gives "Screen Sharing" through "screen shar".
std::optional<std::string> ScreenShareDetector::captureName(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    std::string lower = text::lowercased(name);
    bool matches = std::any_of(captureWords.begin(), captureWords.end(),
                               [&](std::string_view word) { return lower.find(word) != std::string::npos; });
    if (matches)
      return name;
  }
  return std::nullopt;
}

std::string ScreenShareDetector::Readings::line() const {
  std::string result = "sharing: ";
  result += sharing() ? "YES" : "no";
  result += "  mirroring: ";
  result += mirroring ? "yes" : "no";
  result += "  screen watcher: ";
  result += screenWatcher ? (*screenWatcher ? "yes" : "no") : "not available";
  result += "  capture request: ";
  // The name comes from another program: printed, it must not drive the terminal.
  result += captureRequest ? text::escapedControls(*captureRequest) : "none";
  return result;
}

ScreenShareDetector::Sources ScreenShareDetector::desktopSources(QDBusConnection systemBus,
                                                                 QDBusConnection sessionBus) {
  Sources sources;
  sources.mirroring = [] { return DisplayMirroring::displaysMirrored(); };
  sources.inhibitorNames = [systemBus, sessionBus] {
    std::vector<std::string> names;
    auto add = [&names](const std::vector<SessionInhibitors::Inhibitor>& inhibitors) {
      for (const auto& inhibitor : inhibitors) {
        // Holder and reason both go into the list, so a capture word in either one marks the
        // inhibitor.
        names.push_back(inhibitor.who);
        names.push_back(inhibitor.why);
      }
    };
    add(SessionInhibitors::fromLogind(systemBus));
    add(SessionInhibitors::fromGnomeSession(sessionBus));
    return names;
  };
  return sources;
}

ScreenShareDetector::ScreenShareDetector()
    : ScreenShareDetector(desktopSources(QDBusConnection::systemBus(), QDBusConnection::sessionBus())) {}

namespace {

ScreenShareDetector::Readings readingsOf(const ScreenShareDetector::Sources& sources) {
  ScreenShareDetector::Readings readings;
  // A missing mirroring source reads as false, a missing watcher leaves screenWatcher as none, and
  // a missing inhibitor source leaves no capture request.
  readings.mirroring = sources.mirroring && sources.mirroring();
  if (sources.screenWatcher)
    readings.screenWatcher = sources.screenWatcher();
  if (sources.inhibitorNames)
    readings.captureRequest = ScreenShareDetector::captureName(sources.inhibitorNames());
  return readings;
}

}  // namespace

ScreenShareDetector::ScreenShareDetector(Sources sources, int timeLimitMilliseconds) : sources_(std::move(sources)) {
  timeLimit_.setSingleShot(true);
  timeLimit_.setInterval(timeLimitMilliseconds);
  // The timeout takes context_ as its context, so it cannot reach a detector that is gone.
  QObject::connect(&timeLimit_, &QTimer::timeout, &context_, [this] { take(false); });
}

ScreenShareDetector::Readings ScreenShareDetector::readings() const { return readingsOf(sources_); }

std::optional<bool> ScreenShareDetector::isSharing() {
  if (latest_ && sinceLatest_.elapsed() <= kFreshMilliseconds)
    return latest_;
  // A reading past its time limit keeps reading_ set, so startReading would start nothing; once
  // the stored false has aged, the answer is false at once rather than none.
  if (stuck())
    return false;
  startReading();
  return std::nullopt;
}

void ScreenShareDetector::startReading() {
  // At most one reading runs at a time; a call while one runs leaves it to that reading's
  // onReading.
  if (reading_)
    return;
  reading_ = true;
  timeLimit_.start();
  BackgroundWork::run(
      &context_, [sources = sources_] { return readingsOf(sources).sharing(); },
      [this](bool sharing) {
        // Clearing the flag and the timer here also frees a stuck reading's slot when it finally
        // completes.
        reading_ = false;
        timeLimit_.stop();
        take(sharing);
      });
}

void ScreenShareDetector::take(bool sharing) {
  latest_ = sharing;
  sinceLatest_.start();
  // onReading follows every take, so a reading that finishes after its timeout reports a second
  // time.
  if (onReading)
    onReading();
}

void ScreenShareDetector::printReadings(int seconds, std::ostream& out,
                                        const std::function<void()>& sleepASecond) const {
  // Zero or negative seconds still print one line.
  int lines = std::max(seconds, 1);
  for (int i = 0; i < lines; ++i) {
    out << readings().line() << '\n' << std::flush;
    sleepASecond();
  }
}

void ScreenShareDetector::printReadings(int seconds) const {
  printReadings(seconds, std::cout, [] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
}

}  // namespace pondrel
