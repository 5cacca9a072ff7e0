#include "core/links/InPerson.h"
#include "core/links/MeetingLinkDetector.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace pondrel;

namespace {

// An HTML invitation body of about `bytes` bytes: paragraphs with unrelated and wrapped
// links, and the meeting link only at the very end, so every candidate is looked at.
std::string invitationNotes(std::size_t bytes) {
  const std::string paragraph =
      "<p>Agenda: review the <a "
      "href=\"https://nam12.safelinks.protection.outlook.com/?url=https%3A%2F%2Fdocs.example.com"
      "%2Fd%2Fabc%3Fx%3D1&amp;data=05%7C01%7C&amp;reserved=0\">design doc</a> and the roadmap at "
      "https://www.google.com/url?q=https://wiki.example.com/roadmap&amp;sa=D (updated).</p>\n";
  std::string notes;
  while (notes.size() < bytes)
    notes += paragraph;
  notes += "Join: https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0?context=%7b%7d";
  return notes;
}

}  // namespace

static void BM_DetectInLongNotes(benchmark::State& state) {
  std::vector<std::optional<std::string>> texts = {"Room 4", invitationNotes(static_cast<std::size_t>(state.range(0)))};
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingLinkDetector::detect(texts, std::nullopt));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts[1]->size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DetectInLongNotes)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

// Many almost-links and no real one: each false start must cost constant work.
static void BM_DetectInLinkLikeNoise(benchmark::State& state) {
  std::string noise;
  while (noise.size() < static_cast<std::size_t>(state.range(0)))
    noise += "hhttp http:/ https:// httpS:x &amp;&amp; ";
  std::vector<std::optional<std::string>> texts = {noise};
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingLinkDetector::detect(texts, std::nullopt));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(noise.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DetectInLinkLikeNoise)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

static void BM_IsPlace(benchmark::State& state) {
  std::optional<std::string> location = "Conference room Kepler, 1 Main Street, Springfield";
  for (auto _ : state)
    benchmark::DoNotOptimize(InPerson::isPlace(location));
}
BENCHMARK(BM_IsPlace);
