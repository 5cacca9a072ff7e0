#include "app/program/CommandLineJobs.h"

#include "app/headsup/BannerSnapshot.h"
#include "app/localization/FormatContext.h"
#include "app/menubar/PanelSnapshot.h"
#include "app/program/SettingsAccountSnapshot.h"
#include "app/program/SettingsSnapshot.h"
#include "app/sharing/ScreenShareDetector.h"
#include "app/takeover/TakeoverSnapshot.h"
#include "app/theme/Theme.h"
#include "app/updates/UpdateFeedProbe.h"
#include "app/widgetfeed/WidgetPictures.h"
#include "core/base/Text.h"

#include <QFile>

#include <cmath>
#include <iostream>
#include <ostream>
#include <string>

namespace pondrel::CommandLineJobs {

using CommandLine::Job;
using CommandLine::JobKind;
using CommandLine::PictureOptions;

namespace {

constexpr int kFailed = 1;

/// The sample file job says on standard output what it wrote or why not, so its failure
/// carries no reason of its own.
Result<Done, QString> sampleFileWritten() {
  if (WidgetPictures::writeSampleFile(std::cout))
    return Done{};
  return QString();
}

/// The picture size of "--screen"; a side that is no whole number of pixels in range becomes
/// 0, which the writer refuses.
std::optional<QSize> pictureSize(const std::optional<CommandLine::ScreenSize>& screen) {
  if (!screen)
    return std::nullopt;
  auto side = [](double value) {
    double rounded = std::round(value);
    return rounded >= 1 && rounded <= TakeoverSnapshot::kLargestSide ? static_cast<int>(rounded) : 0;
  };
  return QSize(side(screen->width), side(screen->height));
}

}  // namespace

std::map<JobKind, Writer> writers() {
  // A picture job without a writer here prints that it is not built and fails.
  return {
      {JobKind::snapshotPanel,
       [](const Job& job, const PictureOptions& options) {
         std::optional<double> maxHeight;
         if (options.screen)
           maxHeight = options.screen->height;
         return PanelSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                     options.lookOrDefault(), maxHeight, FormatContext::system());
       }},
      {JobKind::snapshotTakeover,
       [](const Job& job, const PictureOptions& options) {
         Theme::use(options.lookOrDefault());
         return TakeoverSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                        options.largeText, pictureSize(options.screen), FormatContext::system());
       }},
      {JobKind::snapshotBanner,
       [](const Job& job, const PictureOptions& options) {
         Theme::use(options.lookOrDefault());
         return BannerSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                      options.largeText, FormatContext::system());
       }},
      {JobKind::snapshotWidget,
       [](const Job& job, const PictureOptions& options) {
         return WidgetPictures::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                      options.lookOrDefault());
       }},
      {JobKind::widgetSample, [](const Job&, const PictureOptions&) { return sampleFileWritten(); }},
      {JobKind::snapshotSettings,
       [](const Job& job, const PictureOptions&) { return SettingsSnapshot::write(job.path, std::cout); }},
      {JobKind::snapshotSettingsAccount,
       [](const Job& job, const PictureOptions&) {
         return SettingsAccountSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant);
       }},
  };
}

int run(const Job& job, const PictureOptions& options, const std::map<JobKind, Writer>& writers, std::ostream& out,
        std::ostream& err) {
  switch (job.kind) {
  case JobKind::checkSharing:
    ScreenShareDetector().printReadings(job.seconds);
    return 0;
  case JobKind::checkUpdateFeed:
    return UpdateFeedProbe(UpdateFeedSettings::fromBuild()).run(out);
  default:
    break;
  }
  auto writer = writers.find(job.kind);
  if (writer == writers.end() || !writer->second) {
    err << CommandLine::switchName(job.kind) << " is not part of this build yet.\n";
    return kFailed;
  }
  Result<Done, QString> written = writer->second(job, options);
  if (written)
    return 0;
  // A picture job whose file is missing must not look like a success to the script that ran it.
  // One line says so: a reason that names the file (as the picture writer's do) alone, any
  // other after the file's name.
  const std::string reason = written.error().toStdString();
  const std::string file = job.path.empty() ? "the file of " + std::string(CommandLine::switchName(job.kind))
                                            : text::escapedControls(job.path);
  if (reason.empty())
    err << "Could not write " << file << ".\n";
  else if (!job.path.empty() && reason.find(job.path) != std::string::npos)
    err << text::escapedControls(reason) << '\n';
  else
    err << "Could not write " << file << ": " << text::escapedControls(reason) << '\n';
  return kFailed;
}

int run(const Job& job, const PictureOptions& options, std::ostream& out, std::ostream& err) {
  return run(job, options, writers(), out, err);
}

}  // namespace pondrel::CommandLineJobs
