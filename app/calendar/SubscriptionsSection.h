#pragma once

#include "app/widgets/FieldLine.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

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

  QLineEdit* linkField() const { return entry_.field; }
  QPushButton* addButton() const { return entry_.button; }

private:
  void update();
  void fillRow(const ICSSubscription& subscription, QWidget& row, QHBoxLayout& line);

  SubscriptionsModel& model_;
  SectionList* rows_ = nullptr;
  FieldLine entry_;
  QLabel* error_ = nullptr;
};

}  // namespace pondrel
