#pragma once

#include "core/base/Result.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

class DeviceAccountStore;

/// The picture of "--snapshot-settings-account": the account sign-in section in one of its
/// states, or the phone relay section, over sample data of its own (memory defaults, memory
/// keyrings, an offline server), drawn at once without waiting for updates.
class SettingsAccountSnapshot {
public:
  /// The device id of every picture, whatever the computer.
  static constexpr std::string_view kDeviceID = "5D5072F8-8E41-72B6-8E3D-3446F49F5992";
  static constexpr int kWidth = 540;

  enum class Variant { signedOut, signedIn, code, phone };

  /// "signedin", "code" and "phone", compared exactly; anything else or none is signed out.
  static Variant variantFor(const std::optional<std::string>& text);
  /// 470 for the phone, 250 for the code step, 240 otherwise.
  static int heightOf(Variant variant);

  explicit SettingsAccountSnapshot(Variant variant);
  ~SettingsAccountSnapshot();

  DeviceAccountStore& deviceAccount();
  /// The picture, `kWidth` by `heightOf(variant)`.
  QImage render();

  /// Writes the picture of `variant` to `path`; a failure says why nothing was written.
  static Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant);

private:
  struct Scene;
  std::unique_ptr<Scene> scene_;
};

}  // namespace pondrel
