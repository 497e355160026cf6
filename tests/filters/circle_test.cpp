// The circle filter: the ring's kernels, the copies it generates with the record's edge cases, its
// random jitter and order repeated by the seed, and the seeds its live objects take.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/circle_generator.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "presets/records/circle.h"
#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace circle_tests {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNear = 1e-9;

void ExpectRect(const sdk::RealRect& actual, double left, double bottom, double right, double top) {
  EXPECT_NEAR(actual.left, left, kNear);
  EXPECT_NEAR(actual.bottom, bottom, kNear);
  EXPECT_NEAR(actual.right, right, kNear);
  EXPECT_NEAR(actual.top, top, kNear);
}

// ---- Kernels

TEST(CircleRing, CopiesWithinAThousandthOfAHalfTurnAreTurnedTwice) {
  struct Case {
    double theta;
    bool near;
  };
  const Case cases[] = {{0, true},           {kPi, true},           {2 * kPi, true},       {kPi + 0.0009, true},
                        {kPi - 0.0009, true}, {-kPi, true},         {3 * kPi + 5e-4, true}, {0.0011, false},
                        {kPi / 2, false},     {kPi - 0.0011, false}, {-kPi / 6, false}};
  for (const Case& c : cases) EXPECT_EQ(CircleNearHalfTurn(c.theta), c.near) << c.theta;
}

TEST(CircleRing, TheCentreIsABasePointOfTheBoundsMovedByTheOffsets) {
  const sdk::RealRect bounds{0, 5, 10, 0};  // left, top, right, bottom
  CirclePGParams record{};
  record.offsetH = 1;
  record.offsetV = -2;
  const RealPoint expected[9] = {{1, 3}, {6, 3}, {11, 3}, {1, 0.5}, {6, 0.5}, {11, 0.5}, {1, -2}, {6, -2}, {11, -2}};
  for (int32_t base = 0; base < 9; ++base) {
    record.basePoint = base;
    const RealPoint q = CircleRingCentre(bounds, record);
    EXPECT_EQ(q.h, expected[base].h) << base;
    EXPECT_EQ(q.v, expected[base].v) << base;
  }
  record.basePoint = 12;  // only a record made elsewhere holds it
  EXPECT_EQ(CircleRingCentre(bounds, record).h, 1);
  EXPECT_EQ(CircleRingCentre(bounds, record).v, 0.5);
}

