// Regenerating a frame live object as the host asks for it after every edit of the source or the
// parameters: the eight copies of one a side and the corners of a group of many drops, and one
// small curved path copied many times round the frame, with and without the jitter. The cost is
// reported per output segment.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/frame.h"

namespace kaleidon::bench {
namespace {

FramePGParams& Frame() { return *PGParamsAs<FramePGParams>(); }

// The eight copies of one per side and the corners, of a group of 10,000 or 100,000 drops.
void BM_FrameOfPaths(benchmark::State& state) {
  Regenerate(
      state, kPGFrame, static_cast<int>(state.range(0)),
      [] { Frame().horizontalCopies = Frame().verticalCopies = 1; }, {.pitch = 12, .shape = Drop, .groupOne = false});
}

// 10,000 or 100,000 copies of one path round the frame, jittered or not.
void BM_FrameCopies(benchmark::State& state, bool jitter) {
  Regenerate(state, kPGFrame, 1, [&] {
    Frame().horizontalCopies = Frame().verticalCopies = static_cast<int32_t>(state.range(0) / 4 - 1);
    Frame().randomOn = jitter ? 1 : 0;
    Frame().jitterAnchorH = Frame().jitterOutV = 1;
  });
}

BENCHMARK(BM_FrameOfPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameCopies, plain, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameCopies, jittered, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
