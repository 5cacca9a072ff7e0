#pragma once

#include "app/settings/SettingsPage.h"

namespace pondrel {

/// The Account tab: the product account's sign-in section, or an empty page without one.
class AccountTab final : public SettingsPage {
  Q_OBJECT

public:
  explicit AccountTab(QWidget* signInSection = nullptr, QWidget* parent = nullptr);

  QWidget* signInSection() const { return signIn_; }

private:
  QWidget* signIn_;
};

}  // namespace pondrel
