#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The small key-value store of user preferences that lie outside the settings record
/// ("alertSettings", "quickTimer", "dailyPreviewLastDay", …). Every value is kept as text:
/// records are stored as their JSON text, flags as "true" or "false". Keys are used exactly
/// as given. Writes take effect at once; a write that fails keeps the value readable for the
/// run, and the store on disk tells its save reporter (`QSettingsDefaults`) and saves it again
/// at the next `flush`, at the latest at quit.
class Defaults {
public:
  virtual ~Defaults() = default;

  /// The text stored under `key`, or none when the key holds nothing.
  virtual std::optional<std::string> text(std::string_view key) const = 0;
  virtual void setText(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;
  /// Saves now the writes that wait for their save, and again those a failed save left
  /// unsaved. A store in memory has nothing to save.
  virtual void flush() {}

  bool contains(std::string_view key) const { return text(key).has_value(); }

  /// "true" reads as true; anything else, or nothing, reads as false.
  bool flag(std::string_view key) const { return text(key) == "true"; }
  void setFlag(std::string_view key, bool value) { setText(key, value ? "true" : "false"); }
};

}  // namespace pondrel
