// The host's hit test: the topmost visible path whose anchor or curve lies within the tolerance of
// a point, reached through groups; and deleting a layer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/hit_test.h"
#include "platform/host/suites/layer.h"

namespace {

namespace doc = host::doc;

// A segment whose handles sit on its anchor, which makes a straight corner.
sdk::PathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

class HitTestSuite : public ::testing::Test {
 public:
  // Each path without a group goes above all the others, so art made later paints over art made
  // earlier; above, made after the square, crosses its bottom edge at (20, 0).
  HitTestSuite() {
    app.setDocument(std::make_unique<doc::Document>());
    square = path(nullptr, {Corner(0, 0), Corner(100, 0), Corner(100, 100), Corner(0, 100)}, true);
    // A curve from (200, 0) to (300, 0) through (250, 75) at t = 0.5.
    curve = path(nullptr, {{{200, 0}, {200, 0}, {200, 100}}, {{300, 0}, {300, 100}, {300, 0}}}, false);
    const sdk::ArtHandle group = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kAboveAll, nullptr);
    inner = path(group, {Corner(400, 0), Corner(500, 0)}, false);
    above = path(nullptr, {Corner(20, -50), Corner(20, 50)}, false);
    hidden = path(nullptr, {Corner(600, 0), Corner(700, 0)}, false);
    document().setAttributes(hidden, doc::kArtHidden, doc::kArtHidden);
    locked = path(nullptr, {Corner(800, 0), Corner(900, 0)}, false);
    document().setAttributes(locked, doc::kArtLocked, doc::kArtLocked);
  }

  doc::Document& document() { return *app.document(); }
  // With a group the path goes inside it on top; without one it goes above all art in the current
  // layer.
  sdk::ArtHandle path(sdk::ArtHandle group, std::vector<sdk::PathSegment> segments, bool closed) {
    const sdk::ArtHandle art = group != nullptr
                                   ? document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group)
                                   : document().newArt(doc::ArtType::kPath, doc::PaintOrder::kAboveAll, nullptr);
    document().setSegments(art, std::move(segments));
    document().setClosed(art, closed);
    return art;
  }

  host::HostApp app{host::HostOptions{}};
  sdk::ArtHandle square = nullptr, curve = nullptr, inner = nullptr, above = nullptr, hidden = nullptr,
                 locked = nullptr;
};

