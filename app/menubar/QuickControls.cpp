/*
 * Builds the quick controls column from top to bottom: the lead-time block, one toggle row per
 * kSwitches entry, the quick timer and the pause block, with dividers between them. The switches
 * and lead chips change settings by copying the stored settings, changing one field and storing
 * the whole. The timer and pause chips instead hand a MenuBarAction to the send callback. The
 * timer and pause blocks are fixed by the state given at construction, while showStoredSettings
 * refreshes the switches and lead chips in place.
 */
#include "app/menubar/QuickControls.h"

#include "app/localization/L10n.h"
#include "app/localization/PanelFormat.h"
#include "app/localization/SettingsText.h"
#include "app/localization/Wording.h"
#include "app/menubar/Divider.h"
#include "app/menubar/SectionLabel.h"
#include "app/menubar/SymbolView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/Chip.h"
#include "app/widgets/QtString.h"
#include "app/widgets/ToggleRow.h"
#include "app/widgets/WrappedText.h"
#include "core/model/QuickTimer.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace pondrel {

namespace {

// A switch's symbol, its title before settingsText translates it, and a pointer to the bool
// setting it flips.
struct Switchable {
  const char* symbol;
  const char* title;
  bool AlertSettings::*field;
};

// The constructor makes one row per entry, and showsInPlace treats exactly these fields as shown
// in place, so a new entry counts in both.
constexpr Switchable kSwitches[] = {
    {"speaker.wave.2.fill", "Play a sound", &AlertSettings::soundEnabled},
    {"hand.raised.fill", "Skip meetings I declined", &AlertSettings::skipDeclinedEvents},
    {"sun.max.fill", "Include all-day events", &AlertSettings::includeAllDayEvents},
    {"person.2.fill", "Only meetings with people", &AlertSettings::onlyMeetingsWithPeople},
    {"exclamationmark.bubble.fill", "Claude and Codex alerts", &AlertSettings::attentionAlertsEnabled},
    {"rectangle.on.rectangle", "Hold off while sharing", &AlertSettings::holdWhileSharing},
};

}  // namespace

QuickControls::QuickControls(const MenuBarState& state, bool paused, SettingsStore& store,
                             FormatContext::Source formatContext, Send onAction, QWidget* parent)
    : QWidget(parent), store_(store), formatContext_(std::move(formatContext)), send_(std::move(onAction)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(13);
  layout->addWidget(leadBlock());
  layout->addWidget(new Divider(nullptr));
  for (const Switchable& entry : kSwitches) {
    // The member pointer is captured by value so each row reads and writes its own field.
    bool AlertSettings::*field = entry.field;
    FlagBinding binding{[this, field] { return store_.settings().*field; },
                        [this, field](bool value) { setFlag(field, value); }};
    layout->addWidget(new ToggleRow(entry.symbol, settingsText(entry.title), std::move(binding),
                                    {settingsText("On"), settingsText("Off")}, this));
  }
  layout->addWidget(new Divider(nullptr));
  layout->addWidget(timerControl(state.timerEndsAt));
  layout->addWidget(new Divider(nullptr));
  layout->addWidget(pauseControl(paused, state.pausedUntil));
}

// Zero has its own wording; any other value uses the lead-time wording with its first letter
// lowered, to read inside a sentence.
QString QuickControls::leadSummaryText(int leadSeconds) {
  if (leadSeconds == 0)
    return settingsText("right at the start");
  QString text = q(Wording::leadTime(leadSeconds));
  if (!text.isEmpty())
    text[0] = text[0].toLower();
  return text;
}

// Copies every field the controls show from `now` onto `shown`, so the two stay unequal only when
// some other field differs. A change to the sound flag alone passes, while a change to any field
// outside kSwitches and the lead time fails.
bool QuickControls::showsInPlace(const AlertSettings& shown, const AlertSettings& now) {
  AlertSettings shownWithControls = shown;
  for (const Switchable& entry : kSwitches)
    shownWithControls.*entry.field = now.*entry.field;
  shownWithControls.leadTimeSeconds = now.leadTimeSeconds;
  return shownWithControls == now;
}

void QuickControls::showStoredSettings() {
  // Each row reads its binding again.
  for (ToggleRow* row : findChildren<ToggleRow*>())
    row->sync();
  showLeadTime(store_.settings().leadTimeSeconds);
}

void QuickControls::showLeadTime(int seconds) {
  // QPointer becomes null when a chip is deleted, so chips destroyed with their block are skipped.
  for (const auto& [chip, chipSeconds] : leadChips_)
    if (chip)
      chip->setSelected(chipSeconds == seconds);
  if (leadSummary_)
    leadSummary_->setText(leadSummaryText(seconds));
}

void QuickControls::send(const MenuBarAction& action) {
  // A copy: the action may lead to a rebuild that ends this widget.
  Send handler = send_;
  if (handler)
    handler(action);
}

// Copying and storing the whole settings keeps every other field as the store has it.
void QuickControls::setFlag(bool AlertSettings::*field, bool value) {
  AlertSettings settings = store_.settings();
  settings.*field = value;
  store_.setSettings(std::move(settings));
}

void QuickControls::setLeadTime(int seconds) {
  AlertSettings settings = store_.settings();
  settings.leadTimeSeconds = seconds;
  store_.setSettings(std::move(settings));
}

