/*
 * Builds the Filters tab: which events alert, title keywords to skip, and the working hours with
 * their day buttons. Every control writes by copying the store's settings, changing one field and
 * calling setSettings. display then redraws every control except the keywords field from
 * settingsChanged, with signals blocked where needed. The keywords field is filled only when the
 * tab is built or shown, so a redraw never resets text the user is typing. A change of the
 * increase-contrast preference also redraws, so the day buttons' dimming follows it.
 */
#include "app/settings/FiltersTab.h"

#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Accessibility.h"
#include "app/theme/Theme.h"
#include "app/widgets/SettingsSwitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace pondrel {
namespace {

// Selected days are filled with the accent colour. Unselected days get a grey outline on a
// transparent fill at 0.55 alpha, about 140 of 255, unless increase contrast is on, which keeps
// them opaque.
void styleDay(QPushButton& button, bool selected) {
  // Dimmed through the colours' alpha rather than an opacity effect, which pictures drop.
  double opacity = selected || Accessibility::increaseContrast() ? 1.0 : 0.55;
  QColor tint = selected ? Theme::accent() : QColor(Qt::gray);
  QColor text = selected ? Theme::onAccent() : tint.darker(150);
  tint.setAlphaF(opacity);
  text.setAlphaF(opacity);
  auto rgba = [](const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  };
  button.setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 5px; padding: 3px 0px;"
                                      " background: %2; color: %3; }")
                           .arg(rgba(tint), selected ? rgba(tint) : QStringLiteral("transparent"), rgba(text)));
  // Kept as a dynamic property so the dimming level can be read back from the button.
  button.setProperty("opacity", opacity);
  // setChecked emits toggled, not clicked, so the day's own handler is not triggered; the blocker
  // also keeps toggled from reaching any other listener.
  QSignalBlocker blocker(button);
  button.setChecked(selected);
}

}  // namespace

FiltersTab::FiltersTab(SettingsStore& store, QWidget* parent) : FormTab(parent), store_(store) {
  Section events = addSection(tr("Calendar events"));
  alertMeAbout_ = addPicker(events, tr("Alert me about"));
  // The item data is the value of onlyMeetingsWithPeople; display maps it back by index, so these
  // two items must stay in this order.
  alertMeAbout_->addItem(tr("Every event, reminders too"), false);
  alertMeAbout_->addItem(tr("Only meetings with other people"), true);
  // activated fires only for a user's choice, not for setCurrentIndex in display.
  connect(alertMeAbout_, &QComboBox::activated, this, [this](int index) {
    AlertSettings settings = store_.settings();
    settings.onlyMeetingsWithPeople = alertMeAbout_->itemData(index).toBool();
    store_.setSettings(settings);
  });
  // Each label is paired with the member it edits; display walks switches_ to set them all from
  // the settings.
  const std::pair<const char*, bool AlertSettings::*> rows[] = {
      {"Include all-day events", &AlertSettings::includeAllDayEvents},
      {"Skip meetings I declined", &AlertSettings::skipDeclinedEvents},
      {"Skip meetings I answered \"maybe\" to", &AlertSettings::skipTentativeEvents},
      {"Skip invitations I haven't answered", &AlertSettings::skipUnansweredEvents},
      {"Skip events with no video or phone link", &AlertSettings::skipEventsWithoutLink},
  };
  for (auto [label, field] : rows) {
    SettingsSwitch* box = addSwitch(events, tr(label));
    SettingsView::switchBinding(*box, store_, field);
    switches_.emplace_back(box, field);
  }
  keywords_ = addTextField(events, tr("Skip titles containing"), tr("Focus, Lunch"));
  // textEdited fires only for typing, not for setText in fillKeywords, so filling the field writes
  // nothing.
  connect(keywords_, &QLineEdit::textEdited, this, &FiltersTab::typed);
  // Its text is set by display to match the choice in the picker.
  eventsFooter_ = footer(events, {});

  Section hours = addSection(tr("Working hours"));
  workingHours_ = addSwitch(hours, tr("Only alert during working hours"));
  SettingsView::switchBinding(*workingHours_, store_, &AlertSettings::workingHoursEnabled);
  from_ = addTimePicker(hours, tr("From"));
  SettingsView::timeBinding(*from_, store_, &AlertSettings::workStartMinutes);
  until_ = addTimePicker(hours, tr("Until"));
  SettingsView::timeBinding(*until_, store_, &AlertSettings::workEndMinutes);

  daysRow_ = new QWidget(hours.frame);
  auto* dayLayout = new QHBoxLayout(daysRow_);
  dayLayout->setContentsMargins(0, 0, 0, 0);
  dayLayout->setSpacing(6);
  auto* days = new QLabel(tr("Days"), daysRow_);
  days->setTextFormat(Qt::PlainText);
  dayLayout->addWidget(days);
  dayLayout->addStretch(1);
  for (const SettingsView::Day& day : SettingsView::days()) {
    auto* button = new QPushButton(day.label, daysRow_);
    button->setCheckable(true);
    button->setAccessibleName(day.name);
    button->setToolTip(day.name);
    // At least 30 pixels wide, otherwise the label's width plus 14 for padding.
    button->setFixedWidth(std::max(30, button->fontMetrics().horizontalAdvance(day.label) + 14));
    int number = day.number;
    // The click flips the day in the stored set rather than reading the button's state; display
    // then restyles the button.
    connect(button, &QPushButton::clicked, this, [this, number] {
      AlertSettings settings = store_.settings();
      if (settings.workDays.contains(number))
        settings.workDays.erase(number);
      else
        settings.workDays.insert(number);
      store_.setSettings(settings);
    });
    dayLayout->addWidget(button);
    dayButtons_.push_back(button);
  }
  addRow(hours, daysRow_);
  footer(hours, tr("Meetings that start outside these hours still show in the panel, but never take over the "
                   "screen. Claude and Codex alerts always come through."));

  connect(&store_, &SettingsStore::settingsChanged, this, &FiltersTab::display);
  connect(&Accessibility::source(), &DisplayPreferencesSource::changed, this, [this] { display(store_.settings()); });
  display(store_.settings());
  // Kept apart from display so that the settingsChanged caused by typing never moves the text or
  // cursor.
  fillKeywords();
}

