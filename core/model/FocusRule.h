#pragma once

namespace pondrel {

/// The rule of the active Focus filter: how meetings and questions may interrupt.
struct FocusRule {
  enum class Meetings { takeOver, bannerOnly, off };
  enum class Questions { takeOver, hold };

  Meetings meetings = Meetings::takeOver;
  Questions questions = Questions::takeOver;

  bool operator==(const FocusRule&) const = default;
};

}  // namespace pondrel
