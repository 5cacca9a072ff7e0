/*
 * Builds the panel's content as one column of widgets in a scroll area no taller than the model's
 * height limit. Model and settings changes lead to a rebuild that runs on the next turn of the
 * event loop, with several requests merged into one. rebuild records the state, height limit and
 * settings it was built from, so pushes that change nothing are skipped, and a settings change
 * that QuickControls can show in place skips the rebuild altogether. The section builders parent
 * their widgets to column_, which rebuild sets before it calls them. User actions go out through
 * send to onAction_, while mute toggles are written straight back to the settings store.
 */
#include "app/menubar/MenuPanelView.h"

#include "app/localization/FormatContext.h"
#include "app/localization/SettingsText.h"
#include "app/menubar/CountBadge.h"
#include "app/menubar/FooterButton.h"
#include "app/menubar/HeaderDot.h"
#include "app/menubar/LaterRow.h"
#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/NextUpCard.h"
#include "app/menubar/PanelCard.h"
#include "app/menubar/PrimaryButton.h"
#include "app/menubar/QuickControls.h"
#include "app/menubar/SectionLabel.h"
#include "app/menubar/SymbolView.h"
#include "app/menubar/TextButton.h"
#include "app/menubar/WaitingRow.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/Chip.h"
#include "app/widgets/QtString.h"
#include "app/widgets/StatusPill.h"
#include "app/widgets/WrappedText.h"
#include "core/planning/DoubleBooking.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

// The width left for cards inside the column once the padding on both sides is taken off.
constexpr int kColumnWidth = MenuPanelView::kWidth - 2 * MenuPanelView::kPadding;

/// A thin scroll indicator that floats over the column's right padding.
void styleScrollBar(QScrollArea& area) {
  area.setFrameShape(QFrame::NoFrame);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area.viewport()->setAutoFillBackground(false);
  area.setAutoFillBackground(false);
  // A 6-pixel track with no background, a rounded translucent handle at least 24 high, and step
  // arrows of zero height.
  area.verticalScrollBar()->setStyleSheet(QStringLiteral(
      "QScrollBar:vertical { width: 6px; background: transparent; margin: 2px 0 2px 0; }"
      "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

/// The height of a layout at `width`, whether or not something in it wraps.
int heightAt(QLayout& layout, int width) {
  int height = layout.totalHeightForWidth(width);
  // totalHeightForWidth gives a negative value when nothing in the layout trades height for width,
  // and then the size hint is used instead.
  return height >= 0 ? height : layout.totalSizeHint().height();
}

// With a null parent the widget stays free until a scroll area or another layout takes it.
QWidget* plain(QWidget* parent) { return new QWidget(parent); }

}  // namespace

MenuPanelView::MenuPanelView(MenuPanelModel& model, SettingsStore& store, FormatContext::Source formatContext,
                             ActionHandler onAction, QWidget* parent)
    : QWidget(parent), model_(model), store_(store), formatContext_(std::move(formatContext)),
      onAction_(std::move(onAction)) {
  Fonts::ensureLoaded();
  setAttribute(Qt::WA_StyledBackground, false);
  setAccessibleName(settingsText("Pondrel panel"));
  scroll_ = new QScrollArea(this);
  styleScrollBar(*scroll_);
  // The scroll area does not size its widget, because rebuild gives the column a fixed size.
  scroll_->setWidgetResizable(false);
  connect(&model_, &MenuPanelModel::changed, this, &MenuPanelView::stateChanged);
  connect(&store_, &SettingsStore::settingsChanged, this, &MenuPanelView::settingsChanged);
  // The first build runs at once rather than being deferred, so the view has its content and size
  // as soon as it is made.
  rebuild();
}

void MenuPanelView::stateChanged() {
  // The coordinator pushes its state at every refresh; most pushes change nothing shown.
  if (model_.state() == builtState_ && model_.maxHeight() == builtMaxHeight_)
    return;
  scheduleRebuild();
}

void MenuPanelView::settingsChanged() {
  // When a rebuild is already pending it will read the new settings anyway, so the change is left
  // to it.
  if (QuickControls::showsInPlace(builtSettings_, store_.settings()) && !rebuildPending_)
    updateInPlace();
  else
    scheduleRebuild();
}

void MenuPanelView::updateInPlace() {
  // Updated here so that the next settings change is compared against what is shown now.
  builtSettings_ = store_.settings();
  if (quickControls_)
    quickControls_->showStoredSettings();
}

MenuPanelView::~MenuPanelView() = default;

bool MenuPanelView::isPaused() const {
  const auto& until = model_.state().pausedUntil;
  // A pause whose end lies in the past, by the format context's clock, counts as not paused.
  return until && *until > formatContext_().now();
}

int MenuPanelView::waitingListHeight(double maxHeight) {
  // 40% of the height limit, kept between 150 and 372: a limit of 900 gives 360, 1000 gives 372
  // and 300 gives 150.
  return static_cast<int>(std::lround(std::min(std::max(maxHeight * 0.4, 150.0), 372.0)));
}

std::pair<std::vector<AttentionAlert>, std::vector<AttentionAlert>> MenuPanelView::splitWaiting(
    const std::vector<AttentionAlert>& alerts) {
  std::vector<AttentionAlert> waiting;
  std::vector<AttentionAlert> finished;
  for (const AttentionAlert& alert : alerts)
    (alert.needsAnswer() ? waiting : finished).push_back(alert);
  std::reverse(finished.begin(), finished.end());
  return {std::move(waiting), std::move(finished)};
}

WrappedText* MenuPanelView::timerText() const { return quickControls_ ? quickControls_->timerText() : nullptr; }

WrappedText* MenuPanelView::leadSummary() const { return quickControls_ ? quickControls_->leadSummary() : nullptr; }

Chip* MenuPanelView::chip(const QString& title) const {
  if (!column_)
    return nullptr;
  // Returns the first chip whose text matches exactly.
  for (Chip* chip : column_->findChildren<Chip*>())
    if (chip->text() == title)
      return chip;
  return nullptr;
}

void MenuPanelView::scheduleRebuild() {
  // Several requests before the next turn of the event loop lead to a single rebuild.
  if (rebuildPending_)
    return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // rebuild clears the flag, so a rebuild that already ran directly meanwhile is not repeated.
    if (rebuildPending_)
      rebuild();
  });
}

