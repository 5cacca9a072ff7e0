#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pondrel {

class SectionList;
class SubscriptionsModel;
struct ICSSubscription;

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
  void fillRow(const ICSSubscription& subscription, QWidget& row, QHBoxLayout& line);

  SubscriptionsModel& model_;
  SectionList* rows_ = nullptr;
  QLineEdit* field_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace pondrel
