// The live 3D path filter's live objects (one wrapper and one live object for the whole selection,
// everything taken back on a failure), their regeneration through the 3D engine, the panel's live
// update, and the live 3D rotate tool's preparation and drag steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "geometry/path_engine_3d.h"
#include "geometry/rotate_guide_3d.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"
#include "suites/host_suites.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

// The exact plugin group name of a live 3D path object; the trailing and doubled spaces are part
// of it.
constexpr char k3DGroupName[] = "KALEIDON4 3DPath  ver5 ";

class Path3DLiveArt : public RunningPlugin {
 protected:
  // The fixture starts every test from the rotate style, with its preset file, the first stage, no
  // perspective and no offsets. The y angle of 180 is what mirrors the art in the apply test.
  void SetUp() override {
    RunningPlugin::SetUp();
    // As the 3D path panel leaves the record: the rotate style turning half round the vertical
    // axis, which mirrors the art about its bounds centre.
    _3DTFilterParams& r = record();
    Set3DPathDefaults(r, kRotate3D);
    SetPresetFileName(r.header, PresetFileOf3DStyle(kRotate3D));
    r.stage = 0;
    r.perspective = 0;
    r.centreOffset = {0, 0};
    std::fill_n(r.inputAngles, 3, 0.0);
    std::fill_n(r.outputAngles, 3, 0.0);
    r.inputAngles[1] = 180;
    // Marks the 3D path filter and its first stage as current, so the sync and drag calls read and
    // write the input angles.
    gGlobals->currentPG = kPG3DPath;
    gGlobals->current3DStage = 0;
  }
  // Frees the working set that the rotate tool's preparation builds. It also clears
  // rotateTargetArt, so the next test cannot reach a handle from this test's document.
  void TearDown() override {
    // As the rotate tool's mouse up does.
    Free3DPathsInfo(gGlobals->paths3D);
    rotateTargetArt = nullptr;
    RunningPlugin::TearDown();
  }

  // The running filter's record: tests change it as the panel would, and the sync calls write it
  // or load it from a live object.
  _3DTFilterParams& record() { return *PGParamsAs<_3DTFilterParams>(); }
  // Serialises a record the same way a live object's data is stored, so the two can be compared as
  // text.
  std::string recordText(const _3DTFilterParams& r) {
    std::string text;
    Write3DPathParams(text, r, false);
    return text;
  }
  // A square marked as a clipping path. The apply tests show that such art is left out of the
  // wrapper.
  sdk::ArtHandle clippingPath(const std::string& name, double x) {
    const sdk::ArtHandle path = square(name, x);
    doc::PathStyle style = document().pathStyle(path);
    style.clip = true;
    document().setPathStyle(path, style);
    return path;
  }
  // Makes a live 3D path object of the selected art, as the panel's Apply does.
  sdk::ArtHandle makeLive(std::initializer_list<sdk::ArtHandle> arts) {
    select(arts);
    // The expectation sits inside the user action so the apply runs as one user step. The new live
    // object is the layer's first child, which is why it is returned.
    app.userAction([&] { EXPECT_EQ(_3DTransMakeLiveArtFromSelection(), sdk::kNoError); });
    return document().firstChild(layer());
  }
  std::vector<std::string> warnings() const {
    std::vector<std::string> texts;
    // Only warning alerts are kept, in log order; tests compare the count before and after a call.
    for (const host::AlertRecord& alert : app.alerts().log())
      if (alert.kind == "warning") texts.push_back(alert.text);
    return texts;
  }
  // The anchors of every path under `art`, in document order.
  std::vector<sdk::RealPoint> anchors(sdk::ArtHandle art) {
    std::vector<sdk::RealPoint> points;
    if (document().type(art) == doc::ArtType::kPath) {
      for (const sdk::PathSegment& s : document().segments(art)) points.push_back(s.p);
    }
    for (const sdk::ArtHandle child : document().children(art)) {
      const std::vector<sdk::RealPoint> more = anchors(child);
      points.insert(points.end(), more.begin(), more.end());
    }
    return points;
  }
  sdk::ErrorCode drag(sdk::RealPoint cursor, int32_t modifiers = 0) {
    sdk::ToolMessage message;
    // The message is sent as from the tool handle at index 8 of the globals' list, with the cursor
    // and modifiers of one mouse-drag step.
    message.tool = gGlobals->toolHandles[8];
    message.cursor = cursor;
    message.modifiers = modifiers;
    return Drag3DRotateTool(message);
  }
  // The rotate tool's press on the selected live object at `point`.
  void press(sdk::RealPoint point) {
    // Preparation has to run first: it chooses rotateTargetArt, builds the working paths and loads
    // the record from the target, including the bounds centre that the guide uses below.
    ASSERT_EQ(_3DTransSyncSelection(Sync3D::kPrepareRotateTool), sdk::kNoError);
    ToolDragState& state = gGlobals->dragState;
    // The press point becomes the reference that the first drag step measures its movement from.
    state.toolCentre = point;
    state.dragPending = 1;
    const _3DTFilterParams& r = record();
    // The guide is centred on the bounds centre plus the origin offset, and its art is kept in
    // feedbackArt for the drag to replace.
    Build3DRotateGuide(rotateTargetArt,
                       {r.boundsCentre.h + r.originOffset.h, r.boundsCentre.v + r.originOffset.v},
                       state.feedbackArt);
  }
};

