/*
 * Times text::characterCount on a plain ASCII title and on one that mixes accented letters with
 * escaped code points, and text::containsFolded searching an accented title for an uppercase,
 * unaccented word.
 */
#include "core/base/Text.h"

#include <benchmark/benchmark.h>

using namespace pondrel;

static void BM_CharacterCountAscii(benchmark::State& state) {
  std::string title = "Weekly planning with the platform team";
  for (auto _ : state)
    benchmark::DoNotOptimize(text::characterCount(title));
}
BENCHMARK(BM_CharacterCountAscii);

static void BM_CharacterCountEmoji(benchmark::State& state) {
  // Each escape takes four UTF-8 bytes, so here the byte count and the code-point count differ.
  std::string title = "Réunion \U0001F44D\U0001F3FD d'équipe \U0001F1E9\U0001F1EA";
  for (auto _ : state)
    benchmark::DoNotOptimize(text::characterCount(title));
}
BENCHMARK(BM_CharacterCountEmoji);

static void BM_ContainsFolded(benchmark::State& state) {
  std::string title = "Réunion d'équipe hebdomadaire";
  for (auto _ : state)
    benchmark::DoNotOptimize(text::containsFolded(title, "EQUIPE"));
}
BENCHMARK(BM_ContainsFolded);
