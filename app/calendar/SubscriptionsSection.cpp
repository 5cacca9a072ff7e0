#include "app/calendar/SubscriptionsSection.h"

#include "app/localization/SettingsText.h"
#include "app/localization/L10n.h"
#include "app/widgets/SectionList.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"
#include "app/calendar/SubscriptionsModel.h"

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

  QHBoxLayout* entry = section->addLine();
  QWidget* entryRow = entry->parentWidget();
  auto* label = new QLabel(settingsText("Calendar link"), entryRow);
  label->setTextFormat(Qt::PlainText);
  field_ = new QLineEdit(entryRow);
  field_->setPlaceholderText(settingsText("https:// or webcal://"));
  field_->setAccessibleName(settingsText("Calendar link"));
  label->setBuddy(field_);
  addButton_ = new QPushButton(settingsText("Add"), entryRow);
  progress_ = SettingsSection::busyBar(entryRow);
  entry->addWidget(label);
  entry->addWidget(field_, 1);
  entry->addWidget(addButton_);
  entry->addWidget(progress_);
  QObject::connect(field_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { model_.setLink(text.toStdString()); });
  QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { model_.add(); });
  QObject::connect(addButton_, &QPushButton::clicked, this, [this] { model_.add(); });

  error_ = note({}, this);
  setColor(*error_, orange());
  section->addRow(error_);

  section->setFooter(settingsText("Paste a calendar's subscription link (an .ics address). The calendar is "
                               "downloaded and read on this computer, and checked again every 15 minutes."));

  QObject::connect(&model_, &SubscriptionsModel::changed, this, [this] { update(); });
  update();
}

void SubscriptionsSection::update() {
  const QString link = SectionText::plain(model_.link());
  if (field_->text() != link)
    field_->setText(link);
  addButton_->setVisible(!model_.isBusy());
  addButton_->setEnabled(model_.canAdd());
  progress_->setVisible(model_.isBusy());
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
  QLabel* title = note(plain(subscription.title), &row);
  column->addWidget(title);
  auto problem = model_.problems().find(subscription.id);
  QLabel* detail;
  if (model_.unsaved().contains(subscription.id)) {
    detail = note(settingsText("Not saved in the keyring yet"), &row, true);
    setColor(*detail, orange());
  } else if (problem != model_.problems().end()) {
    detail = note(plain(problem->second), &row, true);
    setColor(*detail, orange());
  } else {
    detail = note(plain(std::string(subscription.url.host())), &row, true);
    detail->setForegroundRole(QPalette::PlaceholderText);
  }
  detail->setObjectName(QStringLiteral("detail"));
  column->addWidget(detail);
  line.addLayout(column, 1);

  auto* remove = new QPushButton(settingsText("Remove"), &row);
  remove->setAccessibleName(plain(L10n::format("Remove %@", {subscription.title})));
  QObject::connect(remove, &QPushButton::clicked, this, [this, subscription] { model_.remove(subscription); });
  line.addWidget(remove);
}

}  // namespace pondrel