TEST_F(Path3DLiveArt, ApplyWrapsTheWholeSelectionInOneTaggedGroupOfOneLiveObject) {
  const sdk::ArtHandle g = group("g");
  square("inner", 0, g);
  const sdk::ArtHandle p = square("p", 20);
  const sdk::ArtHandle clip = clippingPath("clip", 40);
  // A group with a child, a path and a clipping path are selected together; only the first two
  // should end up wrapped.
  const sdk::ArtHandle live = makeLive({g, p, clip});

  ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
  EXPECT_EQ(document().pluginGroup(live), k3DGroupName);
  // The live object takes the top place, and the clipping path stays loose on the layer.
  EXPECT_EQ(document().children(layer()), (std::vector<sdk::ArtHandle>{live, clip}));
  const std::vector<sdk::ArtHandle> edit = document().children(document().editGroup(live));
  ASSERT_EQ(edit.size(), 1u);
  const sdk::ArtHandle wrapper = edit[0];
  EXPECT_EQ(document().type(wrapper), doc::ArtType::kGroup);
  EXPECT_EQ(document().tag(wrapper, kWrapperTagName), (doc::Tag{kWrapperTagType, kWrapperTagValue}));
  const std::vector<sdk::ArtHandle> wrapped = document().children(wrapper);
  EXPECT_EQ(wrapped.size(), 2u);
  EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), g), wrapped.end());
  EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), p), wrapped.end());
  // The live object stores the current record, in the same text form recordText produces.
  EXPECT_EQ(dataText(live), recordText(record()));

  // The regeneration rendered a copy of the wrapper: mirrored about the centre of x 0..30.
  const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
  ASSERT_EQ(result.size(), 1u);
  std::vector<sdk::RealPoint> rendered = anchors(result[0]);
  std::vector<sdk::RealPoint> source = anchors(wrapper);
  ASSERT_EQ(rendered.size(), source.size());
  for (std::size_t k = 0; k < source.size(); ++k) {
    // Square a spans x 0..10, and the squares of g and p make the art span 0..30. Turning 180°
    // about y maps h to 30 − h: an anchor at 20 lands at 10, while v is unchanged.
    EXPECT_NEAR(rendered[k].h, 30 - source[k].h, 1e-9) << k;
    EXPECT_NEAR(rendered[k].v, source[k].v, 1e-9) << k;
  }

  // One undo step takes it all back.
  document().undo();
  // The single undo removes the live object and puts both wrapped arts back on the layer.
  EXPECT_FALSE(document().isValid(live));
  EXPECT_EQ(document().parent(g), layer());
  EXPECT_EQ(document().parent(p), layer());
}

