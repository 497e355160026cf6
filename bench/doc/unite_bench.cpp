// The host's unite on its own: random circles of radii 5 to 25 pt, 300 in a square of 400 pt and
// 1,000 in a square of 730 pt (the same density), each a shape of four quarter arcs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>

#include "platform/host/suites/shape_union.h"

namespace kaleidon::bench {
namespace {

std::vector<host::FilledShape> RandomCircles(int count) {
  constexpr double kKappa = 0.5522847498307936;
  const double side = 400 * std::sqrt(count / 300.0);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return double(state >> 11) / double(std::uint64_t{1} << 53);
  };
  std::vector<host::FilledShape> shapes;
  for (int i = 0; i < count; ++i) {
    const Geom::Point centre(side * next(), side * next());
    const double r = 5 + 20 * next(), turn = 2 * std::numbers::pi * next();
    const auto at = [&](int k) { return centre + r * Geom::Point::polar(turn + k * std::numbers::pi / 2); };
    const auto along = [&](int k) { return kKappa * r * Geom::Point::polar(turn + k * std::numbers::pi / 2 + std::numbers::pi / 2); };
    Geom::Path circle(at(0));
    for (int k = 0; k < 4; ++k) circle.appendNew<Geom::CubicBezier>(at(k) + along(k), at(k + 1) - along(k + 1), at(k + 1));
    circle.close(true);
    shapes.push_back({Geom::PathVector(circle), false});
  }
  return shapes;
}

void BM_UniteRandomCircles(benchmark::State& state) {
  const std::vector<host::FilledShape> shapes = RandomCircles(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(host::uniteShapes(shapes));
}

BENCHMARK(BM_UniteRandomCircles)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
