#pragma once

#include "app/headsup/BannerAction.h"
#include "app/headsup/BannerContent.h"
#include "app/localization/FormatContext.h"
#include "core/base/Date.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace pondrel {

class BannerButton;
class BannerCloseButton;
class BannerPreviewRow;
class WrappedText;

/// The card inside the heads-up banner: a dark rounded card 330 points wide (times the text
/// scale) with the look's accent dot, a bold title, a second line that counts down to the
/// meeting every second (or the preview's rows, or the note's detail), a close cross and,
/// for some banners, capsule buttons that join the meeting or show a held alert in full. The
/// view is built once from its content; only the second line changes afterwards. Times come
/// from the format context it is given.
class BannerView : public QWidget {
  Q_OBJECT
public:
  using ActionHandler = std::function<void(const BannerAction&)>;

  /// One button of the row: its label, what it answers and its screen-reader hint.
  struct ButtonEntry {
    std::string label;
    BannerAction action;
    std::string hint;
    bool operator==(const ButtonEntry&) const = default;
  };

  static constexpr double kWidth = 330;
  static constexpr double kPadding = 14;
  static constexpr double kCornerRadius = 16;
  static constexpr double kDotSize = 9;
  static constexpr double kDotTopPadding = 5;
  static constexpr double kButtonRowIndent = 19;

  BannerView(BannerContent content, bool largeText, FormatContext context, ActionHandler onAction,
             QWidget* parent = nullptr);
  ~BannerView() override;

  const BannerContent& content() const { return content_; }
  /// 1.3 with large text, else 1.
  double scale() const { return scale_; }

  /// The first line.
  std::string title() const;
  /// The second line at `now`; empty for a daily preview.
  std::string subtitle(Date now) const;
  /// The button row, primary first; empty for banners without buttons.
  std::vector<ButtonEntry> buttons() const;
  /// What the screen reader says when the banner comes up at `now`.
  std::string announcement(Date now) const;

  /// The parts of the view tree.
  WrappedText* titleText() const { return title_; }
  /// The live second line; null for a daily preview.
  WrappedText* subtitleText() const { return subtitle_; }
  /// The preview's "Titles are hidden …" line, or its "and N more" line; null otherwise.
  WrappedText* previewNote() const { return previewNote_; }
  const QList<BannerPreviewRow*>& previewRows() const { return previewRows_; }
  BannerCloseButton* closeButton() const { return close_; }
  const QList<BannerButton*>& buttonRow() const { return buttonRow_; }
  /// The accent dot, in view coordinates.
  QRectF dotRect() const;
  /// Redraws the second line for the context's current time; the view's own timer calls it
  /// every second while the view is shown.
  void tick();
  /// Whether the second line is being redrawn every second: only while the view is shown, so
  /// a closed banner waiting for deletion does no work.
  bool isTicking() const;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void build();
  QWidget* buildTextColumn();
  void buildPreview(QVBoxLayout& column);
  void send(const BannerAction& action);

  BannerContent content_;
  double scale_;
  ActionHandler onAction_;
  FormatContext context_;
  QWidget* dot_ = nullptr;
  WrappedText* title_ = nullptr;
  WrappedText* subtitle_ = nullptr;
  WrappedText* previewNote_ = nullptr;
  QList<BannerPreviewRow*> previewRows_;
  BannerCloseButton* close_ = nullptr;
  QList<BannerButton*> buttonRow_;
  QTimer* ticker_ = nullptr;
};

}  // namespace pondrel
