// What the tool benchmarks that set lib2geom's closest map beside a kernel share: the blobs as
// lib2geom paths and lib2geom's curves back as functions, the tolerance at which lib2geom's result
// lies as close to the exact mapped curves as ours, and the timing of its map.
#pragma once

#include <benchmark/benchmark.h>

#include <2geom/path.h>
#include <2geom/pathvector.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/geometry/bench_support.h"

namespace kaleidon::bench {

inline Geom::Path ToGeomPath(const Path& path) {
  const auto& s = path.segments;
  Geom::Path out(Geom::Point(s[0].p.h, s[0].p.v));
  for (std::size_t k = 0; k < s.size(); ++k) {
    const sdk::PathSegment &a = s[k], &b = s[(k + 1) % s.size()];
    out.appendNew<Geom::CubicBezier>(Geom::Point(a.out.h, a.out.v), Geom::Point(b.in.h, b.in.v), Geom::Point(b.p.h, b.p.v));
  }
  out.close(true);
  return out;
}

inline std::vector<CurveFn> GeomCurves(const Geom::PathVector& paths) {
  auto shared = std::make_shared<const Geom::PathVector>(paths);
  std::vector<CurveFn> curves;
  for (const Geom::Path& path : *shared)
    for (const Geom::Curve& curve : path)
      curves.push_back([shared, &curve](double t) {
        const Geom::Point p = curve.pointAt(t);
        return sdk::RealPoint{p[Geom::X], p[Geom::Y]};
      });
  return curves;
}

// The coarsest tolerance, from 0.3 down by 0.7 a step, at which `map(path, tolerance)` lies no
// further from `exact` on every 97th path than `ours`; `deviation` is how far it lies there.
template <class Map, class Exact>
double ClosestTolerance(const std::vector<Path>& paths, double ours, Map&& map, Exact&& exact, double& deviation) {
  double found = 0;
  for (double t = 0.3; t > 1e-6; t *= 0.7) {
    double worst = 0;
    for (std::size_t i = 0; i < paths.size(); i += 97)
      worst = std::max(worst, Deviation(GeomCurves(map(Geom::PathVector(ToGeomPath(paths[i])), t)),
                                        CurvesOf(paths[i].segments, true, exact)));
    found = t;
    deviation = worst;
    if (worst <= ours) break;
  }
  return found;
}

// Times `map(input)` over every path at once, and reports the segments it writes.
template <class Map>
void TimeLib2geom(benchmark::State& state, const std::vector<Path>& paths, Map&& map) {
  Geom::PathVector input;
  for (const Path& path : paths) input.push_back(ToGeomPath(path));
  std::size_t out = 0;
  for (auto _ : state) {
    const Geom::PathVector result = map(input);
    out = 0;
    for (const Geom::Path& path : result) out += path.size_default();
  }
  ReportOutput(state, static_cast<int64_t>(out));
}

}  // namespace kaleidon::bench
