#pragma once

#include "core/model/AlertSettings.h"
#include "platform/system/QSettingsDefaults.h"

#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace pondrel::testing {

/// The built program as a user starts it, on the session's display and bus, with a home of
/// its own (preferences, data folder) that the test can look into. Skips outside
/// scripts/test-session; the program still running at the end is killed.
class RunningProgramFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// What a test's own fixture puts into the home (preferences, data) before a test starts.
  virtual void prepareHome() {}

  /// The preferences the program reads, read afresh.
  QSettingsDefaults defaults() const;
  /// Stores the alert settings the program starts with or reads next.
  void keepSettings(const AlertSettings& settings) const;
  QString dataFile(const QString& name) const;
  /// Writes a file of the data folder as a careful writer does, under a hidden name renamed
  /// into place, so the program never reads half of it; false when that failed.
  bool placeDataFile(const QString& name, const QByteArray& contents) const;

  /// Starts the program and waits until it owns its bus name.
  void startRunning(const QStringList& arguments = {});
  bool ownsTheBusName() const;
  /// Runs a second start, in the same home, to its end; its exit status, or -1 when it
  /// crashed or did not end.
  int runSecond(const QStringList& arguments) const;

  /// Calls `method` of `interface` on the program's object on the session bus and waits for
  /// the answer at most `timeoutMs` (-1: the bus's own limit); the answer or the error.
  static QDBusMessage callProgram(const QString& interface, const QString& method, const QVariantList& arguments,
                                  int timeoutMs);
  /// Whether a window whose title matches `name`, a regular expression, shows on the display.
  static bool windowShows(const QString& name);
  /// Whether the running program shows any window on the display, a tray icon included.
  bool showsAWindow() const;

  QTemporaryDir home;
  QProcessEnvironment environment;
  QProcess running;
};

}  // namespace pondrel::testing
