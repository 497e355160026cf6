// The twelve mapping types: each map against the surface it must land on, the set-up rules and
// edge cases, whole renders against the exact mapped curve by dense sampling, and finite output
// for any record.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/fast_trig.h"
#include "geometry_test_support.h"
#include "paths_3d_builder.h"

namespace kaleidon {
namespace {

using namespace testing;
using sdk::RealPoint;

constexpr sdk::RealRect kBounds{0, 100, 200, 0};  // width 200, height 100, centre (100, 50)

class Mapping3DTest : public GeometryTest {
 protected:
  // A record of `style` with no rotations and no perspective, set up for kBounds.
  _3DTFilterParams Plain(int style, std::initializer_list<double> amounts, RealPoint centreOffset = {0, 0}) {
    _3DTFilterParams params{};
    params.style = static_cast<int16_t>(style);
    std::copy(amounts.begin(), amounts.end(), params.styleParams);
    params.stage = 1;
    params.centreOffset = centreOffset;
    return params;
  }
  sdk::ErrorCode SetUpMap(_3DTFilterParams& params, sdk::RealRect bounds = kBounds) {
    PathsInfo3D set;
    set.bounds = bounds;
    Setup3DTransform(params, set);
    return Mapping3DSetupOf(params.style)(params);
  }
  // The map of a point given relative to the mapping centre.
  static std::array<double, 3> Map(_3DTFilterParams& params, double x, double y) {
    double p[3] = {x, y, 0};
    EXPECT_EQ(params.pointMap(params, p), sdk::kNoError);
    return {p[0], p[1], p[2]};
  }
};

constexpr double kDeg = M_PI / 180;

TEST_F(Mapping3DTest, StageZeroOnlyRotatesAboutTheBoundsCentre) {
  for (int style = 1; style < 12; ++style) {
    _3DTFilterParams params = DefaultParams3D(style);
    params.stage = 0;
    params.inputAngles[0] = 30;
    params.inputAngles[1] = 20;
    params.centreOffset = {0.5, 0.5};
    ASSERT_EQ(SetUpMap(params), sdk::kNoError) << style;
    EXPECT_EQ(params.mappingCentre.h, 100) << style;
    EXPECT_EQ(params.mappingCentre.v, 50) << style;
    const auto p = Map(params, 10, 20);
    const double* m[3] = {params.inputMatrix[0], params.inputMatrix[1], params.inputMatrix[2]};
    for (int row = 0; row < 3; ++row) EXPECT_DOUBLE_EQ(p[row], m[row][0] * 10 + m[row][1] * 20) << style;
  }
  // Rotate itself turns about the deformation origin.
  _3DTFilterParams rotate = DefaultParams3D(kRotate3D);
  ASSERT_EQ(SetUpMap(rotate), sdk::kNoError);
  EXPECT_EQ(rotate.mappingCentre.h, 100 + 0.5 * 200);
  EXPECT_EQ(rotate.mappingCentre.v, 50 - 0.5 * 100);
}

TEST_F(Mapping3DTest, TwistTurnsAboutTheHorizontalAxisByPosition) {
  _3DTFilterParams params = Plain(kTwist3D, {90});
  ASSERT_EQ(SetUpMap(params), sdk::kNoError);
  for (double x : {-100.0, 0.0, 50.0, 100.0}) {
    const auto p = Map(params, x, 10);
    const double e = (x / 200 + 0.5) * 90 * kDeg;
    EXPECT_DOUBLE_EQ(p[0], x);
    EXPECT_NEAR(p[1], 10 * std::cos(e), 1e-12);
    EXPECT_NEAR(p[2], 10 * std::sin(e), 1e-12);
  }
}

TEST_F(Mapping3DTest, ArcWithoutGrowthIsAPurePolarBend) {
  _3DTFilterParams params = Plain(kArc3D, {120, 0});
  ASSERT_EQ(SetUpMap(params), sdk::kNoError);
  for (double x : {-100.0, 0.0, 70.0}) {
    const auto p = Map(params, x, 30);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 30, 1e-12);  // radius = y
    EXPECT_NEAR(std::atan2(p[1], p[0]), M_PI / 2 - 120 * kDeg * x / 200, 1e-12);
    EXPECT_EQ(p[2], 0);
  }
  // With growth the radius gains a2 % of the height per turn; the bend runs the other way when the
  // origin lies above the centre.
  _3DTFilterParams growing = Plain(kArc3D, {360, 50}, {0, 0.5});
  ASSERT_EQ(SetUpMap(growing), sdk::kNoError);
  const auto q = Map(growing, 100, 30);  // theta = -pi: half a turn
  EXPECT_NEAR(std::hypot(q[0], q[1]), 30 - 0.5 * 0.5 * 100, 1e-9);
  EXPECT_NEAR(std::atan2(q[1], q[0]), -M_PI / 2, 1e-12);  // pi/2 - theta = 3 pi / 2
}

TEST_F(Mapping3DTest, ScrewClimbsWithTheTurn) {
  _3DTFilterParams params = Plain(kScrew3D, {360, 0, 100, 0});
  ASSERT_EQ(SetUpMap(params), sdk::kNoError);
  for (double x : {-100.0, 0.0, 100.0}) {
    const auto p = Map(params, x, 20);
    const double phi = M_PI / 2 - 2 * M_PI * x / 200;
    EXPECT_NEAR(std::hypot(p[0], p[1]), 20, 1e-12);
    EXPECT_NEAR(p[2], -phi / (2 * M_PI) * 100, 1e-9);  // K4 = a3 % of max(5 % width, height)
  }
}

TEST_F(Mapping3DTest, TwirlTurnsTheCentreMostAndTheHalfDiagonalNot) {
  _3DTFilterParams params = Plain(kTwirl3D, {60, 1});
  ASSERT_EQ(SetUpMap(params), sdk::kNoError);
  const double hd = std::hypot(100, 50);
  auto turnOf = [&](double d) {
    const auto p = Map(params, d, 0);
    return std::atan2(p[1], p[0]);
  };
  EXPECT_NEAR(turnOf(1e-9), -60 * kDeg, 1e-9);
  EXPECT_NEAR(turnOf(hd / 2), -30 * kDeg, 1e-12);
  EXPECT_NEAR(turnOf(hd), 0, 1e-12);
}

TEST_F(Mapping3DTest, WaveTwirlFlipsForOddRoundedCycles) {
  const double hd = std::hypot(100, 50), d = 0.3 * hd;
  for (double cycles : {2.4, 2.5, -2.5, 3.0}) {
    _3DTFilterParams params = Plain(kTwirl3D, {60, cycles});
    ASSERT_EQ(SetUpMap(params), sdk::kNoError);
    const double k0 = 30 * kDeg;
    const bool odd = cycles != 2.4;  // 2.5 rounds to 3, -2.5 to -3
    const double u = (odd ? -1 : 1) * std::cos(d / hd * (cycles * 0.5 * 2 * M_PI)) * k0;
    const auto p = Map(params, d, 0);
    EXPECT_NEAR(std::atan2(p[1], p[0]), u - k0, 1e-12) << cycles;
  }
  // A cycle count beyond every integer type still has a parity (even) and maps finitely.
  _3DTFilterParams huge = Plain(kTwirl3D, {60, 1e300});
  ASSERT_EQ(SetUpMap(huge), sdk::kNoError);
  const auto p = Map(huge, d, 0);
  EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
}

TEST_F(Mapping3DTest, WavesMoveOnlyAlongTheirAxes) {
  struct Case {
    int style;
    std::initializer_list<double> amounts;
    double dx, dy, dz;  // expected displacement of (30, 20)
  };
  const double alongX = 0.1 * 200 / 2 * std::sin(3 * 2 * M_PI * 30 / 200);
  const double alongY = 0.2 * 100 / 2 * std::sin(2 * 2 * M_PI * 20 / 100);
  const Case cases[] = {
      {kWaveHV3D, {10, 3, 0, 2}, 0, alongX, 0},
      {kWaveHV3D, {0, 3, 20, 2}, -alongY, 0, 0},
      {kWaveHV3D, {10, 3, 20, 2}, -alongY, alongX, 0},
      {kWaveZ3D, {10, 3, 0, 2}, 0, 0, alongX},
      {kWaveZ3D, {0, 3, 20, 2}, 0, 0, alongY},
      {kWaveZ3D, {10, 3, 20, 2}, 0, 0, alongX + alongY},
  };
  for (const Case& c : cases) {
    _3DTFilterParams params = Plain(c.style, c.amounts);
    ASSERT_EQ(SetUpMap(params), sdk::kNoError);
    const auto p = Map(params, 30, 20);
    EXPECT_NEAR(p[0] - 30, c.dx, 1e-12) << c.style;
    EXPECT_NEAR(p[1] - 20, c.dy, 1e-12) << c.style;
    EXPECT_NEAR(p[2], c.dz, 1e-12) << c.style;
  }
  _3DTFilterParams ring = Plain(kWaveR3D, {20, 2, 90});
  ASSERT_EQ(SetUpMap(ring), sdk::kNoError);
  const double hd = std::hypot(100, 50);
  const auto p = Map(ring, 30, 40);
  EXPECT_NEAR(p[2], 0.2 * hd / 2 * std::cos(2 * 2 * M_PI * 50 / hd - M_PI / 2), 1e-12);
}

// The many-point form a curve's samples go through: every point the very bits of the one-point map,
// in whole packs and the rest, also where an argument leaves the sine's reduction or the map fails;
// in full and wide packs where the processor has them, and in narrow ones.
TEST_F(Mapping3DTest, ManyPointFormsGiveEachPointTheOnePointMapsBits) {
  std::vector<_3DTFilterParams> records;
  for (int style = 0; style < 12; ++style) {
    records.push_back(DefaultParams3D(style));
    records.back().inputAngles[0] = 30;
    records.back().outputAngles[1] = -20;
  }
  records.push_back(Plain(kTwirl3D, {90, 2.6}));  // the wave twirl
  for (int style : {kWaveHV3D, kWaveZ3D}) {
    records.push_back(Plain(style, {10, 3, 0, 2}));
    records.push_back(Plain(style, {0, 3, 20, 2}));
  }
  records.push_back(DefaultParams3D(kTwist3D));
  records.back().stage = 0;
  // Packs with extreme lanes, which go point by point in parts, and packs of plain points.
  const std::vector<double> coordinateSets[] = {
      {0, -0.0, 30, -45.5, 1e-3, 99, 1e7, -3e9, 1e300, 20, 7, -60, 0.25, 1e6, -1, 50, 5, 12, -8},
      {3, -17.5, 42, 0.5, -80, 61, 9.25, -33, 100, -2, 75.5, 12, -64, 28, 1.5, -9, 55}};
  for (const PackWidth width : {PackWidth::kFull, PackWidth::kWide, PackWidth::kNarrow}) {
    if (SetPackWidth(width) != width) continue;  // a processor without AVX-512 or AVX2
    int withManyForm = 0;
    for (_3DTFilterParams& params : records) {
      ASSERT_EQ(SetUpMap(params), sdk::kNoError) << params.style;
      const Many3DMapFn many = Many3DMapOf(params.pointMap);
      if (many == nullptr) continue;
      ++withManyForm;
      for (const std::vector<double>& coordinates : coordinateSets) {
        const int count = static_cast<int>(coordinates.size());
        double points[3][24];
        ASSERT_LE(count, 24);
        for (int i = 0; i < count; ++i) {
          points[0][i] = coordinates[i];
          points[1][i] = coordinates[(i + 5) % count];
          points[2][i] = 7;  // every point enters at depth 0, whatever the array holds
        }
        many(params, points[0], points[1], points[2], count);
        for (int i = 0; i < count; ++i) {
          double one[3] = {coordinates[i], coordinates[(i + 5) % count], 0};
          if (params.pointMap(params, one) != sdk::kNoError) {
            EXPECT_FALSE(std::isfinite(points[0][i]) && std::isfinite(points[1][i]) && std::isfinite(points[2][i]))
                << params.style << " point " << i << PackWidthName(width);
            continue;
          }
          for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::bit_cast<uint64_t>(points[axis][i]), std::bit_cast<uint64_t>(one[axis]))
                << params.style << " point " << i << " axis " << axis << PackWidthName(width);
        }
      }
    }
    EXPECT_GE(withManyForm, 12);
  }
  SetPackWidth(PackWidth::kFull);
}

