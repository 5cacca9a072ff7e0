#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace pondrel::testing {

/// What a run of one of the built programs left behind.
struct ProgramRun {
  /// -1 when the program crashed or did not end.
  int status = -1;
  QString output;
  QString errors;
};

/// This process's environment without a display (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM),
/// as a script or a terminal without one has it: command-line jobs must not need one.
QProcessEnvironment environmentWithoutDisplay();

/// Runs `program` with `arguments` in `environment` to its end, in `folder` when one is given.
/// A run still going after `limitMs`, a limit that only catches a hang, is killed; the
/// default leaves room for the settings pictures, slow in a sanitized build on a busy machine.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                      const QString& folder = {}, int limitMs = 180'000);

}  // namespace pondrel::testing
