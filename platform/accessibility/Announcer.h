#pragma once

#include <QString>

namespace pondrel {

/// Says a short sentence through the screen reader ("Weekly sync starts in 1 minute.").
/// The takeover and the banner announce themselves through it; tests spy on it.
class Announcer {
public:
  virtual ~Announcer() = default;
  virtual void announce(const QString& text) = 0;
};

}  // namespace pondrel
