// What the geometry benchmarks share: the host tables (with a plain malloc block table, so that
// what is timed is the geometry, not the simulated host's block bookkeeping), the drawings at the
// sizes users meet, and the measure of how far a result lies from the exact mapped curve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "suites/host_suites.h"
#include "geometry/path_segment.h"
#include "platform/host/suites/real_bezier.h"
#include "platform/host/suites/real_math.h"
#include "tests/geometry/paths_3d_builder.h"

namespace kaleidon::bench {

inline sdk::ErrorCode AllocateBlock(size_t size, const char*, void** block) {
  *block = std::malloc(size == 0 ? 1 : size);
  return *block ? sdk::kNoError : sdk::kOutOfMemory;
}
inline sdk::ErrorCode FreeBlock(void* block) {
  std::free(block);
  return sdk::kNoError;
}
inline const sdk::BlocksSuite kMallocBlocks{AllocateBlock, FreeBlock};

inline void InstallHostTables() {
  sRealMath = &host::realMathSuiteTable();
  sRealBezier = &host::realBezierSuiteTable();
  sBlocks = &kMallocBlocks;
}

using Path = testing::SourcePath;

// A closed smooth star-like blob of `anchors` anchors around (cx, cy).
inline Path Blob(double cx, double cy, double radius, int anchors) {
  Path path;
  path.closed = true;
  const double step = 2 * M_PI / anchors;
  const double handle = 4.0 / 3.0 * std::tan(step / 4);  // circle-arc handles
  for (int k = 0; k < anchors; ++k) {
    const double a = k * step;
    const double r = radius * (k % 2 ? 0.8 : 1.0);
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    const double tx = -std::sin(a) * r * handle, ty = std::cos(a) * r * handle;
    path.segments.push_back({{x, y}, {x - tx, y - ty}, {x + tx, y + ty}, false});
  }
  return path;
}

// One path of 30 segments.
inline std::vector<Path> OnePath() { return {Blob(500, 500, 400, 30)}; }

// A document of 1,000 paths with 30,000 segments on a 1000 x 1000 page.
inline std::vector<Path> Document() {
  std::vector<Path> paths;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 40; ++col) paths.push_back(Blob(12.5 + col * 25, 20 + row * 40, 11, 30));
  return paths;
}

// One open path of kSubdivisionLimit segments, the largest the drivers accept.
inline std::vector<Path> PathAtTheLimit() {
  Path path;
  const double dx = 1000.0 / kSubdivisionLimit;
  for (int k = 0; k < kSubdivisionLimit; ++k) {
    const double x = k * dx, y = 500 + 300 * std::sin(x / 80), slope = 3.75 * std::cos(x / 80);
    const sdk::RealPoint handle{dx / 3, slope * dx / 3};
    path.segments.push_back({{x, y}, {x - handle.h, y - handle.v}, {x + handle.h, y + handle.v}, false});
  }
  return {path};
}

inline const std::vector<Path>& Drawing(int which) {
  static const std::vector<Path> drawings[] = {OnePath(), Document(), PathAtTheLimit()};
  return drawings[which];
}
inline const char* const kDrawingNames[] = {"one_path_30", "document_1000x30", "one_path_31998"};

