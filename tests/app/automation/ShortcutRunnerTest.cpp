/*
 * Tests ShortcutRunner, which runs executable files from a shortcuts folder by name, giving each
 * the path of a JSON input file it writes into an inputs folder. Static helpers build that JSON
 * from a meeting, an alert or a link, and turn listing text into sorted, unique names. run writes
 * the input, starts the process and removes the input once it ends, logging failures through the
 * callback given to the constructor. The run tests use shell scripts in temporary folders and spin
 * the event loop until the process has finished.
 */
#include "app/automation/ShortcutRunner.h"

#include "support/app/EventWaiting.h"
#include "support/app/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace pondrel {
namespace {

using testing::processEventsUntil;
using testing::readFile;
using testing::writeFile;

// Collects the top-level keys in the order the parsed object yields them. The tests compare them
// with alphabetical lists.
std::vector<std::string> jsonKeys(const std::string& input) {
  std::vector<std::string> keys;
  Json object = Json::parse(input);
  for (const auto& [key, value] : object.items())
    keys.push_back(key);
  return keys;
}

// No calendar, link or reminder flag is set, so only the base keys appear. The end is 900 seconds
// (15 minutes) after the start.
MeetingEvent plainMeeting() {
  MeetingEvent event;
  event.id = "m1";
  event.title = "Standup";
  event.start = Date::fromUnix(1772461800);  // 2026-03-02T14:30:00Z
  event.end = event.start + 900;
  return event;
}

TEST(ShortcutRunnerTest, NamesAreTrimmedUniqueAndSortedLikeAFileManager) {
  // Names are trimmed and blank lines dropped, and " Lunch " and "Lunch" collapse into one.
  // Numbers compare by value, so "Standup 9" comes before "Standup 10".
  EXPECT_EQ(ShortcutRunner::names("Standup 10\nStandup 9\n\n  Lunch \nLunch\n"),
            (std::vector<std::string>{"Lunch", "Standup 9", "Standup 10"}));
  // Letter case does not decide the order, and a \r before the newline is trimmed away.
  EXPECT_EQ(ShortcutRunner::names("beta\r\nAlpha\n\t\n"), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_TRUE(ShortcutRunner::names("").empty());
}

TEST(ShortcutRunnerTest, MeetingInputHasOnlyTheKeysItNeeds) {
  std::string input = ShortcutRunner::input(ShortcutRunning::Moment::takeover, plainMeeting());
  // The input has only these keys: calendar and link are left out when unset, and kind is
  // "meeting" unless the event is a reminder.
  EXPECT_EQ(jsonKeys(input), (std::vector<std::string>{"end", "event", "kind", "start", "title"}));
  // Start and end are written as UTC ISO 8601 times, and the end shows the 15-minute length.
  EXPECT_EQ(input, R"({"end":"2026-03-02T14:45:00Z","event":"takeover","kind":"meeting",)"
                   R"("start":"2026-03-02T14:30:00Z","title":"Standup"})");

  MeetingEvent full = plainMeeting();
  full.isReminder = true;
  full.calendarName = "Work";
  full.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/1")};
  std::string joined = ShortcutRunner::input(ShortcutRunning::Moment::join, full);
  EXPECT_EQ(jsonKeys(joined), (std::vector<std::string>{"calendar", "end", "event", "kind", "link", "start", "title"}));
  // Slashes are escaped, as JSON writers commonly do.
  EXPECT_NE(joined.find(R"("link":"https:\/\/zoom.us\/j\/1")"), std::string::npos);
  EXPECT_NE(joined.find(R"("kind":"reminder")"), std::string::npos);
  EXPECT_NE(joined.find(R"("event":"join")"), std::string::npos);
}

TEST(ShortcutRunnerTest, AlertInputNamesItsKindAndSource) {
  AttentionAlert timer;
  timer.id = "quick-timer";
  timer.kind = AttentionAlert::Kind::timer;
  timer.source = "Timer";
  timer.title = "Tea";
  // The alert's id is not part of the input, but its source is.
  EXPECT_EQ(ShortcutRunner::input(timer), R"({"event":"takeover","kind":"timer","source":"Timer","title":"Tea"})");

  AttentionAlert question;
  question.kind = AttentionAlert::Kind::question;
  question.title = "Merge?";
  // A question alert reports kind "alert", and its empty source is left out.
  EXPECT_EQ(jsonKeys(ShortcutRunner::input(question)), (std::vector<std::string>{"event", "kind", "title"}));
  EXPECT_NE(ShortcutRunner::input(question).find(R"("kind":"alert")"), std::string::npos);

  // Input for a bare link is a join of kind meeting with an empty title.
  EXPECT_EQ(ShortcutRunner::input(*Url::parse("https://meet.example/x")),
            R"({"event":"join","kind":"meeting","link":"https:\/\/meet.example\/x","title":""})");
}

class ShortcutRunnerRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Three separate folders: the shortcuts to run, the inputs the runner writes, and an out
    // folder where the scripts record what they saw.
    ASSERT_TRUE(shortcuts.isValid() && inputs.isValid() && out.isValid());
    runner = std::make_unique<ShortcutRunner>(shortcuts.path().toStdString(), inputs.path().toStdString(),
                                              [this](const std::string& line) { log.push_back(line); });
  }