TEST_F(HitTestSuite, ThePointFindsTheTopmostAnchorOrCurveWithinTheTolerance) {
  struct Case {
    const char* what;
    sdk::RealPoint point;
    // A pointer to a fixture member, read against this fixture when the case is checked.
    sdk::ArtHandle HitTestSuite::*object;  // null: nothing hit
    int32_t part;
    int32_t index;
    sdk::RealPoint nearest;
  };
  // Segment index i is the curve that ends at anchor i: the bottom edge from anchor 0 to 1 is
  // index 1, and the closing edge back to anchor 0 is index 0.
  const Case cases[] = {
      {"an edge", {50, 2}, &HitTestSuite::square, sdk::kHitSegment, 1, {50, 0}},
      {"inside the tolerance", {50, -2.9}, &HitTestSuite::square, sdk::kHitSegment, 1, {50, 0}},
      {"beyond the tolerance", {50, 3.1}, nullptr, 0, 0, {}},
      {"the closing curve", {-2, 60}, &HitTestSuite::square, sdk::kHitSegment, 0, {0, 60}},
      {"an anchor wins over its curves", {101, 101}, &HitTestSuite::square, sdk::kHitAnchor, 2, {100, 100}},
      {"a curve's middle", {250, 76}, &HitTestSuite::curve, sdk::kHitSegment, 1, {250, 75}},
      {"a path in a group", {450, -2}, &HitTestSuite::inner, sdk::kHitSegment, 1, {450, 0}},
      {"the upper of two paths", {20, 0}, &HitTestSuite::above, sdk::kHitSegment, 1, {20, 0}},
      {"a fill is not an outline", {50, 50}, nullptr, 0, 0, {}},
      {"hidden art", {650, 0}, nullptr, 0, 0, {}},
      {"locked art", {850, 0}, nullptr, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sdk::HitResult hit;
    ASSERT_EQ(host::hitTestSuiteTable().hitTestPoint(&c.point, sdk::kHitAnchorOrSegment, &hit), sdk::kNoError);
    if (c.object == nullptr) {
      EXPECT_EQ(hit.hit, 0);
      EXPECT_EQ(hit.object, nullptr);
      continue;
    }
    ASSERT_EQ(hit.hit, 1);
    EXPECT_EQ(hit.object, this->*c.object);
    EXPECT_EQ(hit.objectType, sdk::kArtPath);
    EXPECT_EQ(hit.part, c.part);
    EXPECT_EQ(hit.segmentIndex, c.index);
    EXPECT_NEAR(hit.point.h, c.nearest.h, 1e-6);
    EXPECT_NEAR(hit.point.v, c.nearest.v, 1e-6);
  }
  // A point right on the curve's middle reports the curve parameter t, as derived in the
  // constructor.
  sdk::HitResult middle;
  const sdk::RealPoint onCurve{250, 75};
  ASSERT_EQ(host::hitTestSuiteTable().hitTestPoint(&onCurve, sdk::kHitAnchorOrSegment, &middle), sdk::kNoError);
  EXPECT_NEAR(middle.t, 0.5, 1e-6);
}

TEST_F(HitTestSuite, BadRequestsAreRefused) {
  const sdk::HitTestSuite& suite = host::hitTestSuiteTable();
  sdk::HitResult hit;
  const sdk::RealPoint point{50, 0}, notFinite{NAN, 0}, huge{1e308, -1e308};
  // 5 is not a hit request the suite accepts.
  EXPECT_EQ(suite.hitTestPoint(&point, 5, &hit), sdk::kBadParameter);
  EXPECT_EQ(suite.hitTestPoint(&point, sdk::kHitAnchorOrSegment, nullptr), sdk::kBadParameter);
  EXPECT_EQ(suite.hitTestPoint(nullptr, sdk::kHitAnchorOrSegment, &hit), sdk::kBadParameter);
  EXPECT_EQ(suite.hitTestPoint(&notFinite, sdk::kHitAnchorOrSegment, &hit), sdk::kBadParameter);
  // A huge point that is still finite is a valid request; it simply hits nothing.
  ASSERT_EQ(suite.hitTestPoint(&huge, sdk::kHitAnchorOrSegment, &hit), sdk::kNoError);
  EXPECT_EQ(hit.hit, 0);
  app.setDocument(nullptr);
  EXPECT_EQ(suite.hitTestPoint(&point, sdk::kHitAnchorOrSegment, &hit), sdk::kNoDocument);
}

TEST_F(HitTestSuite, LayersAddedAndDeletedMoveTheCurrentLayerAndTheLastStays) {
  const sdk::LayerSuite& layers = host::layerSuiteTable();
  const sdk::ArtHandle first = document().currentLayer();
  sdk::ArtHandle added = nullptr, current = nullptr;
  ASSERT_EQ(layers.getCurrentLayer(&current), sdk::kNoError);
  EXPECT_EQ(current, first);
  // Inserting a layer on top also makes it the current layer, so new art made without a group
  // lands in it.
  ASSERT_EQ(layers.insertLayerOnTop(&added), sdk::kNoError);
  ASSERT_EQ(layers.getCurrentLayer(&current), sdk::kNoError);
  EXPECT_EQ(current, added);
  const sdk::ArtHandle art = path(nullptr, {Corner(0, 0), Corner(1, 1)}, false);
  ASSERT_EQ(document().layerOf(art), added);
  // Only layers can be deleted, so a path handle is refused.
  EXPECT_EQ(layers.deleteLayer(art), sdk::kBadParameter);
  // Deleting the layer disposes the art in it and makes the remaining layer current again.
  ASSERT_EQ(layers.deleteLayer(added), sdk::kNoError);
  EXPECT_FALSE(document().isValid(art));
  EXPECT_EQ(document().layers(), std::vector<sdk::ArtHandle>{first});
  EXPECT_EQ(document().currentLayer(), first);
  ASSERT_EQ(layers.getCurrentLayer(&current), sdk::kNoError);
  EXPECT_EQ(current, first);
  // The last layer cannot be deleted, and the handle of the layer deleted earlier now answers
  // kBadHandle.
  EXPECT_EQ(layers.deleteLayer(first), sdk::kBadParameter);
  EXPECT_EQ(layers.deleteLayer(added), sdk::kBadHandle);
  EXPECT_EQ(layers.getCurrentLayer(nullptr), sdk::kBadParameter);
  app.setDocument(nullptr);
  EXPECT_EQ(layers.getCurrentLayer(&current), sdk::kNoDocument);
}

}  // namespace
