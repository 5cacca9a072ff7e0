#pragma once

#include "platform/system/Defaults.h"

#include <map>
#include <string>

namespace pondrel {

/// Defaults that live only as long as the object: the tests' store, and the store of the
/// picture jobs, which must never touch the user's real preferences.
class MemoryDefaults : public Defaults {
public:
  std::optional<std::string> text(std::string_view key) const override;
  void setText(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

  /// How many writes and removals reached the store; lets a caller tell a rewrite of an
  /// equal value from no write at all.
  int writeCount() const { return writeCount_; }
  /// Nothing waits in memory; counts the times a save of everything was asked for.
  void flush() override { ++flushCount_; }
  int flushCount() const { return flushCount_; }

private:
  std::map<std::string, std::string, std::less<>> values_;
  int writeCount_ = 0;
  int flushCount_ = 0;
};

}  // namespace pondrel
