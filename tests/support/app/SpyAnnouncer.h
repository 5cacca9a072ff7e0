#pragma once

#include "platform/accessibility/Announcer.h"

#include <QStringList>

namespace pondrel::testing {

/// Keeps every announced sentence, in order.
class SpyAnnouncer : public Announcer {
public:
  QStringList announced;
  void announce(const QString& text) override { announced.append(text); }
};

}  // namespace pondrel::testing