TEST_F(Mapping3DTest, SphereTorusAndCylinderLandOnTheirSurfaces) {
  // Sphere of radius |origin offset| = 50 (height 100 x 0.5), full height: on the sphere.
  _3DTFilterParams sphere = Plain(kSphere3D, {360, 90, 90, 100}, {0, 0.5});
  ASSERT_EQ(SetUpMap(sphere), sdk::kNoError);
  // Torus: ring radius |OY| = 80, tube radius |OX| = 20.
  _3DTFilterParams torus = Plain(kTorus3D, {360, 360, 30, 100}, {0.1, 0.8});
  ASSERT_EQ(SetUpMap(torus), sdk::kNoError);
  _3DTFilterParams cylinder = Plain(kCylinder3D, {180, 100});
  ASSERT_EQ(SetUpMap(cylinder), sdk::kNoError);
  _3DTFilterParams cone = Plain(kCylinder3D, {180, 50});
  ASSERT_EQ(SetUpMap(cone), sdk::kNoError);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-100, 100), y(-50, 50);
  for (int k = 0; k < 200; ++k) {
    const double px = x(random), py = y(random);
    const auto s = Map(sphere, px, py);
    EXPECT_NEAR(std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]), 50, 1e-9);
    const auto t = Map(torus, px, py);
    EXPECT_NEAR(std::hypot(std::hypot(t[0], t[1]) - 80, t[2]), 20, 1e-9);
    const auto c = Map(cylinder, px, py);
    EXPECT_NEAR(std::hypot(c[0], c[1]), std::fabs(py), 1e-9);
    const auto n = Map(cone, px, py);
    EXPECT_NEAR(std::hypot(n[0], n[1] * 2), std::fabs(py), 1e-9);
  }
}

