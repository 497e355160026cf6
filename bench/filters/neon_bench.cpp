// Regenerating a neon live object as the host asks for it after every edit: a group of 10,000 and
// of 100,000 stroked drops with the panel's first settings (every copy duplicates the whole group),
// and one curved path at 1,000 and 10,000 given copies (the count's range ends at 32,767).
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/neon.h"

namespace kaleidon::bench {
namespace {

NeonPGParams& Neon() { return *PGParamsAs<NeonPGParams>(); }

// Paths of `shape` in a group, red strokes of 3 on white.
Rows NeonRows(sdk::ArtHandle (*shape)(doc::Document&, sdk::ArtHandle, double, double)) {
  Rows rows{.shape = shape, .style = FilledAndStroked({1, 1, 1}, {1, 0, 0})};
  rows.style->stroke.width = 3;
  return rows;
}

// The panel's first settings: stroke 3 at medium density makes 4 stack copies over 3 glow copies.
void BM_NeonPathGroup(benchmark::State& state) {
  Regenerate(state, kPGNeon, static_cast<int>(state.range(0)), [] {}, NeonRows(Drop));
}

// One path, given steps: 1,000 and 10,000 stack copies, no glow.
void BM_NeonCopiesOfOnePath(benchmark::State& state) {
  Regenerate(
      state, kPGNeon, 1,
      [&] {
        Neon().stepStyle = kNeonGivenSteps;
        Neon().stepCount = static_cast<int32_t>(state.range(0));
        Neon().glowOn = 0;
      },
      NeonRows(CurvedPath));
}

BENCHMARK(BM_NeonPathGroup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeonCopiesOfOnePath)->Arg(1001)->Arg(10001)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