void MenuPanelView::rebuild() {
  rebuildPending_ = false;
  // The scroll position is saved so that a rebuild does not jump back to the top.
  int scrolled = scroll_->verticalScrollBar()->value();
  if (QWidget* old = scroll_->takeWidget()) {
    // The old column is hidden at once and deleted on a later turn of the event loop.
    old->hide();
    old->deleteLater();
  }
  // These pointed into the old column, so they are cleared before the builders set them again.
  waitingScroll_ = nullptr;
  quickControls_ = nullptr;
  builtState_ = model_.state();
  builtMaxHeight_ = model_.maxHeight();
  builtSettings_ = store_.settings();

  const MenuBarState& state = model_.state();
  QWidget* column = plain(nullptr);
  // column_ is set before any section is built, because every builder parents its widgets to it.
  column_ = column;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  layout->setSpacing(kSpacing);
  layout->addWidget(header());
  if (QWidget* list = waitingList())
    layout->addWidget(list);
  if (state.calendarProblem)
    layout->addWidget(noticeCard("Calendar sign-in stopped", "exclamationmark.triangle.fill", q(*state.calendarProblem),
                                 "Open Settings", MenuBarAction::openSettings()));
  if (state.calendarReadProblem)
    layout->addWidget(noticeCard("A calendar can't be read", "exclamationmark.triangle.fill",
                                 q(*state.calendarReadProblem), "Open the calendar folder",
                                 MenuBarAction::openCalendarPrivacySettings()));
  // Missing calendar access hides the meetings; otherwise the first upcoming meeting gets the big
  // card and the rest go to the later list.
  if (!state.hasCalendarAccess) {
    layout->addWidget(noticeCard("Calendar access is off", "lock.fill",
                                 settingsText("Link your calendars into the calendar folder so Pondrel can see your "
                                              "meetings. They stay on this computer."),
                                 "Open the calendar folder", MenuBarAction::openCalendarPrivacySettings()));
  } else if (!state.upcoming.empty()) {
    const MeetingEvent& first = state.upcoming.front();
    // The lambdas hold their own copy of the meeting.
    layout->addWidget(new NextUpCard(
        first, store_.settings().isMuted(first), formatContext_(), [this, first] { toggleMute(first); },
        [this](const Url& url) { send(MenuBarAction::join(url)); }, column));
    if (QWidget* later = laterList())
      layout->addWidget(later);
  } else {
    layout->addWidget(emptyCard());
  }
  layout->addWidget(controls());
  layout->addWidget(footer());

  column->setFixedWidth(kWidth);
  // The layout's margins sit inside the column, so the height is measured at the column's full
  // width.
  int height = heightAt(*layout, kWidth);
  column->setFixedSize(kWidth, height);
  scroll_->setWidget(column);
  // The scroll view fills what it holds; the panel's backdrop must show through instead.
  column->setAutoFillBackground(false);
  // Shown height is the column's height capped at the floored limit and at least 1: a column 1200
  // high under a limit of 860.5 shows 860 and scrolls.
  int shown = std::max(1, std::min(height, static_cast<int>(std::floor(model_.maxHeight()))));
  QSize before = size();
  // The indicator shows only when there is something to scroll to.
  scroll_->setVerticalScrollBarPolicy(height > shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll_->setFixedSize(kWidth, shown);
  setFixedSize(kWidth, shown);
  // Setting the saved position clamps it to the new scroll range.
  scroll_->verticalScrollBar()->setValue(scrolled);
  update();
  // Listeners hear of a size only when it really differs from the one before the rebuild.
  if (size() != before)
    emit sizeChanged(size());
}

void MenuPanelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  PanelBackground::paint(painter, rect());
}

