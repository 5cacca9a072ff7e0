#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pondrel {

/// One request to Slack. Every Slack request is a POST; an empty body is sent as such.
struct SlackRequest {
  std::string url;
  /// In the order they are set.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int timeoutSeconds = 30;

  /// The value of a header, empty when it is not set.
  std::string header(std::string_view name) const {
    for (const auto& [key, value] : headers)
      if (key == name)
        return value;
    return {};
  }

  bool operator==(const SlackRequest&) const = default;
};

}  // namespace pondrel
