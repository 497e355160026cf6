// The shadow filter: its colour rules, what a regeneration makes of a path or a group (the shadow
// moved away from the light under the art's copy, and the see-through clip group over it), the
// action it records, and its panel, whose every change updates the selected live objects once.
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
#include "filters/pg_view_controller.h"
#include "filters/shadow_generator.h"
#include "filters/shadow_pg_ctrlr.h"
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
#include "presets/records/shadow.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

// The same anchors and handles, corner flags included.
bool ShadowSameSegments(const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
  // Exact comparison, for copies that should carry the source's numbers unchanged.
  const auto same = [](sdk::RealPoint p, sdk::RealPoint q) { return p.h == q.h && p.v == q.v; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i].p, b[i].p) || !same(a[i].in, b[i].in) || !same(a[i].out, b[i].out) || a[i].corner != b[i].corner)
      return false;
  return true;
}

// Absolute tolerance for shaded channels.
constexpr double kShadowTolerance = 1e-9;

// Unused channels stay 0, so a gray colour needs only c0; the kind decides how many channels the
// expectations read.
sdk::Color ShadowTestColor(int16_t kind, double c0, double c1 = 0, double c2 = 0, double c3 = 0) {
  sdk::Color color;
  color.kind = kind;
  color.c[0] = c0;
  color.c[1] = c1;
  color.c[2] = c2;
  color.c[3] = c3;
  return color;
}

// ---- The colour rules

struct ShadeCase {
  const char* what;
  sdk::Color color;
  double shade, transparency;
  // Chooses which rule applies: the shadow's or the see-through copy's.
  ShadowPaint paint;
  std::vector<double> expected;  // the channels of the colour's kind
};

// At the defaults, cyan 1 becomes cyan 0.3333 and black 0.3333. At 0.5 and 0.5 the shadow halves
// the inks and adds a quarter to black: 0.2 becomes 0.1 + 0.25 = 0.35. The see-through copy
// instead scales inks by 1.25 and adds 1/16 black. Three-colour works on inks: red (1, 0.5, 0) has
// inks (0, 0.5, 1), which become (0, 0.625, 1) plus 1/16 black. That gives (0.9375, 0.3125, 0),
// blue held at 0.
TEST(ShadowColors, TheShadowAndTheSeeThroughCopyShadeEachColourKindAsTheRulesSay) {
  const ShadeCase cases[] = {
      {"four-colour cyan, defaults: cyan and black a third", ShadowTestColor(sdk::kColorFour, 1), 0.3333, 0,
       ShadowPaint::kShadow, {0.3333, 0, 0, 0.3333}},
      {"pure red, defaults", ShadowTestColor(sdk::kColorThree, 1), 0.3333, 0, ShadowPaint::kShadow,
       {0.6667, 0.3334, 0.3334}},
      {"no density: white", ShadowTestColor(sdk::kColorThree, 0.2, 0.4, 0.6), 0, 0.5, ShadowPaint::kShadow, {1, 1, 1}},
      {"no density, gray: white", ShadowTestColor(sdk::kColorGray, 0.7), 0, 0.5, ShadowPaint::kShadow, {0}},
      {"half and half: inks halved, black plus a quarter", ShadowTestColor(sdk::kColorFour, 0.4, 0.2, 0, 0.2), 0.5, 0.5,
       ShadowPaint::kShadow, {0.2, 0.1, 0, 0.35}},
      {"see-through: inks times 1.25 at most 1, black plus 1/16", ShadowTestColor(sdk::kColorFour, 0.4, 0.9, 0, 0.2),
       0.5, 0.5, ShadowPaint::kSeeThrough, {0.5, 1, 0, 0.3125}},
      {"see-through gray", ShadowTestColor(sdk::kColorGray, 0.4), 0.5, 0.5, ShadowPaint::kSeeThrough, {0.5625}},
      {"see-through red", ShadowTestColor(sdk::kColorThree, 1, 0.5, 0), 0.5, 0.5, ShadowPaint::kSeeThrough,
       {0.9375, 0.3125, 0}},
      {"a pattern stays", ShadowTestColor(sdk::kColorPattern, 0.5, 0.5, 0.5, 0.5), 0.5, 0, ShadowPaint::kShadow,
       {0.5, 0.5, 0.5, 0.5}},
  };
  for (const ShadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    sdk::Color color = c.color;
    DropShadowShadeProcessColor(color, c.shade, c.transparency, c.paint);
    // The kind never changes: shading works in the colour's own channels.
    EXPECT_EQ(color.kind, c.color.kind);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(color.c[i], c.expected[i], kShadowTolerance) << i;
  }
}