void MenuPanelView::send(const MenuBarAction& action) {
  // A copy is called, so the call runs to its end even if it replaces onAction_.
  ActionHandler handler = onAction_;
  if (handler)
    handler(action);
}

void MenuPanelView::toggleMute(const MeetingEvent& event) {
  // Read, change and write back; the store's settingsChanged then comes back to settingsChanged in
  // this view.
  AlertSettings settings = store_.settings();
  settings.toggleMute(event);
  store_.setSettings(std::move(settings));
}

QWidget* MenuPanelView::header() {
  QWidget* row = plain(column_);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(9);
  auto* dot = new HeaderDot(row);
  dot->setObjectName(QStringLiteral("headerDot"));
  layout->addWidget(dot);
  // The glow's square reaches past the dot on both sides; the text keeps its distance.
  layout->addSpacing(-static_cast<int>(HeaderDot::kGlowRadius));
  auto* name = new WrappedText(QStringLiteral("Pondrel"),
                               {.font = Fonts::rounded(14, QFont::Bold), .wrap = WrappedText::Wrap::none}, row);
  name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(name);
  layout->addStretch(1);
  bool paused = isPaused();
  bool holding = model_.state().holdingForSharing;
  // A pause outranks holding for sharing in the status text.
  QString status = settingsText(paused ? "Paused" : holding ? "Holding: sharing" : "On watch");
  layout->addWidget(new StatusPill(status, paused || holding, row));
  return row;
}

QWidget* MenuPanelView::waitingList() {
  auto [waiting, finished] = splitWaiting(model_.state().waiting);
  std::size_t count = waiting.size() + finished.size();
  // With no alerts there is no section at all; up to kPlainAlertLimit alerts sit straight in the
  // column, and more get a scroll box of their own.
  if (count == 0)
    return nullptr;
  if (count <= kPlainAlertLimit)
    return waitingSections(waiting, finished);

  // Many alerts scroll in a box of their own that reaches into the column's right padding,
  // so its indicator does not narrow the rows.
  QWidget* holder = plain(column_);
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  waitingScroll_ = new QScrollArea(holder);
  styleScrollBar(*waitingScroll_);
  waitingScroll_->setWidgetResizable(false);
  QWidget* sections = waitingSections(waiting, finished);
  QWidget* inner = plain(nullptr);
  auto* innerLayout = new QVBoxLayout(inner);
  // The right margin of 10 holds the scroll indicator; that is why the box is 10 wider than the
  // column's content.
  innerLayout->setContentsMargins(0, 0, 10, 0);
  innerLayout->addWidget(sections);
  // The sections move from column_ to the inner widget that the scroll box takes.
  sections->setParent(inner);
  int width = kColumnWidth + 10;
  inner->setFixedSize(width, heightAt(*innerLayout, width));
  waitingScroll_->setWidget(inner);
  inner->setAutoFillBackground(false);
  waitingScroll_->setFixedSize(width, waitingListHeight(model_.maxHeight()));
  // When everything fits in the box, no indicator is shown.
  if (inner->height() <= waitingScroll_->height())
    waitingScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  holderLayout->addWidget(waitingScroll_);
  holder->setFixedSize(width, waitingScroll_->height());
  return holder;
}

QWidget* MenuPanelView::waitingSections(const std::vector<AttentionAlert>& waiting,
                                        const std::vector<AttentionAlert>& finished) {
  QWidget* stack = plain(column_);
  auto* layout = new QVBoxLayout(stack);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto addRows = [&](const std::vector<AttentionAlert>& alerts) {
    for (const AttentionAlert& alert : alerts) {
      // The id is copied so the lambdas do not refer to the loop's alert.
      std::string id = alert.id;
      layout->addWidget(new WaitingRow(
          alert, formatContext_(), [this, id] { send(MenuBarAction::openWaiting(id)); },
          [this, id] { send(MenuBarAction::clearWaiting(id)); }, stack));
    }
  };
  if (!waiting.empty()) {
    QHBoxLayout* row = headingRow(new SectionLabel(settingsText("Waiting on you"), stack),
                                  new CountBadge(static_cast<long long>(waiting.size()), stack));
    row->setContentsMargins(0, 0, 0, 4);
    layout->addLayout(row);
    addRows(waiting);
  }
  if (!finished.empty()) {
    auto* clear = new TextButton(
        settingsText("Clear all"), [this] { send(MenuBarAction::clearFinished()); }, stack);
    clear->setToolTip(settingsText("Take every finished session off this list"));
    clear->setAccessibleName(settingsText("Clear all finished sessions"));
    QHBoxLayout* row = headingRow(new SectionLabel(settingsText("Finished"), stack), clear);
    // The gap of 10 above Finished is added only when a Waiting section sits above it.
    row->setContentsMargins(0, waiting.empty() ? 0 : 10, 0, 4);
    layout->addLayout(row);
    addRows(finished);
  }
  return stack;
}

