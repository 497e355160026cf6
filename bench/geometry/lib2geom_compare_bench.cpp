// The same work side by side with lib2geom, wherever it has an equivalent: cubic evaluation and
// splitting, an affine transform of a path set, and a nonlinear map applied to paths (ours: the 3D
// engine's horizontal wave with no rotation and no perspective; lib2geom: its own route, paths to
// s-power piecewise functions, composition with sin, and back to Bezier paths at a tolerance chosen
// so that both results lie equally close to the exact mapped curve). Every path benchmark reports
// the output segments, the time per output segment and the largest deviation from the exact image;
// every benchmark fails where what it timed did not do its work.
#include <benchmark/benchmark.h>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <2geom/piecewise.h>
#include <2geom/sbasis-math.h>
#include <2geom/sbasis-to-bezier.h>
#include <2geom/transforms.h>

#include <cmath>
#include <random>
#include <string>

#include "bench/first_work.h"
#include "bench_support.h"
#include "geometry/segment_deformer.h"

namespace kaleidon::bench {
namespace {

Geom::Point ToGeom(sdk::RealPoint p) { return {p.h, p.v}; }

Geom::Path ToGeomPath(const Path& path) {
  const auto& s = path.segments;
  Geom::Path out(ToGeom(s[0].p));
  const size_t n = s.size(), curves = path.closed ? n : n - 1;
  for (size_t k = 0; k < curves; ++k) {
    const sdk::PathSegment &a = s[k], &b = s[(k + 1) % n];
    out.appendNew<Geom::CubicBezier>(ToGeom(a.out), ToGeom(b.in), ToGeom(b.p));
  }
  out.close(path.closed);
  return out;
}

Geom::PathVector ToGeomPaths(const std::vector<Path>& paths) {
  Geom::PathVector out;
  for (const Path& path : paths) out.push_back(ToGeomPath(path));
  return out;
}

size_t CurveCount(const Geom::PathVector& paths) {
  size_t n = 0;
  for (const Geom::Path& path : paths) n += path.size_default();
  return n;
}

std::vector<CurveFn> GeomCurvesOf(const Geom::PathVector& paths) {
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

// A sum over the paths' curve starts that no move, turn or scale of them keeps.
double StartDigest(const Geom::PathVector& paths) {
  double sum = 0;
  for (const Geom::Path& path : paths)
    for (const Geom::Curve& curve : path) {
      const Geom::Point p = curve.initialPoint();
      sum += p[Geom::X] * p[Geom::X] + 2 * p[Geom::Y] * p[Geom::Y];
    }
  return sum;
}

// ---- Cubic evaluation and splitting ----

// Fails the benchmark unless `got` is the point of `c` at `t`: the check that what was timed did
// its work.
void CheckPointAt(benchmark::State& state, const sdk::RealBezier& c, double t, sdk::RealPoint got) {
  const sdk::RealPoint expected = CubicAt(c.p0, c.p1, c.p2, c.p3, t);
  if (!(std::fabs(got.h - expected.h) < 1e-9 && std::fabs(got.v - expected.v) < 1e-9))
    state.SkipWithError("the curve's point is not where it lies");
}
sdk::RealPoint FromGeom(Geom::Point p) { return {p[Geom::X], p[Geom::Y]}; }

struct Curves {
  std::vector<sdk::RealBezier> ours;
  std::vector<Geom::CubicBezier> geom;
};

const Curves& RandomCurves() {
  static const Curves curves = [] {
    Curves c;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    for (int k = 0; k < 1000; ++k) {
      sdk::RealBezier b{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
                        {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
      c.ours.push_back(b);
      c.geom.emplace_back(ToGeom(b.p0), ToGeom(b.p1), ToGeom(b.p2), ToGeom(b.p3));
    }
    return c;
  }();
  return curves;
}

constexpr double kParameters[] = {0.05, 0.2, 0.33, 0.5, 0.61, 0.8, 0.93, 0.99};

void BM_CubicEvaluate_Ours(benchmark::State& state) {
  InstallHostTables();
  const auto& curves = RandomCurves().ours;
  const auto evaluate = [&] {
    for (const sdk::RealBezier& c : curves)
      for (double t : kParameters) benchmark::DoNotOptimize(sRealBezier->bezierPointAt(c, t));
  };
  FirstWork(state, WorkKey(evaluate), evaluate);
  for (auto _ : state) evaluate();
  CheckPointAt(state, curves.back(), kParameters[1], sRealBezier->bezierPointAt(curves.back(), kParameters[1]));
  state.SetItemsProcessed(state.iterations() * curves.size() * std::size(kParameters));
}
BENCHMARK(BM_CubicEvaluate_Ours);

void BM_CubicEvaluate_Lib2geom(benchmark::State& state) {
  const auto& curves = RandomCurves().geom;
  const auto evaluate = [&] {
    for (const Geom::CubicBezier& c : curves)
      for (double t : kParameters) benchmark::DoNotOptimize(c.pointAt(t));
  };
  FirstWork(state, WorkKey(evaluate), evaluate);
  for (auto _ : state) evaluate();
  CheckPointAt(state, RandomCurves().ours.back(), kParameters[1], FromGeom(curves.back().pointAt(kParameters[1])));
  state.SetItemsProcessed(state.iterations() * curves.size() * std::size(kParameters));
}
BENCHMARK(BM_CubicEvaluate_Lib2geom);

void BM_CubicSplit_Ours(benchmark::State& state) {
  InstallHostTables();
  const auto& curves = RandomCurves().ours;
  sdk::RealBezier left, right;
  const auto split = [&] {
    for (const sdk::RealBezier& c : curves)
      for (double t : kParameters) {
        sRealBezier->bezierDivide(c, t, &left, &right);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
      }
  };
  FirstWork(state, WorkKey(split), split);
  for (auto _ : state) split();
  // The last split: the last curve at the last parameter.
  CheckPointAt(state, curves.back(), kParameters[std::size(kParameters) - 1], left.p3);
  state.SetItemsProcessed(state.iterations() * curves.size() * std::size(kParameters));
}
BENCHMARK(BM_CubicSplit_Ours);

void BM_CubicSplitMidpoint_Ours(benchmark::State& state) {
  const auto& curves = RandomCurves().ours;
  const auto split = [&] {
    for (const sdk::RealBezier& c : curves) {
      PathSegment start{c.p0, c.p0, c.p1, false}, end{c.p3, c.p2, c.p3, false};
      benchmark::DoNotOptimize(SplitCurveAtMidpoint(start, end));
      benchmark::DoNotOptimize(start);
      benchmark::DoNotOptimize(end);
    }
  };
  FirstWork(state, WorkKey(split), split);
  for (auto _ : state) split();
  const sdk::RealBezier& c = curves.back();
  PathSegment start{c.p0, c.p0, c.p1, false}, end{c.p3, c.p2, c.p3, false};
  CheckPointAt(state, c, 0.5, SplitCurveAtMidpoint(start, end).p);
  state.SetItemsProcessed(state.iterations() * curves.size());
}
BENCHMARK(BM_CubicSplitMidpoint_Ours);

void BM_CubicSplit_Lib2geom(benchmark::State& state) {
  const auto& curves = RandomCurves().geom;
  const auto split = [&] {
    for (const Geom::CubicBezier& c : curves)
      for (double t : kParameters) benchmark::DoNotOptimize(c.subdivide(t));
  };
  FirstWork(state, WorkKey(split), split);
  for (auto _ : state) split();
  CheckPointAt(state, RandomCurves().ours.back(), kParameters[1],
               FromGeom(curves.back().subdivide(kParameters[1]).first.finalPoint()));
  state.SetItemsProcessed(state.iterations() * curves.size() * std::size(kParameters));
}
BENCHMARK(BM_CubicSplit_Lib2geom);

// ---- Paths through a map: both sides on the same drawing ----

// Ours: the 3D engine on one path, with the constants of the whole document.
std::vector<CurveFn> RenderOurs(_3DTFilterParams params, const Path& path) {
  PathsInfo3D set;
  testing::BuildPaths3D({path}, set);
  set.bounds = testing::ControlBounds(Drawing(1));  // constants as for the whole document
  Setup3DTransform(params, set);
  Transform3DByType(params, set, params.style);
  const PathInfo3D& result = set.resultPaths[0];
  std::vector<CurveFn> curves =
      CurvesOf({result.segments, result.segments + result.segmentCount}, result.closed);
  Free3DPathsInfo(set);
  return curves;
}

// The drawings' paths on which accuracy is measured: the single path and a sample of the document.
std::vector<Path> AccuracySample() {
  std::vector<Path> sample = OnePath();
  const std::vector<Path>& document = Drawing(1);
  for (size_t k = 0; k < document.size(); k += 97) sample.push_back(document[k]);
  return sample;
}

// The rotation of the affine comparison: 30 degrees in the plane about the bounds centre.
constexpr double kTurnDegrees = 30;

_3DTFilterParams AffineParams() {
  _3DTFilterParams params{};
  params.style = kRotate3D;
  params.stage = 0;
  params.inputAngles[2] = kTurnDegrees;
  return params;
}

sdk::RealPoint DocumentCentre() {
  static const sdk::RealPoint centre = [] {
    const sdk::RealRect b = testing::ControlBounds(Drawing(1));
    return sdk::RealPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }();
  return centre;
}

Geom::Affine AffineOf() {
  const sdk::RealPoint c = DocumentCentre();
  return Geom::Translate(-c.h, -c.v) * Geom::Rotate(kTurnDegrees * M_PI / 180) * Geom::Translate(c.h, c.v);
}

sdk::RealPoint ExactTurn(sdk::RealPoint p) {
  const sdk::RealPoint c = DocumentCentre();
  const double a = kTurnDegrees * M_PI / 180, x = p.h - c.h, y = p.v - c.v;
  return {c.h + x * std::cos(a) - y * std::sin(a), c.v + x * std::sin(a) + y * std::cos(a)};
}

// The wave of the nonlinear comparison: y += A sin(2 pi cycles (x - cx) / width), 20 cycles of
// amplitude 10 across the document, as the 3D engine's horizontal wave with no rotation.
constexpr double kWaveCycles = 20, kWaveAmountPercent = 2;

_3DTFilterParams WaveParams() {
  _3DTFilterParams params{};
  params.style = kWaveHV3D;
  params.stage = 1;
  params.styleParams[0] = kWaveAmountPercent;
  params.styleParams[1] = kWaveCycles;
  return params;
}

double DocumentWidth() {
  static const double width = [] {
    const sdk::RealRect b = testing::ControlBounds(Drawing(1));
    return b.right - b.left;
  }();
  return width;
}

sdk::RealPoint ExactWave(sdk::RealPoint p) {
  const double amplitude = kWaveAmountPercent / 100 * DocumentWidth() / 2;
  return {p.h, p.v + amplitude * std::sin(kWaveCycles * 2 * M_PI * (p.h - DocumentCentre().h) / DocumentWidth())};
}

Geom::PathVector WaveLib2geom(const Geom::PathVector& paths, double tolerance) {
  const Geom::Piecewise<Geom::D2<Geom::SBasis>> pw = Geom::paths_to_pw(paths);
  const Geom::D2<Geom::Piecewise<Geom::SBasis>> xy = Geom::make_cuts_independent(pw);
  const double k = kWaveCycles * 2 * M_PI / DocumentWidth();
  const double amplitude = kWaveAmountPercent / 100 * DocumentWidth() / 2;
  const Geom::Piecewise<Geom::SBasis> phase = (xy[Geom::X] - DocumentCentre().h) * k;
  const Geom::Piecewise<Geom::SBasis> y = xy[Geom::Y] + Geom::sin(phase, tolerance, 3) * amplitude;
  return Geom::path_from_piecewise(Geom::sectionize(Geom::D2<Geom::Piecewise<Geom::SBasis>>(xy[Geom::X], y)),
                                   tolerance);
}

// The largest deviation over the accuracy sample of a renderer of one path.
template <class Render, class Exact>
double LargestDeviation(Render render, Exact exact) {
  double worst = 0;
  for (const Path& path : AccuracySample())
    worst = std::max(worst, Deviation(render(path), CurvesOf(path.segments, path.closed, exact)));
  return worst;
}

double OursWaveDeviation() {
  static const double deviation = LargestDeviation(
      [](const Path& path) { return RenderOurs(WaveParams(), path); }, ExactWave);
  return deviation;
}

// The loosest lib2geom tolerance whose result lies no farther from the exact wave than ours.
double Lib2geomWaveTolerance() {
  static const double tolerance = [] {
    for (double t = 0.3; t > 1e-6; t *= 0.8) {
      const double deviation = LargestDeviation(
          [t](const Path& path) { return GeomCurvesOf(WaveLib2geom(Geom::PathVector(ToGeomPath(path)), t)); },
          ExactWave);
      if (deviation <= OursWaveDeviation()) return t;
    }
    return 1e-6;
  }();
  return tolerance;
}

void RunOurs(benchmark::State& state, const _3DTFilterParams& settings, double deviation) {
  InstallHostTables();
  PathsInfo3D set;
  testing::BuildPaths3D(Drawing(static_cast<int>(state.range(0))), set);
  set.bounds = testing::ControlBounds(Drawing(1));
  _3DTFilterParams params = settings;
  Setup3DTransform(params, set);
  const auto transform = [&] {
    if (Transform3DByType(params, set, params.style) != sdk::kNoError) state.SkipWithError("transform failed");
  };
  FirstWork(state, WorkKey(state, transform, std::string("/") + std::to_string(params.style)), transform);
  for (auto _ : state) transform();
  if (!AnyPathTransformed(set)) state.SkipWithError("the transform left every path as it was");
  ReportOutput(state, ResultSegmentCount(set));
  state.counters["max_deviation"] = deviation;
  state.SetLabel(kDrawingNames[state.range(0)]);
  Free3DPathsInfo(set);
}

void BM_AffineTurn_Ours(benchmark::State& state) {
  InstallHostTables();
  static const double deviation = LargestDeviation(
      [](const Path& path) { return RenderOurs(AffineParams(), path); }, ExactTurn);
  RunOurs(state, AffineParams(), deviation);
}
BENCHMARK(BM_AffineTurn_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AffineTurn_Lib2geom(benchmark::State& state) {
  const Geom::PathVector source = ToGeomPaths(Drawing(static_cast<int>(state.range(0))));
  const Geom::Affine turn = AffineOf();
  static const double deviation = LargestDeviation(
      [](const Path& path) {
        Geom::PathVector out(ToGeomPath(path));
        out *= AffineOf();
        return GeomCurvesOf(out);
      },
      ExactTurn);
  size_t curves = 0;
  Geom::PathVector out;
  const auto transform = [&] {
    out = source;
    out *= turn;
    curves = CurveCount(out);
    benchmark::DoNotOptimize(out);
  };
  FirstWork(state, WorkKey(state, transform), transform);
  for (auto _ : state) transform();
  if (curves == 0 || StartDigest(out) == StartDigest(source)) state.SkipWithError("the paths were not turned");
  ReportOutput(state, static_cast<int64_t>(curves));
  state.counters["max_deviation"] = deviation;
  state.SetLabel(kDrawingNames[state.range(0)]);
}
BENCHMARK(BM_AffineTurn_Lib2geom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Wave_Ours(benchmark::State& state) {
  InstallHostTables();
  RunOurs(state, WaveParams(), OursWaveDeviation());
}
BENCHMARK(BM_Wave_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Wave_Lib2geom(benchmark::State& state) {
  InstallHostTables();
  const Geom::PathVector source = ToGeomPaths(Drawing(static_cast<int>(state.range(0))));
  const double tolerance = Lib2geomWaveTolerance();
  static const double deviation = LargestDeviation(
      [](const Path& path) {
        return GeomCurvesOf(WaveLib2geom(Geom::PathVector(ToGeomPath(path)), Lib2geomWaveTolerance()));
      },
      ExactWave);
  size_t curves = 0;
  Geom::PathVector out;
  const auto wave = [&] {
    out = WaveLib2geom(source, tolerance);
    curves = CurveCount(out);
  };
  FirstWork(state, WorkKey(state, wave), wave);
  for (auto _ : state) wave();
  if (curves == 0 || StartDigest(out) == StartDigest(source)) state.SkipWithError("the paths were not waved");
  ReportOutput(state, static_cast<int64_t>(curves));
  state.counters["max_deviation"] = deviation;
  state.counters["tolerance"] = tolerance;
  state.SetLabel(kDrawingNames[state.range(0)]);
}
BENCHMARK(BM_Wave_Lib2geom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaleidon::bench
