// The frame filter: where its copies go for each corner mode and way round, what it makes of every
// kind of source, its jitter and order repeated by the seed, and the steps converted between the
// spacing units by the selection's size.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/pg_filters.h"
#include "filters/frame_generator.h"
#include "filters/frame_pg_ctrlr.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "presets/records/frame.h"
#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace frame_tests {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNear = 1e-9;

// Zero-initialises the record before SetDefaultFrameParams, so any field the setter leaves alone
// is 0.
FramePGParams Defaults() {
  FramePGParams record{};
  SetDefaultFrameParams(record);
  return record;
}

// A placement as the tests expect it: position in points and turn in radians.
struct Expected {
  double x, y, angle;
};

// The placements from `first` on, stepping by `count`.
void ExpectPlacements(const std::vector<FramePlacement>& layout, std::size_t first,
                      const std::vector<Expected>& expected) {
  // Stops the test before it indexes past the end of a layout shorter than expected.
  ASSERT_LE(first + expected.size(), layout.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const FramePlacement& p = layout[first + i];
    EXPECT_NEAR(p.x, expected[i].x, kNear) << "copy " << first + i;
    EXPECT_NEAR(p.y, expected[i].y, kNear) << "copy " << first + i;
    EXPECT_NEAR(p.angle, expected[i].angle, kNear) << "copy " << first + i;
  }
}

// Side copies at a fixed coordinate, the other stepping from `from` by `step`.
std::vector<Expected> Side(int n, bool alongX, double fixed, double from, double step, double angle) {
  // For example, Side(12, true, 0, 0, 10, 0) gives (0, 0), (10, 0) ... (110, 0), all unturned.
  std::vector<Expected> side;
  for (int i = 0; i < n; ++i)
    side.push_back(alongX ? Expected{from + i * step, fixed, angle} : Expected{fixed, from + i * step, angle});
  return side;
}

// A source 10 points wide and 5 high.
TEST(FrameLayout, TheDefaultsMakeAPictureFrameOfFortyFourPieces) {
  // Counter-clockwise from the defaults there are 12 copies along the bottom stepping by the width
  // 10, then a corner at 120, then 8 up the right side also stepping by 10. A corner at (120, 90)
  // follows, then 12 back along the top, a corner, 8 down the left and a last corner: 12 + 1 + 8 +
  // 1 + 12 + 1 + 8 + 1 = 44.
  const std::vector<FramePlacement> layout = FrameLayout(Defaults(), 10, 5);
  ASSERT_EQ(layout.size(), 44u);
  ExpectPlacements(layout, 0, Side(12, true, 0, 0, 10, 0));
  ExpectPlacements(layout, 12, {{120, 0, kPi / 4}});
  ExpectPlacements(layout, 13, Side(8, false, 120, 10, 10, kPi / 2));
  ExpectPlacements(layout, 21, {{120, 90, 3 * kPi / 4}});
  ExpectPlacements(layout, 22, Side(12, true, 90, 110, -10, kPi / 2));
  // The top side's copies carry the angle pi/2 with inTwoTurns set, and the generated-art test
  // shows them drawn turned by two quarter turns.
  for (std::size_t i = 22; i < 34; ++i) EXPECT_TRUE(layout[i].inTwoTurns) << i;
  ExpectPlacements(layout, 34, {{-10, 90, 5 * kPi / 4}});
  ExpectPlacements(layout, 35, Side(8, false, -10, 80, -10, 3 * kPi / 2));
  ExpectPlacements(layout, 43, {{-10, 0, 7 * kPi / 4}});
}

TEST(FrameLayout, KeptAnglesStepTheUpwardSidesByTheHeight) {
  FramePGParams record = Defaults();
  record.keepAngle = 1;
  const std::vector<FramePlacement> layout = FrameLayout(record, 10, 5);
  ExpectPlacements(layout, 12, {{120, 0, 0}});
  // With the angle kept, the copies going up are unturned, so they step by the height 5 from y 5
  // to 40, and the next corner sits at 5 + 8 x 5 = 45.
  ExpectPlacements(layout, 13, Side(8, false, 120, 5, 5, 0));
  ExpectPlacements(layout, 21, {{120, 45, 0}});
}

