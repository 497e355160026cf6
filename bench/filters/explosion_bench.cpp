// Regenerating explosion, galaxy and generation live objects, as the host asks for it after every
// edit: one curved path copied many times (1,000 and 10,000 times where the count's range ends at
// 32,767; 10,000 and 100,000 by the galaxy's branches of elements), and a group of 10,000 and 100,000
// drops copied a few times. The rate counters give the time per output segment.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/explosion.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"

namespace kaleidon::bench {
namespace {

// Sets the filter's record to make `copies` copies of the source.
using Settings = std::function<void(int copies)>;

// Copies of one curved path, or of a group of `paths` drops, in rows 15 apart.
void Regenerate(benchmark::State& state, PGIndex index, const Settings& settings, int paths, int copies) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  settings(copies);
  const sdk::ArtHandle live = plugin.apply(
      index, CurvedPaths(plugin.document(), paths, {.shape = paths > 1 ? Drop : CurvedPath, .groupOne = false}));
  plugin.regenerate(state, index, live);
  const auto segments =
      static_cast<double>(CountOutput(plugin.document(), plugin.document().resultGroup(live)).segments);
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

// Four branches of copies / 4 elements.
void Galaxy(int copies) {
  auto& r = *PGParamsAs<GalaxyPGParams>();
  r.branchCount = 4;
  r.elementCount = copies / 4;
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
// Eight copies: more of 100,000 drops would pass the regeneration's cap.
void BM_GalaxyPaths(benchmark::State& state) { Regenerate(state, kPGGalaxy, Galaxy, state.range(0), 8); }
void BM_GenerationPaths(benchmark::State& state) { Regenerate(state, kPGGeneration, Generation, state.range(0), 4); }

BENCHMARK(BM_ExplosionCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyCopies)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplosionPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
