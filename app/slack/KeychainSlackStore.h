#pragma once

#include "app/slack/SlackTokenStoring.h"

#include <string>

namespace pondrel {

class SecretVault;

/// The Slack connection as one secret of the user's keyring, in its JSON form. The vault
/// must outlive the store.
class KeychainSlackStore final : public SlackTokenStoring {
public:
  static constexpr std::string_view kService = "com.pondrel.mac.slack";
  static constexpr std::string_view kAccount = "connection";

  explicit KeychainSlackStore(SecretVault& vault, std::string service = std::string(kService),
                              std::string account = std::string(kAccount))
      : vault_(vault), service_(std::move(service)), account_(std::move(account)) {}

  /// An unreadable secret reads as nothing stored; a locked or failing keyring is an error.
  QCoro::Task<Loaded> load() override;
  QCoro::Task<Result<Done, SlackError>> save(SlackConnection connection) override;
  QCoro::Task<> remove() override;

private:
  SecretVault& vault_;
  std::string service_;
  std::string account_;
};

}  // namespace pondrel