QWidget* QuickControls::leadBlock() {
  auto* block = new QWidget(nullptr);
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // The stored lead time both marks its chip as selected and seeds the summary.
  int current = store_.settings().leadTimeSeconds;
  leadSummary_ = new WrappedText(leadSummaryText(current),
                                 {.font = Fonts::rounded(11.5, QFont::Medium),
                                  .color = [] { return Theme::dimmedWhite(0.62); },
                                  .wrap = WrappedText::Wrap::none},
                                 block);
  // A fixed size keeps the one-line summary at its own width beside the heading.
  leadSummary_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addLayout(headingRow(new SectionLabel(settingsText("Take over the screen"), block), leadSummary_));
  auto* chips = new QHBoxLayout;
  chips->setSpacing(6);
  // One chip per leadSeconds entry, with 0 titled as the start; each chip is paired with its
  // seconds for showLeadTime to mark again later.
  for (int seconds : leadSeconds) {
    QString title = seconds == 0 ? settingsText("At start") : q(Wording::shortDuration(seconds));
    QString spoken = seconds == 0 ? settingsText("Take over at the start")
                                  : q(L10n::format("Take over %@ before", {Wording::duration(seconds)}));
    auto* chip = new Chip(
        title, seconds == current, spoken, [this, seconds] { setLeadTime(seconds); }, block);
    leadChips_.append({chip, seconds});
    chips->addWidget(chip);
  }
  layout->addLayout(chips);
  return block;
}

QWidget* QuickControls::timerControl(const std::optional<Date>& endsAt) {
  auto* block = new QWidget(nullptr);
  // Without a running timer, the block offers one chip per choice, and pressing a chip sends
  // startTimer with its minutes.
  if (!endsAt) {
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionLabel(settingsText("Pondrel me in"), block));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (int minutes : QuickTimer::choicesMinutes) {
      QString title = q(L10n::format("%lld min", {static_cast<long long>(minutes)}));
      QString spoken = q(L10n::format("Pondrel me in %@", {Wording::duration(minutes * 60LL)}));
      chips->addWidget(new Chip(
          title, false, spoken, [this, minutes] { send(MenuBarAction::startTimer(minutes)); }, block));
    }
    layout->addLayout(chips);
    return block;
  }
  Date end = *endsAt;
  auto* layout = new QHBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(new SymbolView(
      "timer", 18, [] { return Theme::highlight(); }, block));
  // Recomputed from the format source on every call, so the text counts down live; once the end is
  // reached or passed, it says time is up.
  auto remaining = [end, source = formatContext_] {
    double left = end - source().now();
    if (left > 0)
      return q(L10n::format("Timer: %@ left", {QuickTimer::clock(left)}));
    return settingsText("Timer: time's up");
  };
  timerText_ = new WrappedText(
      remaining(), {.font = Fonts::rounded(13, QFont::DemiBold), .wrap = WrappedText::Wrap::none, .counter = true},
      block);
  layout->addWidget(timerText_, 1);
  auto* cancel = new Chip(
      settingsText("Cancel"), false, settingsText("Cancel timer"), [this] { send(MenuBarAction::cancelTimer()); },
      block);
  cancel->setFixedWidth(76);
  layout->addWidget(cancel);
  // The ticker belongs to the block, and its connection is tied to the text, so it stops with
  // them; it refreshes the text once a second.
  auto* ticker = new QTimer(block);
  ticker->setInterval(1000);
  WrappedText* text = timerText_;
  connect(ticker, &QTimer::timeout, text, [text, remaining] { text->setText(remaining()); });
  ticker->start();
  return block;
}

QWidget* QuickControls::pauseControl(bool paused, const std::optional<Date>& pausedUntil) {
  auto* block = new QWidget(nullptr);
  // The paused form dereferences pausedUntil, so paused must only be true when an end date is
  // present.
  if (paused) {
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SymbolView(
        "pause.circle.fill", 20, [] { return Theme::highlight(); }, block));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new WrappedText(settingsText("Alerts are paused"),
                                     {.font = Fonts::rounded(13, QFont::DemiBold), .wrap = WrappedText::Wrap::none},
                                     block));
    texts->addWidget(
        new WrappedText(q(L10n::format("Until %@", {PanelFormat::dayAndTime(*pausedUntil, formatContext_())})),
                        {.font = Fonts::rounded(11.5),
                         .color = [] { return Theme::dimmedWhite(0.7); },
                         .wrap = WrappedText::Wrap::none},
                        block));
    layout->addLayout(texts, 1);
    auto* resume = new Chip(
        settingsText("Resume"), true, settingsText("Resume alerts"), [this] { send(MenuBarAction::resume()); }, block);
    resume->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(resume);
    return block;
  }
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(new SectionLabel(settingsText("Pause alerts"), block));
  auto* chips = new QHBoxLayout;
  chips->setSpacing(6);
  // These titles pair index by index with pauseSeconds, three of each.
  const char* titles[] = {"30 min", "1 hour", "2 hours"};
  for (std::size_t i = 0; i < pauseSeconds.size(); ++i) {
    int seconds = pauseSeconds[i];
    QString spoken = q(L10n::format("Pause alerts for %@", {Wording::duration(seconds)}));
    chips->addWidget(new Chip(
        settingsText(titles[i]), false, spoken, [this, seconds] { send(MenuBarAction::pause(seconds)); }, block));
  }
  // The length of "Tomorrow" is taken at the press, not when the panel was drawn.
  chips->addWidget(new Chip(
      settingsText("Tomorrow"), false, settingsText("Pause alerts until tomorrow"),
      [this] { send(MenuBarAction::pause(static_cast<int>(PanelFormat::secondsUntilMidnight(formatContext_())))); },
      block));
  layout->addLayout(chips);
  return block;
}

}  // namespace pondrel
