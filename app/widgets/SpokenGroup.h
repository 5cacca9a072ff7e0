#pragma once

#include <QWidget>

namespace pondrel {

/// A row of drawn parts that a screen reader meets as one element: a line of text named by
/// its accessible name, with none of the parts inside it read again on their own. The parts
/// keep their own names, for whoever builds a sentence from them.
class SpokenGroup : public QWidget {
  Q_OBJECT
public:
  explicit SpokenGroup(QWidget* parent = nullptr);
};

}  // namespace pondrel
