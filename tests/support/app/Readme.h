#pragma once

#include "support/app/Files.h"

#include <string>
#include <string_view>

// Tests that run what the README tells users to do read it from the README itself, so the
// two cannot drift apart.
namespace pondrel::testing {

inline std::string readmeText() { return fileText(sourcePath("README.md")); }

/// The body of the first fenced block in `language` after the heading line `heading` whose
/// body holds `containing`; empty when there is none.
inline std::string readmeBlock(std::string_view heading, std::string_view language, std::string_view containing) {
  const std::string readme = readmeText();
  std::size_t at = readme.find("\n" + std::string(heading) + "\n");
  if (at == std::string::npos)
    return {};
  const std::string opening = "\n```" + std::string(language) + "\n";
  for (at = readme.find(opening, at); at != std::string::npos; at = readme.find(opening, at)) {
    std::size_t start = at + opening.size();
    std::size_t end = readme.find("\n```", start);
    if (end == std::string::npos)
      return {};
    std::string body = readme.substr(start, end + 1 - start);
    if (body.find(containing) != std::string::npos)
      return body;
    at = end + 4;
  }
  return {};
}

}  // namespace pondrel::testing