// Three-colour trace: a quarter of stroke (0, 0, 1) over three quarters of fill (1, 0, 0) is
// (0.75, 0, 0.25). Less 1/16 that gives (0.6875, 0, 0.1875), green held at 0.
TEST(ShadowColors, TheSeeThroughStrokeBlendsFromTheFillWhenBothAreOfOneKind) {
  // Density and transparency 0.5: a quarter of the stroke over the fill, darkened by 1/16.
  const ShadeCase cases[] = {
      {"three-colour", ShadowTestColor(sdk::kColorThree, 0, 0, 1), 0.5, 0.5, ShadowPaint::kSeeThrough,
       {0.6875, 0, 0.1875}},
      {"gray", ShadowTestColor(sdk::kColorGray, 1), 0.5, 0.5, ShadowPaint::kSeeThrough, {0.3125}},
      {"four-colour", ShadowTestColor(sdk::kColorFour, 0, 0, 0, 1), 0.5, 0.5, ShadowPaint::kSeeThrough,
       {0.75, 0, 0, 0.3125}},
  };
  // Fills pair with cases by index, each of the same kind as its stroke.
  const sdk::Color fills[] = {ShadowTestColor(sdk::kColorThree, 1), ShadowTestColor(sdk::kColorGray, 0),
                              ShadowTestColor(sdk::kColorFour, 1)};
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const ShadeCase& c = cases[n];
    SCOPED_TRACE(c.what);
    // The stroke starts with overprint on, so the check below shows that blending clears it.
    sdk::FillStyle stroke{c.color, true};
    ASSERT_EQ(DropShadowBlendStrokeColor(stroke, {fills[n], false}, c.shade, c.transparency, c.paint), sdk::kNoError);
    EXPECT_FALSE(stroke.overprint);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(stroke.color.c[i], c.expected[i], kShadowTolerance);
  }
  // A fill of another kind leaves the stroke as it was, its overprint flag included.
  sdk::FillStyle stroke{ShadowTestColor(sdk::kColorGray, 0.8), true};
  // The call still reports kNoError when the kinds differ and it leaves the stroke alone.
  ASSERT_EQ(DropShadowBlendStrokeColor(stroke, {ShadowTestColor(sdk::kColorThree, 1), false}, 0.5, 0.5,
                                       ShadowPaint::kSeeThrough),
            sdk::kNoError);
  EXPECT_EQ(stroke.color.c[0], 0.8);
  EXPECT_TRUE(stroke.overprint);
}

// ---- Regeneration

class ShadowFilter : public RunningPlugin {
 protected:
  ShadowPGParams& params() { return *PGParamsAs<ShadowPGParams>(); }
  const PGFilter& filter() { return *FindPGFilter(kPGShadow); }

