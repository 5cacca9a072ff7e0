#pragma once

#include "app/slack/SlackHTTP.h"

namespace pondrel::testing {

/// Slack that cannot be reached; counts what was sent to it.
class FakeSlackHTTP final : public SlackHTTP {
public:
  QCoro::Task<Result<Answer, SlackError>> send(SlackRequest) override {
    ++sent;
    co_return SlackError::network("offline");
  }
  int sent = 0;
};

}  // namespace pondrel::testing
