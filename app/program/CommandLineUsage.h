#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// The texts "--help" and "--version" print: every job with its arguments and picture
/// variants, the picture options with every look, and this build's version.
namespace CommandLineUsage {

struct JobVariants {
  std::string_view jobSwitch;
  std::vector<std::string_view> variants;
};

/// The variants each picture job draws besides its default picture, in the order the usage
/// lists them.
const std::vector<JobVariants>& variants();

/// The whole usage, ending in a line break.
std::string text();

/// "pondrel 1.2.0", ending in a line break.
std::string versionLine();

}  // namespace CommandLineUsage

}  // namespace pondrel
