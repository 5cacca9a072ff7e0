#pragma once

#include "platform/secrets/SecretVault.h"

#include <chrono>
#include <memory>
#include <string>

namespace pondrel {

/// The desktop keyring through the freedesktop Secret Service (GNOME Keyring, KWallet), one
/// item per service and account, with attributes "service" and "account" in the default
/// collection. Reading never asks to unlock the keyring: a locked item answers `failed`, so
/// a background refresh never raises a password prompt. Saving goes through the keyring's
/// normal flow, which may ask the user to unlock or create it.
///
/// Every call uses libsecret's asynchronous API on the GLib main context, which Qt's event
/// loop runs on this platform, so the main thread never waits on the keyring; a call that
/// does not finish within its time limit is cancelled and answers `failed`. Without a GLib
/// event loop every call fails at once rather than waiting for callbacks that never come.
class LibsecretVault final : public SecretVault {
public:
  struct Limits {
    /// A lookup, which never prompts.
    std::chrono::milliseconds lookup{5'000};
    /// A save or a removal, long enough for a person to answer an unlock prompt.
    std::chrono::milliseconds prompt{60'000};
  };

  LibsecretVault();
  explicit LibsecretVault(Limits limits);
  ~LibsecretVault() override;
  LibsecretVault(const LibsecretVault&) = delete;
  LibsecretVault& operator=(const LibsecretVault&) = delete;

  QCoro::Task<Answer> load(std::string service, std::string account) override;
  QCoro::Task<Answer> save(std::string service, std::string account, std::string secret) override;
  QCoro::Task<Answer> remove(std::string service, std::string account) override;

  /// Whether this thread's Qt event loop dispatches the GLib main context.
  static bool runsOnGlibLoop();

  /// The opened service, shared with the calls under way.
  struct Connection;

private:
  std::shared_ptr<Connection> connection_;
  Limits limits_;
};

}  // namespace pondrel
