#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace pondrel {

/// The table behind an enumeration stored as text: each case with its exact stored text.
/// Reading compares exactly (case-sensitive), so only the stored texts name a case.
template <typename Enum, std::size_t N>
struct TextEnumTable {
  std::array<std::pair<Enum, std::string_view>, N> entries;

  constexpr std::string_view text(Enum value) const {
    for (const auto& [candidate, name] : entries)
      if (candidate == value)
        return name;
    return {};
  }

  constexpr std::optional<Enum> parse(std::string_view text) const {
    for (const auto& [candidate, name] : entries)
      if (name == text)
        return candidate;
    return std::nullopt;
  }

  constexpr std::array<Enum, N> allCases() const {
    std::array<Enum, N> cases{};
    for (std::size_t i = 0; i < N; ++i)
      cases[i] = entries[i].first;
    return cases;
  }
};

}  // namespace pondrel
