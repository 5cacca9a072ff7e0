#pragma once

#include "core/model/SettingsValues.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// What the command line asks of the program: help or the version, the picture options, the
/// one job to run and exit, and the "pondrel:" links to open. Every switch is matched by exact,
/// case-sensitive equality of a whole argument; unknown switches and stray arguments are
/// ignored. The first argument is the program path.
namespace CommandLine {

/// A picture job's output path and optional variant.
struct SnapshotArguments {
  std::string path{};
  std::optional<std::string> variant{};
  bool operator==(const SnapshotArguments&) const = default;
};

struct ScreenSize {
  double width = 0;
  double height = 0;
  bool operator==(const ScreenSize&) const = default;
};

/// "--look", "--large-text" and "--screen", read whatever job runs.
struct PictureOptions {
  std::optional<Look> look{};
  bool largeText = false;
  std::optional<ScreenSize> screen{};

  /// The look a picture uses: the chosen one, else ember.
  Look lookOrDefault() const { return look.value_or(Look::ember); }
  bool operator==(const PictureOptions&) const = default;
};

/// The jobs, in the order they are tested.
enum class JobKind {
  snapshotPanel,
  snapshotTakeover,
  snapshotBanner,
  snapshotWidget,
  widgetSample,
  snapshotSettingsAccount,
  snapshotSettings,
  checkSharing,
  checkUpdateFeed,
};

struct Job {
  JobKind kind = JobKind::checkUpdateFeed;
  /// The file or folder a picture job writes; empty for the others.
  std::string path{};
  std::optional<std::string> variant{};
  /// How long "--check-sharing" watches.
  int seconds = 10;
  bool operator==(const Job&) const = default;
};

/// What one start of the program does.
enum class Mode {
  /// Start the tray application (or hand the links to the running one).
  runApplication,
  runJob,
  /// Print the usage on standard output and end.
  printHelp,
  printVersion,
  /// A job was asked for without the file or folder it writes (the switch is the last
  /// argument, or another switch follows it): print the usage on standard error and end with
  /// kMisuseStatus.
  misuse,
};

struct Request {
  Mode mode = Mode::runApplication;
  /// The job of runJob; for misuse, the job whose path is missing (without a path).
  std::optional<Job> job{};
  bool operator==(const Request&) const = default;
};

inline constexpr int kDefaultSharingSeconds = 10;
/// The exit status of a command line that cannot be carried out, as command-line tools use it.
inline constexpr int kMisuseStatus = 2;
/// The largest side "--screen" accepts; anything bigger is a typing slip, not a display.
inline constexpr double kMaxScreenSide = 16384;

/// At the first argument equal to `flag`: the argument after it as path and the one after
/// that as variant unless it begins with "--". None without the flag or a path; an argument
/// beginning with "--" is no path.
std::optional<SnapshotArguments> snapshotArguments(const std::vector<std::string>& arguments, std::string_view flag);

/// "--screen WxH": the text split at every lower-case "x" (empty pieces dropped), the pieces
/// that are decimal numbers kept; exactly two finite numbers from 1 to kMaxScreenSide make
/// the size, width first.
std::optional<ScreenSize> screenSize(std::string_view text);

PictureOptions pictureOptions(const std::vector<std::string>& arguments);

/// The first job that applies, in the order of JobKind; none starts the application.
std::optional<Job> job(const std::vector<std::string>& arguments);

/// "--help" or "-h", then "--version", anywhere; then a job switch whose file or folder is
/// missing (the switch is the last argument, or the argument after it begins with "--");
/// then the first job that applies; else the application.
Request request(const std::vector<std::string>& arguments);

/// Jobs that draw widgets and so need a (headless) GUI application.
bool isPictureJob(JobKind kind);

/// Every job, in the order they are tested.
std::vector<JobKind> allJobs();

/// "--snapshot-panel", ...: the job's switch.
std::string_view switchName(JobKind kind);

/// The arguments that are "pondrel:" links (scheme case-insensitive), in order.
std::vector<std::string> links(const std::vector<std::string>& arguments);

}  // namespace CommandLine

}  // namespace pondrel
