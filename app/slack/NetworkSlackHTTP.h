#pragma once

#include "app/slack/SlackHTTP.h"

class QNetworkAccessManager;

namespace pondrel {

/// `SlackHTTP` over a Qt network manager, which must outlive it.
class NetworkSlackHTTP final : public SlackHTTP {
public:
  explicit NetworkSlackHTTP(QNetworkAccessManager& network) : network_(network) {}

  QCoro::Task<Result<Answer, SlackError>> send(SlackRequest request) override;

private:
  QNetworkAccessManager& network_;
};

}  // namespace pondrel
