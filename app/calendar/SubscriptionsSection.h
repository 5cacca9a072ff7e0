#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pondrel {

class SubscriptionsModel;

/// The "Calendar links" section of the Calendars tab: a row per subscribed link with its
/// last problem (or its host) and "Remove", the field and "Add" for a new link, the model's
/// error line and the footer.
class SubscriptionsSection : public QWidget {
  Q_OBJECT

public:
  explicit SubscriptionsSection(SubscriptionsModel& model, QWidget* parent = nullptr);

  QLineEdit* linkField() const { return field_; }
  QPushButton* addButton() const { return addButton_; }

private:
  void update();
  void rebuildRows();

  SubscriptionsModel& model_;
  QVBoxLayout* rows_ = nullptr;
  QLineEdit* field_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace pondrel