TEST_F(Path3DLiveArt, ReleaseWithUnwrapGivesTheWrappedArtBack) {
  const sdk::ArtHandle a = square("a", 0);
  const sdk::ArtHandle live = makeLive({a});
  // With unwrap set, release drops both the live object and the wrapper group, leaving only the
  // named path.
  app.userAction([&] { EXPECT_EQ(ReleaseLiveArt(live, true), sdk::kNoError); });
  const std::vector<sdk::ArtHandle> released = document().children(layer());
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(document().type(released[0]), doc::ArtType::kPath);
  EXPECT_EQ(document().name(released[0]), "a");
}

TEST_F(Path3DLiveArt, AnotherFiltersLiveObjectWarnsAndLeavesTheDocumentAsItWas) {
  const sdk::ArtHandle a = square("a", 0);
  const sdk::ArtHandle b = square("b", 20);
  select({b});
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
  const sdk::ArtHandle border = document().firstChild(layer());
  const sdk::ArtHandle inGroup = group("g");
  const sdk::ArtHandle c = square("c", 40, inGroup);

  // Directly selected, and inside a selected group.
  for (const sdk::ArtHandle foreign : {border, inGroup}) {
    // On the second pass the border live object is moved into the group, so it is found only by
    // looking inside the selection.
    if (foreign == inGroup) document().reorder(border, doc::PaintOrder::kInsideOnTop, inGroup);
    const std::vector<sdk::ArtHandle> start = document().children(layer());
    const std::size_t warned = warnings().size();
    select({a, foreign});
    app.userAction([&] { EXPECT_EQ(_3DTransMakeLiveArtFromSelection(), sdk::kNoError); });
    EXPECT_EQ(warnings().size(), warned + 1);
    EXPECT_EQ(warnings().back(), "適用対象とする他のライブ・オブジェクトは拡張しておいてください。\n[KALEIDON6]");
    // After the warning the layer's list is unchanged and the path a was never moved into a
    // wrapper.
    EXPECT_EQ(document().children(layer()), start);
    EXPECT_EQ(document().parent(a), layer());
  }
  EXPECT_EQ(document().parent(c), inGroup);
}

TEST_F(Path3DLiveArt, ASelectionWithNothingToWrapChangesNothing) {
  const sdk::ArtHandle clip = clippingPath("clip", 0);
  select({clip});
  app.userAction([&] { EXPECT_EQ(_3DTransMakeLiveArtFromSelection(), sdk::kNoError); });
  EXPECT_EQ(document().children(layer()), std::vector<sdk::ArtHandle>{clip});
  // Nothing to wrap means no undo step is made and no warning is shown.
  EXPECT_FALSE(document().canUndo());
  EXPECT_TRUE(warnings().empty());
}

TEST_F(Path3DLiveArt, AnObjectIsNotRebuiltWhileARotateDragAnnotates) {
  const sdk::ArtHandle live = makeLive({square("a", 0)});
  const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
  // While an annotation is requested, regeneration returns no error but keeps the same result
  // children.
  gGlobals->annotationRequested = 1;
  app.userAction([&] { EXPECT_EQ(_3DTransRegenerateLiveArt(live), sdk::kNoError); });
  EXPECT_EQ(document().children(document().resultGroup(live)), result);
  gGlobals->annotationRequested = 0;
  app.userAction([&] { EXPECT_EQ(_3DTransRegenerateLiveArt(live), sdk::kNoError); });
  // Once the flag is cleared, regeneration replaces the result children with new handles.
  EXPECT_NE(document().children(document().resultGroup(live)), result);
}

