#include "app/state/AttentionInbox.h"

#include "core/base/Text.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DirectoryWatcher.h"
#include "platform/files/FileReader.h"
#include "platform/files/OpenFolder.h"
#include "platform/system/SystemClock.h"
#include "platform/system/SystemLog.h"

#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace pondrel {

namespace {

/// The start of the private names files are moved to before they are read.
constexpr std::string_view kClaimPrefix = ".pondrel-claim-";

Date modificationDate(long long seconds, long long nanoseconds) {
  return Date::fromUnix(static_cast<double>(seconds) + static_cast<double>(nanoseconds) * 1e-9);
}

Date modificationDate(const struct stat& info) { return modificationDate(info.st_mtim.tv_sec, info.st_mtim.tv_nsec); }

/// A message file an agent left: extension "json" exactly, not hidden.
bool isMessageName(std::string_view name) {
  constexpr std::string_view extension = ".json";
  return name.size() > extension.size() && name.front() != '.' && name.ends_with(extension);
}

bool isClaimName(std::string_view name) { return name.starts_with(kClaimPrefix); }

/// Deletes the files among `names` whose modification time lies more than the stray age
/// from `now`; folders stay, and so does whatever cannot be looked at.
void sweepStrays(const OpenFolder& folder, const std::vector<std::string>& names, Date now) {
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
      continue;
    if (std::abs(now - modificationDate(info)) > AttentionInbox::strayAgeSeconds)
      ::unlinkat(folder.fd(), name.c_str(), 0);
  }
}

}  // namespace

struct AttentionInbox::Candidate {
  std::string name;
  Date modified;
  /// Already under a private name (left by a run that ended, or kept for a second look).
  bool claimed = false;
};

AttentionInbox::AttentionInbox(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), clock_(SystemClock::now) {
  scheduleRetry_ = [this](std::function<void()> task) {
    QTimer::singleShot(retryDelayMilliseconds, this, std::move(task));
  };
}

AttentionInbox::~AttentionInbox() = default;

std::filesystem::path AttentionInbox::defaultFolder() { return DataFolder::inbox(); }

bool AttentionInbox::isWatching() const { return watcher_ && watcher_->isWatching(); }

void AttentionInbox::start() {
  DataFolder::makePrivate(folder_);
  if (!watcher_) {
    watcher_ = new DirectoryWatcher(folder_, this);
    connect(watcher_, &DirectoryWatcher::changed, this, [this] { drain(clock_()); });
  }
  watcher_->start();
  drain(clock_());
}

void AttentionInbox::drain(Date now) {
  Pass pass = read(now);
  if (!pass.messages.empty() && onMessages)
    onMessages(pass.messages);
  if (pass.stoppedAtLimit)
    scheduleFollowUp();
  if (!pass.wantsRetry || retryPending_)
    return;
  retryPending_ = true;
  QPointer<AttentionInbox> self(this);
  scheduleRetry_([self] {
    if (!self)
      return;
    self->retryPending_ = false;
    self->drain(self->clock_());
  });
}

void AttentionInbox::scheduleFollowUp() {
  if (followUpPending_)
    return;
  followUpPending_ = true;
  // One turn of the event loop between the parts of a backlog, so that the bus and the
  // surfaces are answered while it is read.
  QTimer::singleShot(0, this, [this] {
    followUpPending_ = false;
    drain(clock_());
  });
}

AttentionInbox::Pass AttentionInbox::read(Date now) {
  Pass pass;
  OpenFolder folder(folder_, OpenFolder::Link::refuse);
  std::vector<Candidate> candidates;
  if (!folder) {
    noteRefusedFolder();
    return pass;
  }
  // A link put at its place later is told again.
  refusalNoted_ = false;
  if (!listCandidates(folder, now, candidates))
    return pass;
  // Names are unique, so the order is total; only the part this pass takes is put in order.
  const bool more = candidates.size() > maxFilesPerPass;
  const auto taken = more ? candidates.begin() + maxFilesPerPass : candidates.end();
  std::partial_sort(candidates.begin(), taken, candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.modified != b.modified)
      return a.modified < b.modified;
    return text::codePointLess(a.name, b.name);
  });
  candidates.erase(taken, candidates.end());
  bool progressed = false;
  for (const Candidate& candidate : candidates)
    progressed = take(folder, candidate, now, pass) || progressed;
  // A pass that could move nothing (a folder that refuses changes) would only repeat itself.
  pass.stoppedAtLimit = more && progressed;
  return pass;
}

