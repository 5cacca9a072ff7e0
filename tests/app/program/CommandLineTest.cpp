/*
 * Checks the argument parsing in CommandLine: the picture options (look, large text, screen size),
 * the job the arguments name, the overall request mode, snapshot path and variant, and which
 * arguments are links. Every parser skips the first argument as the program path, which
 * withProgram supplies.
 */
#include "app/program/CommandLine.h"

#include <gtest/gtest.h>

#include <limits>

namespace pondrel {
namespace {

using namespace CommandLine;
using Arguments = std::vector<std::string>;

// Puts a program path first, since every parser skips the first element.
Arguments withProgram(Arguments rest) {
  rest.insert(rest.begin(), "/usr/bin/pondrel");
  return rest;
}

struct LookCase {
  Arguments arguments;
  std::optional<Look> look;
};

// The value is lower-cased, but the switch name is not: --Look is ignored. The first --look wins,
// a missing or unknown value gives none, and lookOrDefault then falls back to ember.
TEST(CommandLineTest, LookIsLowerCasedAndUnknownNamesGiveNone) {
  const LookCase cases[] = {
      {{"--look", "Plum"}, Look::plum},   {{"--look", "graphite", "--look", "moss"}, Look::graphite},
      {{"--look", "blue"}, std::nullopt}, {{"--look"}, std::nullopt},
      {{"--Look", "moss"}, std::nullopt}, {{}, std::nullopt},
  };
  for (const LookCase& c : cases) {
    PictureOptions options = pictureOptions(withProgram(c.arguments));
    EXPECT_EQ(options.look, c.look) << c.arguments.size();
  }
  EXPECT_EQ(pictureOptions(withProgram({"--look", "blue"})).lookOrDefault(), Look::ember);
  EXPECT_EQ(pictureOptions(withProgram({"--look", "Plum"})).lookOrDefault(), Look::plum);
}

// --large-text counts wherever it stands.
TEST(CommandLineTest, LargeTextAnywhere) {
  EXPECT_TRUE(pictureOptions(withProgram({"--snapshot-banner", "b.png", "--large-text"})).largeText);
  EXPECT_FALSE(pictureOptions(withProgram({"--snapshot-banner", "b.png"})).largeText);
}

struct ScreenCase {
  std::string text;
  std::optional<ScreenSize> size;
};

// Sides are split on a lower-case x; an upper-case X or a space spoils the text. Stray x's and a
// non-numeric piece between the numbers are passed over, but exactly two numbers must remain.
// Fractions are allowed, and each side must be above 0 and at most 16384, so inf, nan and 1e300
// give none.
TEST(CommandLineTest, ScreenTakesExactlyTwoSidesInRange) {
  const ScreenCase cases[] = {
      {"1440x900", ScreenSize{1440, 900}},
      {"1440X900", std::nullopt},
      {"1440x900x2", std::nullopt},
      {"1440xabcx900", ScreenSize{1440, 900}},
      {"x1440xx900x", ScreenSize{1440, 900}},
      {"1280.5x720", ScreenSize{1280.5, 720}},
      {"1440", std::nullopt},
      {"", std::nullopt},
      {"16384x1", ScreenSize{16384, 1}},
      // Sizes no screen has: none rather than a huge or empty picture.
      {"16385x900", std::nullopt},
      {"0x900", std::nullopt},
      {"-1440x900", std::nullopt},
      {"infx900", std::nullopt},
      {"nanx900", std::nullopt},
      {"1e300x900", std::nullopt},
      {"1440 x900", std::nullopt},
  };
  for (const ScreenCase& c : cases)
    EXPECT_EQ(screenSize(c.text), c.size) << c.text;
  EXPECT_EQ(pictureOptions(withProgram({"--screen", "1440x900"})).screen, (ScreenSize{1440, 900}));
  // A --screen with no value gives no screen.
  EXPECT_EQ(pictureOptions(withProgram({"--screen"})).screen, std::nullopt);
}

// A text of 100000 one-sided pieces gives none.
TEST(CommandLineTest, ScreenStopsReadingALongText) {
  std::string text;
  for (int i = 0; i < 100000; ++i)
    text += "1x";
  EXPECT_EQ(screenSize(text), std::nullopt);
}

// Builds the expected job; seconds default to kDefaultSharingSeconds.
Job make(JobKind kind, std::string path = {}, std::optional<std::string> variant = std::nullopt,
         int seconds = kDefaultSharingSeconds) {
  return Job{.kind = kind, .path = std::move(path), .variant = std::move(variant), .seconds = seconds};
}

struct JobCase {
  Arguments arguments;
  std::optional<Job> job;
};

// Kinds are tried in a fixed order, so the panel wins over the banner and the widget sample over
// the sharing check. The next argument after a path becomes the variant unless it starts with --,
// except for the account picture, which takes even --look. Settings ignores a variant. A sharing
// count must be a whole number in range, or 10 is used. A path may start with one dash, but one
// starting with -- is no path.
TEST(CommandLineTest, FirstJobThatAppliesWithItsArguments) {
  using enum JobKind;
  const JobCase cases[] = {
      {{"--snapshot-panel", "p.png", "--look", "moss"}, make(snapshotPanel, "p.png")},
      {{"--snapshot-panel", "p.png", "dark"}, make(snapshotPanel, "p.png", "dark")},
      {{"--snapshot-settings-account", "p.png", "--look", "moss"}, make(snapshotSettingsAccount, "p.png", "--look")},
      {{"--snapshot-settings-account", "p.png"}, make(snapshotSettingsAccount, "p.png")},
      // The order of the tests decides, not the order of the arguments.
      {{"--snapshot-banner", "b.png", "--snapshot-panel", "p.png"}, make(snapshotPanel, "p.png")},
      {{"--snapshot-panel", "p.png", "--snapshot-banner", "b.png"}, make(snapshotPanel, "p.png")},
      {{"--snapshot-takeover", "t.png", "wide"}, make(snapshotTakeover, "t.png", "wide")},
      {{"--snapshot-widget", "dir", "small"}, make(snapshotWidget, "dir", "small")},
      {{"--widget-sample"}, make(widgetSample)},
      {{"--snapshot-settings", "folder", "ignored"}, make(snapshotSettings, "folder")},
      {{"--check-sharing"}, make(checkSharing, "", std::nullopt, 10)},
      {{"--check-sharing", "3"}, make(checkSharing, "", std::nullopt, 3)},
      {{"--check-sharing", "three"}, make(checkSharing, "", std::nullopt, 10)},
      {{"--check-sharing", "3.5"}, make(checkSharing, "", std::nullopt, 10)},
      {{"--check-sharing", "99999999999"}, make(checkSharing, "", std::nullopt, 10)},
      {{"--check-update-feed"}, make(checkUpdateFeed)},
      {{"--check-sharing", "2", "--widget-sample"}, make(widgetSample)},
      // A picture switch without its path is passed over here; request() calls it a mistake.
      // A switch where the path goes is no path either, not even for the account picture.
      {{"--snapshot-settings-account", "--check-update-feed"}, make(checkUpdateFeed)},
      {{"--snapshot-panel", "--look", "moss"}, std::nullopt},
      {{"--snapshot-panel", "--look", "moss", "--snapshot-banner", "b.png"}, make(snapshotBanner, "b.png")},
      {{"--snapshot-settings-account", "--look", "moss"}, std::nullopt},
      {{"--snapshot-settings", "--large-text"}, std::nullopt},
      {{"--snapshot-widget", "-", "small"}, make(snapshotWidget, "-", "small")},
      {{"--check-update-feed", "--snapshot-settings-account"}, make(checkUpdateFeed)},
      {{"--check-update-feed", "--snapshot-panel"}, make(checkUpdateFeed)},
      {{"--snapshot-panel"}, std::nullopt},
      {{"--look", "moss", "--snapshot-panel"}, std::nullopt},
      {{"--snapshot-Panel", "p.png"}, std::nullopt},
      {{"pondrel://timer?minutes=5"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const JobCase& c : cases) {
    // Joins the arguments into a readable line for the failure message.
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += argument + " ";
    EXPECT_EQ(job(withProgram(c.arguments)), c.job) << shown;
  }
}

struct RequestCase {
  Arguments arguments;
  Request request;
};

// Help, as --help or -h, wins over everything, version included, and version wins over links. Both
// are matched exactly. A picture switch without a usable path is misuse even when another job
// could run, while unknown switches leave the application to run.
TEST(CommandLineTest, HelpAndVersionComeFirstAndAJobWithoutItsPathIsAMistake) {
  using enum JobKind;
  auto mistake = [](JobKind kind) { return Request{Mode::misuse, make(kind)}; };
  const RequestCase cases[] = {
      {{"--help"}, {Mode::printHelp}},
      {{"-h"}, {Mode::printHelp}},
      {{"--snapshot-panel", "p.png", "--help"}, {Mode::printHelp}},
      {{"--version", "-h"}, {Mode::printHelp}},
      {{"--version"}, {Mode::printVersion}},
      {{"pondrel://open", "--version"}, {Mode::printVersion}},
      {{"--Help"}, {Mode::runApplication}},
      {{"-help"}, {Mode::runApplication}},
      {{"--snapshot-panel"}, mistake(snapshotPanel)},
      {{"--look", "moss", "--snapshot-takeover"}, mistake(snapshotTakeover)},
      {{"--snapshot-banner"}, mistake(snapshotBanner)},
      {{"--snapshot-widget"}, mistake(snapshotWidget)},
      {{"--snapshot-settings-account"}, mistake(snapshotSettingsAccount)},
      {{"--snapshot-settings"}, mistake(snapshotSettings)},
      // A job that could run does not hide the mistake.
      {{"--check-update-feed", "--snapshot-panel"}, mistake(snapshotPanel)},
      {{"--snapshot-panel", "p.png", "--snapshot-banner"}, mistake(snapshotBanner)},
      // A switch where the file goes would be written as a file of that name.
      {{"--snapshot-panel", "--look", "moss"}, mistake(snapshotPanel)},
      {{"--snapshot-takeover", "--large-text", "t.png"}, mistake(snapshotTakeover)},
      {{"--snapshot-banner", "--"}, mistake(snapshotBanner)},
      {{"--snapshot-widget", "--screen", "1x1"}, mistake(snapshotWidget)},
      {{"--snapshot-settings-account", "--look", "moss"}, mistake(snapshotSettingsAccount)},
      {{"--snapshot-settings", "--look", "moss"}, mistake(snapshotSettings)},
      {{"--snapshot-settings-account", "a.png", "--look"},
       {Mode::runJob, make(snapshotSettingsAccount, "a.png", "--look")}},
      {{"--snapshot-panel", "-p.png"}, {Mode::runJob, make(snapshotPanel, "-p.png")}},
      // Jobs without a file, and the switches after a path, are no mistake.
      {{"--widget-sample"}, {Mode::runJob, make(widgetSample)}},
      {{"--check-sharing"}, {Mode::runJob, make(checkSharing)}},
      {{"--check-update-feed"}, {Mode::runJob, make(checkUpdateFeed)}},
      {{"--snapshot-panel", "p.png", "dark"}, {Mode::runJob, make(snapshotPanel, "p.png", "dark")}},
      // Other unknown switches stay ignored.
      {{"--snapshot-pannel", "p.png"}, {Mode::runApplication}},
      {{"--verbose", "pondrel://open"}, {Mode::runApplication}},
      {{}, {Mode::runApplication}},
  };
  for (const RequestCase& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += argument + " ";
    EXPECT_EQ(request(withProgram(c.arguments)), c.request) << shown;
  }
  // The program path is no switch.
  EXPECT_EQ(request({"--help"}).mode, Mode::runApplication);
}

TEST(CommandLineTest, ProgramPathIsNoSwitch) {
  EXPECT_EQ(job({"--check-update-feed"}), std::nullopt);
  // The link in first place is taken as the program path, so no links remain.
  EXPECT_EQ(links({"pondrel://open"}), Arguments{});
}

// Returns the path and an optional variant. A variant starting with -- is dropped, a single-dash
// one is kept, and a missing path or one starting with -- gives none.
TEST(CommandLineTest, SnapshotArgumentsTakeAVariantUnlessItIsASwitch) {
  EXPECT_EQ(snapshotArguments(withProgram({"--snapshot-panel", "p.png", "--look"}), "--snapshot-panel"),
            (SnapshotArguments{"p.png", std::nullopt}));
  EXPECT_EQ(snapshotArguments(withProgram({"--snapshot-panel", "p.png", "-x"}), "--snapshot-panel"),
            (SnapshotArguments{"p.png", "-x"}));
  EXPECT_EQ(snapshotArguments(withProgram({"--snapshot-panel"}), "--snapshot-panel"), std::nullopt);
  EXPECT_EQ(snapshotArguments(withProgram({"--snapshot-panel", "--look", "moss"}), "--snapshot-panel"), std::nullopt);
}

// Picture jobs are the snapshot kinds; the sample and both checks are not.
TEST(CommandLineTest, OnlyPictureJobsNeedTheOffscreenPlatform) {
  EXPECT_TRUE(isPictureJob(JobKind::snapshotPanel));
  EXPECT_TRUE(isPictureJob(JobKind::snapshotSettings));
  EXPECT_FALSE(isPictureJob(JobKind::widgetSample));
  EXPECT_FALSE(isPictureJob(JobKind::checkSharing));
  EXPECT_FALSE(isPictureJob(JobKind::checkUpdateFeed));
}

TEST(CommandLineTest, LinksAreThePondrelArgumentsInOrder) {
  EXPECT_EQ(links(withProgram({"pondrel://timer?minutes=5", "--look", "PONDREL://open", "https://x.example",
                               "pondrel:", "pondrelx://y"})),
            (Arguments{"pondrel://timer?minutes=5", "PONDREL://open"}));
}

}  // namespace
}  // namespace pondrel
