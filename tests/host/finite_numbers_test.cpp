// The document holds only finite numbers: every host call that would store NaN or infinity in it
// (segments, a transform that overflows, path styles, dictionary reals) answers a parameter error
// and changes nothing, and the queries that compute from the art refuse what they cannot answer.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/dictionary.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/path.h"
#include "platform/host/suites/path_style.h"
#include "platform/host/suites/transform_art.h"

namespace {

namespace doc = host::doc;

// kHuge is finite, but ten times it, or it added to itself, overflows to infinity.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kHuge = 1e308;

// Each test gets its own HostApp holding a fresh document.
class FiniteNumbers : public ::testing::Test {
 protected:
  // The app member is built before this body runs, so the document can be set here.
  FiniteNumbers() { app.setDocument(std::make_unique<doc::Document>()); }

  doc::Document& document() { return *app.document(); }

  // A stroked closed triangle with a corner at (x, 0), inside `container` (the layer by default).
  sdk::ArtHandle triangle(double x, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, container);
    document().setSegments(path, {corner(x, 0), corner(x + 10, 0), corner(x, 10)});
    document().setClosed(path, true);
    return path;
  }
  // A segment whose handles sit on its anchor, which makes a sharp corner.
  static sdk::PathSegment corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

  host::HostApp app{host::HostOptions{}};
  const sdk::PathSuite& paths = host::pathSuiteTable();
};

TEST_F(FiniteNumbers, SegmentsThatAreNotFiniteAreRefusedAndThePathKeepsItsOwn) {
  using Poke = std::function<void(sdk::PathSegment&, double)>;
  // Each entry writes a given value into one coordinate of a segment, so every coordinate is tried
  // on its own.
  const std::vector<std::pair<std::string, Poke>> fields = {
      {"anchor x", [](sdk::PathSegment& s, double v) { s.p.h = v; }},
      {"anchor y", [](sdk::PathSegment& s, double v) { s.p.v = v; }},
      {"in x", [](sdk::PathSegment& s, double v) { s.in.h = v; }},
      {"in y", [](sdk::PathSegment& s, double v) { s.in.v = v; }},
      {"out x", [](sdk::PathSegment& s, double v) { s.out.h = v; }},
      {"out y", [](sdk::PathSegment& s, double v) { s.out.v = v; }},
  };
  const sdk::ArtHandle path = triangle(0);
  const std::vector<sdk::PathSegment> before = document().segments(path);
  for (const auto& [field, poke] : fields) {
    for (double bad : {kNaN, kInfinity, -kInfinity}) {
      SCOPED_TRACE(field + " " + std::to_string(bad));
      // Only the second segment is made bad; checking index 1, where the good first one would have
      // landed, shows that nothing was written in part.
      sdk::PathSegment written[2] = {corner(1, 1), corner(2, 2)};
      poke(written[1], bad);
      // Over the path's own segments, and past its end.
      EXPECT_EQ(paths.setPathSegments(path, 1, 2, written), sdk::kBadParameter);
      // The triangle has three segments, so a write starting at 3 would add to it; that write is
      // refused too, and the size stays the same.
      EXPECT_EQ(paths.setPathSegments(path, 3, 2, written), sdk::kBadParameter);
      EXPECT_EQ(document().segments(path).size(), before.size());
      EXPECT_EQ(document().segments(path)[1].p.h, before[1].p.h);
    }
  }
  // The largest finite coordinates are the user's to keep.
  const sdk::PathSegment far[1] = {corner(-std::numeric_limits<double>::max(), kHuge)};
  // Minus the largest double and 1e308 are both finite, so the path accepts them.
  EXPECT_EQ(paths.setPathSegments(path, 0, 1, far), sdk::kNoError);
}

TEST_F(FiniteNumbers, ATransformThatWouldOverflowChangesNothing) {
  const sdk::TransformArtSuite& transform = host::transformArtSuiteTable();
  const sdk::ArtHandle group = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  const sdk::ArtHandle near = triangle(0, group);
  const sdk::ArtHandle far = triangle(kHuge, group);
  // Tenfold overflows the far path's coordinates near kHuge, and a shift by kHuge overflows them
  // as well, while the near path alone would stay finite under both.
  const sdk::RealMatrix tenfold{10, 0, 0, 10, 0, 0};
  const sdk::RealMatrix shift{1, 0, 0, 1, kHuge, 0};
  const sdk::RealMatrix notANumber{1, 0, 0, 1, kNaN, 0};
  const sdk::RealMatrix infinite{kInfinity, 0, 0, 1, 0, 0};
  // The near path's gradient would move by any of the matrices but NaN and infinity.
  doc::PathStyle painted = document().pathStyle(near);
  painted.fill.color = doc::GradientRef{7, {0, 0}, 0, 1, {1, 0, 0, 1, 0, 0}, 0, 0};
  document().setPathStyle(near, painted);
  // All four matrices are refused for the whole group, before any art in it is changed.
  for (const sdk::RealMatrix* m : {&tenfold, &shift, &notANumber, &infinite}) {
    EXPECT_EQ(transform.transformArt(group, m, 1, sdk::kTransformObjects | sdk::kTransformGradients),
              sdk::kBadParameter);
    // The near path, walked first, is left as it was too, its paint with it.
    EXPECT_EQ(document().segments(near)[1].p.h, 10);
    EXPECT_TRUE(document().pathStyle(near) == painted);
    EXPECT_EQ(document().segments(far)[1].p.h, kHuge + 10);
  }
  // Stroke widths scaled past the largest number, or by NaN.
  const sdk::RealMatrix same{};
  doc::PathStyle wide = document().pathStyle(near);
  wide.stroke.width = kHuge;
  document().setPathStyle(near, wide);
  // The third argument scales the stroke width: 1e308 times 10 overflows, so the change is
  // refused.
  EXPECT_EQ(transform.transformArt(near, &same, 10, sdk::kTransformObjects | sdk::kTransformLines), sdk::kBadParameter);
  EXPECT_EQ(transform.transformArt(near, &same, kNaN, sdk::kTransformObjects | sdk::kTransformLines),
            sdk::kBadParameter);
  EXPECT_EQ(document().pathStyle(near).stroke.width, kHuge);
  // What stays finite still moves.
  EXPECT_EQ(transform.transformArt(near, &shift, 1, sdk::kTransformObjects), sdk::kNoError);
  EXPECT_EQ(document().segments(near)[1].p.h, kHuge + 10);
}

