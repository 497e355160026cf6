// The reflections filter: where its mirrored and turned copies lie for each symmetry, what its
// recorded action carries and what a replay reads, and its panel, which enables the fields the
// symmetry uses and updates the selected live objects once for every change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/reflections_generator.h"
#include "filters/reflections_pg_ctrlr.h"
#include "platform/host/actions.h"
#include "platform/host/user_events.h"
#include "platform/mfc/wnd.h"
#include "platform/sdk/suites/action_manager.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "plugin/kaleidon4_plugin.h"
#include "presets/preset_files.h"
#include "presets/records/reflections.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

// The same anchors and handles, corner flags included.
bool MirrorSameSegments(const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
  // Coordinates are compared exactly, with no tolerance, so this suits only copies that should
  // carry the source's numbers unchanged, such as the top copy of a live object.
  const auto same = [](sdk::RealPoint p, sdk::RealPoint q) { return p.h == q.h && p.v == q.v; };
  // Differing counts end the check before the loop could index past the shorter vector.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i].p, b[i].p) || !same(a[i].in, b[i].in) || !same(a[i].out, b[i].out) || a[i].corner != b[i].corner)
      return false;
  return true;
}

// Absolute tolerance for bounds and mirrored coordinates, which are computed in floating point and
// may miss the exact values in the last bits.
constexpr double kMirrorTolerance = 1e-9;

// The cases bracket the cut-off. An angle 0.0009 from a multiple of pi counts as near, on either
// side. An angle 0.002 away does not. 0.0005 from 0 and from 2 pi counts as near, and so does -pi.
// pi/2, 3 pi/2 and 2 pi/3 are far from every multiple.
TEST(ReflectionsTurns, TurnsWithinAThousandthOfAHalfTurnMultipleAreTheNearOnes) {
  const double pi = std::numbers::pi;
  const struct {
    double angle;
    bool near;
  } cases[] = {{pi / 2, false}, {pi, true},          {3 * pi / 2, false}, {pi + 0.0009, true}, {pi - 0.0009, true},
               {pi + 0.002, false}, {0.0005, true}, {2 * pi - 0.0005, true}, {-pi, true},   {2 * pi / 3, false}};
  for (const auto& c : cases) EXPECT_EQ(ReflectionsNearHalfTurn(c.angle), c.near) << c.angle;
}

class ReflectionsFilter : public RunningPlugin {
 protected:
  // Writes through this reference change what the next apply or update uses, so each test sets
  // fields before it applies.
  ReflectionsPGParams& params() { return *PGParamsAs<ReflectionsPGParams>(); }
  const PGFilter& filter() { return *FindPGFilter(kPGReflections); }

  // The square from (0, 0) to (10, 10).
  sdk::ArtHandle unitSquare(const std::string& name) {
    // With no container the path goes on top of the current layer, which is why apply later finds
    // the live object as the layer's first child.
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    std::vector<sdk::PathSegment> segments;
    // Each corner becomes a segment whose in and out handles sit on the anchor with the corner
    // flag set, so every edge is straight and the bounds are exactly 0..10 on both axes.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
      segments.push_back({{x, y}, {x, y}, {x, y}, true});
    document().setSegments(path, segments);
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  // The arts of the live object made of `source`, top first.
  std::vector<sdk::ArtHandle> apply(sdk::ArtHandle source) {
    // Only the source is selected, so the filter turns exactly that art into one live object.
    select({source});
    app.userAction([&] { ApplyPGFilter(filter()); });
    // The live object takes the selection's place on top of the layer.
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt);
    // The result group's first child is the group the regeneration filled; its children come top
    // first, and index 0 is the source's own copy.
    return document().children(document().firstChild(document().resultGroup(live)));
  }
  // An art without bounds yields a default-constructed rect rather than an empty optional, so
  // callers can read the edges directly.
  sdk::RealRect bounds(sdk::ArtHandle art) { return document().bounds(art).value_or(sdk::RealRect{}); }
};

void ExpectMirrorBounds(const sdk::RealRect& r, double left, double bottom, double right, double top) {
  EXPECT_NEAR(r.left, left, kMirrorTolerance);
  EXPECT_NEAR(r.bottom, bottom, kMirrorTolerance);
  EXPECT_NEAR(r.right, right, kMirrorTolerance);
  EXPECT_NEAR(r.top, top, kMirrorTolerance);
}