QWidget* MenuPanelView::noticeCard(const char* label, const char* symbol, const QString& text, const char* button,
                                   MenuBarAction action) {
  // The content has no parent until PanelCard takes it in.
  QWidget* content = plain(nullptr);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(6);
  titleRow->addWidget(new SymbolView(
      symbol, 15, [] { return Theme::text(); }, content));
  titleRow->addWidget(
      new WrappedText(settingsText(label), {.font = Fonts::rounded(15, QFont::Bold), .wrap = WrappedText::Wrap::none},
                      content),
      1);
  layout->addLayout(titleRow);
  layout->addWidget(new WrappedText(
      text,
      {.font = Fonts::rounded(12.5), .color = [] { return Theme::dimmedWhite(0.7); }, .wrap = WrappedText::Wrap::words},
      content));
  layout->addWidget(new PrimaryButton(
      settingsText(button), "arrow.up.forward", [this, action] { send(action); }, content));
  return new PanelCard(content, column_);
}

QWidget* MenuPanelView::laterList() {
  const std::vector<MeetingEvent>& upcoming = model_.state().upcoming;
  // The first meeting already has its own card, so with fewer than two there is nothing later to
  // list.
  if (upcoming.size() < 2)
    return nullptr;
  // Tags are keyed by meeting id; a meeting with no entry gets no tag.
  std::map<std::string, AgendaTag> tags = DoubleBooking::agendaTags(upcoming);
  QWidget* stack = plain(column_);
  auto* layout = new QVBoxLayout(stack);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* heading = new SectionLabel(settingsText("Later"), stack);
  layout->addWidget(heading);
  layout->addSpacing(4);
  // Shows upcoming[1] through upcoming[kLaterLimit], so at most kLaterLimit rows; with 3 meetings
  // upcoming, rows for indices 1 and 2 appear.
  std::size_t end = std::min(upcoming.size(), kLaterLimit + 1);
  for (std::size_t i = 1; i < end; ++i) {
    const MeetingEvent& event = upcoming[i];
    std::optional<AgendaTag> tag;
    if (auto found = tags.find(event.id); found != tags.end())
      tag = found->second;
    layout->addWidget(new LaterRow(
        event, tag, store_.settings().isMuted(event), formatContext_(), [this, event] { toggleMute(event); },
        [this](const Url& url) { send(MenuBarAction::join(url)); }, stack));
  }
  return stack;
}

QWidget* MenuPanelView::emptyCard() {
  QWidget* content = plain(nullptr);
  auto* layout = new QHBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(14);
  layout->addWidget(new SymbolView(
      "sparkles", 22, [] { return Theme::highlight(); }, content));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(new WrappedText(settingsText("Nothing coming up"),
                                   {.font = Fonts::rounded(16, QFont::Bold), .wrap = WrappedText::Wrap::none},
                                   content));
  texts->addWidget(new WrappedText(
      settingsText("No meetings in the next 2 days. Go get lost in the work."),
      {.font = Fonts::rounded(12.5), .color = [] { return Theme::dimmedWhite(0.7); }, .wrap = WrappedText::Wrap::words},
      content));
  layout->addLayout(texts, 1);
  return new PanelCard(content, column_);
}

QWidget* MenuPanelView::controls() {
  // The pointer is kept so updateInPlace can refresh these controls without a rebuild; they get
  // the clock source itself, not a snapshot.
  quickControls_ = new QuickControls(model_.state(), isPaused(), store_, formatContext_,
                                     [this](const MenuBarAction& action) { send(action); });
  return new PanelCard(quickControls_, column_);
}

QWidget* MenuPanelView::footer() {
  QWidget* row = plain(column_);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // Each button only sends its action; whether the panel closes is decided by whoever receives the
  // action.
  layout->addWidget(new FooterButton(
      settingsText("Test takeover"), "play.fill", [this] { send(MenuBarAction::testAlert()); }, row));
  layout->addWidget(new FooterButton(
      settingsText("Settings"), "gearshape.fill", [this] { send(MenuBarAction::openSettings()); }, row));
  layout->addWidget(new FooterButton(
      settingsText("Quit"), "power", [this] { send(MenuBarAction::quit()); }, row));
  return row;
}

}  // namespace pondrel
