#include "platform/system/QSettingsDefaults.h"

#include "core/base/Json.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"
#include "platform/system/SystemLog.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pondrel {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

/// A hand-edited file is small; a larger one is not looked through line by line.
constexpr std::size_t kMaxWrittenBytes = 1 << 20;
/// Room for QSettings' lock file and the lines it adds, over the size of the file.
constexpr std::size_t kProbeMargin = 4096;

/// The process's file-creation mask, narrowed to owner-only while it lives. QSettings makes
/// its lock file, and a first settings file, with the ordinary permissions; under this mask
/// they are private from the start. The mask is the process's: files other threads make in
/// that moment come out owner-only too, which is what Pondrel wants of its files anyway.
class PrivateFileMask {
public:
  PrivateFileMask() : previous_(::umask(077)) {}
  ~PrivateFileMask() { ::umask(previous_); }
  PrivateFileMask(const PrivateFileMask&) = delete;
  PrivateFileMask& operator=(const PrivateFileMask&) = delete;

private:
  mode_t previous_;
};

/// Why the settings file must not be read: it is there but is not a regular file (a FIFO,
/// a device, a folder). A link to a regular file is read like the file.
std::optional<SaveError> notRegular(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode))
    return std::nullopt;
  return SaveError{file, "Not a regular file"};
}

/// Why the settings file must not be written now: QSettings opens its lock file, following a
/// link, to see who holds it, so a FIFO there blocks it for good and a folder makes it wait.
std::optional<SaveError> lockInTheWay(const std::filesystem::path& file) {
  const std::filesystem::path lock = file.string() + ".lock";
  struct stat info {};
  if (::lstat(lock.c_str(), &info) != 0 || S_ISREG(info.st_mode))
    return std::nullopt;
  return SaveError{file, "Its lock file " + lock.filename().string() + " is not a regular file"};
}

/// QSettings tells only that a save failed, not why. The cause is found by taking its steps
/// again: opening the file for writing, then writing at least as much beside it.
std::string failureReason(const std::filesystem::path& file, std::size_t bytes) {
  int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0)
    ::close(fd);
  else if (errno != ENOENT)
    return SaveError::fromErrno(file, errno).reason;
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0)
    bytes += static_cast<std::size_t>(info.st_size);
  const std::filesystem::path probe = file.parent_path() / ("." + file.filename().string() + ".probe");
  SaveOutcome trial = AtomicFile::write(probe, std::string(bytes + kProbeMargin, '\n'));
  ::unlink(probe.c_str());
  return trial ? "Unknown error" : trial.error().reason;
}

/// Whether a text is a JSON record or list: what every value held as JSON is.
bool isJsonRecord(const QString& text) {
  QString trimmed = text.trimmed();
  return (trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) && json::parse(trimmed.toStdString());
}

/// Whether a text looks like JSON that lost its quotes to the INI reader.
bool lostItsQuotes(const QString& text) {
  QString trimmed = text.trimmed();
  return (trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) && !isJsonRecord(trimmed);
}