TEST(FrameLayout, ACornerOffsetShiftsTheSidesAndLeavesTheCornersOut) {
  struct Case {
    double offset;
    std::vector<Expected> side2First, side3First, side4First;
  };
  // The offset shifts each side by offset x width, here 0.5 x 10 = 5. So 0.5 starts side 2 at x
  // 120 - 5 = 115, and -0.5 starts it at y 10 - 5 = 5.
  const Case cases[] = {
      {0.5, {{115, 10, kPi / 2}}, {{105, 85, kPi / 2}}, {{-10, 75, 3 * kPi / 2}}},
      {-0.5, {{120, 5, kPi / 2}}, {{115, 85, kPi / 2}}, {{-5, 80, 3 * kPi / 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    FramePGParams record = Defaults();
    record.cornerOffset = c.offset;
    const std::vector<FramePlacement> layout = FrameLayout(record, 10, 5);
    // A non-zero offset drops the four corners, 44 - 4 = 40, so side 2 starts at index 12, side 3
    // at 20 and side 4 at 32.
    ASSERT_EQ(layout.size(), 40u);
    ExpectPlacements(layout, 0, Side(12, true, 0, 0, 10, 0));
    ExpectPlacements(layout, 12, c.side2First);
    ExpectPlacements(layout, 20, c.side3First);
    ExpectPlacements(layout, 32, c.side4First);
  }
  // The last copy of each side of the positive offset: side 2 up to 80, side 3 to -5, side 4 to 5.
  FramePGParams record = Defaults();
  record.cornerOffset = 0.5;
  const std::vector<FramePlacement> layout = FrameLayout(record, 10, 5);
  EXPECT_NEAR(layout[19].y, 80, kNear);
  EXPECT_NEAR(layout[31].x, -5, kNear);
  EXPECT_NEAR(layout[39].y, 5, kNear);
}

TEST(FrameLayout, ClockwiseTheFirstSideRunsUpByTheHeightAndEveryTurnIsNegative) {
  FramePGParams record = Defaults();
  record.direction = kFrameClockwise;
  const std::vector<FramePlacement> layout = FrameLayout(record, 10, 5);
  ASSERT_EQ(layout.size(), 44u);
  // Clockwise, the first side goes up the left with the 8 vertical copies, stepping by the height
  // 5 from y 0 to 35. Every later side also steps by 5, every turn is negative, and the layout
  // ends at the corner (0, -5).
  ExpectPlacements(layout, 0, Side(8, false, 0, 0, 5, 0));
  ExpectPlacements(layout, 8, {{0, 40, -kPi / 4}});
  ExpectPlacements(layout, 9, Side(12, true, 40, 5, 5, -kPi / 2));
  ExpectPlacements(layout, 21, {{65, 40, -3 * kPi / 4}});
  ExpectPlacements(layout, 22, Side(8, false, 65, 35, -5, -kPi / 2));
  ExpectPlacements(layout, 30, {{65, -5, -5 * kPi / 4}});
  ExpectPlacements(layout, 31, Side(12, true, -5, 60, -5, -3 * kPi / 2));
  ExpectPlacements(layout, 43, {{0, -5, -7 * kPi / 4}});
}

TEST(FrameLayout, CountsAndUnitsGiveTheCopiesAndStepsAsked) {
  FramePGParams record = Defaults();
  record.horizontalCopies = record.verticalCopies = 1;
  // One copy per side plus four corners gives 8, and without corners 4.
  EXPECT_EQ(FrameLayout(record, 10, 5).size(), 8u);
  record.placeAtCorners = 0;
  EXPECT_EQ(FrameLayout(record, 10, 5).size(), 4u);
  // Counts below 0 that only a record made elsewhere holds make no side copies.
  record.horizontalCopies = -7;
  // With the horizontal count negative, only the two vertical sides' single copies remain.
  EXPECT_EQ(FrameLayout(record, 10, 5).size(), 2u);
  // Absolute steps are points whatever the source's size.
  record = Defaults();
  record.spacingUnit = kFrameAbsoluteSpacing;
  record.sideStep = 12;
  record.cornerStep = 20;
  const std::vector<FramePlacement> layout = FrameLayout(record, 10, 5);
  // The twelfth copy sits at 11 x 12 = 132. The corner step 20 puts the corner at 152 and the
  // first copy of side 2 a further 20 up.
  ExpectPlacements(layout, 11, {{132, 0, 0}, {152, 0, kPi / 4}, {152, 20, kPi / 2}});
}

TEST(FrameJitter, EachFlagMovesItsOwnCoordinateByItsOwnDraw) {
  FramePGParams record = Defaults();
  record.jitterAnchorH = 1;
  record.anchorAmountH = 0.5;
  record.jitterOutV = 1;
  record.outAmountV = 1;
  PathSegment s{{1, 1}, {0, 1}, {2, 1}, false};
  const Real draws[6] = {1, 0, 0, 0, 0, 0.75};
  // The sizes passed are 10 wide and 4 high, so the horizontal anchor jitter scales by 10 and the
  // vertical out-handle jitter by 4. Draw 1 yields the factor 0.5 and draw 0.75 the factor 0.25,
  // both of which fit a draw's distance from 0.5.
  FrameJitterSegment(s, draws, 10, 4, record);
  // The anchor and both handles by 0.5 x 0.5 x 10; the out handle also by 0.25 x 1 x 4 upwards.
  EXPECT_NEAR(s.p.h, 3.5, kNear);
  EXPECT_NEAR(s.in.h, 2.5, kNear);
  EXPECT_NEAR(s.out.h, 4.5, kNear);
  EXPECT_NEAR(s.p.v, 1, kNear);
  EXPECT_NEAR(s.out.v, 2, kNear);
  EXPECT_TRUE(s.corner);
}

// ---- Generated art

class Frame : public RunningPlugin {
 protected:
  // A fixed seed makes the random tests below repeat from run to run.
  void SetUp() override {
    RunningPlugin::SetUp();
    SetDefaultFrameParams(params());
    params().seed = 777;
  }
  const PGFilter& filter() { return *FindPGFilter(kPGFrame); }
  FramePGParams& params() { return *PGParamsAs<FramePGParams>(); }

  // A rectangle w wide and h high with its bottom left corner at (x, 0).
  sdk::ArtHandle rectangle(const std::string& name, double x = 0, double w = 10, double h = 5,
                           sdk::ArtHandle container = nullptr) {
    // Each anchor has both handles on it, so the path is straight-sided. The x argument keeps
    // sources apart in the one document.
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, container);
    document().setSegments(path, {{{x, 0}, {x, 0}, {x, 0}, true},
                                  {{x + w, 0}, {x + w, 0}, {x + w, 0}, true},
                                  {{x + w, h}, {x + w, h}, {x + w, h}, true},
                                  {{x, h}, {x, h}, {x, h}, true}});
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  // Applies the filter to the selected source inside a user action. It then looks on the layer for
  // the plugin art whose edit group starts with that source, and reports a failure and returns
  // null if none does.
  sdk::ArtHandle applyOne(sdk::ArtHandle art) {
    select({art});
    app.userAction([&] { ApplyPGFilter(filter()); });
    for (const sdk::ArtHandle live : document().children(layer()))
      if (document().type(live) == doc::ArtType::kPluginArt && document().firstChild(document().editGroup(live)) == art)
        return live;
    ADD_FAILURE() << "no live object";
    return nullptr;
  }
  std::vector<sdk::ArtHandle> copies(sdk::ArtHandle live) {
    // The copies are the children of the result group's first child, and index 0 is the copy on
    // top.
    return document().children(document().firstChild(document().resultGroup(live)));
  }
  sdk::RealRect bounds(sdk::ArtHandle art) { return *document().bounds(art); }
  // Joins every copy's segments in copy order, so two runs can be compared index by index.
  std::vector<sdk::PathSegment> allSegments(sdk::ArtHandle live) {
    std::vector<sdk::PathSegment> all;
    for (sdk::ArtHandle copy : copies(live)) {
      const std::vector<sdk::PathSegment> s = document().segments(copy);
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  // Points a new controller's current record at the fixture's params, so ConvertSpacing reads its
  // direction. The pointer is cleared before the controller is deleted. The return is
  // ConvertSpacing's code, which the tests expect as 0 when converted and -1 when the selection
  // gives no size.
  int32_t convert(bool toAbsolute, double steps[2]) {
    auto* controller = new FramePGCtrlr();
    controller->currentRecord = &params().header;
    const int32_t result = controller->ConvertSpacing(toAbsolute, steps);
    controller->currentRecord = nullptr;
    delete controller;
    return result;
  }
};

void ExpectRect(const sdk::RealRect& actual, double left, double bottom, double right, double top) {
  EXPECT_NEAR(actual.left, left, kNear);
  EXPECT_NEAR(actual.bottom, bottom, kNear);
  EXPECT_NEAR(actual.right, right, kNear);
  EXPECT_NEAR(actual.top, top, kNear);
}

TEST_F(Frame, CopiesAreTurnedAboutTheSourcesCentreThenMovedTheFirstOnTop) {
  // The first copy stays where the source is, at 0..10 by 0..5.
  const std::vector<sdk::ArtHandle> made = copies(applyOne(rectangle("leaf")));
  ASSERT_EQ(made.size(), 44u);
  ExpectRect(bounds(made[0]), 0, 0, 10, 5);
  ExpectRect(bounds(made[13]), 122.5, 7.5, 127.5, 17.5);  // side 2: a quarter turn, moved (120, 10)
  ExpectRect(bounds(made[22]), 110, 90, 120, 95);          // side 3: two quarter turns
  // A half turn about the centre (5, 2.5) takes the first anchor (0, 0) to (10, 5), and the move
  // (110, 90) puts it at (120, 95).
  const std::vector<sdk::PathSegment> halfTurned = document().segments(made[22]);
  EXPECT_NEAR(halfTurned[0].p.h, 120, kNear);
  EXPECT_NEAR(halfTurned[0].p.v, 95, kNear);
  // Reversed, corner 4 is on top and the first copy at the bottom.
  params().reverseOrder = 1;
  const std::vector<sdk::ArtHandle> reversed = copies(applyOne(rectangle("reversed", 300)));
  const sdk::RealRect corner4 = bounds(reversed[0]);
  // Corner 4 is laid out at (-10, 0). With the source at x 300 its left is 290, so its centre is
  // at 295.
  EXPECT_NEAR((corner4.left + corner4.right) / 2, 295, kNear);
  ExpectRect(bounds(reversed[43]), 300, 0, 310, 5);
}

TEST_F(Frame, EveryKindOfSourceIsCopiedWhole) {
  const sdk::ArtHandle g = group("group");
  rectangle("a", 0, 10, 5, g);
  rectangle("b", 20, 10, 5, g);
  const sdk::ArtHandle compound =
      document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnTop, nullptr);
  rectangle("outer", 100, 30, 30, compound);
  rectangle("inner", 110, 10, 10, compound);
  // Two copies on each horizontal side, one on each vertical side and four corners: 2 + 1 + 2 + 1
  // + 4 = 10.
  params().horizontalCopies = 2;
  params().verticalCopies = 1;
  for (const sdk::ArtHandle source : {g, compound}) {
    const std::vector<sdk::ArtHandle> made = copies(applyOne(source));
    ASSERT_EQ(made.size(), 10u);
    // Each copy holds both members of its source, either the group's two rectangles or the
    // compound path's two.
    for (sdk::ArtHandle copy : made) EXPECT_EQ(document().children(copy).size(), 2u);
  }
}

TEST_F(Frame, JitterAndShuffleRepeatWithTheSeed) {
  params().randomOn = 1;
  params().randomOrder = 1;
  params().jitterAnchorH = params().jitterOutV = 1;
  const sdk::ArtHandle live = applyOne(rectangle("rough"));
  const std::vector<sdk::PathSegment> first = allSegments(live);
  // Regenerating with the same seed must redraw the same jitter and the same shuffled order.
  app.userAction([&] { ASSERT_EQ(RegenerateLiveArt(filter(), live), sdk::kNoError); });
  const std::vector<sdk::PathSegment> again = allSegments(live);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].p.h, first[i].p.h) << i;
    EXPECT_EQ(again[i].out.v, first[i].out.v) << i;
  }
  // The vertical out-handle jitter does not change what the anchors drew.
  params().jitterOutV = 0;
  // The second source lies 300 to the right. Its anchors, drawn from the same seed with only the
  // out-handle flag off, match the first once 300 is subtracted.
  const std::vector<sdk::PathSegment> fewer = allSegments(applyOne(rectangle("fewer", 300)));
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(fewer[i].p.h - 300, first[i].p.h, 1e-9) << i;
}

TEST_F(Frame, TheStepsConvertByTheSizeOfTheSelectionAlongTheFirstSide) {
  const sdk::ArtHandle g = group("group");
  rectangle("wide", 0, 80, 20, g);
  struct Case {
    int32_t direction;
    bool toAbsolute;
    double in[2];
    double out[2];
  };
  // The first side follows the direction: counter-clockwise it runs along the width 80, clockwise
  // up the height 20. To absolute, 1.0 and 0.5 become 80 and 40, or 20 and 10. Back from 40 and 20
  // they become 0.5 and 0.25, or 2.0 and 1.0.
  const Case cases[] = {
      {kFrameCounterClockwise, true, {1.0, 0.5}, {80, 40}},
      {kFrameClockwise, true, {1.0, 0.5}, {20, 10}},
      {kFrameCounterClockwise, false, {40, 20}, {0.5, 0.25}},
      {kFrameClockwise, false, {40, 20}, {2.0, 1.0}},
  };
  // The group and the path inside it: the group is passed over, the path measured.
  select({g});
  for (const Case& c : cases) {
    params().direction = c.direction;
    double steps[2] = {c.in[0], c.in[1]};
    ASSERT_EQ(convert(c.toAbsolute, steps), 0);
    EXPECT_NEAR(steps[0], c.out[0], kNear);
    EXPECT_NEAR(steps[1], c.out[1], kNear);
  }
  // A list of one entry, or of nothing with a size, converts nothing.
  const sdk::ArtHandle empty = group("empty");
  const sdk::ArtHandle flat = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, empty);
  // The path runs from (0, 0) to (0, 9): it has a height of 9 but a width of 0, so
  // counter-clockwise it gives no size to convert by.
  document().setSegments(flat, {{{0, 0}, {0, 0}, {0, 0}, true}, {{0, 9}, {0, 9}, {0, 9}, true}});
  for (const std::initializer_list<sdk::ArtHandle> selection :
       {std::initializer_list<sdk::ArtHandle>{}, std::initializer_list<sdk::ArtHandle>{empty}}) {
    select(selection);
    params().direction = kFrameCounterClockwise;
    double steps[2] = {1.0, 0.5};
    // On failure ConvertSpacing returns -1 and leaves both steps as they were.
    EXPECT_EQ(convert(true, steps), -1);
    EXPECT_EQ(steps[0], 1.0);
    EXPECT_EQ(steps[1], 0.5);
  }
}

