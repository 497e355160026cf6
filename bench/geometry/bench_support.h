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

#include "core/host_suites.h"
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
  for (int k = 0; k < kSubdivisionLimit; ++k) {
    const double x = k * 1000.0 / kSubdivisionLimit, y = 500 + 300 * std::sin(x / 80);
    path.segments.push_back({{x, y}, {x - 0.01, y}, {x + 0.01, y}, false});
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

inline int64_t ResultSegmentCount(const PathsInfo3D& set) {
  int64_t n = 0;
  for (int p = 0; p < set.pathCount; ++p) n += set.resultPaths[p].segmentCount;
  return n;
}

// ---- Accuracy ----

using Polyline = std::vector<sdk::RealPoint>;

inline double DistanceToPolyline(sdk::RealPoint p, const Polyline& line) {
  double nearest = 1e300;
  for (size_t j = 0; j + 1 < line.size(); ++j) {
    const sdk::RealPoint a = line[j], b = line[j + 1];
    const double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.h - a.h) * dx + (p.v - a.v) * dy) / len2, 0.0, 1.0) : 0;
    nearest = std::min(nearest, std::hypot(p.h - a.h - t * dx, p.v - a.v - t * dy));
  }
  return nearest;
}

inline sdk::RealPoint CubicAt(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3, double t) {
  const double u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * p0.h + w1 * p1.h + w2 * p2.h + w3 * p3.h, w0 * p0.v + w1 * p1.v + w2 * p2.v + w3 * p3.v};
}

// Samples every curve of a path (`samples` intervals per curve) into one polyline.
inline Polyline Sample(const std::vector<sdk::PathSegment>& s, bool closed, int samples,
                       const std::function<sdk::RealPoint(sdk::RealPoint)>& map = nullptr) {
  Polyline line;
  const size_t n = s.size();
  const size_t curves = closed ? n : n - 1;
  for (size_t k = 0; k < curves; ++k) {
    const sdk::PathSegment &a = s[k], &b = s[(k + 1) % n];
    for (int i = 0; i <= samples; ++i) {
      const sdk::RealPoint p = CubicAt(a.p, a.out, b.in, b.p, static_cast<double>(i) / samples);
      line.push_back(map ? map(p) : p);
    }
  }
  return line;
}

// The larger of the two one-sided distances between a rendered polyline and the exact image.
inline double Deviation(const Polyline& rendered, const Polyline& exact) {
  double worst = 0;
  for (sdk::RealPoint p : exact) worst = std::max(worst, DistanceToPolyline(p, rendered));
  for (sdk::RealPoint p : rendered) worst = std::max(worst, DistanceToPolyline(p, exact));
  return worst;
}

}  // namespace kaleidon::bench
