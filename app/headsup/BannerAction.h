/*
 * A banner's single answer as a value: join carries the link to open, while showAnyway and close
 * carry none, and equality compares both kind and link.
 */
#pragma once

#include "core/base/Url.h"

#include <optional>

namespace pondrel {

/// A banner's one answer.
struct BannerAction {
  enum class Kind { join, showAnyway, close };

  Kind kind = Kind::close;
  /// The link of `join`.
  std::optional<Url> url;

  static BannerAction join(Url url) { return {Kind::join, std::move(url)}; }
  static BannerAction showAnyway() { return {Kind::showAnyway, std::nullopt}; }
  static BannerAction close() { return {Kind::close, std::nullopt}; }

  bool operator==(const BannerAction&) const = default;
};

}  // namespace pondrel
