/*
 * Values sit in a map whose transparent comparator finds string_view keys without a copy; every
 * setText and remove counts as a write, even removing an absent key.
 */
#include "platform/system/MemoryDefaults.h"

namespace pondrel {

std::optional<std::string> MemoryDefaults::text(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end())
    return std::nullopt;
  return found->second;
}

void MemoryDefaults::setText(std::string_view key, std::string_view value) {
  ++writeCount_;
  values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryDefaults::remove(std::string_view key) {
  ++writeCount_;
  auto found = values_.find(key);
  if (found != values_.end())
    values_.erase(found);
}

}  // namespace pondrel
