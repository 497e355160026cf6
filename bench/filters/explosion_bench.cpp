// Regenerating explosion, galaxy and generation live objects, as the host asks for it after every
// edit: one path copied 1,000 and 10,000 times, and a group of 1,000 and 10,000 paths copied a few
// times. The rate counters give the time per output segment.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/explosion.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"

namespace kaleidon::bench {
namespace {

constexpr int kSegmentsPerPath = 4;

// Sets the filter's record to make `copies` copies of the source.
using Settings = std::function<void(int copies)>;

// Copies of `paths` curved paths in rows 15 apart: a single path on its own, more of them in a group.
void Regenerate(benchmark::State& state, PGIndex index, const Settings& settings, int paths, int copies) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  settings(copies);
  const sdk::ArtHandle live = plugin.apply(index, CurvedPaths(plugin.document(), paths, {.groupOne = false}));
  plugin.regenerate(state, index, live);
  const double segments = static_cast<double>(paths) * copies * kSegmentsPerPath;
  state.counters["copies"] = copies;
  state.counters["segments"] = segments;
  state.counters["us/segment"] = PerUnit(segments / 1e6);
}

void Explosion(int copies) {
  auto& r = *PGParamsAs<ExplosionPGParams>();
  r.count = copies;
  r.opacity = 0.2;
  r.fadeMode = kFadeRandom;
}

// Ten branches of copies / 10 elements.
void Galaxy(int copies) {
  auto& r = *PGParamsAs<GalaxyPGParams>();
  r.branchCount = 10;
  r.elementCount = copies / 10;
  r.bendJitter = 0.3;
  r.showCenter = 0;
}

void Generation(int copies) {
  auto& r = *PGParamsAs<GenerationPGParams>();
  r.count = copies;
  r.rate = 0.999;
}

void BM_ExplosionCopies(benchmark::State& state) { Regenerate(state, kPGExplosion, Explosion, 1, state.range(0)); }
void BM_GalaxyCopies(benchmark::State& state) { Regenerate(state, kPGGalaxy, Galaxy, 1, state.range(0)); }
void BM_GenerationCopies(benchmark::State& state) { Regenerate(state, kPGGeneration, Generation, 1, state.range(0)); }
void BM_ExplosionPaths(benchmark::State& state) { Regenerate(state, kPGExplosion, Explosion, state.range(0), 4); }
void BM_GalaxyPaths(benchmark::State& state) { Regenerate(state, kPGGalaxy, Galaxy, state.range(0), 20); }
void BM_GenerationPaths(benchmark::State& state) { Regenerate(state, kPGGeneration, Generation, state.range(0), 4); }

BENCHMARK(BM_ExplosionCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplosionPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
