/*
 * Builds the takeover column for one meeting or reminder: title, countdown, time, calendar and
 * place details, an optional stack of companion meetings, buttons, an optional running-late button
 * and a key hint. The constructor makes every widget once, and a QTimer calls tick while the view
 * is shown. tick rewrites the countdown and hides the until-start button once the start is
 * reached. CompanionStack positions the companion rows by hand. When the column gives it less
 * height than all rows need, it folds them into the first row, which gains an ", and N more"
 * suffix and a matching accessible name.
 */
#include "app/takeover/MeetingTakeoverView.h"

#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"
#include "app/localization/TakeoverFormat.h"
#include "app/localization/Wording.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/takeover/TakeoverColumn.h"
#include "app/takeover/TakeoverContent.h"
#include "app/theme/ColorHex.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/ColorDot.h"
#include "app/widgets/QtString.h"
#include "app/widgets/SpokenGroup.h"
#include "app/widgets/WrappedText.h"
#include "core/links/RunningLate.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

// Handed to the base surface together with the large-text flag.
constexpr double kSpacing = 26;
// Size passed to ColorDot for the calendar dot.
constexpr int kDotSize = 10;

}  // namespace

/// The companion rows, one under the other. Given less height than all of them take, it
/// folds them into the first row, whose line then ends with ", and 2 more", and takes only
/// that row's height, so its box never keeps room for rows it does not show.
class CompanionStack : public QWidget {
public:
  // Gap between rows. heightForWidth adds it once between each pair, so three rows 30 high need 30
  // + 12 + 30 + 12 + 30 = 114.
  static constexpr int kSpacing = 12;

  // Height-for-width lets the enclosing layout ask heightForWidth, which sums the rows at that
  // width.
  explicit CompanionStack(QWidget* parent = nullptr) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  // Only reparents and records the row; the rows are placed by hand in resizeEvent, not by a
  // layout.
  void add(QWidget* row) {
    row->setParent(this);
    rows_.append(row);
  }

  /// What the first row shows and says while the rows are folded into it.
  void setFoldedForm(WrappedText* more, QWidget* spoken, QString unfoldedName, QString foldedName) {
    // The suffix starts hidden. Without this call more_ stays null and resizeEvent never folds.
    more_ = more;
    spoken_ = spoken;
    unfoldedName_ = std::move(unfoldedName);
    foldedName_ = std::move(foldedName);
    more_->setVisible(false);
  }

  bool folded() const { return folded_; }

  // The width is the widest row's; the height is the full unfolded height at that width.
  QSize sizeHint() const override {
    int width = 0;
    for (QWidget* row : rows_)
      width = std::max(width, row->sizeHint().width());
    return {width, heightForWidth(width)};
  }
  bool hasHeightForWidth() const override { return true; }
  // This is always the unfolded height, even while folded, and resizeEvent compares against it to
  // decide whether to fold.
  int heightForWidth(int width) const override {
    int height = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i)
      height += (i > 0 ? kSpacing : 0) + rowHeight(*rows_[i], width);
    return height;
  }
  /// The height of the one folded line.
  int foldedHeight(int width) const { return rows_.isEmpty() ? 0 : rowHeight(*rows_.first(), width); }

protected:
  // Folds only when a folded form was set and the stack is squeezed below its full height; a
  // height of 0 is treated as not yet laid out and stays unfolded. With three rows needing 114 and
  // a height of 60, it folds.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    fold(more_ && height() > 0 && height() < heightForWidth(width()));
    // While folded, the single row is centered vertically: a 30-high row in 60 starts at y = (60 -
    // 30) / 2 = 15.
    int y = folded_ ? std::max(0, (height() - foldedHeight(width())) / 2) : 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
      QWidget* row = rows_[i];
      // Rows hidden by folding are skipped, so they take no vertical space.
      if (!row->isVisibleTo(this))
        continue;
      int h = rowHeight(*row, width());
      row->setGeometry(0, y, width(), h);
      y += h + kSpacing;
    }
  }