TEST_F(Path3DLiveArt, LiveUpdateStoresTheCurrentRecordOnEverySelected3DObjectOnly) {
  const sdk::ArtHandle first = makeLive({square("a", 0)});
  const sdk::ArtHandle second = makeLive({square("b", 20)});
  select({square("c", 40)});
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
  const sdk::ArtHandle border = document().firstChild(layer());
  // The border object's data is taken before the store, to show that only 3D path objects are
  // written.
  const std::string borderData = dataText(border);

  const std::string original = dataText(first);
  record().inputAngles[1] = 90;
  lastScrollCode = 8;
  select({first, second, border});
  // One store writes the changed record onto both selected 3D objects and marks the 3D path filter
  // as the one being edited.
  app.userAction([&] { EXPECT_EQ(_3DTransSyncSelection(Sync3D::kStore), sdk::kNoError); });
  EXPECT_EQ(dataText(first), recordText(record()));
  EXPECT_EQ(dataText(second), recordText(record()));
  EXPECT_EQ(dataText(border), borderData);
  EXPECT_EQ(gGlobals->editPG, kPG3DPath);

  // While a slider's thumb is tracked the update joins the undo step before it: one undo takes
  // both updates back.
  record().inputAngles[1] = 45;
  lastScrollCode = 5;
  app.userAction([&] { EXPECT_EQ(_3DTransSyncSelection(Sync3D::kStore), sdk::kNoError); });
  EXPECT_EQ(dataText(first), recordText(record()));
  document().undo();
  EXPECT_EQ(dataText(first), original);
  // The undo must not take away the border object made before both updates.
  EXPECT_TRUE(document().isValid(border));
}

TEST_F(Path3DLiveArt, TheRotateToolPreparesTheLastSelectedObjectAndLeavesTheDocument) {
  const sdk::ArtHandle g = group("g");
  square("b1", 100, g);
  square("b2", 120, g);
  record().inputAngles[0] = 30;
  // The lower object stores an x angle of 30; the record is then changed twice, so the prepare
  // step below can only get 30 back from that object's data.
  const sdk::ArtHandle lower = makeLive({g});
  record().inputAngles[0] = 0;
  const sdk::ArtHandle upper = makeLive({square("a", 0)});
  record().inputAngles[0] = -5;  // the panel shows something else meanwhile

  select({upper, lower});
  const std::vector<sdk::ArtHandle> before = document().children(layer());
  ASSERT_EQ(before, (std::vector<sdk::ArtHandle>{upper, lower}));
  app.userAction([&] { EXPECT_EQ(_3DTransSyncSelection(Sync3D::kPrepareRotateTool), sdk::kNoError); });
  // The lower one comes last in the selected-art list.
  EXPECT_EQ(rotateTargetArt, lower);
  EXPECT_EQ(record().inputAngles[0], 30);
  EXPECT_EQ(document().children(layer()), before);
  const PathsInfo3D& paths = gGlobals->paths3D;
  EXPECT_EQ(paths.pathCount, 2);
  ASSERT_NE(paths.sourcePaths, nullptr);
  // b1 at 100 and b2 at 120, each 10 wide, give bounds 100..130 and a centre at h 115.
  EXPECT_EQ(paths.bounds.left, 100);
  EXPECT_EQ(paths.bounds.right, 130);
  EXPECT_EQ(record().boundsCentre.h, 115);
  EXPECT_EQ(record().boundsCentre.v, -5);

  // A selection without a live 3D path object leaves the target as it was.
  select({square("c", 200)});
  app.userAction([&] { EXPECT_EQ(_3DTransSyncSelection(Sync3D::kPrepareRotateTool), sdk::kNoError); });
  // A selection with no 3D path object keeps the previous target instead of clearing it.
  EXPECT_EQ(rotateTargetArt, lower);
}

