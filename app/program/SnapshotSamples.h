#pragma once

#include "app/deviceaccount/AccountServing.h"
#include "platform/session/LoginItem.h"

#include <QImage>
#include <QSize>

class QWidget;

/// What the settings and account pictures share: stand-ins that keep the pictures off the
/// network and away from the user's login items.
namespace pondrel::SnapshotSamples {

/// The account server of the pictures: asking for a code or signing in fails as offline,
/// signing out succeeds and nothing reaches a phone.
class OfflineServer final : public AccountServing {
public:
  QCoro::Task<AccountServerResult<Done>> requestCode(std::string email) override;
  QCoro::Task<AccountServerResult<SignInAnswer>> signIn(std::string email, std::string code, std::string deviceID,
                                                        std::string platform) override;
  QCoro::Task<AccountServerResult<Done>> signOut(std::string deviceToken) override;
  QCoro::Task<AccountServerResult<int>> sendToPhones(std::string deviceToken, std::string sealed, std::string kind,
                                                     std::optional<std::string> collapseID) override;
};

/// A login item that is off and cannot be changed, so a settings store made for a picture
/// never touches the user's autostart entry.
class FixedLoginItem final : public LoginItem {
public:
  bool isEnabled() const override { return false; }
  bool enable() override { return false; }
  bool disable() override { return false; }
};

/// An example address of the reserved example domain, naming nobody.
inline constexpr const char* kSampleEmail = "alex@example.com";

/// Gives the whole application the light look, whatever the desktop's theme.
void useLightPalette();

/// Runs the event loop for `seconds`, so queued view updates are done before a picture.
void settle(double seconds);

}  // namespace pondrel::SnapshotSamples
