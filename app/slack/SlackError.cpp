/*
 * Gives the log detail of a Slack failure: the carried text for network and server, the case's
 * name otherwise.
 */
#include "app/slack/SlackError.h"

namespace pondrel {

std::string SlackError::describe() const {
  switch (kind) {
  case Kind::network:
  case Kind::server:
    return text;
  case Kind::signedOut:
    return "signedOut";
  case Kind::cancelled:
    return "cancelled";
  }
  return text;
}

}  // namespace pondrel