RealPoint Apply(const sdk::RealMatrix& m, RealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

TEST(CircleRing, AKeptAngleMovesTheCentreRoundTheRingAndScalesAboutIt) {
  CirclePGParams record{};
  record.heightRatio = 0.5;
  const RealPoint q{-36, 2.5}, c{5, 2.5};
  for (const double theta : {0.3, kPi / 2, 2.0}) {
    record.keepAngle = 1;
    const sdk::RealMatrix kept = CircleCopyMatrix(record, theta, q, c);
    record.keepAngle = 0;
    const sdk::RealMatrix turned = CircleCopyMatrix(record, theta, q, c);
    // The centre goes where a turned copy's centre goes; the copy is not turned.
    const RealPoint a = Apply(kept, c), b = Apply(turned, c);
    EXPECT_NEAR(a.h, b.h, kNear);
    EXPECT_NEAR(a.v, b.v, kNear);
    EXPECT_NEAR(kept.a, 1, kNear);
    EXPECT_NEAR(kept.b, 0, kNear);
    EXPECT_NEAR(kept.c, 0, kNear);
    EXPECT_NEAR(kept.d, 0.5, kNear);
    const RealPoint corner = Apply(kept, {10, 5});
    EXPECT_NEAR(corner.h - a.h, 5, kNear);
    EXPECT_NEAR(corner.v - a.v, 1.25, kNear);
  }
}

TEST(CircleJitter, PointsMoveInPolarCoordinatesAboutTheCentre) {
  CirclePGParams record{};
  record.anchorRadialOn = 1;
  record.anchorRadial = 0.5;
  record.outAngularOn = 1;
  record.outAngular = kPi;
  const RealPoint q{0, 0};
  // Draws of 1 push the anchor out by a quarter of its distance; its handles move with it.
  PathSegment s{{10, 0}, {9, 1}, {11, 0}, false};
  const Real draws[6] = {1, 0.5, 0.5, 0.5, 0.5, 1};
  CircleJitterSegment(s, draws, q, record);
  EXPECT_NEAR(s.p.h, 12.5, kNear);
  EXPECT_NEAR(s.p.v, 0, kNear);
  EXPECT_NEAR(s.in.h, 11.5, kNear);
  EXPECT_NEAR(s.in.v, 1, kNear);
  // The out handle, moved with the anchor to (13.5, 0), then turned a quarter turn about q.
  EXPECT_NEAR(s.out.h, 0, kNear);
  EXPECT_NEAR(s.out.v, 13.5, kNear);
  // A point on the centre stays, and so does one pushed to a distance of 0.
  PathSegment centre{{0, 0}, {0, 0}, {0, 0}, false};
  CircleJitterSegment(centre, draws, q, record);
  EXPECT_EQ(centre.p.h, 0);
  EXPECT_EQ(centre.out.v, 0);
  record.anchorRadial = 2;
  PathSegment collapsed{{10, 0}, {10, 0}, {10, 0}, true};
  const Real inward[6] = {0, 0.5, 0.5, 0.5, 0.5, 0.5};
  CircleJitterSegment(collapsed, inward, q, record);
  EXPECT_EQ(collapsed.p.h, 10);
}

// ---- Generated art

class Circle : public RunningPlugin {
 protected:
  void SetUp() override {
    RunningPlugin::SetUp();
    SetDefaultCircleParams(params());
    params().seed = 1234;
  }
  const PGFilter& filter() { return *FindPGFilter(kPGCircle); }
  CirclePGParams& params() { return *PGParamsAs<CirclePGParams>(); }

  // A rectangle 10 wide and 5 high with its bottom left corner at (x, 0).
  sdk::ArtHandle rectangle(const std::string& name, double x = 0) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setSegments(path, {{{x, 0}, {x, 0}, {x, 0}, true},
                                  {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, true},
                                  {{x + 10, 5}, {x + 10, 5}, {x + 10, 5}, true},
                                  {{x, 5}, {x, 5}, {x, 5}, true}});
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  std::vector<sdk::ArtHandle> apply(std::initializer_list<sdk::ArtHandle> arts) {
    select(arts);
    app.userAction([&] { ApplyPGFilter(filter()); });
    std::vector<sdk::ArtHandle> live;
    for (sdk::ArtHandle art = document().firstChild(layer()); art != nullptr; art = document().nextSibling(art))
      if (document().type(art) == doc::ArtType::kPluginArt) live.push_back(art);
    return live;
  }
  // The new live object, above its source on top of the layer.
  sdk::ArtHandle applyOne(sdk::ArtHandle art) {
    apply({art});
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().firstChild(document().editGroup(live)), art);
    return live;
  }
  // What the generator made, top first.
  std::vector<sdk::ArtHandle> generated(sdk::ArtHandle live) {
    return document().children(document().firstChild(document().resultGroup(live)));
  }
  // The copies, top first, without the centre mark.
  std::vector<sdk::ArtHandle> copies(sdk::ArtHandle live) {
    std::vector<sdk::ArtHandle> all = generated(live);
    if (params().showCenter != 0 && !all.empty()) all.erase(all.begin());
    return all;
  }
  sdk::RealRect bounds(sdk::ArtHandle art) { return *document().bounds(art); }
  std::vector<sdk::PathSegment> allSegments(sdk::ArtHandle live) {
    std::vector<sdk::PathSegment> all;
    for (sdk::ArtHandle copy : copies(live)) {
      const std::vector<sdk::PathSegment> s = document().segments(copy);
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  void regenerate(sdk::ArtHandle live) {
    app.userAction([&] { ASSERT_EQ(RegenerateLiveArt(filter(), live), sdk::kNoError); });
  }
  int32_t seedOf(sdk::ArtHandle live) {
    CirclePGParams record = params();
    gGlobals->editPG = kPGCircle;
    EXPECT_EQ(ReadLiveArtData(live, record.header), sdk::kNoError);
    return record.seed;
  }
};

TEST_F(Circle, TheDefaultsStandTwelveCopiesRoundACentreLeftOfTheSource) {
  const sdk::ArtHandle live = applyOne(rectangle("source"));
  const std::vector<sdk::ArtHandle> all = generated(live);
  ASSERT_EQ(all.size(), 13u);
  // The centre mark on top: a locked group of two guides crossing at (-36, 2.5).
  EXPECT_EQ(document().type(all[0]), doc::ArtType::kGroup);
  EXPECT_NE(document().attributes(all[0]) & doc::kArtLocked, 0u);
  ExpectRect(bounds(all[0]), -44, -5.5, -28, 10.5);
  const std::vector<sdk::ArtHandle> ring = copies(live);
  // Copy 0 lies where the source lies (turned by 0.1 and back), copy 3 a quarter turn on, copy 6
  // on the far side turned by a half turn.
  ExpectRect(bounds(ring[0]), 0, 0, 10, 5);
  ExpectRect(bounds(ring[3]), -38.5, 38.5, -33.5, 48.5);
  ExpectRect(bounds(ring[6]), -82, 0, -72, 5);
  const std::vector<sdk::PathSegment> turned = document().segments(ring[6]);
  EXPECT_NEAR(turned[0].p.h, -72, kNear);  // the first anchor, (0, 0), went to the far corner
  EXPECT_NEAR(turned[0].p.v, 5, kNear);
}

TEST_F(Circle, TheHeightRatioSquashesTheRingAndKeepingTheAngleSquashesEachCopyAboutItsCentre) {
  params().heightRatio = 0.5;
  const sdk::ArtHandle squashed = applyOne(rectangle("squashed"));
  ExpectRect(bounds(copies(squashed)[3]), -38.5, 20.5, -33.5, 25.5);
  params().keepAngle = 1;
  const sdk::ArtHandle kept = applyOne(rectangle("kept", 100));
  // Centre (105, 2.5), 41 right of the ring's centre (64, 2.5): a quarter turn and the ratio put
  // it 20.5 above it.
  ExpectRect(bounds(copies(kept)[3]), 59, 21.75, 69, 24.25);
  ExpectRect(bounds(copies(kept)[6]), 18, 1.25, 28, 3.75);
}

TEST_F(Circle, TheSourcesCentreWithoutOffsetsTurnsEveryCopyAboutItself) {
  params().basePoint = kCircleCentre;
  params().offsetH = 0;
  params().count = 7;
  for (sdk::ArtHandle copy : copies(applyOne(rectangle("rosette")))) {
    const sdk::RealRect b = bounds(copy);
    EXPECT_NEAR((b.left + b.right) / 2, 5, kNear);
    EXPECT_NEAR((b.top + b.bottom) / 2, 2.5, kNear);
  }
}

TEST_F(Circle, EveryKindOfSourceIsCopiedAndTurnedWhole) {
  const sdk::ArtHandle g = group("group");
  square("inner", 0, g);
  square("outer", 20, g);
  params().count = 4;
  params().showCenter = 0;
  const std::vector<sdk::ArtHandle> ring = copies(applyOne(g));
  ASSERT_EQ(ring.size(), 4u);
  for (sdk::ArtHandle copy : ring) EXPECT_EQ(document().children(copy).size(), 2u);
  // The group's bounds (0..30, -10..0) turned a half turn about (-36, -5).
  ExpectRect(bounds(ring[2]), -102, -10, -72, 0);
}

TEST_F(Circle, OrderAndJitterRepeatWithTheSeedAndChangeWithAnother) {
  params().randomOn = 1;
  params().randomOrder = 1;
  params().anchorRadialOn = 1;
  params().anchorRadial = 0.4;
  const sdk::ArtHandle live = applyOne(rectangle("source"));
  const std::vector<sdk::PathSegment> first = allSegments(live);
  regenerate(live);
  const std::vector<sdk::PathSegment> again = allSegments(live);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].p.h, first[i].p.h) << i;
    EXPECT_EQ(again[i].p.v, first[i].p.v) << i;
  }
  // The shuffle puts the copy of the source's own place somewhere below the top.
  params().seed = 99;
  const std::vector<sdk::PathSegment> other = allSegments(applyOne(rectangle("other")));
  EXPECT_NE(other[0].p.h, first[0].p.h);
}