  void addScript(const QString& name, const QByteArray& body, bool executable = true) {
    QString path = shortcuts.filePath(name);
    ASSERT_TRUE(writeFile(path, "#!/bin/sh\n" + body));
    // Owner-only permissions. Only the owner's execute bit decides whether the runner will list or
    // run the file.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
      permissions |= QFile::ExeOwner;
    QFile::setPermissions(path, permissions);
  }

  /// A shortcut that keeps its argument, its input and the input's mode, then exits.
  void addRecordingScript(const QString& name, int status) {
    QByteArray folder = out.path().toUtf8();
    addScript(name, "printf '%s' \"$1\" > '" + folder + "/path.tmp'\n" + "cat \"$1\" > '" + folder + "/input'\n" +
                        "stat -c %a \"$1\" > '" + folder + "/mode'\n" + "mv '" + folder + "/path.tmp' '" + folder +
                        "/path'\n" + "exit " + QByteArray::number(status) + "\n");
  }

  bool inputsEmpty() const {
    // Hidden entries are counted too, so a leftover input of any name makes the folder non-empty.
    return QDir(inputs.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir shortcuts;
  QTemporaryDir inputs;
  QTemporaryDir out;
  std::vector<std::string> log;
  std::unique_ptr<ShortcutRunner> runner;
};

TEST_F(ShortcutRunnerRunTest, TheShortcutGetsThePathOfAPrivateInputThatIsGoneAfterwards) {
  addRecordingScript(QStringLiteral("Focus Music"), 0);
  // The padded name is trimmed before the file is looked up.
  runner->run(std::optional<std::string>("  Focus Music "), ShortcutRunning::Moment::join, plainMeeting());

  // Waits for both the script to finish writing and the runner to remove the input afterwards.
  ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(out.filePath("path")) && inputsEmpty(); }));
  QString path = QString::fromUtf8(readFile(out.filePath("path")));
  EXPECT_TRUE(path.startsWith(inputs.path() + "/pondrel-shortcut-")) << path.toStdString();
  EXPECT_TRUE(path.endsWith(".json"));
  EXPECT_EQ(readFile(out.filePath("input")).toStdString(),
            ShortcutRunner::input(ShortcutRunning::Moment::join, plainMeeting()));
  // 600 means only the owner can read or write the input.
  EXPECT_EQ(readFile(out.filePath("mode")).trimmed(), "600");
  EXPECT_TRUE(log.empty());
}

