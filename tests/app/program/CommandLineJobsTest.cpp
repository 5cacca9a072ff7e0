/*
 * Checks CommandLineJobs::run, which picks the writer for the job's kind from the map and calls it
 * with the job and the picture options. It turns the result into an exit status and text on the
 * two streams. Success gives 0 and nothing on err, each failure gives one line on err, and a kind
 * with no writer is reported as not part of the build.
 */
#include "app/program/CommandLineJobs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pondrel {
namespace {

using CommandLine::Job;
using CommandLine::JobKind;
using CommandLine::PictureOptions;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the job against string streams so its output can be compared as text.
Outcome runWith(const Job& job, const std::map<JobKind, CommandLineJobs::Writer>& writers,
                const PictureOptions& options = {}) {
  std::ostringstream out;
  std::ostringstream err;
  int status = CommandLineJobs::run(job, options, writers, out, err);
  return {status, out.str(), err.str()};
}

// The writer must receive the job and the options exactly as given.
TEST(CommandLineJobsTest, AWrittenPictureEndsWithZeroAndGetsTheOptions) {
  std::optional<Job> seenJob;
  std::optional<PictureOptions> seenOptions;
  std::map<JobKind, CommandLineJobs::Writer> writers{
      {JobKind::snapshotPanel, [&](const Job& job, const PictureOptions& options) {
         seenJob = job;
         seenOptions = options;
         return Result<Done, QString>(Done{});
       }}};
  Job job{.kind = JobKind::snapshotPanel, .path = "p.png", .variant = "dark"};
  PictureOptions options{.look = Look::moss, .largeText = true, .screen = CommandLine::ScreenSize{1440, 900}};
  Outcome outcome = runWith(job, writers, options);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(seenJob, job);
  EXPECT_EQ(seenOptions, options);
}

// Control characters in a path or reason are printed as \xNN, so a newline becomes \x0A and a tab
// \x09, keeping the message on one line. A reason that names the file is printed as it is.
// Otherwise the path comes first, followed by the reason when there is one. A job without a path
// names its switch instead.
TEST(CommandLineJobsTest, AFileThatCouldNotBeWrittenIsAFailureWithItsReason) {
  using Written = Result<Done, QString>;
  std::map<JobKind, CommandLineJobs::Writer> writers{
      {JobKind::snapshotBanner,
       [](const Job& job, const PictureOptions&) {
         return Written(
             QStringLiteral("Could not write the picture to %1: No room.").arg(QString::fromStdString(job.path)));
       }},
      {JobKind::snapshotTakeover,
       [](const Job&, const PictureOptions&) { return Written(QStringLiteral("The screen is\ntoo big.")); }},
      {JobKind::snapshotWidget, [](const Job&, const PictureOptions&) { return Written(QString()); }},
      {JobKind::widgetSample, [](const Job&, const PictureOptions&) { return Written(QString()); }}};
  // The writer's reason, which names the file, is said once and on one line.
  Outcome banner = runWith(Job{.kind = JobKind::snapshotBanner, .path = "/no/such/dir/b\n.png"}, writers);
  EXPECT_NE(banner.status, 0);
  EXPECT_EQ(banner.err, "Could not write the picture to /no/such/dir/b\\x0A.png: No room.\n");
  EXPECT_EQ(banner.out, "");
  // A reason that does not name the file follows its name.
  Outcome takeover = runWith(Job{.kind = JobKind::snapshotTakeover, .path = "t.png"}, writers);
  EXPECT_NE(takeover.status, 0);
  EXPECT_EQ(takeover.err, "Could not write t.png: The screen is\\x0Atoo big.\n");
  // Without a reason, the file alone.
  Outcome widget = runWith(Job{.kind = JobKind::snapshotWidget, .path = "w\tdir"}, writers);
  EXPECT_NE(widget.status, 0);
  EXPECT_EQ(widget.err, "Could not write w\\x09dir.\n");
  Outcome sample = runWith(Job{.kind = JobKind::widgetSample}, writers);
  EXPECT_NE(sample.status, 0);
  EXPECT_EQ(sample.err, "Could not write the file of --widget-sample.\n");
}

TEST(CommandLineJobsTest, AJobWithoutItsWriterSaysSoInOneLine) {
  // With an empty map, every job lacks its writer.
  Outcome outcome = runWith(Job{.kind = JobKind::snapshotSettings, .path = "folder"}, {});
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.err, "--snapshot-settings is not part of this build yet.\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace pondrel
