/*
 * Keeps the login autostart entry as a desktop entry file. entryPath picks its place, and
 * entryText builds its text with the program quoted for the Exec key. enable writes the file
 * atomically, isEnabled scans its [Desktop Entry] group for keys that switch it off, and disable
 * deletes it.
 */
#include "platform/session/AutostartLoginItem.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileReader.h"
#include "platform/system/Installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace pondrel {

namespace {

// Passed to FileReader::read as the size limit; any failed read makes isEnabled answer false.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

/// Quotes a program path for the Exec key: the desktop entry rules quote an argument in
/// double quotes with `"`, `` ` ``, `$` and `\` escaped, then escape every `\` once more for
/// the string value, and double every `%`.
std::optional<std::string> execArgument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    // A line break or NUL cannot be written inside the one Exec line, so no entry text is
    // produced.
    if (c == '\n' || c == '\r' || c == '\0')
      return std::nullopt;
    // The literal adds two backslashes: the single quoting escape, doubled again for the string
    // value. So /x$y is written as "/x\\$y" in the file.
    if (c == '"' || c == '`' || c == '$')
      quoted += "\\\\";
    // Three backslashes plus the character itself make four: the backslash escaped for quoting
    // becomes two, and both are doubled again.
    if (c == '\\')
      quoted += "\\\\\\";
    if (c == '%')
      quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string trimmed(std::string_view text) {
  auto start = text.find_first_not_of(" \t");
  auto end = text.find_last_not_of(" \t\r");
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start, end - start + 1));
}

}  // namespace

AutostartLoginItem::AutostartLoginItem(std::filesystem::path entryFile, std::filesystem::path program)
    : entryFile_(std::move(entryFile)), program_(std::move(program)) {}

std::filesystem::path AutostartLoginItem::entryPath(std::string_view xdgConfigHome, const std::filesystem::path& home) {
  std::filesystem::path base(xdgConfigHome);
  // A relative or empty XDG_CONFIG_HOME is ignored and the entry falls back to home/.config.
  if (xdgConfigHome.empty() || !base.is_absolute())
    base = home / ".config";
  return base / "autostart" / "com.pondrel.Pondrel.desktop";
}

AutostartLoginItem AutostartLoginItem::forCurrentUser() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  return AutostartLoginItem(entryPath(xdg ? xdg : "", homeFolder()), Installation::current().executable);
}

std::optional<std::string> AutostartLoginItem::entryText(const std::filesystem::path& program) {
  auto exec = execArgument(program.string());
  if (!exec)
    return std::nullopt;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Pondrel\n"
         "Comment=Takes over the screen for meetings, reminders and questions from coding agents\n"
         "Exec=" +
         *exec +
         "\n"
         "Icon=com.pondrel.Pondrel\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartLoginItem::isEnabled() const {
  auto read = FileReader::read(entryFile_, kMaxEntryBytes);
  if (!read.ok())
    return false;
  std::istringstream lines(read.bytes);
  std::string line;
  bool inMainGroup = false;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    // A line starting with [ opens a group. Only keys inside [Desktop Entry] count, so the same
    // keys under any other group never switch the entry off.
    if (!line.empty() && line.front() == '[') {
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup)
      continue;
    auto equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    std::string key = trimmed(line.substr(0, equals));
    std::string value = trimmed(line.substr(equals + 1));
    if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
      return false;
  }
  return true;
}

bool AutostartLoginItem::enable() {
  auto text = entryText(program_);
  if (!text)
    return false;
  std::error_code ignored;
  // Errors are ignored here; a folder that could not be created makes the write fail, and enable
  // reports that.
  std::filesystem::create_directories(entryFile_.parent_path(), ignored);
  return AtomicFile::write(entryFile_, *text).ok();
}

// An entry that is already gone counts as disabled, so disabling twice succeeds.
bool AutostartLoginItem::disable() { return ::unlink(entryFile_.c_str()) == 0 || errno == ENOENT; }

}  // namespace pondrel