void FiltersTab::showEvent(QShowEvent* event) {
  fillKeywords();
  FormTab::showEvent(event);
}

void FiltersTab::fillKeywords() {
  keywords_->setText(QString::fromStdString(SettingsView::keywordsText(store_.settings().skipTitleKeywords)));
  // The start of a long keyword list stays in view.
  keywords_->setCursorPosition(0);
}

void FiltersTab::typed(const QString& text) {
  std::vector<std::string> list = SettingsView::keywords(text.toStdString());
  // An edit that parses to the list already stored skips the write and the redraw it would cause.
  if (list == store_.settings().skipTitleKeywords)
    return;
  AlertSettings settings = store_.settings();
  settings.skipTitleKeywords = std::move(list);
  store_.setSettings(settings);
}

void FiltersTab::display(const AlertSettings& settings) {
  {
    QSignalBlocker blocker(alertMeAbout_);
    // Index 1 is the true item added in the constructor.
    alertMeAbout_->setCurrentIndex(settings.onlyMeetingsWithPeople ? 1 : 0);
  }
  for (auto [box, field] : switches_) {
    QSignalBlocker blocker(box);
    box->setChecked(settings.*field);
  }
  eventsFooter_->setText(
      settings.onlyMeetingsWithPeople
          ? tr("Events with someone else invited, or with a video or phone link. Reminders you set for yourself, "
               "like \"Pick up prescriptions\", stay quiet.")
          : tr("Everything on the calendars you turned on in the Calendars tab, including reminders you set for "
               "yourself, like \"Go to the dump\". Turn off a whole calendar there to skip it."));
  eventsFooter_->show();
  {
    QSignalBlocker blocker(workingHours_);
    workingHours_->setChecked(settings.workingHoursEnabled);
  }
  SettingsView::showTime(*from_, settings.workStartMinutes);
  SettingsView::showTime(*until_, settings.workEndMinutes);
  // The hour pickers and days are dimmed, not cleared, while working hours are off, so their
  // values return when it is switched back on.
  from_->setEnabled(settings.workingHoursEnabled);
  until_->setEnabled(settings.workingHoursEnabled);
  daysRow_->setEnabled(settings.workingHoursEnabled);
  const auto& days = SettingsView::days();
  // Relies on dayButtons_ having been built from days() in the same order and number.
  for (std::size_t i = 0; i < days.size(); ++i)
    styleDay(*dayButtons_[i], settings.workDays.contains(days[i].number));
}

}  // namespace pondrel
