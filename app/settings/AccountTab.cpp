/*
 * Adds the given sign-in section to a settings page.
 */
#include "app/settings/AccountTab.h"

namespace pondrel {

AccountTab::AccountTab(QWidget* signInSection, QWidget* parent) : SettingsPage(parent), signIn_(signInSection) {
  addSection(signIn_);
}

}  // namespace pondrel
