#include "app/theme/Theme.h"

namespace pondrel::Theme {

namespace {

Look currentLook = Look::ember;

}  // namespace

void use(Look look) {
  if (currentLook == look)
    return;
  currentLook = look;
}

Look current() { return currentLook; }

}  // namespace pondrel::Theme