// Each case sets the four parameters, applies the filter to a fresh square, and checks the copy
// count and the bounds. It then disposes the live object, so the next case's firstChild is its
// own.
TEST_F(ReflectionsFilter, EachSymmetryPutsItsCopiesBelowTheSourcesCopyAboutTheMirrorPoint) {
  struct Bounds {
    double left, bottom, right, top;
  };
  struct Case {
    const char* what;
    // 0 horizontal axis, 1 vertical, 2 both, 3 radial, as the case descriptions give.
    int32_t type;
    double offsetH, offsetV;
    int32_t axes;
    std::vector<Bounds> copies;  // below the source's copy, top first
  };
  // Take the vertical axis 3 to the left: the axis is the square's left edge x = 0 moved left by
  // offsetH, so x = -3. x maps to -6 - x, taking 0..10 to -16..-6, while offsetV 7 leaves y alone.
  // A horizontal axis with offsetV 5 lies at y = -5, so 0..10 becomes -20..-10. Radial with n axes
  // gives 2n arts.
  const Case cases[] = {
      {"vertical axis: across x = 0", 1, 0, 0, 3, {{-10, 0, 0, 10}}},
      {"horizontal axis 5 below: across y = -5", 0, 0, 5, 3, {{0, -20, 10, -10}}},
      {"vertical axis 3 to the left", 1, 3, 7, 3, {{-16, 0, -6, 10}}},
      {"both axes: two mirrors and a half turn", 2, 0, 0, 3, {{-10, 0, 0, 10}, {0, -10, 10, 0}, {-10, -10, 0, 0}}},
      {"four radial axes: eight arts",
       3,
       0,
       0,
       4,
       {{-10, 0, 0, 10}, {-10, 0, 0, 10}, {-10, -10, 0, 0}, {-10, -10, 0, 0}, {0, -10, 10, 0}, {0, -10, 10, 0},
        {0, 0, 10, 10}}},
      {"two radial axes: four arts", 3, 0, 0, 2, {{-10, 0, 0, 10}, {-10, -10, 0, 0}, {0, -10, 10, 0}}},
      {"one radial axis: the source and its mirror image", 3, 0, 0, 1, {{-10, 0, 0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    params().symmetryType = c.type;
    params().offsetH = c.offsetH;
    params().offsetV = c.offsetV;
    params().axisCount = c.axes;
    const sdk::ArtHandle source = unitSquare("square");
    const std::vector<sdk::ArtHandle> arts = apply(source);
    ASSERT_EQ(arts.size(), c.copies.size() + 1);
    // The top art keeps the source's segments exactly.
    EXPECT_TRUE(MirrorSameSegments(document().segments(arts[0]), document().segments(source)));
    for (std::size_t i = 0; i < c.copies.size(); ++i) {
      SCOPED_TRACE(i);
      const Bounds& b = c.copies[i];
      ExpectMirrorBounds(bounds(arts[i + 1]), b.left, b.bottom, b.right, b.top);
    }
    // Removing the live object clears the layer's top for the next case, whose apply again reads
    // its live object as the layer's first child.
    document().dispose(document().firstChild(layer()));
  }
}

TEST_F(ReflectionsFilter, AMirrorMapsEveryPointAcrossItsAxis) {
  params().symmetryType = 1;
  const sdk::ArtHandle source = unitSquare("square");
  // Two smooth segments with handles off their anchors replace the four corners, so the handles'
  // mirroring is checked too; the path stays closed.
  document().setSegments(source, {{{2, 3}, {1, 3}, {4, 5}, false}, {{9, 1}, {8, 0}, {9, 2}, false}});
  const std::vector<sdk::ArtHandle> arts = apply(source);
  ASSERT_EQ(arts.size(), 2u);
  const std::vector<sdk::PathSegment> original = document().segments(source);
  const std::vector<sdk::PathSegment> mirrored = document().segments(arts[1]);
  ASSERT_EQ(mirrored.size(), original.size());
  // The axis passes through the left edge of the curves' extent: x becomes 2 left - x.
  const double twice = 2 * bounds(source).left;
  for (std::size_t i = 0; i < original.size(); ++i) {
    // Each anchor and both handles are paired with their mirrored counterparts: h is reflected and
    // v must not move.
    for (const auto& [p, q] : {std::pair{original[i].p, mirrored[i].p}, {original[i].in, mirrored[i].in},
                               {original[i].out, mirrored[i].out}}) {
      EXPECT_NEAR(q.h, twice - p.h, kMirrorTolerance);
      EXPECT_NEAR(q.v, p.v, kMirrorTolerance);
    }
  }
}

class ReflectionsAction : public ReflectionsFilter {
 protected:
  // The parameter is a reference to a five-char array, so only a four-letter literal and its
  // terminator fit; fourCC packs them into the key ActionParams is indexed by.
  static uint32_t key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }
};

// The block holds offsets 7 and 5 and six axes each time, so a field a symmetry does not use shows
// up as a default in the recording. Horizontal records hOfs 0 and one axis, vertical records vOfs
// 0 and one axis, and both axes record two axes.
TEST_F(ReflectionsAction, TheRecordingCarriesOnlyWhatTheSymmetryUses) {
  struct Case {
    int32_t type;
    const char* name;
    double offsetH, offsetV;
    int32_t axes;
  };
  // Each row holds the symmetry index, the name recorded with it, and the hOfs, vOfs and axNm
  // values the recording should carry.
  const Case cases[] = {{0, "水平軸", 0, 5, 1}, {1, "垂直軸", 7, 0, 1}, {2, "水平垂直軸", 7, 5, 2}, {3, "放射軸", 7, 5, 6}};
  app.actions().setRecording(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After the kept header, the aggregate order is symmetryType, offsetH, offsetV, axisCount.
    params() = {params().header, c.type, 7, 5, 6};
    apply(unitSquare("square"));
    // back() is the event this case's apply just recorded.
    const host::ActionParams& recorded = app.actions().recordedEvents().back().parameters;
    EXPECT_EQ(app.actions().recordedEvents().back().name, "KdN4_Reflections_Action");
    EXPECT_EQ(recorded.at(key("axSt")).enumName, c.name);
    EXPECT_EQ(std::get<int32_t>(recorded.at(key("axSt")).value), c.type);
    EXPECT_EQ(std::get<double>(recorded.at(key("hOfs")).value), c.offsetH);
    EXPECT_EQ(recorded.at(key("hOfs")).unit, sdk::kUnitPixels);
    EXPECT_EQ(std::get<double>(recorded.at(key("vOfs")).value), c.offsetV);
    EXPECT_EQ(std::get<int32_t>(recorded.at(key("axNm")).value), c.axes);
    // The block keeps what the panel shows.
    EXPECT_EQ(params().offsetH, 7);
  }
  // One event per apply: four cases, four events.
  EXPECT_EQ(app.actions().recordedEvents().size(), 4u);
}

// The replay carries only axSt and vOfs, as a horizontal-axis recording does; offsetH and
// axisCount must keep the 7 and 6 the block held.
TEST_F(ReflectionsAction, AReplayReadsOnlyTheKeysItsSymmetryUses) {
  params() = {params().header, 1, 7, 5, 6};
  host::ActionParams horizontal;
  horizontal[key("axSt")] = {sdk::kActionEnumerated, int32_t{0}, 0, "水平軸", std::nullopt};
  horizontal[key("vOfs")] = {sdk::kActionReal, 12.0, sdk::kUnitPixels, "", std::nullopt};
  select({unitSquare("square")});
  // Starting from kUnexpected makes the assertion fail if the lambda never ran.
  sdk::ErrorCode result = sdk::kUnexpected;
  app.userAction([&] { result = app.playAction("KdN4_Reflections_Action", horizontal); });
  ASSERT_EQ(result, sdk::kNoError);
  EXPECT_EQ(params().symmetryType, 0);
  EXPECT_EQ(params().offsetV, 12);
  EXPECT_EQ(params().offsetH, 7);
  EXPECT_EQ(params().axisCount, 6);
  // The replay also applied the filter, leaving a live object on top of the layer.
  EXPECT_EQ(document().type(document().firstChild(layer())), doc::ArtType::kPluginArt);
}

// ---- The panel

class ReflectionsPanel : public PanelOn<ReflectionsFilter> {
 protected:
  ReflectionsPanel() : PanelOn("kaleidon-reflections-panel") {}
  void openFromMenu() {
    PanelOn::openFromMenu(kPGReflections);
    ASSERT_NE(dynamic_cast<ReflectionsPGCtrlr*>(controller()), nullptr);
  }

};

// Row 0, the horizontal axis, turns on only the group holding the vertical-offset field 1665. Row
// 1 turns on only the group holding the horizontal-offset field 1663, and row 2 turns on both. Row
// 3 adds the group holding the axis-count field 1667.
TEST_F(ReflectionsPanel, TheSymmetryEnablesTheFieldsItUses) {
  openFromMenu();
  EXPECT_EQ(win::dialogTemplateId(view()), 668);
  struct Case {
    int32_t row;
    bool horizontal, vertical, axes;
  };
  for (const Case& c : {Case{0, false, true, false}, Case{1, true, false, false}, Case{2, true, true, false},
                        Case{3, true, true, true}}) {
    SCOPED_TRACE(c.row);
    choose(1662, c.row);
    EXPECT_EQ(params().symmetryType, c.row);
    for (const int32_t id : {1669, 1663, 1664}) EXPECT_EQ(enabled(id), c.horizontal) << id;
    for (const int32_t id : {1670, 1665, 1666}) EXPECT_EQ(enabled(id), c.vertical) << id;
    for (const int32_t id : {1671, 1667, 1668}) EXPECT_EQ(enabled(id), c.axes) << id;
  }
}

// Offsets are held to -16383..16383 and shown with four decimals and pt. axisCount is held to
// 1..32767, and a spin past either end stays put.
TEST_F(ReflectionsPanel, TheFieldsHoldTheirNumbersToTheirRanges) {
  openFromMenu();
  // Radial enables all three fields, so none of the typing below goes into a disabled field.
  choose(1662, 3);
  type(1663, "20000");
  EXPECT_EQ(params().offsetH, 16383);
  EXPECT_EQ(text(1663), "16383.0000 pt");
  type(1665, "-20000");
  EXPECT_EQ(params().offsetV, -16383);
  spin(1664, -1);
  EXPECT_EQ(params().offsetH, 16382);
  type(1667, "1");
  spin(1668, -1);
  EXPECT_EQ(params().axisCount, 1);
  EXPECT_EQ(text(1667), "1");
  type(1667, "32767");
  spin(1668, 1);
  EXPECT_EQ(params().axisCount, 32767);
  EXPECT_EQ(text(1667), "32767");
  type(1667, "1e9");
  EXPECT_EQ(params().axisCount, 1);  // the leading whole number
}

// Two live objects are selected, so each change should send exactly two updates, one for each.
TEST_F(ReflectionsPanel, EveryChangeRegeneratesTheSelectedLiveObjectsOnce) {
  apply(unitSquare("a"));
  const sdk::ArtHandle one = document().firstChild(layer());
  apply(unitSquare("b"));
  const sdk::ArtHandle two = document().firstChild(layer());
  select({one, two});
  openFromMenu();
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"symmetry", [&] { choose(1662, 3); }},
      {"horizontal offset", [&] { type(1663, "4"); }},
      {"vertical offset", [&] { type(1665, "-2"); }},
      {"axis count", [&] { type(1667, "5"); }},
      {"horizontal spin", [&] { spin(1664, 1); }},
      {"vertical spin", [&] { spin(1666, -1); }},
      {"axis spin", [&] { spin(1668, 1); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Counting from the log's current end keeps earlier changes out of this one's count.
    const std::size_t mark = app.messageLog().size();
    app.userAction(change.make);
    EXPECT_EQ(updatesSince(mark), 2);
  }
  // The copy supplies a header. ReadLiveArtData then fills its fields from what the first live
  // object stored, with editPG naming this filter for the read.
  ReflectionsPGParams stored = params();
  gGlobals->editPG = kPGReflections;
  ASSERT_EQ(ReadLiveArtData(one, stored.header), sdk::kNoError);
  EXPECT_EQ(stored.symmetryType, 3);
  // The stored values reflect every change in turn: offsetH typed 4 then spun up to 5, offsetV
  // typed -2 then spun down to -3, and axisCount typed 5 then spun up to 6.
  EXPECT_EQ(stored.offsetH, 5);
  EXPECT_EQ(stored.offsetV, -3);
  EXPECT_EQ(stored.axisCount, 6);
  // Passing through the fields changes nothing.
  const std::size_t mark = app.messageLog().size();
  app.userAction([&] {
    // Retyping what each field shows stores equal values, so no update is sent.
    type(1663, text(1663));
    type(1667, text(1667));
  });
  EXPECT_EQ(updatesSince(mark), 0);
}

}  // namespace
}  // namespace kaleidon::testing
