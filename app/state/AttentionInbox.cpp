#include "app/state/AttentionInbox.h"

#include "core/base/Text.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DirectoryWatcher.h"
#include "platform/files/FileReader.h"
#include "platform/files/OpenFolder.h"
#include "platform/system/SystemClock.h"

#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pondrel {

namespace {

struct Entry {
  std::string name;
  Date modified;
  long long size = 0;
  bool isFile = true;
};

Date modificationDate(const struct stat& info) {
  return Date::fromUnix(static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9);
}

/// A message file: extension "json" exactly, not hidden.
bool isCandidateName(std::string_view name) {
  constexpr std::string_view extension = ".json";
  return name.size() > extension.size() && name.front() != '.' && name.ends_with(extension);
}

/// The folder's entries with their modification time, size and kind, hidden ones included;
/// false when the folder cannot be listed.
bool listEntries(const OpenFolder& folder, Date now, std::vector<Entry>& entries) {
  std::optional<std::vector<std::string>> names = folder.names(AttentionInbox::maxListedEntries);
  if (!names)
    return false;
  for (std::string& name : *names) {
    Entry entry{std::move(name), now, 0, true};
    struct stat info {};
    if (::fstatat(folder.fd(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.modified = modificationDate(info);
      entry.size = static_cast<long long>(info.st_size);
      entry.isFile = !S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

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

AttentionInbox::Pass AttentionInbox::read(Date now) {
  Pass pass;
  OpenFolder folder(folder_);
  std::vector<Entry> entries;
  if (!listEntries(folder, now, entries))
    return pass;
  auto remove = [&](const Entry& entry) { ::unlinkat(folder.fd(), entry.name.c_str(), 0); };

  std::vector<Entry> candidates;
  for (auto& entry : entries) {
    if (!entry.isFile)
      continue;
    if (isCandidateName(entry.name))
      candidates.push_back(std::move(entry));
    else if (std::abs(now - entry.modified) > strayAgeSeconds)
      remove(entry);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Entry& a, const Entry& b) {
    if (a.modified != b.modified)
      return a.modified < b.modified;
    return text::codePointLess(a.name, b.name);
  });
  if (candidates.size() > maxFilesPerPass)
    candidates.resize(maxFilesPerPass);

  for (const auto& entry : candidates) {
    if (entry.size > static_cast<long long>(maxFileBytes)) {
      remove(entry);
      continue;
    }
    auto file = FileReader::readAt(folder.fd(), entry.name, maxFileBytes);
    if (file.status == FileReader::Result::Status::tooLarge) {
      remove(entry);
      continue;
    }
    if (file.ok()) {
      if (auto message = AttentionMessage::parse(file.bytes, entry.modified)) {
        pass.messages.push_back(std::move(*message));
        remove(entry);
        continue;
      }
    }
    // An agent may still be writing it: look again shortly, else it is invalid for good.
    double age = now - entry.modified;
    if (age > -1 && age < 2)
      pass.wantsRetry = true;
    else
      remove(entry);
  }
  return pass;
}

}  // namespace pondrel
