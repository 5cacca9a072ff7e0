/*
 * Builds the takeover column for one attention alert from top to bottom: headline, title, optional
 * body, waiting line, buttons and footer. The constructor does all of the building once, and the
 * base surface supplies the scale, the column and action sending. A QTimer redraws the waiting
 * line only while the view is shown: it is started in showEvent and stopped in hideEvent. Return
 * goes to the open button when the alert offers one and to dismiss otherwise, and the key hint
 * wording follows the same showsOpen() test.
 */
#include "app/takeover/AttentionTakeoverView.h"

#include "app/localization/AttentionFormat.h"
#include "app/localization/L10n.h"
#include "app/localization/PanelFormat.h"
#include "app/localization/ShownText.h"
#include "app/localization/Wording.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/takeover/TakeoverColumn.h"
#include "app/takeover/TakeoverContent.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/QtString.h"
#include "app/widgets/WrappedText.h"

#include <QTimer>

namespace pondrel {

namespace {

// Handed to the base surface together with the large-text flag.
constexpr double kSpacing = 24;
// Width cap for the framed body when large text is on, used in place of kBodyMaxWidth (940).
constexpr double kLargeBodyMaxWidth = 1222;

}  // namespace

// The alert, count, settings and context are all kept, so withoutLargeText can build a second view
// from the same inputs.
AttentionTakeoverView::AttentionTakeoverView(AttentionAlert alert, int moreWaiting, const AlertSettings& settings,
                                             FormatContext context, ActionHandler onAction, QWidget* parent)
    : TakeoverSurface(settings.largeText, kSpacing, std::move(onAction), parent), alert_(std::move(alert)),
      moreWaitingCount_(moreWaiting), settings_(settings), context_(std::move(context)) {
  // All widgets exist once construction returns; nothing is built lazily.
  build(moreWaiting, settings);
}

AttentionTakeoverView::~AttentionTakeoverView() = default;

bool AttentionTakeoverView::showsOpen() const { return offersOpen(alert_); }

void AttentionTakeoverView::build(int moreWaiting, const AlertSettings& settings) {
  double s = scale();
  // The formatted headline is uppercased as a whole after formatting.
  headline_ =
      new WrappedText(q(AttentionFormat::headline(alert_)).toUpper(), {.font = alertFont(20, QFont::Bold, s),
                                                                       .color = [] { return Theme::highlight(); },
                                                                       .alignment = Qt::AlignHCenter,
                                                                       .letterSpacing = 2.5});
  column()->add(headline_);
  // The title allows two lines, with a minimum scale of 0.35 passed to WrappedText.
  title_ = new WrappedText(q(shownTitle(alert_)), {.font = alertFont(72, QFont::ExtraBold, s),
                                                   .color = [] { return Theme::text(); },
                                                   .maxLines = 2,
                                                   .minimumScale = 0.35,
                                                   .alignment = Qt::AlignHCenter});
  column()->add(title_, kTitleMaxWidth);
  buildBody(settings);

  // The first text uses the context's time at build; showEvent redraws it again before the timer
  // starts.
  waiting_ = new WrappedText(q(waitingText(context_.now())), {.font = alertFont(26, QFont::Bold, s),
                                                              .color = [] { return Theme::accent(); },
                                                              .maxLines = 1,
                                                              .alignment = Qt::AlignHCenter,
                                                              .counter = true});
  column()->add(waiting_);
  setHeadline(title_, waiting_);
  // Parented to the view, so it goes with it; it only runs between showEvent and hideEvent.
  ticker_ = new QTimer(this);
  ticker_->setInterval(kWaitingTickMilliseconds);
  connect(ticker_, &QTimer::timeout, this, &AttentionTakeoverView::tick);

  buildButtons(settings);
  buildFooter(moreWaiting);
}

void AttentionTakeoverView::buildBody(const AlertSettings& settings) {
  double s = scale();
  // A timer alert always gets a plain centered body line, even when its text is empty, and it gets
  // no frame, so bodyBox_ stays null.
  if (alert_.kind == AttentionAlert::Kind::timer) {
    body_ = new WrappedText(
        q(alert_.body), {.font = alertFont(28, QFont::Medium, s), .color = dimmed(0.7), .alignment = Qt::AlignHCenter});
    column()->add(body_);
    letShrink(body_, body_, kBodyShrinks);
    return;
  }
  // Any other alert with empty text shows no body at all, and both body_ and bodyBox_ stay null.
  if (alert_.body.empty())
    return;
  body_ = new WrappedText(q(alert_.body), {.font = alertFont(24, QFont::Medium, s),
                                           .color = [] { return Painting::withAlpha(Qt::white, 0.92); },
                                           .maxLines = 9,
                                           .minimumScale = 0.7,
                                           .alignment = Qt::AlignLeading,
                                           .lineSpacing = 5});
  // The frame pads 24 above and 24 below, which is where the 24 + 24 passed to letShrink below
  // comes from.
  bodyBox_ = new TakeoverBox(body_, 22, QMargins(30, 24, 30, 24));
  // With large text the frame may grow to 1222 wide instead of 940.
  column()->add(bodyBox_, settings.largeText ? kLargeBodyMaxWidth : kBodyMaxWidth, true);
  letShrink(bodyBox_, body_, kBodyShrinks, 24 + 24);
}

void AttentionTakeoverView::buildButtons(const AlertSettings& settings) {
  double s = scale();
  bool timer = alert_.kind == AttentionAlert::Kind::timer;
  QList<PondrelButton*> main;
  // Open is the only main button; it takes Return, and the link is captured by value into its
  // action.
  if (showsOpen()) {
    std::optional<Url> link = alert_.openURL;
    main.append(new PondrelButton({.title = q(L10n::format("Open %@", {shownSource(alert_)})),
                                   .style = PondrelButton::Style::primary,
                                   .spokenLabel = std::nullopt,
                                   .hint = q(L10n::text("Same as pressing Return.")),
                                   .pressesOnReturn = true,
                                   .action = [this, link] { send(TakeoverAction::open(link)); }},
                                  s));
  }
  QList<PondrelButton*> snooze;
  // One button for each configured snooze length. Timer alerts read "Snooze %@" and others "Remind
  // me in %@", with a spoken label to match.
  for (int seconds : settings.snoozeOptionsSeconds) {
    std::string length = Wording::shortDuration(seconds);
    snooze.append(new PondrelButton({.title = q(L10n::format(timer ? "Snooze %@" : "Remind me in %@", {length})),
                                     .style = PondrelButton::Style::secondary,
                                     .spokenLabel = q(timer ? Wording::snooze(seconds) : Wording::remind(seconds)),
                                     .hint = q(L10n::text("Brings this alert back later.")),
                                     .action = [this, seconds] { send(TakeoverAction::snooze(seconds)); }},
                                    s));
  }
  // Dismiss takes Return only when there is no open button. Between the two, exactly one button is
  // flagged for Return.
  auto* dismiss = new PondrelButton({.title = q(L10n::text("Dismiss")),
                                     .style = PondrelButton::Style::secondary,
                                     .spokenLabel = std::nullopt,
                                     .hint = q(L10n::text("Same as pressing Escape.")),
                                     .pressesOnReturn = !showsOpen(),
                                     .action = [this] { send(TakeoverAction::dismiss()); }},
                                    s);
  // buttons() and returnButton() later read the buttons back from this area.
  buttonArea_ = new TakeoverButtonArea(main, snooze, dismiss);
  column()->add(buttonArea_, 0, false, 6);
  // Gives the column the area's tightened height at a given width, for use at the kButtonsTighten
  // step.
  column()->setShrinks(
      buttonArea_, kButtonsTighten, [area = buttonArea_](int width) { return area->tightHeightForWidth(width); }, true);
}

void AttentionTakeoverView::buildFooter(int moreWaiting) {
  double s = scale();
  auto* footer = new TakeoverColumn(6);
  // The more-waiting line exists only for a count of one or more; for zero or less moreWaiting_
  // stays null.
  if (moreWaiting >= 1) {
    // The count is widened to long long to match the %lld placeholder.
    moreWaiting_ = new WrappedText(
        q(L10n::format("%lld more are waiting on you.", {static_cast<long long>(moreWaiting)})),
        {.font = alertFont(16, QFont::DemiBold, s), .color = dimmed(0.7), .alignment = Qt::AlignHCenter});
    footer->add(moreWaiting_);
  }
  // The hint mentions Return only when an open button is offered, which is the same test that
  // gives that button Return.
  keyHint_ = makeKeyHint(q(L10n::text(showsOpen() ? "Return to open. Esc to dismiss." : "Esc to dismiss.")));
  footer->add(keyHint_);
  letShrink(footer, keyHint_, keyHint_, kKeyHintShrinks);
  column()->add(footer);
  column()->setShrinks(footer, kKeyHintShrinks, [footer](int width) { return footer->smallestHeightForWidth(width); });
}

// buttonArea_ is always set by build, so this is valid right after construction.
QList<PondrelButton*> AttentionTakeoverView::buttons() const { return buttonArea_->buttons(); }

// Returns the first button flagged for Return. buildButtons flags open when it is shown and
// dismiss otherwise.
PondrelButton* AttentionTakeoverView::returnButton() const {
  for (PondrelButton* button : buttons())
    if (button->pressesOnReturn())
      return button;
  return nullptr;
}

// A timer alert shows a fixed finish time taken from createdAt, so ticking leaves it unchanged.
// Other alerts show the time waited from createdAt up to now.
std::string AttentionTakeoverView::waitingText(Date now) const {
  if (alert_.kind == AttentionAlert::Kind::timer)
    return L10n::format("Finished at %@", {PanelFormat::dayAndTime(alert_.createdAt, context_)});
  return AttentionFormat::waiting(alert_.createdAt, now);
}

// Reads the context's clock on every call rather than a stored time.
void AttentionTakeoverView::tick() { waiting_->setText(q(waitingText(context_.now()))); }

// Redraws at once, so a view shown again after a pause does not display a stale wait until the
// first 15-second tick.
void AttentionTakeoverView::showEvent(QShowEvent* event) {
  TakeoverSurface::showEvent(event);
  tick();
  ticker_->start();
}

// A new view with the same alert, count and context, large text turned off, and no action handler.
std::unique_ptr<TakeoverSurface> AttentionTakeoverView::withoutLargeText() const {
  AlertSettings plain = settings_;
  plain.largeText = false;
  return std::make_unique<AttentionTakeoverView>(alert_, moreWaitingCount_, plain, context_, nullptr);
}

void AttentionTakeoverView::hideEvent(QHideEvent* event) {
  TakeoverSurface::hideEvent(event);
  // Stopping here keeps a hidden view from redrawing every 15 seconds.
  ticker_->stop();
}

}  // namespace pondrel