bool AttentionInbox::listCandidates(const OpenFolder& folder, Date now, std::vector<Candidate>& candidates) const {
  std::vector<std::string> messageNames;
  std::vector<std::string> strayNames;
  std::size_t seen = 0;
  bool listed = folder.visitNames([&](std::string_view name) {
    if (!isMessageName(name) && !isClaimName(name)) {
      if (strayNames.size() < maxStrayChecks)
        strayNames.emplace_back(name);
    } else if (messageNames.size() < maxListedEntries && !delivered_.contains(name)) {
      messageNames.emplace_back(name);
    }
    return ++seen < maxScannedEntries;
  });
  if (!listed)
    return false;
  sweepStrays(folder, strayNames, now);
  for (std::string& name : messageNames) {
    struct stat info {};
    const bool known = ::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (known && S_ISDIR(info.st_mode))
      continue;
    const bool claimed = isClaimName(name);
    candidates.push_back(Candidate{std::move(name), known ? modificationDate(info) : now, claimed});
  }
  return true;
}

std::optional<std::string> AttentionInbox::claim(const OpenFolder& folder, const std::string& name) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Names in the order of their claims, also across runs, so that files of equal age left
    // behind keep their order.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    lastClaim_ =
        std::max<std::uint64_t>(lastClaim_ + 1, static_cast<std::uint64_t>(std::max<long long>(nanoseconds, 0)));
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%020llu-%ld", static_cast<unsigned long long>(lastClaim_),
                  static_cast<long>(::getpid()));
    std::string claimed = std::string(kClaimPrefix) + suffix;
    int moved = ::renameat2(folder.fd(), name.c_str(), folder.fd(), claimed.c_str(), RENAME_NOREPLACE);
    // A file system without the no-replace mode: the name is unique without it.
    if (moved != 0 && errno == EINVAL)
      moved = ::renameat(folder.fd(), name.c_str(), folder.fd(), claimed.c_str());
    if (moved == 0)
      return claimed;
    if (errno != EEXIST)
      return std::nullopt;
  }
  return std::nullopt;
}

bool AttentionInbox::take(const OpenFolder& folder, const Candidate& candidate, Date now, Pass& pass) {
  std::string name = candidate.name;
  if (!candidate.claimed) {
    std::optional<std::string> claimed = claim(folder, name);
    // Gone already, or the folder refuses changes: a later pass looks again.
    if (!claimed)
      return false;
    name = std::move(*claimed);
  }
  auto remove = [&] { return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 || !candidate.claimed; };

  FileReader::Result file = FileReader::readAt(folder.fd(), name, maxFileBytes);
  if (file.status == FileReader::Result::Status::tooLarge)
    return remove();
  Date modified =
      file.ok() ? modificationDate(file.stamp.modifiedSeconds, file.stamp.modifiedNanoseconds) : candidate.modified;
  if (file.ok()) {
    if (auto message = AttentionMessage::parse(file.bytes, modified)) {
      delivered_.emplace(name, file.stamp);
      pass.messages.push_back(std::move(*message));
      return true;
    }
  }
  // An agent may still be writing it: look again shortly, else it is invalid for good.
  double age = now - modified;
  if (age > -1 && age < 2) {
    pass.wantsRetry = true;
    return !candidate.claimed;
  }
  return remove();
}

void AttentionInbox::discardDelivered() {
  if (delivered_.empty())
    return;
  OpenFolder folder(folder_, OpenFolder::Link::refuse);
  if (!folder)
    return;
  std::erase_if(delivered_, [&](const auto& entry) {
    const auto& [name, read] = entry;
    struct stat info {};
    if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT;
    // Only the file that was read goes; anything else under its name is read by a later pass.
    if (info.st_dev != read.device || info.st_ino != read.inode)
      return true;
    return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 || errno == ENOENT;
  });
}

void AttentionInbox::noteRefusedFolder() {
  struct stat info {};
  if (refusalNoted_ || ::lstat(folder_.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
    return;
  refusalNoted_ = true;
  SystemLog::write("The agent inbox " + folder_.string() +
                   " is a symbolic link; Pondrel reads nothing through it and deletes nothing where it leads. "
                   "Replace it with a folder to receive agents' questions.");
  if (onRefusedFolder)
    onRefusedFolder();
}

}  // namespace pondrel
