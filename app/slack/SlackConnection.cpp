/*
 * Converts a stored Slack sign-in to and from the JSON text held in the token store. fromJson
 * gives none when the text is not JSON, or when the reader rejects the required "token" and
 * "teamName" or an optional key.
 */
#include "app/slack/SlackConnection.h"

#include "core/base/Json.h"

namespace pondrel {

std::string SlackConnection::toJson() const {
  Json object = Json::object();
  object["token"] = token;
  object["teamName"] = teamName;
  if (refreshToken)
    object["refreshToken"] = *refreshToken;
  if (expiresAt)
    object["expiresAt"] = *expiresAt;
  // The replace handler swaps text that is not UTF-8 for a replacement character instead of
  // throwing, so storing a connection never fails on its characters.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SlackConnection> SlackConnection::fromJson(std::string_view text) {
  auto json = json::parse(text);
  if (!json)
    return std::nullopt;
  SlackConnection connection;
  JsonObjectReader reader(*json);
  reader.require("token", connection.token)
      .require("teamName", connection.teamName)
      .read("refreshToken", connection.refreshToken)
      .read("expiresAt", connection.expiresAt);
  if (!reader.ok())
    return std::nullopt;
  return connection;
}

}  // namespace pondrel
