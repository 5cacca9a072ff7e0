#include "platform/system/SystemLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pondrel {
namespace {

// The log cannot be read back here; what matters is that outside text is never taken as a
// format, which would read arguments that are not there.
TEST(SystemLogTest, WritesTextWithPercentSignsAndControlsAsItStands) {
  SystemLog::write("Pondrel: the shortcut \"100% %s %n\x1b[2J\" stopped with status 3");
  SUCCEED();
}

/// What `SystemLog::write` puts on standard error while it is sent to a file.
std::string standardErrorOf(std::string_view line) {
  char path[] = "/tmp/pondrel-stderr-XXXXXX";
  int file = ::mkstemp(path);
  EXPECT_GE(file, 0);
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  SystemLog::write(line);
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
