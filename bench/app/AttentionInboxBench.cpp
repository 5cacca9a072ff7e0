#include "app/state/AttentionInbox.h"
#include "platform/system/SystemClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace pondrel;

namespace {

/// An inbox folder of its own, removed at the end.
class Folder {
public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pondrel-inbox-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      std::abort();
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  /// `count` messages written as agents write them: under a hidden name, renamed into place.
  void placeMessages(int count, const std::string& prefix, bool takeover) const {
    for (int i = 0; i < count; ++i) {
      const std::string id = prefix + std::to_string(i);
      const std::filesystem::path hidden = path_ / ("." + id + ".tmp");
      std::ofstream(hidden) << R"({"id":")" << id << R"(","title":"Merge?","takeover":)"
                            << (takeover ? "true" : "false") << "}";
      std::filesystem::rename(hidden, path_ / (id + ".json"));
    }
  }

private:
  std::filesystem::path path_;
};

}  // namespace

// One pass that finds 30 questions beside 15,000 hidden files an agent is still writing.
static void BM_InboxPassBesideHiddenFiles(benchmark::State& state) {
  Folder folder;
  for (int i = 0; i < 15000; ++i)
    std::ofstream(folder.path() / (".partial-" + std::to_string(i))) << "{";
  AttentionInbox inbox(folder.path());
  std::size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.placeMessages(30, "q", true);
    state.ResumeTiming();
    read = inbox.read(SystemClock::now()).messages.size();
    inbox.discardDelivered();
  }
  state.counters["messages"] = static_cast<double>(read);
}
BENCHMARK(BM_InboxPassBesideHiddenFiles)->Unit(benchmark::kMillisecond);

// A backlog of 10,000 quiet messages and one question behind them, read part by part on the
// event loop as the application does; reports the whole and the longest part.
static void BM_InboxBacklogOfTenThousand(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Folder folder;
    folder.placeMessages(10000, "quiet-", false);
    folder.placeMessages(1, "urgent-", true);
    AttentionInbox inbox(folder.path());
    QEventLoop loop;
    QElapsedTimer part;
    inbox.onMessages = [&](const std::vector<AttentionMessage>& messages) {
      inbox.discardDelivered();
      longest = std::max(longest, static_cast<double>(part.nsecsElapsed()) / 1e6);
      if (std::any_of(messages.begin(), messages.end(), [](const auto& m) { return m.id == "urgent-0"; }))
        loop.quit();
      part.restart();
    };
    state.ResumeTiming();
    part.start();
    inbox.drain(SystemClock::now());
    loop.exec();
  }
  state.counters["longest_part_ms"] = longest;
}
BENCHMARK(BM_InboxBacklogOfTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
