#pragma once

#include "app/sound/AlertSoundPlaying.h"
#include "platform/sound/SoundOutput.h"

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

/// A sound system that plays nothing and writes what reached it into `log`: "event ID",
/// "file PATH" and "stop". Files play unless `filesPlay` is false.
class FakeSoundOutput final : public SoundOutput {
public:
  explicit FakeSoundOutput(std::vector<std::string>& log, bool filesPlay = true) : log_(log), filesPlay_(filesPlay) {}
  bool playEvent(const std::string& eventID) override {
    log_.push_back("event " + eventID);
    return true;
  }
  bool playFile(const std::string& path) override {
    log_.push_back("file " + path);
    return filesPlay_;
  }
  void stop() override { log_.push_back("stop"); }

private:
  std::vector<std::string>& log_;
  bool filesPlay_;
};

}  // namespace pondrel::testing
