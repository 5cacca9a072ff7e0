#pragma once

#include "app/sound/AlertSoundPlaying.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel::testing {

/// Plays nothing and keeps what it was asked to do. Imported files are the ones `present`
/// lists; an import succeeds unless `importWorks` is false.
class FakeSounds final : public AlertSoundPlaying {
public:
  void play(const Request& request) override { played.push_back(request); }
  bool fileExists(const std::string& name) const override { return present.contains(name); }
  std::optional<std::string> importFile(const std::string& path) override {
    if (!importWorks)
      return std::nullopt;
    std::string name = path.substr(path.rfind('/') + 1);
    present.insert(name);
    return name;
  }
  void removeFile(const std::string& name) override {
    removed.push_back(name);
    present.erase(name);
  }

  std::vector<Request> played;
  std::set<std::string> present;
  std::vector<std::string> removed;
  bool importWorks = true;
};

}  // namespace pondrel::testing
