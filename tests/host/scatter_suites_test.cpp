// The host suites behind the scattering filters: a random generator that repeats its sequence for
// a seed, and the opacity of art.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/blend_style.h"
#include "platform/host/suites/random.h"
#include "platform/host/suites/real_math.h"

namespace {

namespace doc = host::doc;

// Seeding before the first draw makes each call start the sequence afresh, so two calls with the
// same seed and count must return equal vectors; the tests compare whole vectors this way.
std::vector<double> Draws(const sdk::RandomSuite& random, int32_t seed, int count) {
  random.setRandomSeed(seed);
  std::vector<double> reals;
  for (int i = 0; i < count; ++i) reals.push_back(random.randomReal());
  return reals;
}

TEST(ScatterSuites, ASeedRepeatsItsSequenceOfRealsBelowOne) {
  const sdk::RandomSuite& random = host::randomSuiteTable();
  const std::vector<double> first = Draws(random, 42, 1000);
  EXPECT_EQ(Draws(random, 42, 1000), first);
  EXPECT_NE(Draws(random, 43, 1000), first);
  // Every int32 is a seed; the extremes are neighbours of nothing.
  EXPECT_NE(Draws(random, -1, 10), Draws(random, std::numeric_limits<int32_t>::max(), 10));
  // Uses 10000 draws from the lowest seed. Each value must lie in [0, 1), and uniform values
  // average 0.5, so a mean outside 0.48 to 0.52 fails.
  double sum = 0;
  for (const double r : Draws(random, std::numeric_limits<int32_t>::min(), 10000)) {
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(ScatterSuites, OpacityIsKeptWithinItsRangeAndNoNumberIsRefused) {
  host::HostApp app{host::HostOptions{}};
  app.setDocument(std::make_unique<doc::Document>());
  const sdk::BlendStyleSuite& blend = host::blendStyleSuiteTable();
  const sdk::ArtHandle path = app.document()->newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
  // Starts at 0, so reading 1.0 shows that getOpacity wrote the default opacity of new art.
  sdk::Real opacity = 0;
  ASSERT_EQ(blend.getOpacity(path, &opacity), sdk::kNoError);
  EXPECT_EQ(opacity, 1.0);
  struct Case {
    double set, kept;
  };
  // Each case sets a value and reads it back: 0.25 is kept as given, -3 is clamped up to 0 and 7
  // down to 1.
  for (const Case& c : {Case{0.25, 0.25}, Case{-3, 0}, Case{7, 1}}) {
    ASSERT_EQ(blend.setOpacity(path, c.set), sdk::kNoError);
    ASSERT_EQ(blend.getOpacity(path, &opacity), sdk::kNoError);
    EXPECT_EQ(opacity, c.kept) << c.set;
  }
  // NaN is refused rather than clamped, and the value from the last case, 1, is left in place.
  EXPECT_EQ(blend.setOpacity(path, std::nan("")), sdk::kBadParameter);
  ASSERT_EQ(blend.getOpacity(path, &opacity), sdk::kNoError);
  EXPECT_EQ(opacity, 1.0);
  // A null output pointer is refused.
  EXPECT_EQ(blend.getOpacity(path, nullptr), sdk::kBadParameter);
}

}  // namespace
