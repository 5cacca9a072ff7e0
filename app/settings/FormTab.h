#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QVBoxLayout;

namespace pondrel {

class SettingsSection;
class SettingsSwitch;

/// The form the Calendars, Alerts, Filters and Meetings tabs share, in the look of every
/// other settings page: a column of `SettingsSection`s on one flat background, with the
/// page's margins and the gap between sections, so a picture of the tab can be cut at its
/// sections.
class FormTab : public QWidget {
public:
  explicit FormTab(QWidget* parent = nullptr);

  /// The height the tab needs at `width`, for pictures and scroll areas.
  int heightAt(int width) const;

  static QString tr(std::string_view key);

protected:
  /// One section: the section itself and its card, the parent of the rows' own widgets.
  struct Section {
    SettingsSection* section = nullptr;
    QWidget* frame = nullptr;
  };

  /// Adds a section with a header (none for an empty header).
  Section addSection(const QString& header);
  /// Places a section made elsewhere; nothing for null.
  void addForeignSection(QWidget* section);

  /// Sets the footer under the card and returns its label.
  static QLabel* footer(Section& section, const QString& text);
  /// A wrapped note in the secondary style, smaller than the labels, as a row of the card.
  static QLabel* help(Section& section, const QString& text);
  static SettingsSwitch* addSwitch(Section& section, const QString& label);
  static QComboBox* addPicker(Section& section, const QString& label);
  static QTimeEdit* addTimePicker(Section& section, const QString& label);
  static QLineEdit* addTextField(Section& section, const QString& label, const QString& placeholder);
  /// A row of a label and `control` at its trailing side.
  static QWidget* addLabelledRow(Section& section, const QString& label, QWidget* control);
  /// Adds any widget as the next row of the card.
  static void addRow(Section& section, QWidget* row);

  void paintEvent(QPaintEvent* event) override;

private:
  QVBoxLayout* column_;
};

}  // namespace pondrel
