// The host's unite on its own: random circles of radii 5 to 25 pt at one density (300 in a square
// of 400 pt), from 1,000 to 100,000, each a shape of four quarter arcs: most of them overlap in one
// crowd with holes between; crowds of 100 to 2,000 circles of radius 50 about centres in a square
// of 40 pt, every one overlapping every other; and circles of radius 4.25 pt on a grid of 4 pt,
// 10,000 and 100,000 of them, each overlapping the 12 nearest, beside lib2geom's union of the same
// grid. Each size is checked once before it is timed: the result's area, outer outlines and holes
// against lib2geom's union of the same circles (the holes a thin bridge parts count apart). The
// counters give the outlines, holes and area, and the process's peak resident memory after the first
// unite, before lib2geom's check (each benchmark in a process of its own, as scripts/bench runs
// them, gives its own: the unite's peak, or lib2geom's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <set>
#include <span>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/intersection-graph.h>
#include <2geom/path.h>

#include <sys/resource.h>

#include "bench/first_work.h"
#include "platform/host/suites/shape_union.h"

namespace kaleidon::bench {
namespace {

// A circle of four quarter arcs, the first starting at `turn`.
Geom::Path Circle(Geom::Point centre, double r, double turn) {
  constexpr double kKappa = 0.5522847498307936;
  const auto at = [&](int k) { return centre + r * Geom::Point::polar(turn + k * std::numbers::pi / 2); };
  const auto along = [&](int k) { return kKappa * r * Geom::Point::polar(turn + k * std::numbers::pi / 2 + std::numbers::pi / 2); };
  Geom::Path circle(at(0));
  for (int k = 0; k < 4; ++k) circle.appendNew<Geom::CubicBezier>(at(k) + along(k), at(k + 1) - along(k + 1), at(k + 1));
  circle.close(true);
  return circle;
}

// Circles of radii `least` to `most` about random centres in a square of `side` pt.
std::vector<host::FilledShape> RandomCircles(int count, double side, double least, double most) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return double(state >> 11) / double(std::uint64_t{1} << 53);
  };
  std::vector<host::FilledShape> shapes;
  for (int i = 0; i < count; ++i) {
    const Geom::Point centre(side * next(), side * next());
    const double r = least + (most - least) * next(), turn = 2 * std::numbers::pi * next();
    shapes.push_back({Geom::PathVector(Circle(centre, r, turn)), false});
  }
  return shapes;
}

// Circles of radius 4.25 pt on a square grid of 4 pt, row by row: each overlaps the four at 4 pt,
// the four at 5.7 pt and the four at 8 pt.
std::vector<host::FilledShape> GridCircles(int count) {
  const int across = static_cast<int>(std::ceil(std::sqrt(double(count))));
  std::vector<host::FilledShape> shapes;
  for (int i = 0; i < count; ++i)
    shapes.push_back({Geom::PathVector(Circle(Geom::Point(4.0 * (i % across), 4.0 * (i / across)), 4.25, 0)), false});
  return shapes;
}

// Twice the signed area of an outline of lines and cubics.
double TwiceArea(const Geom::Path& path) {
  const auto x = [](Geom::Point a, Geom::Point b) { return a.x() * b.y() - a.y() * b.x(); };
  double area = 0;
  for (const Geom::Curve& c : path) {
    const auto* cubic = dynamic_cast<const Geom::CubicBezier*>(&c);
    if (cubic == nullptr) {
      area += x(c.initialPoint(), c.finalPoint());
      continue;
    }
    const Geom::Point p0 = (*cubic)[0], p1 = (*cubic)[1], p2 = (*cubic)[2], p3 = (*cubic)[3];
    area += (6 * x(p0, p1) + 3 * x(p0, p2) + x(p0, p3) + 3 * x(p1, p2) + 3 * x(p1, p3) + 6 * x(p2, p3)) / 10;
  }
  return area;
}

struct Count {
  int outer = 0, holes = 0;
  double area = 0;
};
Count CountOf(const Geom::PathVector& outlines) {
  Count count;
  for (const Geom::Path& path : outlines) {
    const double area = TwiceArea(path) / 2;
    ++(area > 0 ? count.outer : count.holes);
    count.area += area;
  }
  return count;
}

// lib2geom's union of the shapes, pairs united up a tree.
Geom::PathVector Lib2geomUnion(std::span<const host::FilledShape> shapes) {
  if (shapes.size() == 1) return shapes[0].outlines;
  const Geom::PathVector a = Lib2geomUnion(shapes.first(shapes.size() / 2));
  const Geom::PathVector b = Lib2geomUnion(shapes.subspan(shapes.size() / 2));
  Geom::PathIntersectionGraph graph(a, b);
  return graph.getUnion();
}

// The result checked once for each size: a failed check stops the bench.
void Check(int size, const std::vector<host::FilledShape>& shapes, const host::UnitedShapes& united) {
  const Count count = CountOf(united.outlines);
  const Count reference = CountOf(Lib2geomUnion(shapes));
  std::fprintf(stderr, "%d circles: %d outer outlines and %d holes, area %.3f; lib2geom's %d and %d, area %.3f\n", size,
               count.outer, count.holes, count.area, reference.outer, reference.holes, reference.area);
  if (std::fabs(count.area - reference.area) > 1e-6 * reference.area || count.outer != reference.outer ||
      count.holes != reference.holes || !united.unheld.empty()) {
    std::fprintf(stderr, "the union of %d circles is wrong\n", size);
    std::exit(1);
  }
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

// Unites the shapes, checked once for each size of their kind.
void Unite(benchmark::State& state, std::set<int>& checked, const std::vector<host::FilledShape>& shapes) {
  const int size = static_cast<int>(state.range(0));
  const auto unite = [&] { return host::uniteShapes(shapes); };
  const host::UnitedShapes first = FirstWork(state, WorkKey(state, unite), unite);
  const double peak = PeakMiB();
  if (checked.insert(size).second) Check(size, shapes, first);
  const Count count = CountOf(first.outlines);
  for (auto _ : state) benchmark::DoNotOptimize(unite());
  state.counters["outer"] = count.outer;
  state.counters["holes"] = count.holes;
  state.counters["area"] = count.area;
  state.counters["peak_MiB"] = peak;
}

void BM_UniteRandomCircles(benchmark::State& state) {
  static std::set<int> checked;
  const double count = double(state.range(0));
  Unite(state, checked, RandomCircles(static_cast<int>(count), 400 * std::sqrt(count / 300), 5, 25));
}
void BM_UniteCrowdedCircles(benchmark::State& state) {
  static std::set<int> checked;
  Unite(state, checked, RandomCircles(static_cast<int>(state.range(0)), 40, 50, 50));
}

void BM_UniteCircleGrid(benchmark::State& state) {
  static std::set<int> checked;
  Unite(state, checked, GridCircles(static_cast<int>(state.range(0))));
}
// lib2geom's union of the same grid, for its time and memory beside the unite's.
void BM_Lib2geomCircleGrid(benchmark::State& state) {
  const std::vector<host::FilledShape> shapes = GridCircles(static_cast<int>(state.range(0)));
  const auto unite = [&] { return Lib2geomUnion(shapes); };
  benchmark::DoNotOptimize(FirstWork(state, WorkKey(state, unite), unite));
  for (auto _ : state) benchmark::DoNotOptimize(unite());
  state.counters["peak_MiB"] = PeakMiB();
}

BENCHMARK(BM_UniteRandomCircles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniteCrowdedCircles)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniteCircleGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lib2geomCircleGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
