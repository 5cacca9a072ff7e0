#pragma once

#include <string>

namespace pondrel {

/// Opens an address in the user's web browser. Sign-ins run there rather than in a window of
/// our own, so the user signs in where their passwords and security keys already are.
class BrowserOpener {
public:
  virtual ~BrowserOpener() = default;
  /// False when no browser could be asked to open the address.
  virtual bool open(const std::string& url) = 0;
};

}  // namespace pondrel
