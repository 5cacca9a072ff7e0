#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// One page of a paged calendar-service answer: the readable items in the answer's order and
/// what the service gave for fetching the next page (a page token for Google Calendar, the
/// whole next-page link for Microsoft Graph), absent on the last page.
template <typename Item>
struct RemotePage {
  std::vector<Item> items;
  std::optional<std::string> nextPageToken;
};

}  // namespace pondrel
