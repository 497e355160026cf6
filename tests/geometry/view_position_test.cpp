// The view pixels of the rotate tool's outline, worked out from the view's matrix in the vector form
// of the processor the tests run on (SSE2 on x86-64, the compiler's generic vectors elsewhere).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/rotate_guide_3d.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

sdk::RealMatrix gViewMatrix;

// A view that gives its matrix: the converter asks nothing else of it.
sdk::DocumentViewSuite ViewWithMatrix() {
  sdk::DocumentViewSuite suite{};
  suite.getDocumentViewMatrix = [](sdk::ViewHandle, sdk::RealMatrix* matrix) {
    *matrix = gViewMatrix;
    return sdk::kNoError;
  };
  return suite;
}

// Each coordinate a * x + c * y + tx (b * x + d * y + ty) rounded half away from zero, as std::round
// rounds; none for a coordinate that does not round into 32 bits, or is no number.
bool ExpectedPixel(const sdk::RealMatrix& m, sdk::RealPoint p, sdk::IntPoint& pixel) {
  const double h = m.a * p.h + m.c * p.v + m.tx, v = m.b * p.h + m.d * p.v + m.ty;
  const auto fits = [](double c) { return c > INT32_MIN - 0.5 && c < INT32_MAX + 0.5; };
  if (!fits(h) || !fits(v)) return false;
  pixel = {static_cast<int32_t>(std::round(h)), static_cast<int32_t>(std::round(v))};
  return true;
}

TEST(ViewPositions, EachPointRoundsHalfAwayFromZeroAndASpanBoundsTheirPixels) {
  const double offsets[] = {0, 0.5, -0.5, 2.5, -2.5, 0.49999999999999994, 10.4, -7.25, -0.0, 123456.5, 2147483647.49,
                            -2147483648.49, 2147483647.5, 1e300, std::numeric_limits<double>::quiet_NaN()};
  const sdk::RealMatrix matrices[] = {{1, 0, 0, -1, 0, 0}, {2, 0, 0, -2, 0.25, -0.75}, {0.5, 0.5, -0.5, 0.5, 3, 7}};
  const sdk::DocumentViewSuite view = ViewWithMatrix();
  const sdk::DocumentViewSuite* const before = sDocumentView;
  sDocumentView = &view;
  int shown = 0, hidden = 0;
  for (const sdk::RealMatrix& m : matrices) {
    gViewMatrix = m;
    const ArtworkToView toView(nullptr);
    for (const double x : offsets) {
      PixelSpan span;
      sdk::IntRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
      for (const double y : offsets) {
        sdk::IntPoint expected{-1, -1}, pixel{-1, -1};
        ViewPosition at{};
        const bool shows = ExpectedPixel(m, {x, y}, expected);
        ASSERT_EQ(toView({x, y}, pixel, at), shows) << x << ", " << y;
        ++(shows ? shown : hidden);
        if (!shows) continue;
        EXPECT_EQ(pixel.h, expected.h) << x << ", " << y;
        EXPECT_EQ(pixel.v, expected.v) << x << ", " << y;
        span.Add(at);
        bounds = {std::min(bounds.left, pixel.h), std::min(bounds.top, pixel.v), std::max(bounds.right, pixel.h),
                  std::max(bounds.bottom, pixel.v)};
      }
      ASSERT_EQ(span.empty(), bounds.left > bounds.right) << x;
      if (span.empty()) continue;
      const sdk::IntRect rect = span.Rect();
      EXPECT_EQ(rect.left, bounds.left) << x;
      EXPECT_EQ(rect.top, bounds.top) << x;
      EXPECT_EQ(rect.right, bounds.right) << x;
      EXPECT_EQ(rect.bottom, bounds.bottom) << x;
    }
  }
  EXPECT_GT(shown, 200);
  EXPECT_GT(hidden, 100);
  sDocumentView = before;
}

}  // namespace
}  // namespace kaleidon