  // A square path painted with `fill` and, when given, `stroke`; overprint on.
  sdk::ArtHandle painted(const std::string& name, double x, doc::Color fill,
                         std::optional<doc::Color> stroke = std::nullopt, sdk::ArtHandle container = nullptr) {
    // square() gives a closed path through (x, 0), (x + 10, 0) and (x + 10, -10), so the bounds
    // run x..x + 10 across and -10..0 up.
    const sdk::ArtHandle path = square(name, x, container);
    doc::PathStyle style;
    style.fillPaint = true;
    // Fill overprint is set so the tests can see that shading clears it.
    style.fill = {fill, true};
    if (stroke) {
      style.strokePaint = true;
      style.stroke.color = *stroke;
      style.stroke.overprint = true;
    }
    document().setPathStyle(path, style);
    return path;
  }
  // The live object made of `source`, and the group its regeneration filled.
  sdk::ArtHandle apply(sdk::ArtHandle source) {
    select({source});
    app.userAction([&] { ApplyPGFilter(filter()); });
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt);
    // This returns the generated group itself rather than its children, since those children may
    // be groups.
    return document().firstChild(document().resultGroup(live));
  }
  std::vector<sdk::ArtHandle> children(sdk::ArtHandle art) { return document().children(art); }
  sdk::RealRect bounds(sdk::ArtHandle art) { return document().bounds(art).value_or(sdk::RealRect{}); }
  doc::PathStyle style(sdk::ArtHandle art) { return document().pathStyle(art); }
};

// The default offset of 10 along 315 degrees moves the shadow by d = 10/√2 ≈ 7.071 right and down.
// Bounds 0..10 by -10..0 therefore become d..10 + d by -10 - d..-d.
TEST_F(ShadowFilter, WithTheDefaultsTheShadowLiesTenPointsAwayFromTheLightUnderTheArt) {
  const sdk::ArtHandle source = painted("a", 0, doc::FourColor{1, 0, 0, 0});
  const sdk::ArtHandle generated = apply(source);
  const std::vector<sdk::ArtHandle> art = children(generated);
  ASSERT_EQ(art.size(), 2u);  // no see-through group without a transparency
  // art[0] is the art's exact copy; art[1] is the shadow.
  EXPECT_TRUE(ShadowSameSegments(document().segments(art[0]), document().segments(source)));
  EXPECT_EQ(style(art[0]), style(source));
  // Light at 135 degrees: the shadow goes towards 315 degrees (the record text keeps the angle to
  // six decimals).
  const double d = 10 / std::numbers::sqrt2;
  const sdk::RealRect shadow = bounds(art[1]);
  EXPECT_NEAR(shadow.left, d, 1e-5);
  EXPECT_NEAR(shadow.top, -d, 1e-5);
  EXPECT_NEAR(shadow.right, 10 + d, 1e-5);
  EXPECT_NEAR(shadow.bottom, -10 - d, 1e-5);
  const doc::PathStyle shaded = style(art[1]);
  EXPECT_FALSE(shaded.fill.overprint);
  // Cyan 1 at density 0.3333 gives cyan 0.3333 and black 0.3333, as in the colour-rule cases.
  const auto& cyan = std::get<doc::FourColor>(shaded.fill.color);
  EXPECT_NEAR(cyan.cyan, 0.3333, kShadowTolerance);
  EXPECT_NEAR(cyan.black, 0.3333, kShadowTolerance);
  // The edit group holds the source alone afterwards.
  EXPECT_EQ(children(document().editGroup(document().firstChild(layer()))), std::vector<sdk::ArtHandle>{source});
}

