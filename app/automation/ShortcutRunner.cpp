/*
 * Runs the user's shortcut executables for meeting moments, alerts and joins. Each `run` overload
 * builds a compact JSON input, then the common `run` checks the name and the file, writes the
 * input atomically to a uniquely named file, and starts the process without waiting. Handlers on
 * the process's end or failed start delete the input file, log problems and free the process.
 * `list` and `names` make the sorted list of available shortcut names.
 */
#include "app/automation/ShortcutRunner.h"

#include "app/localization/L10n.h"
#include "core/base/Json.h"
#include "core/base/Text.h"
#include "platform/files/AtomicFile.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUuid>

#include <unicode/ucol.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace pondrel {

namespace {

std::string isoDate(Date date) {
  // Fractions of a second are dropped by `floor` before the UTC ISO text is made.
  auto seconds = static_cast<qint64>(std::floor(date.toUnix()));
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

/// Sorted keys (the object keeps them sorted), no white space, and "/" written as "\/" as
/// the inputs have always been written. A slash can only stand inside a string in JSON text,
/// so replacing every one is exact.
std::string written(const Json& object) {
  // Compact output with no indentation. Invalid UTF-8 inside a string is replaced rather than
  // raising an exception. For example, a title of "A/B" comes out as "A\/B".
  std::string text = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '/')
      result += '\\';
    result += c;
  }
  return result;
}

bool isExecutableFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error-code overload turns a missing or unreadable path into false instead of an exception.
  // `is_regular_file` follows symbolic links, and `access` checks execute permission for the
  // process's real user.
  return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::filesystem::path fromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  // An unset or empty variable, or a relative path, all give an empty path, so the caller falls
  // back to its default.
  if (!value || !*value)
    return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

ShortcutRunner::ShortcutRunner(std::filesystem::path folder, std::filesystem::path inputFolder, Log log)
    : folder_(std::move(folder)), inputFolder_(std::move(inputFolder)), log_(std::move(log)) {}

ShortcutRunner::~ShortcutRunner() = default;

std::filesystem::path ShortcutRunner::standardFolder() {
  std::filesystem::path config = fromEnvironment("XDG_CONFIG_HOME");
  if (config.empty())
    config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
  return config / "Pondrel" / "shortcuts";
}

std::filesystem::path ShortcutRunner::standardInputFolder() {
  std::filesystem::path runtime = fromEnvironment("XDG_RUNTIME_DIR");
  if (!runtime.empty())
    return runtime;
  return std::filesystem::temp_directory_path();
}

void ShortcutRunner::run(const std::optional<std::string>& name, Moment moment, const MeetingEvent& event) {
  run(name, input(moment, event));
}

void ShortcutRunner::run(const std::optional<std::string>& name, const AttentionAlert& alert) {
  run(name, input(alert));
}

void ShortcutRunner::runForLink(const std::optional<std::string>& name, const Url& link) { run(name, input(link)); }

bool ShortcutRunner::isNameInsideFolder(std::string_view trimmedName) {
  return !trimmedName.empty() && trimmedName != "." && trimmedName != ".." &&
         trimmedName.find('/') == std::string_view::npos && trimmedName.find('\0') == std::string_view::npos;
}

