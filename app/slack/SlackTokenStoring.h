#pragma once

#include "app/slack/SlackConnection.h"
#include "app/slack/SlackError.h"

#include <optional>

namespace pondrel {

/// Where the Slack connection is kept between runs.
class SlackTokenStoring {
public:
  virtual ~SlackTokenStoring() = default;
  /// None when nothing readable is stored.
  virtual std::optional<SlackConnection> load() = 0;
  /// None on success, else why the connection could not be stored.
  virtual std::optional<SlackError> save(const SlackConnection& connection) = 0;
  virtual void remove() = 0;
};

}  // namespace pondrel