// From the top: the see-through clip group, the art's copy, then the shadow. The red fill shades
// to 0.9375 as in the colour rules, and the blue stroke blends from the fill as in the stroke
// test.
TEST_F(ShadowFilter, ATransparencyLaysTheSeeThroughCopyClippedToTheArtOverIt) {
  params().shade = 0.5;
  params().transparency = 0.5;
  params().offset = 4;
  params().lightAngle = std::numbers::pi;  // the shadow moves right
  const sdk::ArtHandle source = painted("a", 0, doc::ThreeColor{1, 0, 0}, doc::ThreeColor{0, 0, 1});
  const std::vector<sdk::ArtHandle> art = children(apply(source));
  ASSERT_EQ(art.size(), 3u);
  const sdk::ArtHandle seeThrough = art[0];
  EXPECT_TRUE(document().isClipGroup(seeThrough));
  EXPECT_TRUE(ShadowSameSegments(document().segments(art[1]), document().segments(source)));
  const std::vector<sdk::ArtHandle> inside = children(seeThrough);
  ASSERT_EQ(inside.size(), 2u);
  // The clipping path on top, unpainted, where the art is.
  const doc::PathStyle clip = style(inside[0]);
  EXPECT_TRUE(clip.clip);
  EXPECT_FALSE(clip.fillPaint);
  EXPECT_FALSE(clip.strokePaint);
  EXPECT_TRUE(ShadowSameSegments(document().segments(inside[0]), document().segments(source)));
  // The see-through copy where the shadow is: the art's colour darkened by the shadow beneath.
  EXPECT_NEAR(bounds(inside[1]).left, 4, 1e-9);
  const doc::PathStyle through = style(inside[1]);
  const auto& fill = std::get<doc::ThreeColor>(through.fill.color);
  EXPECT_NEAR(fill.red, 0.9375, kShadowTolerance);
  EXPECT_EQ(fill.green, 0);
  const auto& stroke = std::get<doc::ThreeColor>(through.stroke.color);
  EXPECT_NEAR(stroke.red, 0.6875, kShadowTolerance);
  EXPECT_NEAR(stroke.blue, 0.1875, kShadowTolerance);
  EXPECT_FALSE(through.fill.overprint);
  EXPECT_FALSE(through.stroke.overprint);
  // The shadow: inks halved, darkened by a quarter; the stroke shaded as a colour of its own.
  const doc::PathStyle shadow = style(art[2]);
  // The red fill's inks (0, 1, 1) halve to (0, 0.5, 0.5) and gain 0.25 black, so green is 1 - 0.5
  // - 0.25 = 0.25. The blue stroke likewise ends with blue 1 - 0.25 = 0.75.
  EXPECT_NEAR(std::get<doc::ThreeColor>(shadow.fill.color).green, 0.25, kShadowTolerance);
  EXPECT_NEAR(std::get<doc::ThreeColor>(shadow.stroke.color).blue, 0.75, kShadowTolerance);
  EXPECT_FALSE(shadow.stroke.overprint);
}

// With several paths, the clip is a compound path holding one group of clipping paths, so the
// group's paths clip as one shape.
TEST_F(ShadowFilter, AGroupClipsItsSeeThroughCopyAsOneShapeAndNoDensityMakesNone) {
  params().shade = 0.5;
  params().transparency = 0.5;
  const sdk::ArtHandle source = group("g");
  painted("left", 0, doc::GrayColor{0.5}, doc::ThreeColor{0, 0, 1}, source);
  painted("right", 20, doc::GrayColor{0.5}, std::nullopt, source);
  std::vector<sdk::ArtHandle> art = children(apply(source));
  ASSERT_EQ(art.size(), 3u);
  const sdk::ArtHandle clip = document().firstChild(art[0]);
  ASSERT_EQ(document().type(clip), doc::ArtType::kCompoundPath);
  const std::vector<sdk::ArtHandle> held = children(clip);
  ASSERT_EQ(held.size(), 1u);
  ASSERT_EQ(document().type(held[0]), doc::ArtType::kGroup);
  for (const sdk::ArtHandle path : children(held[0])) EXPECT_TRUE(style(path).clip);
  // A gray stroke over a three-colour fill is of another kind: it keeps its colour.
  const std::vector<sdk::ArtHandle> through = children(children(art[0])[1]);
  ASSERT_EQ(through.size(), 2u);
  EXPECT_EQ(document().name(through[1]), "left");
  EXPECT_EQ(style(through[1]).stroke.color, doc::Color(doc::ThreeColor{0, 0, 1}));

  // With density 0, the update regenerates the existing live object without a see-through group
  // and with a white shadow.
  params().shade = 0;
  const sdk::ArtHandle live = document().firstChild(layer());
  select({live});
  // The live object itself is selected, so LiveUpdatePGFilter regenerates it in place.
  app.userAction([&] { LiveUpdatePGFilter(filter()); });
  art = children(document().firstChild(document().resultGroup(live)));
  ASSERT_EQ(art.size(), 2u);
  // art[1] is the shadow group; gray 0 is no ink, which is white.
  for (const sdk::ArtHandle path : children(art[1]))
    EXPECT_EQ(style(path).fill.color, doc::Color(doc::GrayColor{0})) << "white";
}

