#pragma once

#include "app/localization/FormatContext.h"
#include "app/takeover/TakeoverSurface.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"

#include <QList>

#include <string>

class QTimer;

namespace pondrel {

class PondrelButton;
class TakeoverBox;
class TakeoverButtonArea;
class WrappedText;

/// The full-screen content of a takeover for an attention alert: who wants the user and why,
/// the alert's title and text, how long it has waited (redrawn every 15 seconds), and
/// buttons to open its source, to be reminded later or to dismiss. Exactly one button presses
/// on Return: open when it is offered, else dismiss. Built once; times come from the format
/// context it is given.
class AttentionTakeoverView : public TakeoverSurface {
  Q_OBJECT
public:
  static constexpr int kWaitingTickMilliseconds = 15000;
  static constexpr double kTitleMaxWidth = 1200;
  static constexpr double kBodyMaxWidth = 940;

  AttentionTakeoverView(AttentionAlert alert, int moreWaiting, const AlertSettings& settings, FormatContext context,
                        ActionHandler onAction, QWidget* parent = nullptr);
  ~AttentionTakeoverView() override;

  const AttentionAlert& alert() const { return alert_; }
  bool showsOpen() const;

  /// The parts of the view tree.
  WrappedText* headline() const { return headline_; }
  WrappedText* title() const { return title_; }
  /// The timer's line or the framed body's text; null without a body.
  WrappedText* body() const { return body_; }
  /// The frame around a non-timer body; null otherwise.
  TakeoverBox* bodyBox() const { return bodyBox_; }
  WrappedText* waitingLine() const { return waiting_; }
  TakeoverButtonArea* buttonArea() const { return buttonArea_; }
  /// Every button, in one-row order.
  QList<PondrelButton*> buttons() const;
  /// The one button that presses on Return.
  PondrelButton* returnButton() const;
  /// "3 more are waiting on you."; null when none are.
  WrappedText* moreWaitingLine() const { return moreWaiting_; }
  WrappedText* keyHint() const { return keyHint_; }

  /// The waiting line at `now`.
  std::string waitingText(Date now) const;
  /// Redraws the waiting line for the context's current time; the view's timer calls it.
  void tick();
  QTimer* ticker() const { return ticker_; }

protected:
  /// The clock runs only while the view is on screen.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  std::unique_ptr<TakeoverSurface> withoutLargeText() const override;

private:
  void build(int moreWaiting, const AlertSettings& settings);
  void buildBody(const AlertSettings& settings);
  void buildButtons(const AlertSettings& settings);
  void buildFooter(int moreWaiting);

  AttentionAlert alert_;
  int moreWaitingCount_;
  AlertSettings settings_;
  FormatContext context_;
  WrappedText* headline_ = nullptr;
  WrappedText* title_ = nullptr;
  WrappedText* body_ = nullptr;
  TakeoverBox* bodyBox_ = nullptr;
  WrappedText* waiting_ = nullptr;
  TakeoverButtonArea* buttonArea_ = nullptr;
  WrappedText* moreWaiting_ = nullptr;
  WrappedText* keyHint_ = nullptr;
  QTimer* ticker_ = nullptr;
};

}  // namespace pondrel
