#pragma once

#include "app/desktop/WorkspaceActions.h"

#include <string>
#include <vector>

namespace pondrel::testing {

/// Keeps what it was asked to open, bring forward and beep. With `opens` false, no link
/// opens, as on a desktop without a handler for it.
class FakeWorkspace final : public WorkspaceActions {
public:
  static FakeWorkspace openingNothing() {
    FakeWorkspace workspace;
    workspace.opens = false;
    return workspace;
  }

  bool openURL(const Url& url) override {
    opened.push_back(url.text());
    return opens;
  }
  void activateApplication(const std::string& id) override { activated.push_back(id); }
  void beep() override { ++beeps; }

  std::vector<std::string> opened;
  std::vector<std::string> activated;
  int beeps = 0;
  bool opens = true;
};

}  // namespace pondrel::testing