// One rotate-drag step: the stage and axis it turns, the cursor movement and modifiers, and the
// angle before and after it.
struct TurnCase {
  const char* name;
  int16_t stage;              // the record's and the panel's stage
  sdk::RealPoint move;        // cursor movement in artwork points (y up)
  int32_t modifiers;
  int axis;                   // 0 x, 1 y, 2 z
  double start;               // the angle before the step
  double expected;            // the angle after it
  // Lets gtest print a case by its name when it reports a failure.
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class TurnByDrag : public Path3DLiveArt, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnByDrag, HalfThePixelsTurnTheAngleOfTheMovement) {
  const TurnCase& c = GetParam();
  const sdk::ArtHandle live = makeLive({square("a", 0)});
  // The starting angles are written into the live object's data, replacing the fixture's 180,
  // because the press loads the record from the target.
  _3DTFilterParams stored = record();
  std::fill_n(stored.inputAngles, 3, 0.0);
  std::fill_n(stored.outputAngles, 3, 0.0);
  stored.stage = c.stage;
  double* storedAngles = c.stage != 0 ? stored.outputAngles : stored.inputAngles;
  storedAngles[c.axis] = c.start;
  gGlobals->editPG = kPG3DPath;
  app.userAction([&] { ASSERT_EQ(WriteLiveArtData(live, stored.header), sdk::kNoError); });
  // The panel's stage is made to match the stored one, so the drag turns the same stage's angles
  // that the test reads.
  gGlobals->current3DStage = c.stage;
  select({live});
  const sdk::RealPoint start{300, -300};
  // Press and drag run in one user action, as a single mouse gesture would.
  app.userAction([&] {
    press(start);
    EXPECT_EQ(drag({start.h + c.move.h, start.v + c.move.v}, c.modifiers), sdk::kNoError);
  });
  const _3DTFilterParams& r = record();
  const double* angles = c.stage != 0 ? r.outputAngles : r.inputAngles;
  const double* radians = c.stage != 0 ? r.outputAnglesRad : r.inputAnglesRad;
  // The other stage's angles must all stay 0.
  const double* other = c.stage != 0 ? r.inputAngles : r.outputAngles;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(angles[axis], axis == c.axis ? c.expected : 0) << axis;
    // The radian angles must follow the degrees after every step.
    EXPECT_NEAR(radians[axis], angles[axis] * M_PI / 180, 1e-12) << axis;
    EXPECT_EQ(other[axis], 0) << axis;
  }
  // The tool centre moves to the cursor, so the next step measures only its own movement.
  EXPECT_EQ(gGlobals->dragState.toolCentre.h, start.h + c.move.h);
  // A turn clears the pending step and, unlike the Alt move, asks for no notification at mouse up.
  EXPECT_EQ(gGlobals->dragState.dragPending, 0);
  EXPECT_EQ(gGlobals->dragState.notifyAtMouseUp, 0);
}

