/*
 * Checks the usage text against the tables it is built from. The first test requires every job
 * switch, look name, job variant and general option to appear in the usage, and requires the
 * version line to carry a version. The second test takes each variant the usage names for the
 * snapshot jobs and compares what that job produces with the variant against what it produces with
 * none. A variant counts only if the two results differ, so a misspelt variant name fails. Jobs
 * without a comparer in the map are skipped.
 */
#include "app/program/CommandLineUsage.h"

#include "app/headsup/BannerSnapshot.h"
#include "app/localization/FormatContext.h"
#include "app/menubar/PanelSnapshot.h"
#include "app/program/CommandLine.h"
#include "app/program/SettingsAccountSnapshot.h"
#include "app/state/SettingsStore.h"
#include "app/widgetfeed/WidgetPictures.h"
#include "core/base/Calendar.h"
#include "core/model/SettingsValues.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pondrel {
namespace {

using namespace CommandLineUsage;

TEST(CommandLineUsageTest, NamesEveryJobVariantAndLook) {
  const std::string usage = text();
  // The trailing space requires the switch to stand on its own in the text, not merely as the
  // start of a longer switch.
  for (CommandLine::JobKind kind : CommandLine::allJobs())
    EXPECT_NE(usage.find(std::string(CommandLine::switchName(kind)) + " "), std::string::npos)
        << CommandLine::switchName(kind);
  for (const auto& [look, name] : kLookTexts.entries)
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  for (const JobVariants& job : variants())
    for (std::string_view variant : job.variants)
      EXPECT_NE(usage.find(std::string(variant)), std::string::npos) << variant;
  for (std::string_view option : {"--look NAME", "--large-text", "--screen WIDTHxHEIGHT", "-h, --help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_TRUE(versionLine().starts_with("pondrel ")) << versionLine();
  // Anything longer than "pondrel " plus a newline means some text follows the program name.
  EXPECT_GT(versionLine().size(), std::string("pondrel \n").size()) << "no version in this build";
}

// A variant the usage names must draw something other than the job's default picture; a
// misspelt name would silently draw the default.
TEST(CommandLineUsageTest, EveryNamedVariantIsOneTheJobDraws) {
  // One fixed instant feeds both sides of every comparison, so the passing time can never make a
  // variant differ from the default.
  const Date now = Date::fromUnix(1773046800);
  const Calendar calendar = Calendar::utc();
  auto panelScene = [&](const std::optional<std::string>& variant) {
    auto scene = PanelSnapshot::scene(variant, Look::ember, std::nullopt,
                                      FormatContext{QLocale::c(), calendar, [now] { return now; }});
    // A panel variant differs if either the store's settings or the sample state differ.
    return std::make_pair(scene->store->settings(), PanelSnapshot::sampleState(variant, now));
  };
  const std::map<std::string_view, std::function<bool(const std::optional<std::string>&)>> differsFromDefault = {
      {"--snapshot-panel", [&](const auto& variant) { return panelScene(variant) != panelScene(std::nullopt); }},
      {"--snapshot-banner",
       [&](const auto& variant) {
         return BannerSnapshot::sampleContent(variant, now, calendar) !=
                BannerSnapshot::sampleContent(std::nullopt, now, calendar);
       }},
      {"--snapshot-widget",
       [&](const auto& variant) {
         auto sample = WidgetPictures::sample(variant, Look::ember, now);
         auto standard = WidgetPictures::sample(std::nullopt, Look::ember, now);
         // A widget variant that changes only the size still counts as different.
         return sample.snapshot != standard.snapshot || sample.size != standard.size;
       }},
      {"--snapshot-settings-account",
       [](const auto& variant) {
         return SettingsAccountSnapshot::variantFor(variant) != SettingsAccountSnapshot::variantFor(std::nullopt);
       }},
  };
  for (const JobVariants& job : variants()) {
    // Jobs are matched by their switch text, so a job whose switch has no entry here is not
    // checked.
    auto check = differsFromDefault.find(job.jobSwitch);
    // The takeover's variants are each checked against their texts by its own tests.
    if (check == differsFromDefault.end())
      continue;
    for (std::string_view variant : job.variants)
      EXPECT_TRUE(check->second(std::string(variant))) << job.jobSwitch << " " << variant;
  }
}

}  // namespace
}  // namespace pondrel
