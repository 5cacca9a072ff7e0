#include "support/app/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Every text a person reads comes from a string literal in the program's sources (the L10n
// tables included) or from the files installed beside it. None of them may send a Linux user
// to another operating system's places and tools.
namespace pondrel {
namespace {

namespace fs = std::filesystem;

/// Names that have no place in a shown text. Words match whole and in any case; the symbols
/// anywhere.
constexpr std::array<std::string_view, 10> kForeignWords = {
    "Mac", "macOS", "Apple", "Keychain", "Dock", "Finder", "iCloud", "AppleScript", "Script Editor", "Shortcuts app"};
constexpr std::array<std::string_view, 3> kForeignSymbols = {"⌘", "⌥", "⌃"};

/// Stored keys and names that keep their first spelling because files, keyring items or
/// other programs already hold them, and addresses of other services; nobody reads them on
/// screen.
struct StoredName {
  std::string_view file;
  std::string_view literal;
};
constexpr std::array<StoredName, 8> kStoredNames = {{
    {"core/model/AttentionAlert.h", "AppleScript"},
    {"app/accounts/KeychainTokenStore.h", "com.pondrel.mac.tokens"},
    {"app/slack/KeychainSlackStore.h", "com.pondrel.mac.slack"},
    {"app/deviceaccount/DeviceAccountStore.h", "com.pondrel.mac.account"},
    {"app/relay/PhoneRelay.h", "com.pondrel.mac.relay"},
    {"app/calendar/ICSSubscriptionStore.h", "com.pondrel.mac.subscriptions"},
    {"app/deviceaccount/DeviceAccountStore.h", "mac"},
    {"core/links/MeetingLinkDetector.cpp", "facetime.apple.com"},
}};

struct Literal {
  int line = 0;
  std::string text;
};

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lowercased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

/// The foreign names in `text`, each once.
std::vector<std::string> foreignNames(std::string_view text) {
  std::vector<std::string> found;
  const std::string lower = lowercased(text);
  for (std::string_view word : kForeignWords) {
    const std::string wanted = lowercased(word);
    for (std::size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
      bool startsWord = at == 0 || !isWordCharacter(lower[at - 1]);
      bool endsWord = at + wanted.size() == lower.size() || !isWordCharacter(lower[at + wanted.size()]);
      if (startsWord && endsWord) {
        found.emplace_back(word);
        break;
      }
    }
  }
  for (std::string_view symbol : kForeignSymbols)
    if (text.find(symbol) != std::string_view::npos)
      found.emplace_back(symbol);
  return found;
}

/// The string literals of a C++ source with the line each starts on; comments and character
/// literals are passed over, raw strings read to their closing delimiter. Escapes are kept as
/// written, which is enough to find names.
std::vector<Literal> stringLiterals(std::string_view source) {
  std::vector<Literal> literals;
  int line = 1;
  std::size_t i = 0;
  auto advance = [&](std::size_t to) {
    std::string_view passed = source.substr(i, to - i);
    line += static_cast<int>(std::count(passed.begin(), passed.end(), '\n'));
    i = to;
  };
  while (i < source.size()) {
    char c = source[i];
    if (source.substr(i, 2) == "//") {
      advance(std::min(source.find('\n', i), source.size()));
      continue;
    }
    if (source.substr(i, 2) == "/*") {
      std::size_t end = source.find("*/", i + 2);
      advance(end == std::string_view::npos ? source.size() : end + 2);
      continue;
    }
    // A quote after a digit or letter separates digits (60'000) or ends a prefix (u8'x').
    if (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(source[i - 1])))) {
      std::size_t end = i + 1;
      while (end < source.size() && source[end] != '\'' && source[end] != '\n')
        end += source[end] == '\\' ? 2 : 1;
      advance(std::min(end + 1, source.size()));
      continue;
    }
    if (c != '"') {
      if (c == '\n')
        ++line;
      ++i;
      continue;
    }
    std::size_t prefixStart = i;
    while (prefixStart > 0 && isWordCharacter(source[prefixStart - 1]))
      --prefixStart;
    std::string_view prefix = source.substr(prefixStart, i - prefixStart);
    bool raw = prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR";
    std::size_t contentStart = i + 1;
    std::size_t contentEnd = 0;
    std::size_t after = 0;
    if (raw) {
      std::size_t open = source.find('(', contentStart);
      if (open == std::string_view::npos)
        break;
      std::string closing = ")" + std::string(source.substr(contentStart, open - contentStart)) + "\"";
      contentStart = open + 1;
      contentEnd = std::min(source.find(closing, contentStart), source.size());
      after = std::min(contentEnd + closing.size(), source.size());
    } else {
      contentEnd = contentStart;
      while (contentEnd < source.size() && source[contentEnd] != '"' && source[contentEnd] != '\n')
        contentEnd += source[contentEnd] == '\\' ? 2 : 1;
      contentEnd = std::min(contentEnd, source.size());
      after = std::min(contentEnd + 1, source.size());
    }
    literals.push_back({line, std::string(source.substr(contentStart, contentEnd - contentStart))});
    advance(after);
  }
  return literals;
}