TEST_F(Circle, AFlagSwitchedOnDoesNotChangeWhatTheOthersDraw) {
  params().randomOn = 1;
  params().anchorAngularOn = 1;
  params().showCenter = 0;
  const std::vector<sdk::PathSegment> alone = allSegments(applyOne(rectangle("alone")));
  params().inRadialOn = 1;  // in handles jittered too: the anchors stay where they went
  const std::vector<sdk::PathSegment> with = allSegments(applyOne(rectangle("with")));
  ASSERT_EQ(alone.size(), with.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_DOUBLE_EQ(alone[i].p.h, with[i].p.h) << i;
    EXPECT_DOUBLE_EQ(alone[i].p.v, with[i].p.v) << i;
  }
  // Without the master switch nothing is jittered or shuffled.
  params().randomOn = 0;
  params().randomOrder = 1;
  ExpectRect(bounds(copies(applyOne(rectangle("plain")))[0]), 0, 0, 10, 5);
}

TEST_F(Circle, ReversedOrderPutsTheLastCopyOnTopAndTheShuffleComesFirst) {
  params().reverseOrder = 1;
  params().count = 4;
  const std::vector<sdk::ArtHandle> reversed = copies(applyOne(rectangle("reversed")));
  ExpectRect(bounds(reversed[3]), 0, 0, 10, 5);  // copy 0 now at the bottom
  ExpectRect(bounds(reversed[0]), -38.5, -43.5, -33.5, -33.5);  // copy 3, three quarter turns on
}