TEST_F(ShadowFilter, ACustomColourIsShadedAsItsProcessColour) {
  const uint64_t spot = document().addCustomColor({"spot", doc::FourColor{1, 0, 0, 0}});
  const sdk::ArtHandle source = painted("a", 0, doc::CustomColorRef{spot, 0});
  const std::vector<sdk::ArtHandle> art = children(apply(source));
  ASSERT_EQ(art.size(), 2u);
  // The art's copy keeps the spot reference; only the shadow takes the process colour.
  EXPECT_EQ(style(art[0]).fill.color, doc::Color(doc::CustomColorRef{spot, 0}));
  const doc::FourColor process = std::get<doc::FourColor>(style(art[1]).fill.color);
  EXPECT_NEAR(process.cyan, 0.3333, kShadowTolerance);
  EXPECT_NEAR(process.black, 0.3333, kShadowTolerance);
}

// The recording uses other units than the block. Density 0.3333 is recorded as 33.33 percent, the
// angle stored in radians as 135 degrees, and transparency 0.25 as 25.
TEST_F(ShadowFilter, ApplyRecordsTheFourParametersWhileTheHostRecords) {
  app.actions().setRecording(true);
  params().transparency = 0.25;
  apply(painted("a", 0, doc::GrayColor{0.5}));
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const auto& event = app.actions().recordedEvents().front();
  EXPECT_EQ(event.name, "KdN4_DropShadow_Action");
  // at() throws for a missing key, so a key absent from the recording fails the test.
  const auto value = [&](const char (&key)[5]) { return event.parameters.at(static_cast<uint32_t>(sdk::fourCC(key))); };
  EXPECT_NEAR(std::get<double>(value("dnst").value), 33.33, 1e-9);
  EXPECT_EQ(value("dnst").unit, sdk::kUnitPercent);
  EXPECT_EQ(std::get<double>(value("ofst").value), 10);
  EXPECT_EQ(value("ofst").unit, sdk::kUnitPixels);
  EXPECT_NEAR(std::get<double>(value("angl").value), 135, 1e-9);
  EXPECT_EQ(value("angl").unit, sdk::kUnitAngle);
  EXPECT_EQ(std::get<double>(value("tpcy").value), 25);
  EXPECT_EQ(app.actions().liveValues(), 0u);
}

// ---- The panel

class ShadowPanel : public PanelOn<ShadowFilter> {
 protected:
  ShadowPanel() : PanelOn("kaleidon-shadow-panel") {}
  void openFromMenu() {
    PanelOn::openFromMenu(kPGShadow);
    ASSERT_NE(dynamic_cast<ShadowPGCtrlr*>(controller()), nullptr);
  }
  // Focus comes first so the key reaches the control; dispatchPending then delivers it before the
  // caller checks.
  void pressIn(int32_t id, uint32_t key) {
    win::setFocus(control(id));
    win::user::pressKey(key);
    win::dispatchPending();
  }

};

