#include "app/slack/SlackConfig.h"

#ifndef PONDREL_SLACK_HOST
#define PONDREL_SLACK_HOST "slack.com"
#endif
#ifndef PONDREL_SLACK_CLIENT_ID
#define PONDREL_SLACK_CLIENT_ID "7305561048219.30648172955931"
#endif

namespace pondrel {

SlackConfig SlackConfig::fromBuild() {
  SlackConfig config;
  config.base = std::string("https://") + PONDREL_SLACK_HOST;
  config.clientID = PONDREL_SLACK_CLIENT_ID;
  return config;
}

}  // namespace pondrel