TEST_F(Circle, LiveObjectsOfOneApplyShareTheSeedUntilANewSequenceIsAskedFor) {
  const std::vector<sdk::ArtHandle> live = apply({rectangle("a"), rectangle("b", 50)});
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(seedOf(live[0]), 1234);
  EXPECT_EQ(seedOf(live[1]), 1234);
  select({live[0], live[1]});
  params().reproduceRandom = 0;
  app.userAction([&] { LiveUpdatePGFilter(filter()); });
  params().reproduceRandom = 1;
  EXPECT_NE(seedOf(live[0]), seedOf(live[1]));
  EXPECT_GE(seedOf(live[0]), 0);
  EXPECT_EQ(params().seed, 1234);
}

TEST_F(Circle, TheRecordingCarriesTheRandomSectionOnlyWhileItIsOnWithAnglesInDegrees) {
  app.actions().setRecording(true);
  applyOne(rectangle("plain"));
  params().randomOn = 1;
  params().anchorAngularOn = 1;
  applyOne(rectangle("random", 50));
  const auto& events = app.actions().recordedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "KdN4_Circle_Action");
  EXPECT_EQ(events[0].parameters.size(), 9u);
  const host::ActionParams& random = events[1].parameters;
  EXPECT_EQ(random.size(), 22u);
  const auto key = [](const char* code) { return *host::fourCharCode(code); };
  EXPECT_EQ(random.at(key("oInd")).enumName, "中央左");
  EXPECT_EQ(random.at(key("ovlR")).unit, sdk::kUnitPercent);
  EXPECT_DOUBLE_EQ(std::get<double>(random.at(key("ovlR")).value), 100);
  EXPECT_EQ(random.at(key("hOfs")).unit, sdk::kUnitPixels);
  EXPECT_EQ(random.at(key("pRrV")).unit, sdk::kUnitPercent);
  EXPECT_NEAR(std::get<double>(random.at(key("pRrV")).value), 5, 1e-9);
  EXPECT_EQ(random.count(key("rRnd")), 0u);

  // Played back on another source, with other settings in the block meanwhile.
  params().anchorAngular = 1;
  params().count = 3;
  select({rectangle("played", 100)});
  sdk::ErrorCode result = sdk::kUnexpected;
  app.userAction([&] { result = app.playAction("KdN4_Circle_Action", random); });
  ASSERT_EQ(result, sdk::kNoError);
  EXPECT_EQ(params().count, 12);
  EXPECT_NEAR(params().anchorAngular, kPi / 36, 1e-12);
}

}  // namespace
}  // namespace circle_tests
}  // namespace kaleidon::testing
