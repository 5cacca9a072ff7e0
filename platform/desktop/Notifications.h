#pragma once

#include <string>

namespace pondrel {

/// The desktop's notifications: a short notice that appears in a corner of the screen and in
/// the desktop's list of notices, for news that should reach the user without taking over.
class Notifications {
public:
  virtual ~Notifications() = default;
  /// Shows a notice and returns at once; a desktop without a notification service shows
  /// nothing and says nothing. The body is the caller's own wording, never outside text:
  /// some services read it as markup.
  virtual void post(const std::string& title, const std::string& body) = 0;
};

}  // namespace pondrel
