/*
 * Plays the alert sounds and manages the folder of imported sound files. Each request is packed
 * with copies of the folder and the shared output into work that the runner starts, so the work
 * never reaches back into the object. Named sounds map to sound-theme events, and custom files
 * play directly with the alert's named sound as the fallback. Imports copy through a temporary
 * file and a rename, removal touches only regular files, and the folder chain is created private
 * on the first import.
 */
#include "app/sound/AlertSound.h"

#include "platform/sound/CanberraSoundOutput.h"
#include "platform/sound/SoundFile.h"
#include "platform/system/BackgroundWork.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace pondrel {

namespace {

namespace fs = std::filesystem;

// Each stored name plays the freedesktop theme event closest to its character.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kThemeEvents = {{
    {"Glass", "bell"},
    {"Ping", "message"},
    {"Hero", "complete"},
    {"Funk", "dialog-warning"},
    {"Submarine", "message-new-instant"},
    {"Basso", "dialog-error"},
    {"Blow", "window-attention"},
    {"Pop", "dialog-information"},
}};

// lstat is used rather than stat, so a symbolic link counts as not regular even when it points at
// a regular file.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    // A write of zero bytes also counts as failure, so a descriptor that accepts nothing cannot
    // loop forever; a short write advances and sends the rest.
    if (written <= 0)
      return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool copyContents(int from, int to) {
  std::array<char, 64 * 1024> buffer{};
  for (;;) {
    ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return false;
    // A read of zero bytes is end of file, the only way out that succeeds.
    if (count == 0)
      return true;
    if (!writeAll(to, buffer.data(), static_cast<std::size_t>(count)))
      return false;
  }
}

/// Copies a regular file to `destination` through a private temporary file in the same
/// folder, so the destination is replaced whole or not at all.
bool copyAtomically(const std::string& source, const std::string& folder, const std::string& destination) {
  // O_NONBLOCK keeps the open from waiting when the source is a pipe; the fstat below then refuses
  // anything that is not a regular file.
  int from = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (from < 0)
    return false;
  struct stat info {};
  if (::fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(from);
    return false;
  }
  std::string temporary = folder + "/.import-XXXXXX";
  // mkostemp replaces the six X characters with a unique suffix and creates the file for this user
  // only; it lives in the destination's folder, so the rename stays on one file system.
  int to = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (to < 0) {
    ::close(from);
    return false;
  }
  // The fsync comes before the rename, so the new name never points at contents that are not yet
  // on disk.
  bool ok = copyContents(from, to) && ::fsync(to) == 0;
  ::close(from);
  // The close is written first so it runs even after a failed copy, and its own failure also fails
  // the copy.
  ok = ::close(to) == 0 && ok;
  if (ok)
    ok = ::rename(temporary.c_str(), destination.c_str()) == 0;
  // After any failure, including a failed rename, no temporary file is left behind and the old
  // destination is untouched.
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::optional<std::string_view> AlertSound::themeEvent(std::string_view name) {
  for (const auto& [stored, event] : kThemeEvents)
    if (stored == name)
      return event;
  return std::nullopt;
}

std::string AlertSound::defaultFolder() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return (data + QStringLiteral("/Pondrel/sounds")).toStdString();
}

// For example, "/music/Ping.ogg/" loses its trailing slash and becomes "Ping.ogg". "a/.." gives
// "..", which is refused, and so is a name holding a NUL byte, which the system calls would cut
// short.
std::optional<std::string> AlertSound::storedName(std::string_view name) {
  while (!name.empty() && name.back() == '/')
    name.remove_suffix(1);
  if (auto slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  return std::string(name);
}

AlertSound::AlertSound()
    : AlertSound(defaultFolder(), std::make_unique<CanberraSoundOutput>(),
                 [queue = BackgroundWork::SerialQueue()](std::function<void()> work) { queue.add(std::move(work)); }) {}

AlertSound::AlertSound(std::string folder, std::unique_ptr<SoundOutput> output, Runner run)
    : folder_(std::move(folder)), output_(std::move(output)), run_(std::move(run)) {}

void AlertSound::play(const Request& request) {
  // The work captures its own copies and the shared output rather than this, since it may run
  // after the object is gone.
  auto work = [output = output_, folder = folder_, request] {
    // Stopping first is what keeps a single sound playing at a time.
    output->stop();
    if (const AlertSettings* settings = request.settings())
      playAlert(*output, folder, *settings);
    else if (const std::string* name = request.systemName())
      playNamed(*output, *name);
  };
  if (!run_) {
    work();
    return;
  }
  run_(std::move(work));
}

void AlertSound::playAlert(SoundOutput& output, const std::string& folder, const AlertSettings& settings) {
  // The settings choose between a custom file and a named sound; the predicate lets them check the
  // sounds folder for the file.
  AlertSoundChoice choice = settings.alertSound([&folder](const std::string& name) { return isFileIn(folder, name); });
  if (choice.kind == AlertSoundChoice::Kind::custom) {
    std::optional<std::string> path = pathIn(folder, choice.name);
    // A missing or unsafe name, a file the sound reader cannot play, or a refused playback falls
    // back to the alert's named sound.
    if (path && SoundFile::isPlayable(*path) && output.playFile(*path))
      return;
    playNamed(output, settings.soundName);
    return;
  }
  playNamed(output, choice.name);
}

void AlertSound::playNamed(SoundOutput& output, std::string_view name) {
  // A name with no theme event plays nothing.
  if (std::optional<std::string_view> event = themeEvent(name))
    output.playEvent(std::string(*event));
}

std::optional<std::string> AlertSound::pathIn(const std::string& folder, std::string_view name) {
  std::optional<std::string> stored = storedName(name);
  if (!stored)
    return std::nullopt;
  return folder + "/" + *stored;
}

bool AlertSound::isFileIn(const std::string& folder, const std::string& name) {
  std::optional<std::string> path = pathIn(folder, name);
  std::error_code error;
  // Unlike removeFile, this follows links, so a link to a regular file counts as present; an error
  // reads as absent.
  return path && fs::is_regular_file(*path, error);
}

bool AlertSound::fileExists(const std::string& name) const { return isFileIn(folder_, name); }

bool AlertSound::makeFolder() const {
  // Every folder made on the way is private to the user, as XDG asks for data folders.
  fs::path partial;
  for (const fs::path& component : fs::path(folder_)) {
    partial /= component;
    // For "/home/u/x" this makes "/", "/home", "/home/u" and "/home/u/x" in turn, and EEXIST is
    // accepted for the folders already there.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  // EEXIST also comes from a plain file at that place, so this final check confirms that a folder
  // is there.
  std::error_code error;
  return fs::is_directory(folder_, error);
}

std::optional<std::string> AlertSound::importFile(const std::string& sourcePath) {
  std::optional<std::string> name = storedName(sourcePath);
  if (!name || !makeFolder())
    return std::nullopt;
  std::string destination = folder_ + "/" + *name;
  // Choosing the file that already is the stored sound keeps it; copying it over itself
  // would empty it.
  std::error_code error;
  // With an error code, a missing destination makes equivalent answer false rather than throw, so
  // a first import goes on to the copy.
  if (fs::equivalent(sourcePath, destination, error))
    return name;
  if (!copyAtomically(sourcePath, folder_, destination))
    return std::nullopt;
  return name;
}

void AlertSound::removeFile(const std::string& name) {
  std::optional<std::string> path = pathFor(name);
  // Only a regular file is removed: never a folder, and never a link or what it points at.
  if (path && isRegularFile(*path))
    ::unlink(path->c_str());
}

}  // namespace pondrel
