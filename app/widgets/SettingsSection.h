#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace pondrel {

/// One section of a settings tab: a header, a rounded card of rows divided by hairlines, and
/// a footer in the secondary style. It holds no blank band as tall as the gap between
/// sections, so pictures of a tab can be cut between sections.
class SettingsSection final : public QWidget {
  Q_OBJECT

public:
  /// An empty header leaves the header out.
  explicit SettingsSection(const QString& header, QWidget* parent = nullptr);
  /// Makes a section that fills `owner`: the one thing in its layout, with no margins, so a
  /// widget of its own can stand for the section in a tab.
  static SettingsSection* fill(QWidget& owner, const QString& header);

  /// Lays `row`'s widgets side by side, 8 apart, with no margins.
  static QHBoxLayout* lineOn(QWidget& row);
  /// The small bar that moves while an action of a section runs, in place of its button.
  static QProgressBar* busyBar(QWidget* parent);

  /// Adds `row` at the bottom of the card; hide the row itself to take it out of the card.
  void addRow(QWidget* row);
  /// Adds a row at the bottom of the card whose widgets stand side by side; the row is the
  /// layout's parent widget.
  QHBoxLayout* addLine();
  /// The footer text; an empty text hides the footer.
  void setFooter(const QString& text);

  QLabel* header() const { return header_; }
  QLabel* footer() const { return footer_; }
  QFrame* card() const { return card_; }

private:
  QLabel* header_;
  QFrame* card_;
  QVBoxLayout* rows_;
  QLabel* footer_;
};

}  // namespace pondrel
