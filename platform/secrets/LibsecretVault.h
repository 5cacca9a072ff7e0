#pragma once

#include "platform/secrets/SecretVault.h"

#include <memory>
#include <string>

namespace pondrel {

/// The desktop keyring through the freedesktop Secret Service (GNOME Keyring, KWallet), one
/// item per service and account, with attributes "service" and "account" in the default
/// collection. Reading never asks to unlock the keyring: a locked item answers `failed`, so
/// a background refresh never raises a password prompt. Saving goes through the keyring's
/// normal flow, which may ask the user to unlock it. Calls block briefly on the session bus;
/// they are made on the main thread.
class LibsecretVault final : public SecretVault {
public:
  LibsecretVault();
  ~LibsecretVault() override;
  LibsecretVault(const LibsecretVault&) = delete;
  LibsecretVault& operator=(const LibsecretVault&) = delete;

  Answer load(std::string_view service, std::string_view account) override;
  Answer save(std::string_view service, std::string_view account, std::string_view secret) override;
  Answer remove(std::string_view service, std::string_view account) override;

private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace pondrel