bool isSource(const fs::path& path) { return path.extension() == ".cpp" || path.extension() == ".h"; }

/// Installed files whose every line a person may read: desktop entries, metadata, manual pages.
bool isInstalledText(const fs::path& path) {
  std::string name = path.filename().string();
  return name.ends_with(".desktop") || name.ends_with(".xml") || name.ends_with(".1") || name.ends_with(".service");
}

TEST(ShownWordingTest, FindsForeignNamesInLiteralsAndNotInComments) {
  const std::string source = R"source(// Mac Keychain in a comment
/* macOS Dock
   Finder */
auto a = "They stay on this Mac.";
auto b = 60'000 + '"';
auto c = R"x(Open "AppleScript" in Script Editor)x";
auto d = "Show in Dock" "⌃⌥⌘J";
auto e = "KeychainSlackStore.h showInDock com.pondrel.mac.tokens";
auto f = u8"the Shortcuts app\" and iCloud";
)source";
  struct Case {
    int line;
    std::vector<std::string> names;
  };
  const std::vector<Case> expected = {
      {4, {"Mac"}}, {6, {"AppleScript", "Script Editor"}}, {7, {"Dock"}}, {7, {"⌘", "⌥", "⌃"}},
      {8, {"Mac"}}, {9, {"iCloud", "Shortcuts app"}},
  };
  std::vector<Literal> literals = stringLiterals(source);
  std::vector<Case> found;
  for (const Literal& literal : literals)
    if (auto names = foreignNames(literal.text); !names.empty())
      found.push_back({literal.line, names});
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_EQ(found[i].names, expected[i].names) << i;
  }
}

TEST(ShownWordingTest, NoShownTextNamesAnotherOperatingSystem) {
  const fs::path root = testing::sourcePath();
  std::set<std::pair<std::string, std::string>> storedSeen;
  std::vector<std::string> problems;
  std::size_t literalCount = 0;
  for (const char* area : {"app", "core", "platform", "widget", "widgetviews"}) {
    ASSERT_TRUE(fs::is_directory(root / area)) << (root / area);
    for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
      if (!entry.is_regular_file())
        continue;
      const fs::path& path = entry.path();
      const std::string relative = path.lexically_relative(root).generic_string();
      const std::string text = testing::fileText(path);
      if (isInstalledText(path)) {
        for (const std::string& name : foreignNames(text))
          problems.push_back(relative + ": " + name);
        continue;
      }
      if (!isSource(path))
        continue;
      for (const Literal& literal : stringLiterals(text)) {
        ++literalCount;
        std::vector<std::string> names = foreignNames(literal.text);
        if (names.empty())
          continue;
        bool stored = std::any_of(kStoredNames.begin(), kStoredNames.end(), [&](const StoredName& name) {
          return name.file == relative && name.literal == literal.text;
        });
        if (stored) {
          storedSeen.insert({relative, literal.text});
          continue;
        }
        problems.push_back(relative + ":" + std::to_string(literal.line) + ": \"" + literal.text + "\" names " +
                           names.front());
      }
    }
  }
  // The sources hold thousands of texts; far fewer means the scan went wrong, not that all is well.
  EXPECT_GT(literalCount, 2000u);
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const std::string& problem : problems)
      all += problem + "\n";
    return all;
  }();
  // A stored name that is no longer where the list says should leave the list too.
  for (const StoredName& name : kStoredNames)
    EXPECT_TRUE(storedSeen.count({std::string(name.file), std::string(name.literal)}))
        << name.file << ": " << name.literal;
}

}  // namespace
}  // namespace pondrel