TEST_F(Mapping3DTest, TorusHalvesMeetAtTheirSeams) {
  _3DTFilterParams torus = Plain(kTorus3D, {360, 360, 0, 100}, {0.1, 0.8});
  ASSERT_EQ(SetUpMap(torus), sdk::kNoError);
  // y1 = y * FY with FY = Rx K2 / height = 20 * 2 pi / 100; the seams lie at pi Rx / 2 and 3 pi Rx / 2.
  const double fy = 20 * 2 * M_PI / 100;
  for (double seam : {M_PI * 20 / 2, 3 * M_PI * 20 / 2}) {
    const auto below = Map(torus, 10, (seam - 1e-7) / fy), above = Map(torus, 10, (seam + 1e-7) / fy);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(below[k], above[k], 1e-5);
  }
}

TEST_F(Mapping3DTest, ZeroRadiusIsReportedAndCollapsesTheSphereOntoItsAxis) {
  _3DTFilterParams sphere = Plain(kSphere3D, {360, 90, 90, 100});
  EXPECT_EQ(SetUpMap(sphere), kSetupZeroRadius);
  const auto p = Map(sphere, 30, -20);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);
  for (int style : {kTorus3D, kSpiral3D}) {
    _3DTFilterParams ring = Plain(style, {360, 360, 0, 100}, {0, 0.5});
    EXPECT_EQ(SetUpMap(ring), kSetupZeroRadius) << style;
  }
}

