/*
 * Runs one command-line job. run handles the sharing and update-feed checks directly, and looks
 * every other kind up in a map of picture writers. A missing writer or a failed write is reported
 * on err with exit code 1. writers builds the default map; the four-argument run uses it, while
 * the five-argument form takes any map.
 */
#include "app/main/CommandLineJobs.h"

#include "app/headsup/BannerSnapshot.h"
#include "app/menubar/PanelSnapshot.h"
#include "app/sharing/ScreenShareDetector.h"
#include "app/theme/Theme.h"
#include "app/updates/UpdateFeedProbe.h"
#include "core/base/Text.h"

#include <QFile>

#include <ostream>

namespace pondrel::CommandLineJobs {

using CommandLine::Job;
using CommandLine::JobKind;
using CommandLine::PictureOptions;

namespace {

// Exit status of every failed job; success is 0.
constexpr int kFailed = 1;

}  // namespace

std::map<JobKind, Writer> writers() {
  // Each picture writer joins here with one line, e.g.
  // {JobKind::snapshotPanel, [](const Job& j, const PictureOptions& o) { return PanelSnapshot::write(...); }},
  return {
      {JobKind::snapshotPanel,
       [](const Job& job, const PictureOptions& options) {
         std::optional<double> maxHeight;
         // The screen's height, when given, caps the panel picture's height.
         if (options.screen)
           maxHeight = options.screen->height;
         // Each lambda returns the negation of its write call, and run counts true as written. So
         // the write result must test false on success.
         return !PanelSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                      options.lookOrDefault(), maxHeight);
       }},
      {JobKind::snapshotBanner,
       [](const Job& job, const PictureOptions& options) {
         // The banner writer takes no look, so the look is applied through Theme::use before it
         // draws.
         Theme::use(options.lookOrDefault());
         return !BannerSnapshot::write(QFile::decodeName(QByteArray::fromStdString(job.path)), job.variant,
                                       options.largeText);
       }},
  };
}

int run(const Job& job, const PictureOptions& options, const std::map<JobKind, Writer>& writers,
        std::ostream& out, std::ostream& err) {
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
  // A kind absent from the map, or mapped to an empty function, is reported rather than called.
  if (writer == writers.end() || !writer->second) {
    err << CommandLine::switchName(job.kind) << " is not part of this build yet.\n";
    return kFailed;
  }
  if (writer->second(job, options))
    return 0;
  // A picture job whose file is missing must not look like a success to the script that ran it.
  if (job.path.empty())
    err << "Could not write the file of " << CommandLine::switchName(job.kind) << ".\n";
  else
    err << "Could not write " << text::escapedControls(job.path) << ".\n";
  return kFailed;
}

int run(const Job& job, const PictureOptions& options, std::ostream& out, std::ostream& err) {
  return run(job, options, writers(), out, err);
}

}  // namespace pondrel::CommandLineJobs
