#pragma once

namespace pondrel {

/// Whether the application starts when the user logs in.
class LoginItem {
public:
  virtual ~LoginItem() = default;

  virtual bool isEnabled() const = 0;
  /// Answers whether the change took effect.
  virtual bool enable() = 0;
  virtual bool disable() = 0;
};

}  // namespace pondrel
