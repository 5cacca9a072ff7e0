/*
 * Shows the calendar links of a `SubscriptionsModel` as a settings section. User edits in the
 * field go into the model, submitting calls `add`, and every `changed` from the model runs
 * `update`. `update` rewrites the field, button, error line and all rows from the model's current
 * state. Each row's detail line is chosen in `fillRow`.
 */
#include "app/calendar/SubscriptionsSection.h"

#include "app/calendar/SubscriptionsModel.h"
#include "app/localization/L10n.h"
#include "app/localization/SettingsText.h"
#include "app/widgets/FieldLine.h"
#include "app/widgets/SectionList.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pondrel {

SubscriptionsSection::SubscriptionsSection(SubscriptionsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  using namespace SectionText;
  SettingsSection* section = SettingsSection::fill(*this, settingsText("Calendar links"));
  rows_ = new SectionList(*section);

  QHBoxLayout* line = section->addLine();
  entry_ = FieldLine::make(*line->parentWidget(), *line, settingsText("Calendar link"),
                           settingsText("https:// or webcal://"), settingsText("Add"));
  // `textEdited` fires only on user edits, not on `setText`, so `update` writing the link back
  // does not call `setLink` again.
  QObject::connect(entry_.field, &QLineEdit::textEdited, this,
                   [this](const QString& text) { model_.setLink(text.toStdString()); });
  entry_.onSubmit(*this, [this] { model_.add(); });

  error_ = problem({}, this);
  section->addRow(error_);

  section->setFooter(
      settingsText("Paste a calendar's subscription link (an .ics address). The calendar is "
                   "downloaded and read on this computer, and checked again every 15 minutes."));

  QObject::connect(&model_, &SubscriptionsModel::changed, this, [this] { update(); });
  update();
}

void SubscriptionsSection::update() {
  // After a successful addition the model has cleared its link, so this empties the field; after a
  // failure the typed link stays.
  entry_.setText(SectionText::plain(model_.link()));
  entry_.setBusy(model_.isBusy());
  entry_.button->setEnabled(model_.canAdd());
  // The model's addition error takes the line before the keyring sentence; with neither, no text
  // is passed.
  SectionText::showText(*error_, model_.errorText() ? model_.errorText() : model_.keyringText());
  rows_->rebuild(model_.list(), [this](const ICSSubscription& subscription, QWidget& row, QHBoxLayout& line) {
    fillRow(subscription, row, line);
  });
}

void SubscriptionsSection::fillRow(const ICSSubscription& subscription, QWidget& row, QHBoxLayout& line) {
  using namespace SectionText;
  row.setObjectName(QString::fromStdString(subscription.id));
  auto* column = new QVBoxLayout();
  column->setSpacing(2);
  // The feed names itself (X-WR-CALNAME) and may say anything at any length.
  QLabel* title = note(bounded(subscription.title), &row);
  column->addWidget(title);
  auto failure = model_.problems().find(subscription.id);
  QLabel* detail;
  // Precedence of the detail line: not yet kept by the keyring, then the last download problem,
  // then the link's host in placeholder colour.
  if (model_.unsaved().contains(subscription.id)) {
    detail = problem(settingsText("Not saved in the keyring yet"), &row, true);
  } else if (failure != model_.problems().end()) {
    detail = problem(plain(failure->second), &row, true);
  } else {
    detail = note(bounded(std::string(subscription.url.host())), &row, true);
    detail->setForegroundRole(QPalette::PlaceholderText);
  }
  detail->setObjectName(QStringLiteral("detail"));
  column->addWidget(detail);
  line.addLayout(column, 1);

  auto* remove = new QPushButton(settingsText("Remove"), &row);
  // Uses the label's bounded text, so the spoken name matches the title shown.
  remove->setAccessibleName(plain(L10n::format("Remove %@", {title->text().toStdString()})));
  // The subscription is captured by value, so the click still has it after the list has been
  // rebuilt.
  QObject::connect(remove, &QPushButton::clicked, this, [this, subscription] { model_.remove(subscription); });
  line.addWidget(remove);
}

}  // namespace pondrel
