/*
 * Builds the Calendars settings tab: the sections made elsewhere at the top, then the calendar
 * list grouped by source, then the reminders switch. Each calendar row has an enable switch, a
 * colour dot, its title, an optional rule caption and a rule menu. Every edit copies the store's
 * current settings, changes one field and writes the whole settings back with setSettings. The tab
 * redraws from the store's settingsChanged signal, not from the edit itself, and each redraw
 * replaces the whole list widget. Pointers that calendarSwitch, ruleButton and captionLabel return
 * therefore last only until the next redraw; they find controls by object names made from the
 * calendar ID.
 */
#include "app/settings/CalendarsTab.h"

#include "app/localization/L10n.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Symbols.h"
#include "app/widgets/ColorDot.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pondrel {
namespace {

// Builds a wrapped plain-text label above a left-aligned button. The action is copied into the
// click handler and checked when clicked, so an empty seam gives a button that does nothing. The
// note holds a single QLabel, which drawCalendars relies on to set the read-problem text.
QWidget* calendarsTabNote(const QString& text, const QString& button, const std::function<void()>& action,
                          QWidget* parent) {
  auto* note = new QWidget(parent);
  auto* layout = new QVBoxLayout(note);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* label = new QLabel(text, note);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* open = new QPushButton(button, note);
  QObject::connect(open, &QPushButton::clicked, note, [action] {
    if (action)
      action();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(open);
  row->addStretch(1);
  layout->addLayout(row);
  return note;
}

// Object names are the calendar ID read as UTF-8 after a fixed prefix, so lookups must use the
// same conversion.
QString calendarsTabKey(const std::string& id) { return QString::fromStdString(id); }

}  // namespace

CalendarsTab::CalendarsTab(SettingsStore& store, CalendarProviding& calendars, Seams seams, QWidget* accountsSection,
                           QWidget* subscriptionsSection, QWidget* parent)
    : FormTab(parent), store_(store), calendars_(calendars), seams_(std::move(seams)) {
  // Placed before any section of this tab because addSection inserts each section after the ones
  // already there.
  addForeignSection(accountsSection);
  addForeignSection(subscriptionsSection);

  Section list = addSection(tr("Calendars"));
  auto* calendarsHost = new QWidget(list.frame);
  // The host holds only the current list widget; drawCalendars swaps that widget in and out of
  // this layout.
  calendarRows_ = new QVBoxLayout(calendarsHost);
  calendarRows_->setContentsMargins(0, 0, 0, 0);
  addRow(list, calendarsHost);
  noAccess_ =
      calendarsTabNote(tr("Connect an account above, or put your calendars in the calendar folder on this computer."),
                       tr("Open the calendar folder"), seams_.openPrivacySettings, list.frame);
  addRow(list, noAccess_);
  // Starts with no text; drawCalendars fills it from the readProblem seam.
  readProblem_ = calendarsTabNote({}, tr("Open the calendar folder"), seams_.openPrivacySettings, list.frame);
  addRow(list, readProblem_);
  footer(list, tr("The menu beside a calendar sets its alert style and time. With Join by itself, a meeting that "
                  "has a video link opens it at the start time, never later than a minute after."));

  Section reminders = addSection(tr("Reminders"));
  reminders_ = addSwitch(reminders, tr("Alert me for reminders"));
  SettingsView::switchBinding(*reminders_, store_, &AlertSettings::remindersEnabled);
  remindersNote_ = calendarsTabNote(tr("Pondrel isn't allowed to read the calendar folder, where reminders come from."),
                                    tr("Open the calendar folder"), seams_.openPrivacySettings, reminders.frame);
  addRow(reminders, remindersNote_);
  footer(reminders, tr("A reminder with a due time takes over the screen when it's due, with a Mark as done button. "
                       "Reminders with only a day are left alone. Choose which lists count in the Calendars list "
                       "above. Your reminders never leave this computer."));

  // Any settings change redraws both sections, so toggling one calendar rebuilds every row of the
  // list.
  connect(&store_, &SettingsStore::settingsChanged, this, [this](const AlertSettings& settings) {
    drawCalendars(settings);
    drawReminders(settings);
  });
  // Draws the first state; no redraw happens until the store reports a change or reload is called.
  reload();
}

// The calendars themselves are fetched anew inside drawCalendars through calendars_.calendars().
void CalendarsTab::reload() {
  drawCalendars(store_.settings());
  drawReminders(store_.settings());
}

// Copies the whole settings, lets change edit the rule for this ID, then writes everything back.
// For example, choosing Banner only for a calendar stores its rule with the style changed and its
// lead time and auto-join as they were.
void CalendarsTab::setRule(const std::string& calendarID, const std::function<void(CalendarRule&)>& change) {
  AlertSettings settings = store_.settings();
  CalendarRule rule = settings.rule(calendarID);
  change(rule);
  // Stored as it is, the default included: the tab never drops an entry.
  settings.calendarRules[calendarID] = rule;
  store_.setSettings(settings);
}

// Switching on removes the ID from the disabled set and switching off adds it, so a calendar
// counts as enabled whenever its ID is absent.
void CalendarsTab::setCalendarEnabled(const std::string& calendarID, bool on) {
  AlertSettings settings = store_.settings();
  if (on)
    settings.disabledCalendarIDs.erase(calendarID);
  else
    settings.disabledCalendarIDs.insert(calendarID);
  store_.setSettings(settings);
}

void CalendarsTab::drawCalendars(const AlertSettings& settings) {
  if (list_) {
    // A menu action may be what is running now; its button goes once the action returns.
    list_->hide();
    // The hidden widget no longer takes layout space, so the old list and the new one never show
    // stacked while deletion is pending.
    list_->deleteLater();
    // Cleared here so the lookup methods return null whenever no list is drawn, such as without
    // access.
    list_ = nullptr;
  }
  // A missing seam counts as no read problem.
  std::optional<std::string> readProblem = seams_.readProblem ? seams_.readProblem() : std::nullopt;
  readProblem_->setVisible(readProblem.has_value());
  readProblem_->findChild<QLabel*>()->setText(QString::fromStdString(readProblem.value_or(std::string())));
  // Without access the host is hidden and the method returns before building, so list_ stays null.
  bool access = calendars_.hasAccess();
  noAccess_->setVisible(!access);
  // An empty list would still take a row of the card.
  calendarRows_->parentWidget()->setVisible(access);
  if (!access)
    return;
  list_ = new QWidget(calendarRows_->parentWidget());
  auto* column = new QVBoxLayout(list_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Group titles carry the object name calendarGroup, which groupTitles searches for.
  for (const SettingsView::CalendarGroup& group : SettingsView::calendarGroups(calendars_.calendars())) {
    // A source is named by its folder or its account's address: wrapped like every other name.
    auto* title = new QLabel(SectionText::bounded(group.title), list_);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("calendarGroup"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    for (const CalendarInfo& info : group.calendars)
      column->addWidget(calendarRow(info, settings, list_));
  }
  calendarRows_->addWidget(list_);
}

// The switch is made first so its name and handler are ready, but it is added last, after the dot,
// the texts and the rule menu.
QWidget* CalendarsTab::calendarRow(const CalendarInfo& info, const AlertSettings& settings, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* on = new SettingsSwitch(row);
  on->setObjectName(QStringLiteral("enabled:") + calendarsTabKey(info.id));
  // Checked unless the ID is in the disabled set.
  on->setChecked(!settings.disabledCalendarIDs.contains(info.id));
  // Calendar titles are the user's own names, never translated; a feed's may be any length.
  const QString name = SectionText::bounded(info.title);
  on->setAccessibleName(name);
  // The ID is copied into the handler because info may not outlive the row.
  std::string id = info.id;
  connect(on, &SettingsSwitch::toggled, this, [this, id](bool checked) { setCalendarEnabled(id, checked); });
  layout->addWidget(new ColorDot(SettingsView::color(info.colorHex), 10, row), 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(name, row);
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  texts->addWidget(title);
  // A caption row appears only when ruleCaption returns a value; its caption: name is what
  // captionLabel finds.
  if (std::optional<std::string> caption = SettingsView::ruleCaption(settings.rule(info.id))) {
    auto* label = new QLabel(QString::fromStdString(*caption), row);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("caption:") + calendarsTabKey(info.id));
    QFont font = label->font();
    // Scales the label's font size; for example, 13 points becomes 11.05.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(label);
  }
  layout->addLayout(texts, 1);
  layout->addWidget(ruleMenu(info, settings, row), 0, Qt::AlignVCenter);
  // The switch on the trailing side, where every other settings row has its control.
  layout->addWidget(on, 0, Qt::AlignVCenter);
  return row;
}

// InstantPopup opens the menu on any click, and the style sheet hides the arrow indicator that
// would otherwise sit beside the glyph.
QToolButton* CalendarsTab::ruleMenu(const CalendarInfo& info, const AlertSettings& settings, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("rule:") + calendarsTabKey(info.id));
  button->setAutoRaise(true);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  // Falls back to a plain ellipsis character when the symbol font has no such glyph.
  if (std::optional<QString> glyph = Symbols::glyph("ellipsis.circle")) {
    button->setFont(Symbols::font(16));
    button->setText(*glyph);
  } else {
    button->setText(QStringLiteral("…"));
  }
  button->setToolTip(tr("Alert style, time, and joining by itself for this calendar"));
  button->setAccessibleName(tr("Alert options for ") + SectionText::bounded(info.title));

  // The rule is read once while building; the menu stays current because every change redraws the
  // list and so rebuilds the menu.
  CalendarRule rule = settings.rule(info.id);
  std::string id = info.id;
  auto* menu = new QMenu(button);
  menu->addSection(tr("Alert style"));
  // Action groups are exclusive by default, so only one style can be checked.
  auto* styles = new QActionGroup(menu);
  for (auto [label, style] : {std::pair{"Full screen", CalendarAlertStyle::fullScreen},
                              std::pair{"Banner only", CalendarAlertStyle::bannerOnly}}) {
    QAction* action = menu->addAction(tr(label));
    action->setCheckable(true);
    action->setChecked(rule.style == style);
    styles->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, id, style] { setRule(id, [style](CalendarRule& r) { r.style = style; }); });
  }
  menu->addSection(tr("Alert time"));
  auto* leads = new QActionGroup(menu);
  // The first choice carries no value and means the global lead time; its label shows that time in
  // lowercase inside the Default text.
  QString defaultLabel = QString::fromStdString(
      L10n::format("Default (%@)", {SettingsView::lowerFirst(SettingsView::leadLabel(settings.leadTimeSeconds))}));
  std::vector<std::pair<QString, std::optional<int>>> choices{{defaultLabel, std::nullopt}};
  for (const SettingsView::LeadChoice& choice : SettingsView::leadTimes())
    choices.emplace_back(QString::fromStdString(choice.label), choice.seconds);
  // A lead outside the list, such as 90 seconds, checks no choice.
  for (const auto& [label, seconds] : choices) {
    QAction* action = menu->addAction(label);
    action->setCheckable(true);
    // Optional comparison: a rule with no lead time checks Default, and a rule of 300 seconds
    // checks the choice whose value is 300.
    action->setChecked(rule.leadTimeSeconds == seconds);
    leads->addAction(action);
    std::optional<int> lead = seconds;
    connect(action, &QAction::triggered, this,
            [this, id, lead] { setRule(id, [lead](CalendarRule& r) { r.leadTimeSeconds = lead; }); });
  }
  menu->addSeparator();
  QAction* join = menu->addAction(tr("Join by itself at the start time"));
  join->setCheckable(true);
  join->setChecked(rule.autoJoin);
  // Connected after setChecked, so setting the starting state writes nothing back to the store.
  connect(join, &QAction::toggled, this,
          [this, id](bool on) { setRule(id, [on](CalendarRule& r) { r.autoJoin = on; }); });
  // The menu's parent is the button, so the menu goes when the button does.
  button->setMenu(menu);
  return button;
}

void CalendarsTab::drawReminders(const AlertSettings& settings) {
  {
    // Blocking signals keeps setChecked from reaching the switch binding and writing the same
    // value back.
    QSignalBlocker blocker(reminders_);
    reminders_->setChecked(settings.remindersEnabled);
  }
  // The seam is called only when reminders are on; a missing seam leaves the note hidden.
  remindersNote_->setVisible(settings.remindersEnabled && seams_.remindersDenied && seams_.remindersDenied());
}

// Empty while no list is drawn; titles come back in the order their labels were created.
QStringList CalendarsTab::groupTitles() const {
  QStringList titles;
  if (list_)
    for (QLabel* label : list_->findChildren<QLabel*>(QStringLiteral("calendarGroup")))
      titles << label->text();
  return titles;
}

SettingsSwitch* CalendarsTab::calendarSwitch(const std::string& calendarID) const {
  // Null while no list is drawn, and null for an ID that has no row.
  return list_ ? list_->findChild<SettingsSwitch*>(QStringLiteral("enabled:") + calendarsTabKey(calendarID)) : nullptr;
}

QToolButton* CalendarsTab::ruleButton(const std::string& calendarID) const {
  return list_ ? list_->findChild<QToolButton*>(QStringLiteral("rule:") + calendarsTabKey(calendarID)) : nullptr;
}

QLabel* CalendarsTab::captionLabel(const std::string& calendarID) const {
  return list_ ? list_->findChild<QLabel*>(QStringLiteral("caption:") + calendarsTabKey(calendarID)) : nullptr;
}

}  // namespace pondrel