inline void ReportOutput(benchmark::State& state, int64_t outSegments) {
  state.counters["out_segments"] = static_cast<double>(outSegments);
  state.counters["time_per_out_segment"] = benchmark::Counter(
      static_cast<double>(outSegments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline int64_t SegmentCount(const std::vector<Path>& paths) {
  int64_t n = 0;
  for (const Path& p : paths) n += static_cast<int64_t>(p.segments.size());
  return n;
}

// A sum over the anchors of `count` segments that no move, turn or scale of them keeps.
inline double AnchorDigest(const sdk::PathSegment* segments, std::size_t count) {
  double sum = 0;
  for (std::size_t k = 0; k < count; ++k) sum += segments[k].p.h * segments[k].p.h + 2 * segments[k].p.v * segments[k].p.v;
  return sum;
}

// Whether some result path of the working set differs from its source.
inline bool AnyPathTransformed(const PathsInfo3D& set) {
  for (int p = 0; p < set.pathCount; ++p) {
    const PathInfo3D &result = set.resultPaths[p], &source = set.sourcePaths[p];
    if (result.segmentCount != source.segmentCount ||
        AnchorDigest(result.segments, static_cast<std::size_t>(result.segmentCount)) !=
            AnchorDigest(source.segments, static_cast<std::size_t>(source.segmentCount)))
      return true;
  }
  return false;
}

inline int64_t ResultSegmentCount(const PathsInfo3D& set) {
  int64_t n = 0;
  for (int p = 0; p < set.pathCount; ++p) n += set.resultPaths[p].segmentCount;
  return n;
}

// ---- Accuracy ----

// A curve as a function of its parameter in 0..1.
using CurveFn = std::function<sdk::RealPoint(double)>;

inline sdk::RealPoint CubicAt(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3, double t) {
  const double u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * p0.h + w1 * p1.h + w2 * p2.h + w3 * p3.h, w0 * p0.v + w1 * p1.v + w2 * p2.v + w3 * p3.v};
}

// The curves of a segment list; with `map`, the exact images of those curves.
inline std::vector<CurveFn> CurvesOf(const std::vector<sdk::PathSegment>& s, bool closed,
                                     std::function<sdk::RealPoint(sdk::RealPoint)> map = nullptr) {
  std::vector<CurveFn> curves;
  const size_t n = s.size(), count = closed ? n : n - 1;
  for (size_t k = 0; k < count; ++k) {
    const sdk::PathSegment a = s[k], b = s[(k + 1) % n];
    curves.push_back([a, b, map](double t) {
      const sdk::RealPoint p = CubicAt(a.p, a.out, b.in, b.p, t);
      return map ? map(p) : p;
    });
  }
  return curves;
}

inline double Distance(sdk::RealPoint a, sdk::RealPoint b) { return std::hypot(a.h - b.h, a.v - b.v); }

// Distance from `p` to the nearest of `curves`: a coarse scan of every curve, then a golden-section
// refinement around the best samples of the three nearest curves.
inline double DistanceToCurves(sdk::RealPoint p, const std::vector<CurveFn>& curves) {
  constexpr int kCoarse = 32;
  struct Candidate {
    double distance, t;
    size_t curve;
  };
  std::vector<Candidate> best;
  for (size_t c = 0; c < curves.size(); ++c) {
    Candidate nearest{1e300, 0, c};
    for (int i = 0; i <= kCoarse; ++i) {
      const double t = static_cast<double>(i) / kCoarse, d = Distance(p, curves[c](t));
      if (d < nearest.distance) nearest = {d, t, c};
    }
    best.push_back(nearest);
  }
  std::partial_sort(best.begin(), best.begin() + std::min<size_t>(3, best.size()), best.end(),
                    [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  double result = 1e300;
  for (size_t k = 0; k < std::min<size_t>(3, best.size()); ++k) {
    const CurveFn& curve = curves[best[k].curve];
    double lo = std::max(0.0, best[k].t - 1.0 / kCoarse), hi = std::min(1.0, best[k].t + 1.0 / kCoarse);
    for (int i = 0; i < 60; ++i) {
      const double m1 = lo + (hi - lo) * 0.381966, m2 = hi - (hi - lo) * 0.381966;
      if (Distance(p, curve(m1)) < Distance(p, curve(m2))) hi = m2;
      else lo = m1;
    }
    result = std::min({result, best[k].distance, Distance(p, curve((lo + hi) / 2))});
  }
  return result;
}

// The largest distance between two sets of curves, both ways, from `samples` points per curve.
inline double Deviation(const std::vector<CurveFn>& rendered, const std::vector<CurveFn>& exact, int samples = 24) {
  double worst = 0;
  for (const auto* from : {&exact, &rendered}) {
    const std::vector<CurveFn>& to = from == &exact ? rendered : exact;
    for (const CurveFn& curve : *from)
      for (int i = 0; i <= samples; ++i)
        worst = std::max(worst, DistanceToCurves(curve(static_cast<double>(i) / samples), to));
  }
  return worst;
}

}  // namespace kaleidon::bench