TEST_F(Frame, TheStepsAreRecordedInTheirUnitAndPlayedBack) {
  // With recording on, each apply records one event carrying the record's values.
  app.actions().setRecording(true);
  params().sideStep = 1.25;
  applyOne(rectangle("relative"));
  params().spacingUnit = kFrameAbsoluteSpacing;
  params().sideStep = 36;
  applyOne(rectangle("absolute", 300));
  const auto& events = app.actions().recordedEvents();
  ASSERT_EQ(events.size(), 2u);
  const auto key = [](const char* code) { return *host::fourCharCode(code); };
  const host::ActionParams& relative = events[0].parameters;
  EXPECT_EQ(relative.size(), 11u);  // nothing after "ランダム" while it is off
  EXPECT_EQ(relative.at(key("move")).unit, sdk::kUnitPercent);
  // The relative side step is recorded as a percentage, 1.25 x 100 = 125, while the absolute step
  // goes as 36 pixels, unchanged.
  EXPECT_DOUBLE_EQ(std::get<double>(relative.at(key("move")).value), 125);
  EXPECT_EQ(relative.at(key("rund")).enumName, "反時計回り");
  const host::ActionParams& absolute = events[1].parameters;
  EXPECT_EQ(absolute.at(key("move")).unit, sdk::kUnitPixels);
  EXPECT_DOUBLE_EQ(std::get<double>(absolute.at(key("move")).value), 36);

  for (const auto& [recorded, step] : {std::pair{&relative, 1.25}, std::pair{&absolute, 36.0}}) {
    // A different side step and a set jitter flag before each replay show which fields the replay
    // writes: the step is replaced, and the random section is not.
    params().sideStep = 7;
    params().jitterInH = 1;
    select({rectangle("played", 600)});
    sdk::ErrorCode result = sdk::kUnexpected;
    app.userAction([&] { result = app.playAction("KdN4_Frame_Action", *recorded); });
    ASSERT_EQ(result, sdk::kNoError);
    EXPECT_DOUBLE_EQ(params().sideStep, step);
    EXPECT_EQ(params().jitterInH, 1) << "the random section is left as it was";
    EXPECT_EQ(params().randomOn, 0);
  }
}

}  // namespace
}  // namespace frame_tests
}  // namespace kaleidon::testing