// ---- Whole renders against the exact mapped curve ----

// The exact image of a source point: the record's map about its centre, then the perspective.
bool ExactImage(_3DTFilterParams& params, RealPoint p, RealPoint& image) {
  double q[3] = {p.h - params.mappingCentre.h, p.v - params.mappingCentre.v, 0};
  if (params.pointMap(params, q) != sdk::kNoError) return false;
  const double d = params.viewerDistance;
  if (std::fabs(d) < sdk::kRealMax && d != q[2]) {
    const double w = d / (d - q[2]);
    q[0] *= w;
    q[1] *= w;
  }
  image = {q[0] + params.mappingCentre.h, q[1] + params.mappingCentre.v};
  return true;
}

RealPoint CurvePoint(const sdk::PathSegment& a, const sdk::PathSegment& b, double t) {
  const double u = 1 - t;
  const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  return {w[0] * a.p.h + w[1] * a.out.h + w[2] * b.in.h + w[3] * b.p.h,
          w[0] * a.p.v + w[1] * a.out.v + w[2] * b.in.v + w[3] * b.p.v};
}

double DistanceToSegment(RealPoint p, RealPoint a, RealPoint b) {
  const double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.h - a.h - t * dx, p.v - a.v - t * dy);
}

// The curves of a path as (start, end) segment pairs.
std::vector<std::pair<sdk::PathSegment, sdk::PathSegment>> Curves(const sdk::PathSegment* s, int n, bool closed) {
  std::vector<std::pair<sdk::PathSegment, sdk::PathSegment>> curves;
  for (int k = 0; k + 1 < n; ++k) curves.push_back({s[k], s[k + 1]});
  if (closed && n > 1) curves.push_back({s[n - 1], s[0]});
  return curves;
}

