/*
 * Builds the Claude and Codex page: one section with two switches bound to store fields, followed
 * by the relay section passed in. refresh re-reads the store on each settingsChanged and resets
 * both switches with signals blocked. It also dims the takeover switch while alerts are off and
 * rewrites the footer to match the takeover choice.
 */
#include "app/settings/ClaudeTab.h"

#include "app/localization/SettingsText.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QSignalBlocker>

namespace pondrel {

ClaudeTab::ClaudeTab(SettingsStore& store, QWidget* phoneRelaySection, QWidget* parent)
    : SettingsPage(parent), store_(store), relay_(phoneRelaySection) {
  section_ = new SettingsSection(settingsText("Claude and Codex"));
  alerts_ = new SettingsSwitch;
  section_->addRow(new SettingsRow(settingsText("Claude and Codex alerts"), alerts_));
  SettingsView::switchBinding(*alerts_, store_, &AlertSettings::attentionAlertsEnabled);
  takeover_ = new SettingsSwitch;
  section_->addRow(new SettingsRow(settingsText("Pop up even for the chat I'm looking at"), takeover_));
  SettingsView::switchBinding(*takeover_, store_, &AlertSettings::takeOverWhileViewing);
  addSection(section_);
  addSection(relay_);

  connect(&store_, &SettingsStore::settingsChanged, this, &ClaudeTab::refresh);
  refresh();
}

void ClaudeTab::refresh() {
  const AlertSettings& settings = store_.settings();
  // Both blockers last to the end of the method, so neither setChecked nor setEnabled reaches the
  // bindings and writes back.
  QSignalBlocker alertsBlocker(alerts_), takeoverBlocker(takeover_);
  alerts_->setChecked(settings.attentionAlertsEnabled);
  takeover_->setChecked(settings.takeOverWhileViewing);
  // Dimmed, not changed: turning alerts back on brings the earlier choice back.
  takeover_->setEnabled(settings.attentionAlertsEnabled);
  // The footer text is a settingsText key, chosen by the takeover setting.
  section_->setFooter(settingsText(
      settings.takeOverWhileViewing
          ? "Every session that asks you something takes over the screen, even the chat you have open in front of you."
          : "A question in the Claude chat you have open in front of you is only listed in the panel. A question "
            "from any other chat takes over the screen."));
}

}  // namespace pondrel
