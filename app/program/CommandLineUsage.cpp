/*
 * Builds the help and version texts out of fixed tables by plain string appending. Each job's call
 * is padded so its explanation starts at one column. A picture job's line is followed by its
 * variant names, found by matching the call's first word against the variant table. The looks come
 * from the look text table in its own order, and the version comes from the build's update feed
 * settings.
 */
#include "app/program/CommandLineUsage.h"

#include "app/updates/UpdateFeedSettings.h"
#include "core/model/SettingsValues.h"

namespace pondrel::CommandLineUsage {

namespace {

/// One job's line: its switch and arguments, padded to the column of the explanations.
struct JobLine {
  // The switch and its arguments as printed; the first word must equal a jobSwitch in variants()
  // for its names to be listed.
  std::string_view call;
  std::string_view explanation;
};

constexpr JobLine kJobLines[] = {
    {"--snapshot-panel FILE [VARIANT]", "draw the panel into a PNG file"},
    {"--snapshot-takeover FILE [VARIANT]", "draw a full-screen alert"},
    {"--snapshot-banner FILE [VARIANT]", "draw a banner"},
    {"--snapshot-widget FILE [VARIANT]", "draw the \"Next meeting\" widget"},
    {"--widget-sample", "write a sample widget file"},
    {"--snapshot-settings-account FILE [VARIANT]", "draw the account section of the settings"},
    {"--snapshot-settings FOLDER", "draw each settings tab into FOLDER"},
    {"--check-sharing [SECONDS]", "print screen-sharing readings (10 s)"},
    {"--check-update-feed", "print what the update feed answers"},
};

// Counts the two-space lead, so explanations start 38 characters into the line.
constexpr std::size_t kColumn = 38;
// The width appendNames keeps within, counting the leading indent.
constexpr std::size_t kWidth = 80;
constexpr std::string_view kVariantIndent = "      ";

// For "--snapshot-panel FILE [VARIANT]", 31 characters, the pad is 38 - 2 - 31 = 5 spaces. The 42
// characters of the settings-account call break onto a new line instead, as does any call of 36 or
// more, so an explanation never touches its call.
void appendColumns(std::string& text, std::string_view left, std::string_view right) {
  text += "  ";
  text += left;
  // A call longer than the column gets the explanation on a line of its own.
  if (left.size() + 2 >= kColumn)
    text += "\n" + std::string(kColumn, ' ');
  else
    text += std::string(kColumn - 2 - left.size(), ' ');
  text += right;
  text += "\n";
}

// With no space, find gives npos and substr keeps the whole call, so "--widget-sample" is its own
// switch.
std::string_view switchOf(std::string_view call) { return call.substr(0, call.find(' ')); }

/// "LABEL: a, b, c" on lines of their own, broken before a name that would pass the usual
/// terminal width.
void appendNames(std::string& text, std::string_view label, const std::vector<std::string_view>& names) {
  std::string line = std::string(kVariantIndent) + std::string(label) + ":";
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = std::string(names[i]) + (i + 1 < names.size() ? "," : "");
    // A name is measured with its comma and the space before it, and the line is written out
    // before a name that would take it past 80.
    if (line.size() + 1 + name.size() > kWidth) {
      text += line + "\n";
      // The continuation is indented by the label and its colon, so the wrapped names start under
      // the first one.
      line = std::string(kVariantIndent) + std::string(label.size() + 1, ' ');
    }
    line += " " + name;
  }
  text += line + "\n";
}

}  // namespace

const std::vector<JobVariants>& variants() {
  // Built once, on the first call, and shared afterwards.
  static const std::vector<JobVariants> all = {
      {"--snapshot-panel", {"empty", "paused", "waiting", "finished", "many", "holding", "signin", "timer", "muted"}},
      {"--snapshot-takeover", {"meeting", "snooze", "double", "reminder", "inperson", "timer"}},
      {"--snapshot-banner", {"held", "waiting", "now", "note", "link-not-opened", "preview", "preview-shared"}},
      {"--snapshot-widget", {"small", "join", "small-join", "now", "paused", "empty", "closed"}},
      {"--snapshot-settings-account", {"signedin", "code", "phone"}},
  };
  return all;
}

std::string text() {
  std::string text =
      "Usage: pondrel [LINK...]\n"
      "       pondrel JOB [PICTURE OPTIONS]\n"
      "\n"
      "Without a job, Pondrel starts in the tray. When it runs already, the LINKs\n"
      "(such as pondrel://timer?minutes=5) go to the running Pondrel, and without\n"
      "links its panel opens.\n"
      "\n"
      "Jobs run without a display, then exit:\n";
  for (const JobLine& line : kJobLines) {
    appendColumns(text, line.call, line.explanation);
    for (const JobVariants& job : variants())
      if (job.jobSwitch == switchOf(line.call))
        appendNames(text, "variants", job.variants);
  }
  std::vector<std::string_view> looks;
  // Only the names are kept, in the order of the look table's entries.
  for (const auto& [look, name] : kLookTexts.entries)
    looks.push_back(name);
  text += "\nPicture options:\n";
  appendColumns(text, "--look NAME", "the look to draw in (ember when not given)");
  appendNames(text, "looks", looks);
  appendColumns(text, "--large-text", "draw with larger text");
  appendColumns(text, "--screen WIDTHxHEIGHT", "the screen to draw for, such as 1366x768");
  text += "\n";
  appendColumns(text, "-h, --help", "print this help and exit");
  appendColumns(text, "--version", "print the version and exit");
  return text;
}

std::string versionLine() { return "pondrel " + UpdateFeedSettings::fromBuild().appVersion + "\n"; }

}  // namespace pondrel::CommandLineUsage