TEST_F(FiniteNumbers, PathStylesWithNumbersThatAreNotFiniteAreRefused) {
  const sdk::PathStyleSuite& styles = host::pathStyleSuiteTable();
  const sdk::ArtHandle path = triangle(0);
  sdk::PathStyle good;
  ASSERT_EQ(styles.getPathStyle(path, &good), sdk::kNoError);
  const doc::PathStyle before = document().pathStyle(path);
  using Poke = std::function<void(sdk::PathStyle&)>;
  // Each case breaks a single field of a good style, so a refusal can be traced back to that
  // field.
  const std::vector<std::pair<std::string, Poke>> cases = {
      {"stroke width", [](sdk::PathStyle& s) { s.stroke.width = kNaN; }},
      {"dash", [](sdk::PathStyle& s) { s.stroke.dashCount = 2, s.stroke.dash[1] = kInfinity; }},
      {"dash offset", [](sdk::PathStyle& s) { s.stroke.dashOffset = -kInfinity; }},
      {"miter limit", [](sdk::PathStyle& s) { s.stroke.miterLimit = kNaN; }},
      {"fill gray", [](sdk::PathStyle& s) {
         s.fill.color.kind = sdk::kColorGray;
         s.fill.color.c[0] = kNaN;
       }},
      {"stroke RGB", [](sdk::PathStyle& s) {
         s.stroke.color.kind = sdk::kColorThree;
         s.stroke.color.c[2] = kInfinity;
       }},
      {"custom tint", [](sdk::PathStyle& s) {
         s.fill.color.kind = sdk::kColorCustom;
         s.fill.color.tint = kNaN;
       }},
  };
  for (const auto& [name, poke] : cases) {
    SCOPED_TRACE(name);
    sdk::PathStyle bad = good;
    poke(bad);
    EXPECT_EQ(styles.setPathStyle(path, &bad), sdk::kBadParameter);
    // The stored style compares equal to the one from before, so none of the refused fields were
    // written.
    EXPECT_EQ(document().pathStyle(path), before);
  }
}

TEST_F(FiniteNumbers, BoundsThatOverflowAreRefused) {
  const sdk::ArtSuite& art = host::artSuiteTable();
  const sdk::ArtHandle path = triangle(kHuge);
  sdk::RealRect bounds;
  // The triangle's own bounds at kHuge are still finite and are answered.
  ASSERT_EQ(art.getArtTransformBounds(path, nullptr, 2, &bounds), sdk::kNoError);
  EXPECT_EQ(bounds.left, kHuge);
  const sdk::RealMatrix tenfold{10, 0, 0, 10, 0, 0};
  const sdk::RealMatrix notANumber{kNaN, 0, 0, 1, 0, 0};
  EXPECT_EQ(art.getArtTransformBounds(path, &tenfold, 2, &bounds), sdk::kBadParameter);
  EXPECT_EQ(art.getArtTransformBounds(triangle(0), &notANumber, 2, &bounds), sdk::kBadParameter);
}

TEST_F(FiniteNumbers, DictionaryRealsAndViewPointsMustBeNumbersTheyCanHold) {
  const sdk::DictionarySuite& dictionary = host::dictionarySuiteTable();
  const sdk::DictionaryHandle entries = app.effects().newDictionary();
  // Every non-finite real is refused, and the key then stays unknown.
  for (double bad : {kNaN, kInfinity, -kInfinity}) EXPECT_EQ(dictionary.setReal(entries, "size", bad), sdk::kBadParameter);
  bool known = true;
  EXPECT_EQ(dictionary.isKnown(entries, "size", &known), sdk::kNoError);
  EXPECT_FALSE(known);
  const sdk::ArtHandle path = triangle(0);
  // At the document level the same value throws DocError rather than answering a code, and the
  // dictionary is left empty.
  EXPECT_THROW(document().setDictionaryEntry(path, "size", kNaN), doc::DocError);
  EXPECT_TRUE(document().dictionary(path).empty());

  const sdk::DocumentViewSuite& view = host::documentViewSuiteTable();
  sdk::IntPoint pixel{7, 7};
  // 1e10 is finite, but the integer pixel cannot hold it, so it is refused along with NaN and
  // infinity, and the pixel keeps its 7.
  for (const sdk::RealPoint point : {sdk::RealPoint{kNaN, 0}, sdk::RealPoint{0, kInfinity}, sdk::RealPoint{1e10, 0}}) {
    EXPECT_EQ(view.artworkPointToViewPoint(nullptr, &point, &pixel), sdk::kBadParameter);
    EXPECT_EQ(pixel.h, 7);
  }
}

}  // namespace
