#include "platform/system/SystemLog.h"

#include <gtest/gtest.h>

#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace pondrel {
namespace {

/// What `SystemLog::write` puts on standard error while it is sent to a file; with
/// `entryToo`, the system log writes each entry it formats there as well.
std::string standardErrorOf(std::string_view line, bool entryToo = false) {
  char path[] = "/tmp/pondrel-stderr-XXXXXX";
  int file = ::mkstemp(path);
  EXPECT_GE(file, 0);
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  if (entryToo)
    ::openlog(nullptr, LOG_PERROR, LOG_USER);
  SystemLog::write(line);
  // The options outlive closelog, so they are set back by hand.
  ::openlog(nullptr, 0, LOG_USER);
  ::closelog();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  ::unlink(path);
  return text.str();
}

// The entry itself, as the system log formats it: outside text is never taken as a format
// (which would read arguments that are not there) and its controls cannot break it apart.
TEST(SystemLogTest, TheLogEntryIsTheEscapedTextAsItStands) {
  const std::string program = std::string(program_invocation_short_name) + ": ";
  struct Case {
    std::string_view line;
    std::string entry;
  };
  for (const Case& c : {
           Case{"The shortcut \"Dim\" stopped with status 3", "The shortcut \"Dim\" stopped with status 3"},
           Case{"100%% done", "100%% done"},
           Case{"first\nsecond\x1b[2J", "first\\x0Asecond\\x1B[2J"},
       }) {
    // The entry first, then the copy the program writes itself.
    std::string line = program + c.entry + "\n";
    EXPECT_EQ(standardErrorOf(c.line, true), line + line) << c.line;
  }
}

TEST(SystemLogTest, CopiesEachNoticeToStandardErrorAsOneEscapedLine) {
  const std::string program = std::string(program_invocation_short_name) + ": ";
  struct Case {
    std::string_view line;
    std::string shown;
  };
  for (const Case& c : {
           Case{"The shortcut \"Dim\" stopped with status 3", "The shortcut \"Dim\" stopped with status 3"},
           Case{"100% %s %n", "100% %s %n"},
           Case{"first\nsecond\x1b[2J", "first\\x0Asecond\\x1B[2J"},
       })
    EXPECT_EQ(standardErrorOf(c.line), program + c.shown + "\n") << c.line;
}

}  // namespace
}  // namespace pondrel
