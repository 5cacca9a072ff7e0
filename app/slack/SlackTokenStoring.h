#pragma once

#include "app/slack/SlackConnection.h"
#include "app/slack/SlackError.h"
#include "core/base/Result.h"

#include <QCoroTask>

#include <optional>

namespace pondrel {

/// Where the Slack connection is kept between runs. Every call answers within its own time
/// limit, never on a thread of its own; the caller waits for it without blocking.
class SlackTokenStoring {
public:
  using Loaded = Result<std::optional<SlackConnection>, SlackError>;

  virtual ~SlackTokenStoring() = default;
  /// None when nothing readable is stored; an error when the store itself could not answer,
  /// which says nothing about whether a connection is kept.
  virtual QCoro::Task<Loaded> load() = 0;
  /// A failure says why the connection could not be stored.
  virtual QCoro::Task<Result<Done, SlackError>> save(SlackConnection connection) = 0;
  virtual QCoro::Task<> remove() = 0;
};

}  // namespace pondrel