void ShortcutRunner::run(const std::optional<std::string>& name, const std::string& inputText) {
  if (!name)
    return;
  // Both surrounding blanks and line breaks are trimmed, so " notes \n" runs the file "notes".
  std::string trimmedName = text::trimmed(*name);
  // A setting must never reach outside the folder.
  if (!isNameInsideFolder(trimmedName))
    return;
  std::filesystem::path shortcut = folder_ / trimmedName;
  if (!isExecutableFile(shortcut))
    return;

  // The random UUID gives each run its own file, so overlapping runs of the same shortcut never
  // share an input.
  std::filesystem::path inputFile =
      inputFolder_ /
      ("pondrel-shortcut-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString() + ".json");
  // The process is not started at all when the input could not be written.
  if (SaveOutcome written = AtomicFile::write(inputFile, inputText); !written) {
    log_("Pondrel: could not write the shortcut input: " + written.error().reason);
    return;
  }

  // The process is not parented: a shortcut may outlive the runner, and its end still
  // cleans up after it.
  auto* process = new QProcess();
  process->setProgram(QString::fromStdString(shortcut.string()));
  process->setArguments({QString::fromStdString(inputFile.string())});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // The handlers copy the log and capture only values, so they work even after the runner is gone.
  Log log = log_;
  auto removeInput = [inputFile] {
    std::error_code ignored;
    std::filesystem::remove(inputFile, ignored);
  };
  // With the process itself as the context object, both connections end when `deleteLater`
  // destroys it.
  QObject::connect(
      process, &QProcess::finished, process,
      [process, log, removeInput, trimmedName](int exitCode, QProcess::ExitStatus exitStatus) {
        removeInput();
        // After a signal the code is the signal's number.
        if (exitStatus == QProcess::CrashExit || exitCode != 0)
          log("Pondrel: the shortcut \"" + trimmedName + "\" stopped with status " + std::to_string(exitCode));
        process->deleteLater();
      });
  QObject::connect(
      process, &QProcess::errorOccurred, process,
      [process, log, removeInput, trimmedName](QProcess::ProcessError error) {
        // Only a failed start is handled here: in that case `finished` never comes, so cleanup
        // must happen in this handler. After other errors, such as a crash, `finished` still
        // arrives and does the cleanup.
        if (error != QProcess::FailedToStart)
          return;
        removeInput();
        log("Pondrel: could not run the shortcut \"" + trimmedName + "\": " + process->errorString().toStdString());
        process->deleteLater();
      });
  process->start(QIODevice::NotOpen);
}

std::vector<std::string> ShortcutRunner::list(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error)
    return {};
  std::string listing;
  std::size_t read = 0;
  for (const auto& entry : entries) {
    // The count includes skipped entries, so at most `kMaxListed` directory entries are examined,
    // whatever they hold.
    if (++read > kMaxListed)
      break;
    std::string name = entry.path().filename().string();
    if (!isNameInsideFolder(name) || !isExecutableFile(entry.path()))
      continue;
    // Names are joined as lines so that `names` can trim, deduplicate and sort them exactly as it
    // does any listing.
    listing += name;
    listing += '\n';
  }
  return names(listing);
}

std::string ShortcutRunner::input(Moment moment, const MeetingEvent& event) {
  Json object = Json::object();
  object["event"] = moment == Moment::takeover ? "takeover" : "join";
  object["kind"] = event.isReminder ? "reminder" : "meeting";
  object["title"] = event.title;
  object["start"] = isoDate(event.start);
  object["end"] = isoDate(event.end);
  // "link" and "calendar" appear only when there is a value, while the other keys are always
  // present.
  if (event.joinLink)
    object["link"] = event.joinLink->url.text();
  if (!event.calendarName.empty())
    object["calendar"] = event.calendarName;
  return written(object);
}

std::string ShortcutRunner::input(const AttentionAlert& alert) {
  Json object = Json::object();
  object["event"] = "takeover";
  object["kind"] = alert.kind == AttentionAlert::Kind::timer ? "timer" : "alert";
  object["title"] = alert.title;
  if (!alert.source.empty())
    object["source"] = alert.source;
  return written(object);
}

std::string ShortcutRunner::input(const Url& joinedLink) {
  Json object = Json::object();
  object["event"] = "join";
  object["kind"] = "meeting";
  // The empty title keeps the "title" key present, as in the meeting input.
  object["title"] = "";
  object["link"] = joinedLink.text();
  return written(object);
}

std::vector<std::string> ShortcutRunner::names(std::string_view listing) {
  std::vector<std::string> result;
  for (std::string_view line : text::splitLines(listing)) {
    std::string name = text::trimmedSpaces(line);
    // Duplicates are compared exactly before sorting, so "Foo" and "foo" are both kept.
    if (name.empty() || std::find(result.begin(), result.end(), name) != result.end())
      continue;
    result.push_back(std::move(name));
  }
  // ICU directly: Qt's collator may be built without it, and then ignores numeric mode.
  UErrorCode status = U_ZERO_ERROR;
  QByteArray locale = L10n::qLocale().name().toUtf8();
  std::unique_ptr<UCollator, decltype(&ucol_close)> collator(ucol_open(locale.constData(), &status), &ucol_close);
  // Without a collator, the names stay in first-seen order.
  if (U_FAILURE(status) || !collator)
    return result;
  // Numeric collation puts "Focus 2" before "Focus 10".
  ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  // Secondary strength: accents count, letter case does not.
  ucol_setStrength(collator.get(), UCOL_SECONDARY);
  // At secondary strength, "a" and "A" compare as equal, and `stable_sort` keeps their listing
  // order. Each comparison's error status is ignored.
  std::stable_sort(result.begin(), result.end(), [&collator](const std::string& a, const std::string& b) {
    UErrorCode error = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size()), &error) == UCOL_LESS;
  });
  return result;
}

}  // namespace pondrel