TEST_F(ShortcutRunnerRunTest, AFailingShortcutIsLoggedAndItsInputRemoved) {
  addRecordingScript(QStringLiteral("Broken"), 3);
  AttentionAlert alert;
  alert.title = "Done";
  runner->run(std::optional<std::string>("Broken"), alert);

  ASSERT_TRUE(processEventsUntil([&] { return !log.empty(); }));
  // A non-zero exit is logged with the shortcut's name and status, and the input is still removed.
  EXPECT_EQ(log, (std::vector<std::string>{"Pondrel: the shortcut \"Broken\" stopped with status 3"}));
  EXPECT_TRUE(QFile::exists(out.filePath("path")));
  EXPECT_TRUE(inputsEmpty());
}

TEST_F(ShortcutRunnerRunTest, AFileThatCannotStartIsLogged) {
  // Executable, but its interpreter does not exist.
  QString path = shortcuts.filePath(QStringLiteral("Odd"));
  ASSERT_TRUE(writeFile(path, "#!/nonexistent/interpreter\n"));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  runner->runForLink(std::optional<std::string>("Odd"), *Url::parse("https://meet.example/x"));

  ASSERT_TRUE(processEventsUntil([&] { return !log.empty(); }));
  // rfind from position 0 is a starts-with check, since the rest of the message is the process's
  // own error text.
  EXPECT_EQ(log.front().rfind("Pondrel: could not run the shortcut \"Odd\": ", 0), 0u) << log.front();
  EXPECT_TRUE(inputsEmpty());
}

TEST_F(ShortcutRunnerRunTest, NamesThatAreBlankMissingOrReachOutsideRunNothing) {
  addScript(QStringLiteral("Plain"), "exit 0\n", false);
  // A file that a name with "/" or ".." would reach.
  std::filesystem::create_directory(std::filesystem::path(shortcuts.path().toStdString()) / "sub");
  addScript(QStringLiteral("sub/Inner"), "exit 0\n");

  // Missing, blank, non-executable or absent names, dot names and any name with a slash all run
  // nothing. They write no input and log nothing.
  const std::optional<std::string> names[] = {
      std::nullopt, "", "   ", "Plain", "Missing", ".", "..", "sub/Inner", "../shortcuts/sub/Inner"};
  for (const auto& name : names)
    runner->run(name, std::string("{}"));
  EXPECT_TRUE(inputsEmpty());
  EXPECT_TRUE(log.empty());
}

TEST_F(ShortcutRunnerRunTest, AnInputThatCannotBeWrittenIsLogged) {
  addScript(QStringLiteral("Any"), "exit 0\n");
  ShortcutRunner stuck(shortcuts.path().toStdString(), "/nonexistent/folder",
                       [this](const std::string& line) { log.push_back(line); });
  stuck.run(std::optional<std::string>("Any"), std::string("{}"));
  // Checked right after run without spinning the event loop, so the write failure is logged inside
  // run itself.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log.front().rfind("Pondrel: could not write the shortcut input: ", 0), 0u) << log.front();
}

TEST_F(ShortcutRunnerRunTest, ListNamesTheExecutableFiles) {
  addScript(QStringLiteral("Standup 10"), "exit 0\n");
  addScript(QStringLiteral("Standup 9"), "exit 0\n");
  addScript(QStringLiteral("lunch"), "exit 0\n");
  addScript(QStringLiteral("Notes"), "exit 0\n", false);
  std::filesystem::create_directory(std::filesystem::path(shortcuts.path().toStdString()) / "Folder");
  // Only executable entries are listed; the non-executable file and the folder are skipped. The
  // order follows names(), with "lunch" first despite its lowercase.
  EXPECT_EQ(runner->list(), (std::vector<std::string>{"lunch", "Standup 9", "Standup 10"}));

  ShortcutRunner none("/nonexistent/folder", inputs.path().toStdString(), [](const std::string&) {});
  // A shortcuts folder that does not exist gives an empty list.
  EXPECT_TRUE(none.list().empty());
}

}  // namespace
}  // namespace pondrel