// Half the movement in points becomes degrees: 20 right adds 10 about y, 20 up adds 10 about x,
// and 20 down takes 10 off. 355 + 10 would pass 360 and yields 0, while 350 + 10 lands on 360 and
// stays there.
INSTANTIATE_TEST_SUITE_P(
    Path3DLiveArt, TurnByDrag,
    ::testing::Values(TurnCase{"RightTurnsY", 0, {20, 0}, 0, 1, 0, 10},
                      TurnCase{"UpTurnsXBack", 0, {0, 20}, 0, 0, 0, 10},
                      TurnCase{"DownTurnsX", 0, {0, -20}, 0, 0, 0, -10},
                      TurnCase{"EqualMovesTurnX", 0, {20, -20}, 0, 0, 0, -10},
                      TurnCase{"ShiftTurnsZByTheLargerMove", 0, {6, 20}, sdk::kModifierShift, 2, 0, -10},
                      TurnCase{"AfterTheDeformationTurnsY", 1, {20, 0}, 0, 1, 0, 10},
                      TurnCase{"PastAFullTurnStartsAtZero", 0, {20, 0}, 0, 1, 355, 0},
                      TurnCase{"AFullTurnStays", 0, {20, 0}, 0, 1, 350, 360}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Path3DLiveArt, TheDragPreviewsTheTurnedPathsInTheWorkingSet) {
  const sdk::ArtHandle live = makeLive({square("a", 0)});
  select({live});
  app.userAction([&] {
    press({0, 0});
    // A quarter turn about y, after the 180 degrees the record has: 270 degrees.
    EXPECT_EQ(drag({180, 0}), sdk::kNoError);
  });
  const PathsInfo3D& paths = gGlobals->paths3D;
  ASSERT_EQ(paths.pathCount, 1);
  ASSERT_NE(paths.resultPaths, nullptr);
  const PathInfo3D& preview = paths.resultPaths[0];
  ASSERT_EQ(preview.segmentCount, 3);
  // Turned edge-on about the vertical axis through x = 5: every anchor at x = 5.
  for (int32_t k = 0; k < preview.segmentCount; ++k) EXPECT_NEAR(preview.segments[k].p.h, 5, 1e-9) << k;
  // The record takes the new angle during the drag, before any mouse up.
  EXPECT_EQ(record().inputAngles[1], 270);
}

TEST_F(Path3DLiveArt, AltDraggingMovesTheOriginAndKeepsOneGuide) {
  const sdk::ArtHandle live = makeLive({square("a", 0)});
  select({live});
  const std::vector<sdk::ArtHandle> before = document().children(layer());
  app.userAction([&] {
    press({5, -5});
    // Alt moves the origin instead of turning: the two steps from (5, −5) to (8, −5) and on to
    // (15, 5) add up to an origin offset of (10, 10).
    EXPECT_EQ(drag({8, -5}, sdk::kModifierAlt), sdk::kNoError);
    EXPECT_EQ(drag({15, 5}, sdk::kModifierAlt), sdk::kNoError);
  });
  const _3DTFilterParams& r = record();
  EXPECT_DOUBLE_EQ(r.originOffset.h, 10);
  EXPECT_DOUBLE_EQ(r.originOffset.v, 10);
  EXPECT_DOUBLE_EQ(r.centreOffset.h, 1);
  EXPECT_DOUBLE_EQ(r.centreOffset.v, 1);
  // The y angle keeps the fixture's 180, because an Alt drag does not turn the art.
  EXPECT_EQ(r.inputAngles[1], 180);
  // An origin move asks for a notification at mouse up, which a turn does not.
  EXPECT_EQ(gGlobals->dragState.notifyAtMouseUp, 1);

  // One guide, through the new origin (15, 5).
  const std::vector<sdk::ArtHandle> after = document().children(layer());
  // Repeated Alt steps replace the guide instead of adding a new one, so there is exactly one more
  // art on the layer, on top.
  ASSERT_EQ(after.size(), before.size() + 1);
  const sdk::ArtHandle guide = gGlobals->dragState.feedbackArt;
  EXPECT_EQ(after.front(), guide);
  const std::vector<sdk::ArtHandle> lines = document().children(guide);
  ASSERT_EQ(lines.size(), 2u);
  // The guide's horizontal line lies at v 5 and its vertical line at h 15, the origin after the
  // second step.
  EXPECT_EQ(document().segments(lines[0])[0].p.v, 5);
  EXPECT_EQ(document().segments(lines[1])[0].p.h, 15);
}

TEST_F(Path3DLiveArt, WithoutATargetADragOnlyEndsThePendingStep) {
  // No press came before this drag, so there is no target and only the pending flag should change.
  gGlobals->dragState.dragPending = 1;
  const double angle = record().inputAngles[1];
  app.userAction([&] { EXPECT_EQ(drag({50, 50}), sdk::kNoError); });
  EXPECT_EQ(gGlobals->dragState.dragPending, 0);
  EXPECT_EQ(record().inputAngles[1], angle);
  EXPECT_EQ(gGlobals->dragState.notifyAtMouseUp, 0);
}

}  // namespace
}  // namespace kaleidon::testing
