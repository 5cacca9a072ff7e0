// pondrel-ics-dump: prints the occurrences of an iCalendar file in a window, one per line as
// "START END ID TITLE" with times in UTC, in the order the engine gives them. A developer tool
// for tests and debugging; it is built with the project and not installed.

#include "core/base/Calendar.h"
#include "core/ics/CivilDate.h"
#include "core/ics/ICSEvents.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace pondrel;

namespace {

constexpr const char* kUsage =
    "usage: pondrel-ics-dump FILE.ics --from ISO --to ISO [--zone IANA-NAME]\n"
    "  ISO is 2026-03-09T14:00:00Z, 2026-03-09T14:00:00+01:00, a local\n"
    "  2026-03-09T14:00:00 or a date 2026-03-09 (both read in the zone)\n";

std::optional<int> number(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size())
    return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

/// Reads an ISO 8601 instant; times without an offset are read in `zone`.
std::optional<Date> readInstant(std::string_view text, const Calendar& zone) {
  auto year = number(text, 0, 4);
  auto month = number(text, 5, 2);
  auto day = number(text, 8, 2);
  if (!year || !month || !day || text.size() < 10 || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  if (text.size() == 10)
    return zone.checkedDate(*year, *month, *day);
  auto hour = number(text, 11, 2);
  auto minute = number(text, 14, 2);
  auto second = number(text, 17, 2);
  if (!hour || !minute || !second || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  std::string_view offset = text.substr(19);
  if (offset.empty())
    return zone.checkedDate(*year, *month, *day, *hour, *minute, *second);
  auto utc = Calendar::utc().checkedDate(*year, *month, *day, *hour, *minute, *second);
  if (!utc)
    return std::nullopt;
  if (offset == "Z")
    return utc;
  auto offsetHours = number(offset, 1, 2);
  auto offsetMinutes = number(offset, 4, 2);
  if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') || offset[3] != ':' || !offsetHours ||
      !offsetMinutes)
    return std::nullopt;
  int seconds = (*offsetHours * 60 + *offsetMinutes) * 60;
  return *utc - (offset[0] == '+' ? seconds : -seconds);
}

/// Appends "YYYY-MM-DDTHH:MM:SSZ". Written digit by digit: a year-long window prints tens of
/// thousands of these, and formatting them was a tenth of the tool's time.
void appendISO(std::string& out, Date date) {
  double unix = std::floor(date.toUnix());
  auto seconds = static_cast<std::int64_t>(unix);
  std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  auto inDay = static_cast<int>(seconds - days * 86400);
  ics::CivilDate civil = ics::civilFromDays(days);
  int fields[] = {civil.m, civil.d, inDay / 3600, inDay / 60 % 60, inDay % 60};
  if (civil.y < 0 || civil.y > 9999) {
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(civil.y),
                               fields[0], fields[1], fields[2], fields[3], fields[4]);
    out.append(text, static_cast<std::size_t>(std::max(length, 0)));
    return;
  }
  char text[20];
  auto year = static_cast<int>(civil.y);
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  const char separators[] = {'-', 'T', ':', ':', 'Z'};
  text[4] = '-';
  for (int i = 0; i < 5; ++i) {
    text[5 + 3 * i] = static_cast<char>('0' + fields[i] / 10);
    text[6 + 3 * i] = static_cast<char>('0' + fields[i] % 10);
    text[7 + 3 * i] = separators[i];
  }
  out.append(text, sizeof text);
}

/// Keeps one occurrence on one line: control characters are written as escapes.
void appendEscaped(std::string& result, std::string_view text) {
  // Titles and ids rarely hold anything to escape: the plain run before the first such byte
  // goes in whole.
  auto plain = std::find_if(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\';
  });
  result.append(text.begin(), plain);
  text.remove_prefix(static_cast<std::size_t>(plain - text.begin()));
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (c == '\\') {
      result += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      result += code;
    } else {
      result += c;
    }
  }
}

/// The whole file as one view. A regular file is mapped, so its bytes are neither copied out
/// of the page cache nor written into fresh memory first; anything else is read into one
/// buffer of the size the file reports.
class FileText {
public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() {
    if (mapped_)
      ::munmap(mapped_, size_);
  }
  std::string_view view() const { return {mapped_ ? static_cast<const char*>(mapped_) : bytes_.get(), size_}; }

  bool read(int fd, std::size_t capacity) {
    if (capacity > 0) {
      void* map = ::mmap(nullptr, capacity, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (map != MAP_FAILED) {
        mapped_ = map;
        size_ = capacity;
        return true;
      }
    }
    bytes_.reset(new char[std::max<std::size_t>(capacity, 1)]);
    while (size_ < capacity) {
      ssize_t got = ::read(fd, bytes_.get() + size_, capacity - size_);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        break;
      size_ += static_cast<std::size_t>(got);
    }
    return true;
  }

private:
  void* mapped_ = nullptr;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

std::unique_ptr<FileText> readFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat info {};
  std::unique_ptr<FileText> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    text = std::make_unique<FileText>();
    text->read(fd, static_cast<std::size_t>(info.st_size));
  }
  ::close(fd);
  return text;
}

int fail(const std::string& message) {
  std::cerr << "pondrel-ics-dump: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> file, fromText, toText;
  std::string zoneName = "UTC";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--from" && hasValue)
      fromText = argv[++i];
    else if (arg == "--to" && hasValue)
      toText = argv[++i];
    else if (arg == "--zone" && hasValue)
      zoneName = argv[++i];
    else if (arg == "--help" || arg == "-h")
      return std::cout << kUsage, 0;
    else if (!arg.starts_with("--") && !file)
      file = std::string(arg);
    else
      return fail("unexpected argument " + std::string(arg));
  }
  if (!file || !fromText || !toText)
    return fail("a file, --from and --to are required");
  std::optional<Calendar> zone = Calendar::inZone(zoneName);
  if (!zone)
    return fail("unknown zone " + zoneName);
  std::optional<Date> from = readInstant(*fromText, *zone);
  std::optional<Date> to = readInstant(*toText, *zone);
  if (!from || !to)
    return fail("cannot read the window");

  std::unique_ptr<FileText> text = readFile(*file);
  if (!text)
    return fail("cannot read " + *file);

  CalendarInfo calendar{"ics", file->substr(file->find_last_of('/') + 1), "file", std::nullopt};
  // Written as the meetings come, through one buffer, so that a long window is never held.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  std::string line;
  ics::eachEvent(text->view(), calendar, *from, *to, *zone, [&](const MeetingEvent& meeting) {
    line.clear();
    appendISO(line, meeting.start);
    line += ' ';
    appendISO(line, meeting.end);
    line += ' ';
    appendEscaped(line, meeting.id);
    line += ' ';
    appendEscaped(line, meeting.title);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  });
  if (std::fflush(stdout) != 0)
    return 1;
  return 0;
}
