#pragma once

#include "app/slack/SlackError.h"
#include "app/slack/SlackRequest.h"
#include "core/base/Result.h"

#include <QCoroTask>

#include <string>

namespace pondrel {

/// The seam between the Slack status service and the network.
class SlackHTTP {
public:
  struct Answer {
    std::string body;
    /// The HTTP status, 0 when the answer was not HTTP.
    int status = 0;
    bool operator==(const Answer&) const = default;
  };

  virtual ~SlackHTTP() = default;
  /// Performs the request; a transfer failure gives `network` with the system's description.
  virtual QCoro::Task<Result<Answer, SlackError>> send(SlackRequest request) = 0;
};

}  // namespace pondrel