private:
  // The early return keeps repeated resizes from resetting visibility and the accessible name each
  // time.
  void fold(bool folded) {
    if (folded == folded_)
      return;
    folded_ = folded;
    more_->setVisible(folded);
    spoken_->setAccessibleName(folded ? foldedName_ : unfoldedName_);
    // Row 0 stays visible, because it carries the ", and N more" suffix while folded.
    for (qsizetype i = 1; i < rows_.size(); ++i)
      rows_[i]->setVisible(!folded);
  }

  // Rows without height-for-width fall back to the height of their size hint.
  static int rowHeight(const QWidget& row, int width) {
    return row.hasHeightForWidth() ? row.heightForWidth(width) : row.sizeHint().height();
  }

  QList<QWidget*> rows_;
  WrappedText* more_ = nullptr;
  QWidget* spoken_ = nullptr;
  QString unfoldedName_;
  QString foldedName_;
  bool folded_ = false;
};

// The event, companions, settings and context are kept, so withoutLargeText can rebuild the same
// view.
MeetingTakeoverView::MeetingTakeoverView(MeetingEvent event, std::vector<MeetingCompanion> companions,
                                         const AlertSettings& settings, FormatContext context, ActionHandler onAction,
                                         QWidget* parent)
    : TakeoverSurface(settings.largeText, kSpacing, std::move(onAction), parent), event_(std::move(event)),
      companions_(std::move(companions)), settings_(settings), context_(std::move(context)) {
  build(settings);
}

MeetingTakeoverView::~MeetingTakeoverView() = default;

void MeetingTakeoverView::build(const AlertSettings& settings) {
  double s = scale();
  // The title allows up to three lines, with a minimum scale of 0.35 passed to WrappedText.
  title_ = new WrappedText(q(shownTitle(event_)), {.font = alertFont(88, QFont::ExtraBold, s),
                                                   .color = [] { return Theme::text(); },
                                                   .maxLines = 3,
                                                   .minimumScale = 0.35,
                                                   .alignment = Qt::AlignHCenter});
  column()->add(title_, kTitleMaxWidth);

  // Starts empty; the tick call at the end of build fills it in.
  countdown_ = new WrappedText(QString(), {.font = alertFont(44, QFont::Bold, s),
                                           .color = [] { return Theme::accent(); },
                                           .maxLines = 1,
                                           .alignment = Qt::AlignHCenter,
                                           .counter = true});
  column()->add(countdown_);
  // The title and countdown go to the base surface as the headline pair.
  setHeadline(title_, countdown_);
  QWidget* details = buildDetails();
  column()->add(details);
  // place_ is set inside buildDetails, so this test must come after that call. Without a place,
  // the details get no shrink rules.
  if (place_) {
    // Short of height, the place keeps one line, cut with "…".
    auto* detailsColumn = static_cast<TakeoverColumn*>(details);
    // The width argument is ignored; the place falls back to its smallest height.
    detailsColumn->setShrinks(
        place_, 1, [place = place_](int) { return place->smallestHeight(); }, true);
    // The column may then fall back to the details column's smallest height at a given width, at
    // the kPlaceFolds step.
    column()->setShrinks(
        details, kPlaceFolds, [detailsColumn](int width) { return detailsColumn->smallestHeightForWidth(width); },
        true);
  }
  buildCompanions();
  buildButtons(settings);

  // Shown only when RunningLate::isOffered accepts this event and these settings. It is added
  // straight to the column, outside the button area, so buttons() and returnButton() never see it.
  if (RunningLate::isOffered(event_, settings)) {
    runningLate_ = new PondrelButton(
        {.title = q(L10n::text("Running late")),
         .style = PondrelButton::Style::subtle,
         .spokenLabel = std::nullopt,
         .hint = q(L10n::text("Copies a message and may open a mail draft. Nothing is sent for you.")),
         .action = [this] { send(TakeoverAction::runningLate()); }},
        s);
    column()->add(runningLate_);
  }
  // keyHintText reads only the event, so the hint is fixed for the life of the view.
  keyHint_ = makeKeyHint(q(keyHintText()));
  column()->add(keyHint_);
  letShrink(keyHint_, keyHint_, kKeyHintShrinks);

  // Parented to the view, and started only in showEvent.
  ticker_ = new QTimer(this);
  ticker_->setInterval(kTickMilliseconds);
  connect(ticker_, &QTimer::timeout, this, &MeetingTakeoverView::tick);
  // One call here sets the countdown and the until-start visibility before the view is first
  // shown.
  tick();
}

