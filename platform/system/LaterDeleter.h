#pragma once

#include <QObject>

namespace pondrel {

/// Lets a smart pointer own a QObject that may still be inside one of its own signals when
/// the owner lets go: the object goes once control is back in the event loop.
struct LaterDeleter {
  void operator()(QObject* object) const {
    if (object)
      object->deleteLater();
  }
};

}  // namespace pondrel
