#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QTimeEdit;
class QVBoxLayout;

namespace pondrel {

/// The grouped form the Calendars, Alerts, Filters and Meetings tabs share: a column of
/// sections on one flat background, each a bold header, its rows and an optional footer in
/// the secondary style. Sections stand 48 pixels apart and rows never more than 12, so a
/// picture of the tab can be cut at its sections.
class FormTab : public QWidget {
public:
  explicit FormTab(QWidget* parent = nullptr);

  /// The height the tab needs at `width`, for pictures and scroll areas.
  int heightAt(int width) const;

  static QString tr(std::string_view key);

protected:
  /// One section: its frame and the column its rows go into.
  struct Section {
    QWidget* frame = nullptr;
    QVBoxLayout* rows = nullptr;
  };

  /// Adds a section with a header (none for an empty header).
  Section addSection(const QString& header);
  /// Places a section made elsewhere; nothing for null.
  void addForeignSection(QWidget* section);

  static QLabel* footer(Section& section, const QString& text);
  /// A wrapped note in the secondary style, smaller than the labels.
  static QLabel* help(Section& section, const QString& text);
  static QCheckBox* addSwitch(Section& section, const QString& label);
  static QComboBox* addPicker(Section& section, const QString& label);
  static QTimeEdit* addTimePicker(Section& section, const QString& label);
  static QLineEdit* addTextField(Section& section, const QString& label, const QString& placeholder);
  /// A row of a label, stretch and `control`.
  static QWidget* addLabelledRow(Section& section, const QString& label, QWidget* control);

  static QColor secondaryColor();

  void paintEvent(QPaintEvent* event) override;

private:
  QVBoxLayout* column_;
};

}  // namespace pondrel