QWidget* MeetingTakeoverView::buildDetails() {
  double s = scale();
  auto* details = new TakeoverColumn(kDetailsSpacing);
  when_ = new WrappedText(q(TakeoverFormat::when(event_, context_)), {.font = alertFont(26, QFont::DemiBold, s),
                                                                      .color = [] { return Theme::text(); },
                                                                      .alignment = Qt::AlignHCenter});
  details->add(when_);
  details->add(buildCalendarRow());
  // When displayLocation gives nothing, place_ stays null and no place line is added.
  if (std::optional<std::string> place = TakeoverFormat::displayLocation(event_.location)) {
    place_ = new WrappedText(
        q(*place),
        {.font = alertFont(18, QFont::Normal, s), .color = dimmed(0.7), .maxLines = 2, .alignment = Qt::AlignHCenter});
    // The "Location:" prefix is only in the accessible name; the visible text is the bare place.
    place_->setAccessibleName(q(L10n::format("Location: %@", {*place})));
    details->add(place_);
  }
  return details;
}

QWidget* MeetingTakeoverView::buildCalendarRow() {
  // The dot and the calendar name share this row, which gets one accessible name further down.
  calendarRow_ = new SpokenGroup;
  auto* layout = new QHBoxLayout(calendarRow_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  std::optional<QColor> color;
  // Without a hex value the color stays empty.
  if (event_.calendarColorHex)
    color = colorFromPondrelHex(*event_.calendarColorHex);
  // An empty color makes the dot fall back to Theme::dimmedWhite(0.62); the color is captured by
  // value.
  calendarDot_ = new ColorDot([color] { return color ? *color : Theme::dimmedWhite(0.62); }, kDotSize, calendarRow_);
  layout->addWidget(calendarDot_, 0, Qt::AlignVCenter);
  calendarName_ = new WrappedText(q(event_.calendarName), {.font = alertFont(18, QFont::Medium, scale()),
                                                           .color = dimmed(0.7),
                                                           .maxLines = 1,
                                                           .alignment = Qt::AlignHCenter});
  // Stretch 1 gives the name whatever width the dot leaves.
  layout->addWidget(calendarName_, 1, Qt::AlignVCenter);
  calendarRow_->setAccessibleName(q(L10n::format("Calendar: %@", {event_.calendarName})));
  return calendarRow_;
}

QColor MeetingTakeoverView::calendarDotColor() const { return calendarDot_->color(); }

// With no companions, companionStack_ and companionBox_ stay null and companionsFolded() reports
// false.
void MeetingTakeoverView::buildCompanions() {
  if (companions_.empty())
    return;
  auto* list = new CompanionStack;
  companionStack_ = list;
  for (const MeetingCompanion& companion : companions_) {
    // Each row is made with the stack as parent, and add records it for manual layout.
    CompanionRow row = buildCompanionRow(companion.event, list);
    companionRows_.append(row);
    list->add(row.row);
  }
  // The names start in one column, after the widest time.
  int widest = 0;
  // For example, times 80 and 96 wide both get a fixed width of 96, so the names after them line
  // up.
  for (const CompanionRow& row : companionRows_)
    widest = std::max(widest, row.time->sizeHint().width());
  for (const CompanionRow& row : companionRows_)
    row.time->setFixedWidth(widest);
  // A single companion is never folded: setFoldedForm is not called, so the stack has no suffix to
  // show.
  if (companions_.size() > 1)
    foldCompanionsInto(companionRows_.first(), *list);

  // 26 on each side and 18 above and below; the fold height below subtracts and adds these same
  // margins.
  QMargins padding(26, 18, 26, 18);
  companionBox_ = new TakeoverBox(list, 20, padding);
  // The box width is kCompanionBoxWidth times the scale.
  column()->add(companionBox_, kCompanionBoxWidth * scale(), true);
  // The folded fallback is the first row's height plus 36 of vertical padding. At a box width of
  // 600 the row is measured at 600 - 52 = 548.
  column()->setShrinks(
      companionBox_, kCompanionsFold,
      [list, padding](int width) {
        return list->foldedHeight(width - padding.left() - padding.right()) + padding.top() + padding.bottom();
      },
      true);
}

void MeetingTakeoverView::foldCompanionsInto(CompanionRow& first, CompanionStack& list) {
  // The folded line is about the first companion, whose time and name feed the folded accessible
  // name.
  const MeetingEvent& companion = companions_.front().event;
  std::string name = shownTitle(companion);
  std::string time = TakeoverFormat::time(companion.start, context_);
  // The count leaves out the first companion: three companions give ", and 2 more".
  auto others = static_cast<long long>(companions_.size() - 1);
  // The suffix uses the name's font, so the folded line reads as one run of text.
  first.more = new WrappedText(q(L10n::format(", and %lld more", {others})), {.font = first.name->textFont(),
                                                                              .color = [] { return Theme::text(); },
                                                                              .maxLines = 1,
                                                                              .alignment = Qt::AlignLeading});
  // A fixed horizontal policy keeps the suffix whole when the name has to be cut.
  first.more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The name's parent is the SpokenGroup made in buildCompanionRow, whose layout is a QHBoxLayout;
  // the cast below relies on that.
  QWidget* spoken = first.name->parentWidget();
  static_cast<QHBoxLayout*>(spoken->layout())->addWidget(first.more);
  // The group's current accessible name is saved as the unfolded form, so fold can put it back.
  list.setFoldedForm(first.more, spoken, spoken->accessibleName(),
                     q(L10n::format("Also at %@: %@, and %lld more", {time, name, others})));
}

// False when there are no companions, because the stack was never made.
bool MeetingTakeoverView::companionsFolded() const { return companionStack_ && companionStack_->folded(); }

MeetingTakeoverView::CompanionRow MeetingTakeoverView::buildCompanionRow(const MeetingEvent& companion,
                                                                         QWidget* parent) {
  double s = scale();
  std::string name = shownTitle(companion);
  std::string time = TakeoverFormat::time(companion.start, context_);
  QFont font = alertFont(22, QFont::DemiBold, s);

  // join and more stay null unless a join link exists or foldCompanionsInto adds the suffix.
  CompanionRow result{new QWidget(parent), nullptr, nullptr, nullptr};
  auto* row = new QHBoxLayout(result.row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);

  // The time and the name share one SpokenGroup with a single accessible name; the join button
  // sits outside it.
  auto* spoken = new SpokenGroup(result.row);
  spoken->setAccessibleName(q(L10n::format("Also at %@: %@", {time, name})));
  auto* texts = new QHBoxLayout(spoken);
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(0);
  result.time = new WrappedText(
      q(L10n::format("Also at %@:", {time})),
      {.font = font, .color = [] { return Theme::highlight(); }, .maxLines = 1, .alignment = Qt::AlignLeading}, spoken);
  // Fixed width, later set to the widest time across all rows.
  result.time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  result.name = new WrappedText(
      q(name), {.font = font, .color = [] { return Theme::text(); }, .maxLines = 1, .alignment = Qt::AlignLeading},
      spoken);
  texts->addWidget(result.time);
  texts->addSpacing(16);
  texts->addWidget(result.name);
  // The name takes the room it needs and is cut short only when the row runs out of it.
  row->addWidget(spoken);
  // The expanding spacer pushes the join button, when there is one, to the row's right edge.
  row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

  if (companion.joinLink) {
    const MeetingLink& link = *companion.joinLink;
    // A service named exactly "Link" gets a bare "Join"; any other service name is shown in the
    // title and in the spoken label.
    bool plain = link.service == "Link";
    // The url is copied into the action, so the button does not depend on the companion list.
    Url url = link.url;
    result.join = new PondrelButton({.title = q(plain ? L10n::text("Join") : L10n::format("Join %@", {link.service})),
                                     .style = PondrelButton::Style::compact,
                                     .spokenLabel = q(plain ? L10n::format("Join %@", {name})
                                                            : L10n::format("Join %@ with %@", {name, link.service})),
                                     .hint = std::nullopt,
                                     .action = [this, url] { send(TakeoverAction::join(url)); }},
                                    s, result.row);
    row->addWidget(result.join, 0, Qt::AlignVCenter);
  }
  return result;
}

// Builds the main group. A reminder gets "Mark as done" with Return, followed by its link button,
// if any, without Return. A non-reminder gets either a join button or a maps button with Return,
// or neither.
QList<PondrelButton*> MeetingTakeoverView::makeJoinButtons() {
  double s = scale();
  QList<PondrelButton*> buttons;
  QString sameAsReturn = q(L10n::text("Same as pressing Return."));
  if (event_.isReminder)
    buttons.append(new PondrelButton({.title = q(L10n::text("Mark as done")),
                                      .style = PondrelButton::Style::primary,
                                      .spokenLabel = std::nullopt,
                                      .hint = sameAsReturn,
                                      .pressesOnReturn = true,
                                      .action = [this] { send(TakeoverAction::complete()); }},
                                     s));
  // A join link ends the list here, so an event with a link never gets a maps button from this
  // method.
  if (event_.joinLink) {
    const MeetingLink& link = *event_.joinLink;
    bool reminder = event_.isReminder;
    // With a service of "Link", a reminder reads "Open link" and a meeting reads "Join meeting";
    // any other service reads "Join <service>".
    std::string title = link.service == "Link" ? L10n::text(reminder ? "Open link" : "Join meeting")
                                               : L10n::format("Join %@", {link.service});
    Url url = link.url;
    PondrelButton::Content content{.title = q(title),
                                   .style = reminder ? PondrelButton::Style::secondary : PondrelButton::Style::primary,
                                   .spokenLabel = std::nullopt,
                                   .hint = std::nullopt,
                                   .pressesOnReturn = !reminder,
                                   .action = [this, url] { send(TakeoverAction::join(url)); }};
    // The Return hint goes only on the button that takes Return.
    if (!reminder)
      content.hint = sameAsReturn;
    buttons.append(new PondrelButton(std::move(content), s));
    return buttons;
  }
  // A reminder without a link never gets a maps button.
  if (event_.isReminder)
    return buttons;
  if (std::optional<Url> maps = inPersonMapsURL(event_)) {
    Url url = *maps;
    buttons.append(new PondrelButton({.title = q(L10n::text("Open in Maps")),
                                      .style = PondrelButton::Style::primary,
                                      .spokenLabel = std::nullopt,
                                      .hint = sameAsReturn,
                                      .pressesOnReturn = true,
                                      .action = [this, url] { send(TakeoverAction::openMap(url)); }},
                                     s));
  }
  // The list may be empty: an ordinary event with neither a link nor a maps URL has no main
  // button, and Dismiss then takes Return.
  return buttons;
}

void MeetingTakeoverView::buildButtons(const AlertSettings& settings) {
  double s = scale();
  QList<PondrelButton*> main = makeJoinButtons();
  QList<PondrelButton*> snooze;
  // One snooze button for each configured length, in the settings' order.
  for (int seconds : settings.snoozeOptionsSeconds)
    snooze.append(new PondrelButton({.title = q(L10n::format("Snooze %@", {Wording::shortDuration(seconds)})),
                                     .style = PondrelButton::Style::secondary,
                                     .spokenLabel = q(Wording::snooze(seconds)),
                                     .hint = q(L10n::text("Brings this alert back later.")),
                                     .action = [this, seconds] { send(TakeoverAction::snooze(seconds)); }},
                                    s));
  // Reminders get no until-start button. For meetings it sits last in the snooze group, and tick
  // hides it once the start is reached.
  if (!event_.isReminder) {
    untilStart_ = new PondrelButton({.title = q(L10n::text("Until it starts")),
                                     .style = PondrelButton::Style::secondary,
                                     .spokenLabel = std::nullopt,
                                     .hint = q(L10n::text("Brings this alert back when the meeting starts.")),
                                     .action = [this] { send(TakeoverAction::snoozeUntilStart()); }},
                                    s);
    snooze.append(untilStart_);
  }
  // Dismiss takes Return only when no main button does. Each branch of makeJoinButtons flags at
  // most one button, so exactly one button presses Return.
  bool mainTakesReturn = std::any_of(main.begin(), main.end(), [](PondrelButton* b) { return b->pressesOnReturn(); });
  auto* dismiss = new PondrelButton({.title = q(L10n::text("Dismiss")),
                                     .style = PondrelButton::Style::secondary,
                                     .spokenLabel = std::nullopt,
                                     .hint = q(L10n::text("Same as pressing Escape.")),
                                     .pressesOnReturn = !mainTakesReturn,
                                     .action = [this] { send(TakeoverAction::dismiss()); }},
                                    s);
  buttonArea_ = new TakeoverButtonArea(main, snooze, dismiss);
  column()->add(buttonArea_, 0, false, 8);
  column()->setShrinks(
      buttonArea_, kButtonsTighten, [area = buttonArea_](int width) { return area->tightHeightForWidth(width); }, true);
}

// Checks reminder first, then a maps URL, then a join link, and falls back to Escape alone.
std::string MeetingTakeoverView::keyHintText() const {
  if (event_.isReminder)
    return L10n::text("Return to mark it done. Esc to dismiss.");
  if (inPersonMapsURL(event_))
    return L10n::text("Return to open in Maps. Esc to dismiss.");
  if (event_.joinLink)
    return L10n::text("Return to join. Esc to dismiss.");
  return L10n::text("Esc to dismiss.");
}

QList<PondrelButton*> MeetingTakeoverView::buttons() const { return buttonArea_->buttons(); }

// Only buttons currently visible within the area, so the until-start button drops out once the
// start has passed.
QList<PondrelButton*> MeetingTakeoverView::shownButtons() const {
  QList<PondrelButton*> shown;
  for (PondrelButton* button : buttons())
    if (button->isVisibleTo(buttonArea_))
      shown.append(button);
  return shown;
}

// The first button flagged for Return, searched in one-row order.
PondrelButton* MeetingTakeoverView::returnButton() const {
  for (PondrelButton* button : buttons())
    if (button->pressesOnReturn())
      return button;
  return nullptr;
}

void MeetingTakeoverView::tick() {
  Date now = context_.now();
  // The countdown text, its accessible name and its spoken description are all rebuilt from the
  // same now.
  countdown_->setText(q(TakeoverFormat::countdown(event_.start, now, event_.isReminder)));
  countdown_->setAccessibleName(q(L10n::text(event_.isReminder ? "Time until due" : "Time until start")));
  countdown_->setAccessibleDescription(q(Wording::countdown(secondsUntil(event_.start, now), event_.isReminder)));
  if (untilStart_) {
    // A strict comparison, so at exactly the start time the button is already hidden.
    bool ahead = now < event_.start;
    // Visibility changes and a relayout happen only when the state flips, so most ticks leave the
    // layout alone.
    if (untilStart_->isVisibleTo(buttonArea_) != ahead) {
      untilStart_->setVisible(ahead);
      buttonArea_->relayout();
    }
  }
}

void MeetingTakeoverView::showEvent(QShowEvent* event) {
  TakeoverSurface::showEvent(event);
  // Refreshes at once, so the countdown is current before the first timer interval passes.
  tick();
  ticker_->start();
}

// A new view with the same event, companions and context, large text turned off, and no action
// handler.
std::unique_ptr<TakeoverSurface> MeetingTakeoverView::withoutLargeText() const {
  AlertSettings plain = settings_;
  plain.largeText = false;
  return std::make_unique<MeetingTakeoverView>(event_, companions_, plain, context_, nullptr);
}

void MeetingTakeoverView::hideEvent(QHideEvent* event) {
  TakeoverSurface::hideEvent(event);
  // A hidden view stops ticking, which keeps tick from touching the buttons off screen.
  ticker_->stop();
}

}  // namespace pondrel
