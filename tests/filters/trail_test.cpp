// The trail generator's step table and copy matrix: positions, scales, turns and colour ratios of
// each spacing, the one-step case, and records a hostile file could hold.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "filters/trail_generator.h"

namespace kaleidon::testing {
namespace {

TrailPGParams TrailRecord(int32_t steps, int32_t ease) {
  TrailPGParams r{};
  r.steps = steps;
  r.spacingEase = ease;
  r.tailVector = {100, -40};
  r.rotation = std::numbers::pi;
  r.sizeRatio = {3, 0.5};
  return r;
}

TEST(TrailSteps, EachSpacingPlacesScalesTurnsAndColoursTheCopies) {
  const RealPoint centre{10, 20};
  struct Case {
    int32_t ease;
    double (*motion)(double u);
  };
  // The three spacings as curves of the fraction u: ease 0 squares it, ease 1 keeps it, ease 2
  // mirrors the square; at u = 0.5 they give 0.25, 0.5 and 0.75.
  const Case cases[] = {{0, [](double u) { return u * u; }},
                        {1, [](double u) { return u; }},
                        {2, [](double u) { return 1 - (u - 1) * (u - 1); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ease);
    // Four steps give five entries; entry 0 is the source itself, at the centre with colour ratio
    // 0.
    const auto table = TrailStepTable(TrailRecord(4, c.ease), centre);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].position.h, 10);
    EXPECT_EQ(table[0].colorRatio, 0);
    for (int k = 1; k <= 4; ++k) {
      // Place, turn and scale follow the curve at k/4, while the colour ratio follows it at k/3,
      // so for ease 0 step 4 has colour ratio 16/9.
      const double e = c.motion(k / 4.0), v = c.motion(k / 3.0);
      EXPECT_NEAR(table[k].position.h, 10 + 100 * e, 1e-12) << k;
      EXPECT_NEAR(table[k].position.v, 20 - 40 * e, 1e-12) << k;
      EXPECT_NEAR(table[k].rotation, std::numbers::pi * e, 1e-12) << k;
      EXPECT_NEAR(table[k].scaleH, 1 + 2 * e, 1e-12) << k;
      EXPECT_NEAR(table[k].scaleV, 1 - 0.5 * e, 1e-12) << k;
      EXPECT_NEAR(table[k].colorRatio, c.ease == 1 ? k / 3.0 : v, 1e-12) << k;
    }
  }
  // One step: the copy goes all the way.
  const auto one = TrailStepTable(TrailRecord(1, 0), centre);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1].position.h, 110);
}

TEST(TrailSteps, TheCopyMatrixTurnsAndScalesAboutTheCentreAndMovesItToTheStep) {
  const RealPoint centre{10, 20};
  // Scaled 2 across and 0.5 down, a quarter turn, the centre carried to (50, 60).
  const TrailStepEntry entry{{50, 60}, 2, 0.5, std::numbers::pi / 2, 0};
  const sdk::RealMatrix m = TrailStepMatrix(entry, centre);
  // Applies the matrix as h' = a h + c v + tx and v' = b h + d v + ty.
  auto map = [&](RealPoint p) { return RealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty}; };
  const RealPoint c = map(centre), p = map({11, 20}), q = map({10, 22});
  EXPECT_NEAR(c.h, 50, 1e-12);
  EXPECT_NEAR(c.v, 60, 1e-12);
  EXPECT_NEAR(p.h, 50, 1e-12);  // (1, 0) scaled by 2, turned a quarter: (0, 2)
  EXPECT_NEAR(p.v, 62, 1e-12);
  EXPECT_NEAR(q.h, 49, 1e-12);  // (0, 2) scaled by 0.5, turned: (-1, 0)
  EXPECT_NEAR(q.v, 60, 1e-12);
}

TEST(TrailSteps, HostileRecordsGiveBoundedFiniteTables) {
  const double nan = std::nan("");
  // Step counts below 1 and above the limit must still give between 2 and kMaxTrailSteps + 1
  // entries.
  for (const int32_t steps : {0, -5, 40000, INT32_MAX}) {
    TrailPGParams r = TrailRecord(steps, 0);
    r.rotation = nan;
    r.sizeRatio = {nan, INFINITY};
    r.tailVector = {nan, 1e308};
    const auto table = TrailStepTable(r, {0, 0});
    EXPECT_GE(table.size(), 2u) << steps;
    EXPECT_LE(table.size(), static_cast<std::size_t>(kMaxTrailSteps) + 1) << steps;
    for (const TrailStepEntry& e : table) {
      const sdk::RealMatrix m = TrailStepMatrix(e, {0, 0});
      // Even with a NaN turn, an infinite scale and a NaN tail, every coefficient and colour ratio
      // must stay finite.
      for (double x : {m.a, m.b, m.c, m.d, m.tx, m.ty, e.colorRatio}) ASSERT_TRUE(std::isfinite(x)) << steps;
    }
  }
}

}  // namespace
}  // namespace kaleidon::testing