/// The value of `key` as its line stands in the file: the last such line of the file's
/// general section, as the INI reader takes the last one too.
std::optional<QString> writtenValue(const std::filesystem::path& file, std::string_view key) {
  FileReader::Result read = FileReader::read(file, kMaxWrittenBytes);
  if (!read.ok())
    return std::nullopt;
  const QString wanted = toQString(key);
  std::optional<QString> found;
  bool general = true;
  for (const QString& rawLine : QString::fromStdString(read.bytes).split(u'\n')) {
    QString line = rawLine.trimmed();
    if (line.startsWith(u'[')) {
      general = line.compare(QStringLiteral("[General]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    qsizetype equals = line.indexOf(u'=');
    if (!general || line.startsWith(u';') || equals <= 0 || line.left(equals).trimmed() != wanted)
      continue;
    found = line.mid(equals + 1).trimmed();
  }
  return found;
}

}  // namespace

// Named outright: QSettings' own user-scope name for the INI format ends in ".ini".
QSettingsDefaults::QSettingsDefaults(SaveReporting* reports)
    : QSettingsDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            QStringLiteral("/Pondrel/Pondrel.conf"),
                        Folder::own, reports) {}

QSettingsDefaults::QSettingsDefaults(const QString& filePath, SaveReporting* reports)
    : QSettingsDefaults(filePath, Folder::callers, reports) {}

QSettingsDefaults::QSettingsDefaults(const QString& filePath, Folder folder, SaveReporting* reports)
    : path_(filePath), file_(QFileInfo(filePath).absoluteFilePath().toStdString()), folder_(folder), reports_(reports) {
  if (std::optional<SaveError> refused = open()) {
    SystemLog::write("The settings file " + file_.string() + " is not read: " + refused->reason +
                     ". The defaults are used.");
    report(reports_, file_, *refused);
  }
}

QSettingsDefaults::~QSettingsDefaults() { saves_.flush(); }

std::optional<SaveError> QSettingsDefaults::open() {
  if (std::optional<SaveError> refused = notRegular(file_))
    return refused;
  settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
  return std::nullopt;
}

void QSettingsDefaults::save() {
  std::optional<SaveError> refused = settings_ ? notRegular(file_) : open();
  if (!refused)
    refused = lockInTheWay(file_);
  if (refused) {
    // The changes wait in `held_`; nothing held, nothing owed.
    if (!held_.empty())
      saves_.saveFailed();
    report(reports_, file_, *refused);
    return;
  }
  const std::filesystem::path folder = file_.parent_path();
  std::error_code error;
  // Made before QSettings makes it with the ordinary permissions; while it is 0700 nobody
  // else can open the new file in the moment before it is tightened below.
  if (folder_ == Folder::own || !std::filesystem::exists(folder, error)) {
    // A folder that cannot be made is the cause to tell, not the write that would follow.
    if (const SaveOutcome made = DataFolder::makeFolderFor(file_); !made) {
      if (!held_.empty())
        saves_.saveFailed();
      report(reports_, file_, made);
      return;
    }
  }
  // Tightened first as well, so the replacement written next takes over a private file.
  AtomicFile::restrictToOwner(file_);
  std::size_t bytes = 0;
  bool ok = false;
  {
    PrivateFileMask mask;
    // A fresh QSettings shares the file's contents and pending changes with `settings_`, but
    // starts without an error: QSettings keeps the first error it met for good.
    QSettings writer(path_, QSettings::IniFormat);
    for (const auto& [key, value] : held_) {
      bytes += key.size() + value.value_or("").size();
      if (value)
        writer.setValue(toQString(key), toQString(*value));
      else
        writer.remove(toQString(key));
    }
    writer.sync();
    ok = writer.status() == QSettings::NoError;
  }
  // What did not reach the file is still pending in QSettings, which writes it next time.
  held_.clear();
  AtomicFile::restrictToOwner(file_);
  if (!ok)
    saves_.saveFailed();
  report(reports_, file_, ok ? SaveOutcome(Done{}) : SaveOutcome(SaveError{file_, failureReason(file_, bytes)}));
}

std::optional<std::string> QSettingsDefaults::text(std::string_view key) const {
  if (key.empty())
    return std::nullopt;
  if (auto held = held_.find(key); held != held_.end())
    return held->second;
  if (!settings_)
    return std::nullopt;
  QVariant value = settings_->value(toQString(key));
  switch (value.typeId()) {
  case QMetaType::QString:
    if (lostItsQuotes(value.toString()))
      return asWritten(key, value.toString().toStdString());
    return value.toString().toStdString();
  case QMetaType::QByteArray:
    return value.toByteArray().toStdString();
  case QMetaType::QStringList:
    // The INI reader splits a value written without quotes at its commas.
    return asWritten(key, value.toStringList().join(QStringLiteral(", ")).toStdString());
  default:
    return std::nullopt;
  }
}

std::string QSettingsDefaults::asWritten(std::string_view key, const std::string& read) const {
  // Only a record or a list: a line in quotes is a JSON string, which the reader read right.
  if (std::optional<QString> written = writtenValue(file_, key); written && isJsonRecord(*written))
    return written->toStdString();
  return read;
}

void QSettingsDefaults::setText(std::string_view key, std::string_view value) {
  if (key.empty())
    return;
  held_[std::string(key)] = std::string(value);
  saves_.request();
}

void QSettingsDefaults::remove(std::string_view key) {
  // QSettings reads an empty key as "everything".
  if (key.empty())
    return;
  held_[std::string(key)] = std::nullopt;
  saves_.request();
}

}  // namespace pondrel
