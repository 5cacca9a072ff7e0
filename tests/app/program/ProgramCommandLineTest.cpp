/*
 * Runs pondrel and pondrel-widget with help, version and mistaken switches, one table row per run,
 * checking the exit status, the start of the expected stream, that the other stream stays empty,
 * and that the working folder gets no entries, hidden ones included. Each row gets its own
 * temporary folder, so a stray file is blamed on the row that wrote it.
 */
#include "support/app/ProgramRun.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#if defined(PONDREL_EXECUTABLE) && defined(PONDREL_WIDGET_EXECUTABLE)

// One expected run: the executable, its arguments, the exit status wanted (0 for help and version,
// 2 for a mistaken command line), and the prefix of its output.
struct Case {
  const char* program;
  QStringList arguments;
  int status;
  /// The start of standard output, or of standard error when `onError`.
  QString starts;
  // True checks the prefix on standard error and requires standard output to stay empty; false
  // checks standard output and requires standard error to stay empty.
  bool onError;
};

TEST(ProgramCommandLineTest, HelpAndVersionPrintAndAMissingFileIsAMistake) {
  const Case cases[] = {
      {PONDREL_EXECUTABLE, {"--help"}, 0, "Usage: pondrel ", false},
      {PONDREL_EXECUTABLE, {"-h"}, 0, "Usage: pondrel ", false},
      {PONDREL_EXECUTABLE, {"--version"}, 0, "pondrel " PONDREL_TEST_VERSION "\n", false},
      {PONDREL_EXECUTABLE, {"--snapshot-panel"}, 2, "pondrel: --snapshot-panel needs a file.\n\nUsage: pondrel ", true},
      {PONDREL_EXECUTABLE, {"--snapshot-settings"}, 2, "pondrel: --snapshot-settings needs a folder.\n", true},
      // A switch where the file goes is no file: nothing named "--look" is written.
      {PONDREL_EXECUTABLE,
       {"--snapshot-panel", "--look", "moss"},
       2,
       "pondrel: --snapshot-panel needs a file.\n\n",
       true},
      {PONDREL_EXECUTABLE,
       {"--snapshot-settings-account", "--look", "moss"},
       2,
       "pondrel: --snapshot-settings-account needs a file.\n\nUsage: pondrel ",
       true},
      {PONDREL_EXECUTABLE,
       {"--snapshot-settings", "--large-text"},
       2,
       "pondrel: --snapshot-settings needs a folder.\n",
       true},
      {PONDREL_WIDGET_EXECUTABLE, {"--help"}, 0, "Usage: pondrel-widget ", false},
      {PONDREL_WIDGET_EXECUTABLE, {"--size", "small", "-h"}, 0, "Usage: pondrel-widget ", false},
      {PONDREL_WIDGET_EXECUTABLE, {"--version"}, 0, "pondrel-widget " PONDREL_TEST_VERSION "\n", false},
      {PONDREL_WIDGET_EXECUTABLE, {"--size", "large"}, 2, "Usage: pondrel-widget ", true},
  };
  for (const Case& c : cases) {
    // Program and arguments joined on one line, printed with each failed expectation so that a
    // failure names its row.
    const std::string shown = std::string(c.program) + " " + c.arguments.join(' ').toStdString();
    // Without a display: help, the version and a mistaken command line must answer before any
    // window system is needed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The temporary folder is the working directory, which is where the closing entry check looks
    // for written files.
    testing::ProgramRun result = testing::runProgram(QString::fromUtf8(c.program), c.arguments,
                                                     testing::environmentWithoutDisplay(), folder.path());
    EXPECT_EQ(result.status, c.status) << shown << "\n" << result.errors.toStdString();
    const QString& printed = c.onError ? result.errors : result.output;
    const QString& silent = c.onError ? result.output : result.errors;
    EXPECT_TRUE(printed.startsWith(c.starts)) << shown << "\n" << printed.toStdString();
    EXPECT_TRUE(silent.isEmpty()) << shown << "\n" << silent.toStdString();
    // None of these writes a file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
        << shown;
  }
}

#endif

}  // namespace
}  // namespace pondrel
