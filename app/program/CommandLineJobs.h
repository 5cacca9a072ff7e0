#pragma once

#include "app/program/CommandLine.h"
#include "core/base/Result.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <map>

namespace pondrel {

/// Runs one command-line job and answers the process's exit status. The caller has made the
/// application object: a QApplication (on the offscreen platform) for picture jobs, at least
/// a QCoreApplication for the others.
namespace CommandLineJobs {

/// Writes a job's picture or sample file. A failure says why nothing was written, or is
/// empty when the writer has already said so itself.
using Writer = std::function<Result<Done, QString>(const CommandLine::Job&, const CommandLine::PictureOptions&)>;

/// The writers of this build, by job; a job without one is not part of this build.
std::map<CommandLine::JobKind, Writer> writers();

/// Reports go to `out`; a file that could not be written, with the reason the writer gave, or
/// a job this build lacks, is said in one line on `err` and answers a non-zero status.
int run(const CommandLine::Job& job, const CommandLine::PictureOptions& options,
        const std::map<CommandLine::JobKind, Writer>& writers, std::ostream& out, std::ostream& err);

/// With the writers of this build.
int run(const CommandLine::Job& job, const CommandLine::PictureOptions& options, std::ostream& out, std::ostream& err);

}  // namespace CommandLineJobs

}  // namespace pondrel
