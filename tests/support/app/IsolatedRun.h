#pragma once

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace pondrel::testing {

/// What a test run in its own process left behind.
struct IsolatedRun {
  /// -1 when the process could not be run or did not end.
  int exitCode = -1;
  QString output;
};

/// Runs one test of this test program in a new process, with `environment` added to the
/// present one. For code that reads process-wide state only once, such as GLib's XDG folders:
/// the parent prepares the state, the child (which starts with
/// PONDREL_REQUIRE_ISOLATED()) works in it.
IsolatedRun runIsolated(const QString& testName, const QMap<QString, QString>& environment);

/// Runs one test of this test program in a new network namespace without interfaces
/// (`unshare -n`, which needs root or user namespaces). None when no such namespace can be
/// made here, with the reason in `reason`.
std::optional<IsolatedRun> runWithoutNetwork(const QString& testName, QString& reason);

/// Runs one test of this test program in a mount namespace of its own (`unshare -m`, which needs
/// root; with `userNamespace`, also `unshare -r -m` for other users), where it may mount small
/// file systems that nobody else sees and that vanish with it; PONDREL_PRIVATE_MOUNTS is set
/// there. A user namespace keeps the child off the session bus, which does not know its user.
/// None when no such namespace can be made here, with the reason in `reason`.
std::optional<IsolatedRun> runWithPrivateMounts(const QString& testName, bool userNamespace, QString& reason);

/// Runs the tests matching `testName` in a new process on Qt's offscreen platform with three
/// screens side by side: "left" 1920×1080 at (0, 0), "middle" 2560×1440 at (1920, 0) and
/// "right" 1280×1024 at (4480, 200). The exit code is -1 when the screens could not be set up.
IsolatedRun runOnThreeScreens(const QString& testName);

}  // namespace pondrel::testing

/// Skips a test unless its parent test started it through runIsolated().
#define PONDREL_REQUIRE_ISOLATED()                                        \
  do {                                                                    \
    if (!std::getenv("PONDREL_ISOLATED"))                                 \
      GTEST_SKIP() << "runs in its own process, started by another test"; \
  } while (0)
