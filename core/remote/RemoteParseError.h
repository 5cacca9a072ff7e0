#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pondrel {

/// The one error of the calendar-service page parsers: the answer body was not a JSON object.
/// It carries a fixed sentence and nothing of the decoder's own error, because the service
/// client replaces it with an error of its own before anything reaches the user.
struct RemoteParseError : std::exception {
  static constexpr std::string_view kNotAnObject = "The response was not a JSON object.";

  std::string message;

  explicit RemoteParseError(std::string text) : message(std::move(text)) {}
  static RemoteParseError notAnObject() { return RemoteParseError(std::string(kNotAnObject)); }

  const char* what() const noexcept override { return message.c_str(); }
  bool operator==(const RemoteParseError& other) const { return message == other.message; }
};

}  // namespace pondrel
