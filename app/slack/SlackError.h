#pragma once

#include <string>

namespace pondrel {

/// The failure of a Slack operation. `network`: the request did not reach Slack (the
/// system's description); `server`: Slack answered with a failure or something unreadable (a
/// fixed sentence or Slack's error code); `signedOut`: Slack no longer takes the stored
/// token; `cancelled`: the user closed, denied or abandoned the browser sign-in.
struct SlackError {
  enum class Kind { network, server, signedOut, cancelled };

  Kind kind = Kind::server;
  std::string text;

  static SlackError network(std::string text) { return {Kind::network, std::move(text)}; }
  static SlackError server(std::string text) { return {Kind::server, std::move(text)}; }
  static SlackError signedOut() { return {Kind::signedOut, {}}; }
  static SlackError cancelled() { return {Kind::cancelled, {}}; }

  /// The detail of a log line: the text of `network` and `server`, else the case's name.
  std::string describe() const;

  bool operator==(const SlackError&) const = default;
};

}  // namespace pondrel
