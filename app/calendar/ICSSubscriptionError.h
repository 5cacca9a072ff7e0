#pragma once

#include <string>

namespace pondrel {

/// Why adding or downloading a calendar link failed. `network` carries a complete sentence
/// in the user's language saying what went wrong with the transfer; `message` is the
/// sentence the settings show. Equality compares the case and the detail.
class ICSSubscriptionError {
public:
  enum class Kind {
    /// The feed was not fetched.
    network,
    /// The text is not a usable link.
    badLink,
    /// The address answered with something that is not an iCalendar file.
    notACalendar,
  };

  static ICSSubscriptionError network(std::string detail) { return {Kind::network, std::move(detail)}; }
  static ICSSubscriptionError badLink() { return {Kind::badLink, {}}; }
  static ICSSubscriptionError notACalendar() { return {Kind::notACalendar, {}}; }

  // The transfer failures, one function each.
  static ICSSubscriptionError timedOut();
  static ICSSubscriptionError offline();
  static ICSSubscriptionError unreachable();
  static ICSSubscriptionError serverAnswered(int status);
  static ICSSubscriptionError tooLarge();
  /// The server's certificate failed the check (self-signed, expired, made out to another host).
  static ICSSubscriptionError certificateNotVerified();

  Kind kind() const { return kind_; }
  /// The sentence of `network`; empty for the other cases.
  const std::string& detail() const { return detail_; }
  /// The sentence shown to the user.
  std::string message() const;

  bool operator==(const ICSSubscriptionError&) const = default;

private:
  ICSSubscriptionError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind_;
  std::string detail_;
};

}  // namespace pondrel
