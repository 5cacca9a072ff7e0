#pragma once

#include "core/base/Url.h"

#include <optional>
#include <utility>

namespace pondrel {

/// The one answer a banner gives, only when the user presses one of its buttons. Build values
/// with the named constructors; two `join` actions are equal when their links are.
struct BannerAction {
  enum class Kind {
    /// Open the meeting link `url`.
    join,
    /// Show the held alert in full after all.
    showAnyway,
    /// The user closed the banner.
    close,
  };

  Kind kind = Kind::close;
  std::optional<Url> url;

  static BannerAction join(Url url) { return {Kind::join, std::move(url)}; }
  static BannerAction showAnyway() { return {Kind::showAnyway, std::nullopt}; }
  static BannerAction close() { return {Kind::close, std::nullopt}; }

  bool operator==(const BannerAction&) const = default;
};

}  // namespace pondrel
