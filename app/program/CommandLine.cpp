/*
 * Turns the argument list into a Request in a fixed order: help and version first, then a picture
 * job missing its path, then the first job in kSwitches order, else the tray application. Every
 * lookup goes through indexOf, so only the first copy of a switch counts. A job's path and variant
 * are the one or two arguments right after its switch. pictureOptions and links read the same list
 * whatever the mode.
 */
#include "app/program/CommandLine.h"

#include "core/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pondrel::CommandLine {

namespace {

using Arguments = std::vector<std::string>;

/// The index of the first argument after the program path equal to `flag`.
std::optional<std::size_t> indexOf(const Arguments& arguments, std::string_view flag) {
  // Starting at 1 skips the program path, so a program named like a switch is never taken for one.
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i] == flag)
      return i;
  return std::nullopt;
}

/// The file or folder named after the switch at `index`: the next argument, unless there is
/// none or it is another switch ("--look"), which would otherwise become a file of that name.
std::optional<std::string> pathAfter(const Arguments& arguments, std::size_t index) {
  // Example: {"pondrel", "--snapshot-panel"} gives none because 1 + 1 equals the size, and
  // {"pondrel", "--snapshot-panel", "--look"} gives none too.
  if (index + 1 >= arguments.size() || arguments[index + 1].starts_with("--"))
    return std::nullopt;
  return arguments[index + 1];
}

/// The argument after the first `flag`, when there is one.
std::optional<std::string> valueAfter(const Arguments& arguments, std::string_view flag) {
  auto index = indexOf(arguments, flag);
  // Unlike pathAfter, any next argument is taken, even a switch; the caller decides whether it
  // reads.
  if (!index || *index + 1 >= arguments.size())
    return std::nullopt;
  return arguments[*index + 1];
}

/// The whole text read as a number; a leading "+" is allowed, as people type it.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  // Only one "+" before something other than "-" is dropped: "+12" reads as 12, while "+-3" and a
  // lone "+" stay and then fail below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-')
    text.remove_prefix(1);
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12px" or " 12" gives none, and an empty text never makes a
  // number.
  if (text.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  return value;
}

// Rejects sides below one and the NaN and infinities that std::from_chars for double reads from
// "nan" or "inf".
bool isScreenSide(double side) { return std::isfinite(side) && side >= 1 && side <= kMaxScreenSide; }

struct JobSwitch {
  JobKind kind;
  std::string_view name;
};

// The order decides which job wins when several switches are given, since job returns the first
// one that applies.
constexpr JobSwitch kSwitches[] = {
    {JobKind::snapshotPanel, "--snapshot-panel"},
    {JobKind::snapshotTakeover, "--snapshot-takeover"},
    {JobKind::snapshotBanner, "--snapshot-banner"},
    {JobKind::snapshotWidget, "--snapshot-widget"},
    {JobKind::widgetSample, "--widget-sample"},
    {JobKind::snapshotSettingsAccount, "--snapshot-settings-account"},
    {JobKind::snapshotSettings, "--snapshot-settings"},
    {JobKind::checkSharing, "--check-sharing"},
    {JobKind::checkUpdateFeed, "--check-update-feed"},
};

std::optional<Job> jobFor(JobKind kind, const Arguments& arguments) {
  std::string_view flag = switchName(kind);
  switch (kind) {
  case JobKind::snapshotPanel:
  case JobKind::snapshotTakeover:
  case JobKind::snapshotBanner:
  case JobKind::snapshotWidget: {
    auto found = snapshotArguments(arguments, flag);
    if (!found)
      return std::nullopt;
    return Job{.kind = kind, .path = found->path, .variant = found->variant};
  }
  case JobKind::snapshotSettingsAccount: {
    // The account picture takes whatever follows its path as the variant, even a switch.
    auto index = indexOf(arguments, flag);
    std::optional<std::string> path = index ? pathAfter(arguments, *index) : std::nullopt;
    if (!path)
      return std::nullopt;
    Job job{.kind = kind, .path = std::move(*path)};
    if (*index + 2 < arguments.size())
      job.variant = arguments[*index + 2];
    return job;
  }
  case JobKind::snapshotSettings: {
    auto found = snapshotArguments(arguments, flag);
    if (!found)
      return std::nullopt;
    return Job{.kind = kind, .path = found->path};
  }
  case JobKind::widgetSample:
  case JobKind::checkUpdateFeed:
    if (!indexOf(arguments, flag))
      return std::nullopt;
    return Job{.kind = kind};
  case JobKind::checkSharing: {
    if (!indexOf(arguments, flag))
      return std::nullopt;
    Job job{.kind = kind};
    if (auto value = valueAfter(arguments, flag))
      job.seconds = wholeNumber<int>(*value).value_or(kDefaultSharingSeconds);
    return job;
  }
  }
  return std::nullopt;
}

}  // namespace