// The largest distance from the exactly mapped source curves to the rendered path (sampled as a
// fine polyline), and from the rendered path to the exact image (sampled densely).
struct Deviation {
  double exactToRendered = 0, renderedToExact = 0;
};

Deviation MeasureDeviation(_3DTFilterParams& params, const PathInfo3D& source, const PathInfo3D& rendered) {
  std::vector<RealPoint> renderedLine, exactLine;
  for (const auto& [a, b] : Curves(rendered.segments, rendered.segmentCount, rendered.closed))
    for (int k = 0; k <= 24; ++k) renderedLine.push_back(CurvePoint(a, b, k / 24.0));
  for (const auto& [a, b] : Curves(source.segments, source.segmentCount, source.closed))
    for (int k = 0; k <= 2000; ++k) {
      RealPoint image;
      EXPECT_TRUE(ExactImage(params, CurvePoint(a, b, k / 2000.0), image));
      exactLine.push_back(image);
    }
  auto farthest = [](const std::vector<RealPoint>& from, const std::vector<RealPoint>& to, int stride) {
    double worst = 0;
    for (size_t i = 0; i < from.size(); i += stride) {
      double nearest = 1e300;
      for (size_t j = 0; j + 1 < to.size(); ++j) nearest = std::min(nearest, DistanceToSegment(from[i], to[j], to[j + 1]));
      worst = std::max(worst, nearest);
    }
    return worst;
  };
  return {farthest(exactLine, renderedLine, 20), farthest(renderedLine, exactLine, 1)};
}

// The largest step tolerance of the style for curves up to `length` long.
double LargestTolerance(const _3DTFilterParams& params, double length) {
  const double* a = params.styleParams;
  switch (params.style) {
    case 1: case 2: case 3: case 4: case 10: return std::clamp(length / 100, 0.1, 1.0);
    case 5: case 6: {
      const double c = std::max(std::fabs(a[1]), std::fabs(a[3]));
      return std::clamp(1 / (c == 0 ? 1 : c), 0.05, 0.5);
    }
    case 7: return std::clamp(1 / (a[1] == 0 ? 1 : std::fabs(a[1])), 0.05, 0.5);
    default: return std::clamp(length / 100, 0.1, 2.0);
  }
}

const double kKappa = 0.5522847498307936 * 30;
const std::vector<SourcePath> kDrawing = {
    {{Smooth(70, 50, 70, 50 - kKappa, 70, 50 + kKappa), Smooth(40, 80, 40 + kKappa, 80, 40 - kKappa, 80),
      Smooth(10, 50, 10, 50 + kKappa, 10, 50 - kKappa), Smooth(40, 20, 40 - kKappa, 20, 40 + kKappa, 20)},
     true},
    {{Smooth(110, 10, 110, 10, 180, 0), Smooth(150, 60, 120, 50, 180, 70), Smooth(190, 90, 150, 100, 190, 90)}, false},
    {{Corner(0, 0), Corner(200, 100)}, false},
};