// Density and transparency are percentages held to 0..100 and shown with three decimals. The angle
// is held to at most 180 degrees and stored in radians. The offset is held to 0..16383 and shown
// with four decimals and pt.
TEST_F(ShadowPanel, EveryFieldStoresWhatItShowsHeldToItsRange) {
  openFromMenu();
  struct Case {
    int32_t edit;
    const char* typed;
    const char* shown;
    double ShadowPGParams::*field;
    double stored;
    int32_t follower;  // 0: none
    int32_t followerPosition;
  };
  // 62.5 puts the following slider at 63, and 190 degrees is held to 180, which stores pi.
  const Case cases[] = {
      {1632, "33.33", "33.330", &ShadowPGParams::shade, 0.3333, 0, 0},
      {1632, "150", "100.000", &ShadowPGParams::shade, 1, 0, 0},
      {1639, "62.5", "62.500", &ShadowPGParams::transparency, 0.625, 1641, 63},
      {1639, "-5", "0.000", &ShadowPGParams::transparency, 0, 1641, 0},
      {1637, "190", "180.000", &ShadowPGParams::lightAngle, std::numbers::pi, 1636, 180},
      {1634, "20000", "16383.0000 pt", &ShadowPGParams::offset, 16383, 0, 0},
      {1634, "-3", "0.0000 pt", &ShadowPGParams::offset, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(c.edit, c.typed);
    EXPECT_EQ(text(c.edit), c.shown);
    EXPECT_NEAR(params().*c.field, c.stored, 1e-12);
    if (c.follower != 0) {
      EXPECT_EQ(position(c.follower), c.followerPosition);
    }
  }
  // Each spin click: one in the number, 0.1 in the ruler unit for the offset.
  type(1634, "5");
  // 5 plus one click of 0.1 is 5.1.
  spin(1635, 1);
  EXPECT_NEAR(params().offset, 5.1, 1e-12);
  // One click down from the 180 left by the table is 179 degrees.
  spin(1638, -1);
  EXPECT_NEAR(params().lightAngle, 179 * std::numbers::pi / 180, 1e-12);
}

// The changes build on each other, which the stored values check. Density goes 50 then up to 51
// percent, offset 4 then down to 3.9, and angle 90 then up to 91. Transparency goes 40, then up to
// 41, then up a slider page.
TEST_F(ShadowPanel, EveryChangeRegeneratesTheSelectedLiveObjectsOnce) {
  apply(painted("a", 0, doc::GrayColor{0.5}));
  const sdk::ArtHandle one = document().firstChild(layer());
  apply(painted("b", 20, doc::GrayColor{0.5}));
  const sdk::ArtHandle two = document().firstChild(layer());
  select({one, two});
  openFromMenu();
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"density", [&] { type(1632, "50"); }},
      {"offset", [&] { type(1634, "4"); }},
      {"angle", [&] { type(1637, "90"); }},
      {"transparency", [&] { type(1639, "40"); }},
      {"density spin", [&] { spin(1633, 1); }},
      {"offset spin", [&] { spin(1635, -1); }},
      {"angle spin", [&] { spin(1638, 1); }},
      {"transparency spin", [&] { spin(1640, 1); }},
      {"transparency slider", [&] { pressIn(1641, win::key::PageDown); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change.make);
    // Two selected live objects: one update each.
    EXPECT_EQ(updatesSince(mark), 2);
  }
  ShadowPGParams stored = params();
  // ReadLiveArtData fills the copy's fields from what the first live object stored, with editPG
  // naming this filter for the read.
  gGlobals->editPG = kPGShadow;
  ASSERT_EQ(ReadLiveArtData(one, stored.header), sdk::kNoError);
  EXPECT_DOUBLE_EQ(stored.shade, 0.51);
  EXPECT_NEAR(stored.offset, 3.9, 1e-6);
  EXPECT_NEAR(stored.lightAngle, 91 * std::numbers::pi / 180, 1e-6);
  EXPECT_GE(stored.transparency, 0.46);  // 41 and at least a page of 5
  // Leaving a field as it was changes nothing.
  const std::size_t mark = app.messageLog().size();
  // Retyping the shown offset stores the same value, so no update is sent.
  app.userAction([&] { type(1634, text(1634)); });
  EXPECT_EQ(updatesSince(mark), 0);
}

}  // namespace
}  // namespace kaleidon::testing