std::optional<SnapshotArguments> snapshotArguments(const Arguments& arguments, std::string_view flag) {
  auto index = indexOf(arguments, flag);
  std::optional<std::string> path = index ? pathAfter(arguments, *index) : std::nullopt;
  if (!path)
    return std::nullopt;
  SnapshotArguments result{std::move(*path), std::nullopt};
  // A following switch such as "--look" is not taken as the variant, so pictureOptions can still
  // read it.
  if (*index + 2 < arguments.size() && !arguments[*index + 2].starts_with("--"))
    result.variant = arguments[*index + 2];
  return result;
}

std::optional<ScreenSize> screenSize(std::string_view text) {
  std::vector<double> numbers;
  while (!text.empty()) {
    // find gives npos when no "x" is left, so the min makes the rest of the text the last piece.
    std::size_t cut = std::min(text.find('x'), text.size());
    if (auto number = wholeNumber<double>(text.substr(0, cut)))
      numbers.push_back(*number);
    // Three numbers already make the size none; stop reading a long text there.
    if (numbers.size() > 2)
      return std::nullopt;
    // Trace "1920x1080": piece "1920", then "1080" with cut 4, and removing min(5, 4) empties the
    // text; an empty piece from "xx" adds no number.
    text.remove_prefix(std::min(cut + 1, text.size()));
  }
  if (numbers.size() != 2 || !isScreenSide(numbers[0]) || !isScreenSide(numbers[1]))
    return std::nullopt;
  return ScreenSize{numbers[0], numbers[1]};
}

PictureOptions pictureOptions(const Arguments& arguments) {
  PictureOptions options;
  if (auto look = valueAfter(arguments, "--look"))
    options.look = kLookTexts.parse(text::lowercased(*look));
  options.largeText = indexOf(arguments, "--large-text").has_value();
  if (auto screen = valueAfter(arguments, "--screen"))
    options.screen = screenSize(*screen);
  return options;
}

std::optional<Job> job(const Arguments& arguments) {
  for (const JobSwitch& candidate : kSwitches)
    if (auto found = jobFor(candidate.kind, arguments))
      return found;
  return std::nullopt;
}

Request request(const Arguments& arguments) {
  if (indexOf(arguments, "--help") || indexOf(arguments, "-h"))
    return {Mode::printHelp};
  if (indexOf(arguments, "--version"))
    return {Mode::printVersion};
  // Every switch is checked for its path before any job is chosen, so a bare "--snapshot-panel"
  // gives misuse even beside a valid "--widget-sample".
  for (const JobSwitch& candidate : kSwitches) {
    auto index = indexOf(arguments, candidate.name);
    // Each picture is written to the file or folder the switch names.
    if (isPictureJob(candidate.kind) && index && !pathAfter(arguments, *index))
      return {Mode::misuse, Job{.kind = candidate.kind}};
  }
  if (auto found = job(arguments))
    return {Mode::runJob, std::move(found)};
  return {Mode::runApplication};
}

bool isPictureJob(JobKind kind) {
  switch (kind) {
  case JobKind::snapshotPanel:
  case JobKind::snapshotTakeover:
  case JobKind::snapshotBanner:
  case JobKind::snapshotWidget:
  case JobKind::snapshotSettingsAccount:
  case JobKind::snapshotSettings:
    return true;
  case JobKind::widgetSample:
  case JobKind::checkSharing:
  case JobKind::checkUpdateFeed:
    return false;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

std::vector<JobKind> allJobs() {
  std::vector<JobKind> kinds;
  for (const JobSwitch& candidate : kSwitches)
    kinds.push_back(candidate.kind);
  return kinds;
}

std::string_view switchName(JobKind kind) {
  for (const JobSwitch& candidate : kSwitches)
    if (candidate.kind == kind)
      return candidate.name;
  // An empty view for a kind not listed in kSwitches.
  return {};
}

std::vector<std::string> links(const Arguments& arguments) {
  std::vector<std::string> found;
  constexpr std::string_view scheme = "pondrel:";
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The argument must be longer than "pondrel:", so the bare scheme is no link; only ASCII
    // capitals in the argument are folded, so "PONDREL:join" counts.
    bool isLink = argument.size() > scheme.size() &&
                  std::equal(scheme.begin(), scheme.end(), argument.begin(), [](char wanted, char given) {
                    return wanted == (given >= 'A' && given <= 'Z' ? char(given - 'A' + 'a') : given);
                  });
    if (isLink)
      found.push_back(argument);
  }
  return found;
}

}  // namespace pondrel::CommandLine