TEST_F(Mapping3DTest, RenderedPathsFollowTheExactMappedCurves) {
  for (int style = 0; style < 12; ++style) {
    _3DTFilterParams params = DefaultParams3D(style);
    PathsInfo3D set;
    ASSERT_EQ(BuildPaths3D(kDrawing, set), sdk::kNoError);
    Setup3DTransform(params, set);
    ASSERT_EQ(Transform3DByType(params, set, params.style), sdk::kNoError) << style;
    for (int p = 0; p < set.pathCount; ++p) {
      const PathInfo3D& source = set.sourcePaths[p];
      double longest = 0;
      for (const auto& [a, b] : Curves(source.segments, source.segmentCount, source.closed))
        longest = std::max(longest, std::hypot(a.p.h - b.p.h, a.p.v - b.p.v));
      // The accuracy test bounds each coordinate by s at two points of every piece.
      const double bound = std::sqrt(2.0) * LargestTolerance(params, longest);
      const Deviation d = MeasureDeviation(params, source, set.resultPaths[p]);
      EXPECT_LE(d.exactToRendered, bound) << "style " << style << " path " << p;
      EXPECT_LE(d.renderedToExact, bound) << "style " << style << " path " << p;
    }
    Free3DPathsInfo(set);
  }
}

// ---- Finite output for any record ----

TEST_F(Mapping3DTest, AnyRecordGivesFiniteOutputWithinTheBuffer) {
  const double amounts[] = {0, 1, -2.5, 90, 4000, -36000, 1e300, -1e300};
  const double angles[] = {0, 45, 90, -360};
  const double offsets[] = {0, 0.5, -200};
  const double perspectives[] = {0, 10, 100};
  const sdk::RealRect boundsChoices[] = {kBounds, {0, 0, 200, 0}, {50, 100, 50, 0}, {5, 5, 5, 5}};
  std::mt19937 random(11);
  auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  for (int run = 0; run < 140; ++run) {
    _3DTFilterParams params{};
    params.style = static_cast<int16_t>(run % 14);
    for (double& a : params.styleParams) a = pick(amounts);
    for (double& a : params.inputAngles) a = pick(angles);
    for (double& a : params.outputAngles) a = pick(angles);
    params.perspective = pick(perspectives);
    params.stage = run % 5 == 0 ? 0 : 1;
    params.centreOffset = {pick(offsets), pick(offsets)};
    const sdk::RealRect bounds = pick(boundsChoices);
    // Paths inside the chosen bounds, one of them with coordinates near the host's largest real.
    std::vector<SourcePath> paths = {
        {{Corner(bounds.left, bounds.bottom), Smooth(bounds.right, bounds.top, bounds.right, bounds.bottom, bounds.left, bounds.top)}, true},
        {{Corner(1e306, -1e306), Corner(-1e306, 1e306), Corner(1e306, 1e306)}, false},
    };
    PathsInfo3D set;
    ASSERT_EQ(BuildPaths3D(paths, set), sdk::kNoError);
    set.bounds = bounds;
    Setup3DTransform(params, set);
    ASSERT_EQ(Transform3DByType(params, set, params.style), sdk::kNoError) << run;
    for (int p = 0; p < set.pathCount; ++p) {
      const PathInfo3D& result = set.resultPaths[p];
      ASSERT_LE(result.segmentCount, kSubdivisionLimit);
      ASSERT_TRUE(std::isfinite(result.largestDepth)) << run;
      for (int k = 0; k < result.segmentCount; ++k) ASSERT_TRUE(IsFinite(result.segments[k])) << "run " << run << " style " << params.style;
    }
    Free3DPathsInfo(set);
  }
}

}  // namespace
}  // namespace kaleidon
