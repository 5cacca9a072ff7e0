#pragma once

#include "app/widgets/SettingsSection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace pondrel {

/// A row of a settings section that lists entries, a line each, 6 apart. It hides while the
/// list is empty, which would leave an empty row in the card.
class SectionList final : public QWidget {
  Q_OBJECT

public:
  /// Adds itself at the bottom of `section`'s card.
  explicit SectionList(SettingsSection& section);

  /// Makes the lines anew, one per entry, in order: `fill(entry, line, layout)` puts the
  /// entry's widgets on `line`, whose `layout` sets them side by side, 8 apart.
  template <typename Entry, typename Fill>
  void rebuild(const std::vector<Entry>& entries, Fill fill) {
    clear();
    for (const Entry& entry : entries) {
      auto* line = new QWidget(this);
      QHBoxLayout* layout = SettingsSection::lineOn(*line);
      fill(entry, *line, *layout);
      lines_->addWidget(line);
    }
    setVisible(!entries.empty());
  }

private:
  void clear();

  QVBoxLayout* lines_;
};

}  // namespace pondrel
