// The explosion, galaxy and generation filters as a user works them in the linked plug-in: opened
// from the menu and applied with the panel's "適用" on a path, a group, a compound path and a clip
// group, undone and redone; every panel change regenerating each selected live object once; the
// panels' edge cases; new random numbers; and the generators' exact placements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <variant>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/explosion_generator.h"
#include "filters/galaxy_generator.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_view_controller.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "plugin/kaleidon4_plugin.h"
#include "presets/preset_loading.h"
#include "presets/records/explosion.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace scatter_panels {

namespace fs = std::filesystem;

constexpr int32_t kApplyButton = 1421;

class ScatterFilters : public FilterPanel {
 public:
  ScatterFilters() : FilterPanel("kaleidon-scatter-panels") {}

  // What the tables of cases call.
  ExplosionPGParams& explosion() { return *PGParamsAs<ExplosionPGParams>(); }
  GalaxyPGParams& galaxy() { return *PGParamsAs<GalaxyPGParams>(); }
  GenerationPGParams& generation() { return *PGParamsAs<GenerationPGParams>(); }

  sdk::ArtHandle applyTo(sdk::ArtHandle art) {
    selectNow({art});
    app.userAction([&] { click(kApplyButton); });
    return document().firstChild(layer());
  }
  // The art the live object generated, top first.
  std::vector<sdk::ArtHandle> generated(sdk::ArtHandle live) {
    return document().children(document().firstChild(document().resultGroup(live)));
  }
  sdk::RealRect boundsOf(sdk::ArtHandle art) { return *document().bounds(art); }

  // A source of each kind: squares 10 points wide.
  sdk::ArtHandle source(const std::string& kind) {
    if (kind == "path") return square("path", 0);
    const sdk::ArtHandle container =
        kind == "compound path" ? document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnTop, nullptr)
                                : group(kind);
    square("inner", 0, container);
    square("outer", 20, container);
    if (kind == "clip group") {
      document().setClipGroup(container, true);
      doc::PathStyle clip;
      clip.clip = true;
      document().setPathStyle(document().firstChild(container), clip);
    }
    return container;
  }

};

struct Filter {
  PGIndex index;
  const char* undoText;
  int32_t dialog;
  std::function<void(ScatterFilters&)> prepare;  // small settings typed into the panel
  std::size_t generatedArt;                      // what one live object generates with them
};

const char* const kKinds[] = {"path", "group", "compound path", "clip group"};

TEST_F(ScatterFilters, ThePanelsApplyMakesLiveObjectsOfEveryKindThatUndoAndRedo) {
  const std::vector<Filter> filters = {
      {kPGExplosion, "KALEIDON6: Live エクスプロージョン", 659, [](ScatterFilters& t) { t.type(1479, "5"); }, 5},
      // Three branch groups and the centre mark.
      {kPGGalaxy, "KALEIDON6: Live ギャラクシー", 660,
       [](ScatterFilters& t) {
         t.type(1492, "3");
         t.type(1500, "4");
       },
       4},
      {kPGGeneration, "KALEIDON6: Live ジェネレーション", 669, [](ScatterFilters& t) { t.type(1673, "6"); }, 6},
  };
  for (const Filter& filter : filters) {
    SCOPED_TRACE(filter.undoText);
    openFromMenu(filter.index);
    EXPECT_EQ(win::dialogTemplateId(view()), filter.dialog);
    filter.prepare(*this);
    for (const char* kind : kKinds) {
      SCOPED_TRACE(kind);
      const sdk::ArtHandle art = source(kind);
      const sdk::ArtHandle live = applyTo(art);
      ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
      EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{art});
      EXPECT_EQ(generated(live).size(), filter.generatedArt);
      EXPECT_EQ(document().undoText(), filter.undoText);
      document().undo();
      EXPECT_FALSE(document().isValid(live));
      document().redo();
      ASSERT_TRUE(document().isValid(live));
      EXPECT_EQ(generated(live).size(), filter.generatedArt);
      // Released, the source comes back; expanded, the generated art stays instead.
      selectNow({live});
      const bool release = std::string(kind) == "group" || std::string(kind) == "clip group";
      if (release) {
        controller()->Release();
        // A copy of the source takes the live object's place.
        EXPECT_EQ(document().name(document().firstChild(layer())), kind);
        EXPECT_EQ(document().children(document().firstChild(layer())).size(), 2u);
      } else {
        controller()->Expand();
        EXPECT_EQ(document().children(document().firstChild(layer())).size(), filter.generatedArt);
      }
      EXPECT_FALSE(document().isValid(live));
    }
  }
}

TEST_F(ScatterFilters, EveryPanelChangeRegeneratesEachSelectedLiveObjectOnce) {
  struct Change {
    const char* what;
    std::function<void()> make;
    int updates = 2;
  };
  const std::vector<std::pair<PGIndex, std::vector<Change>>> panels = {
      {kPGExplosion,
       {{"count", [&] { type(1479, "4"); }},
        {"count spin", [&] { spin(1480, 1); }},
        {"jitter", [&] { type(1481, "90"); }},
        {"keep angle", [&] { click(1521); }},
        {"centre radius", [&] { type(1486, "12"); }},
        {"spread", [&] { type(1488, "40"); }},
        {"spread spin", [&] { spin(1489, -1); }},
        {"centre mark", [&] { click(1522); }},
        {"constant spacing", [&] { click(1484); }},
        {"tip size", [&] { type(1490, "50"); }},
        {"fade outward", [&] { click(1844); }},
        {"opacity", [&] { type(1841, "30"); }},
        {"new seeds", [&] { click(1948); }}}},
      {kPGGalaxy,
       {{"branches", [&] { type(1492, "2"); }},
        {"direction jitter", [&] { type(1494, "10"); }},
        {"elements", [&] { type(1500, "3"); }},
        {"bend", [&] { type(1502, "5"); }},
        {"twist", [&] { type(1504, "180"); }},
        {"twist jitter", [&] { type(1506, "7"); }},
        {"keep angle", [&] { click(1508); }},
        {"centre radius", [&] { type(1498, "20"); }},
        {"radius jitter", [&] { type(1496, "3"); }},
        {"centre mark", [&] { click(1509); }},
        {"spread", [&] { type(1510, "80"); }},
        {"spread jitter", [&] { type(1512, "4"); }},
        {"tip size", [&] { type(1514, "30"); }},
        {"size jitter", [&] { type(1516, "20"); }},
        {"beneath", [&] { click(1519); }},
        {"new seeds", [&] { click(1948); }}}},
      {kPGGeneration,
       {{"count", [&] { type(1673, "5"); }},
        {"relative feed", [&] { type(1675, "150"); }},
        {"relative feed spin", [&] { spin(1676, 1); }},
        {"rate", [&] { type(1679, "80"); }},
        {"direction", [&] { type(1682, "45"); }},
        {"direction change", [&] { type(1684, "30"); }},
        {"beneath", [&] { click(1687); }},
        // Live objects alone give no width to convert by: the unit changes, nothing is updated.
        {"feed unit", [&] { choose(1672, 1); }, 0},
        {"absolute feed", [&] { type(1677, "12"); }}}},
  };
  for (const auto& [index, changes] : panels) {
    SCOPED_TRACE(PGIdentity(index).title);
    openFromMenu(index);
    // Small live objects: the first change of each panel shrinks them.
    const sdk::ArtHandle first = applyTo(square("first", 0));
    const sdk::ArtHandle second = applyTo(square("second", 40));
    selectNow({first, second});
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      const std::size_t mark = app.messageLog().size();
      app.userAction(change.make);
      EXPECT_EQ(updatesSince(mark), change.updates);
    }
    click(kLiveUpdateBoxId);
    const std::size_t mark = app.messageLog().size();
    app.userAction([&] { type(index == kPGGeneration ? 1673 : index == kPGGalaxy ? 1492 : 1479, "3"); });
    EXPECT_EQ(updatesSince(mark), 0);
    click(kLiveUpdateBoxId);
    app.userAction([&] { controller()->Release(); });
  }
}

// Each Apply records its action with every key (the seed included, never 'rRnd'); played on other
// art the explosion's recording repeats the recorded layout.
TEST_F(ScatterFilters, ARecordedApplyReplaysTheSameLayout) {
  const auto code = [](const char (&text)[5]) { return static_cast<uint32_t>(sdk::fourCC(text)); };
  app.actions().setRecording(true);
  struct Recorded {
    PGIndex index;
    std::size_t keys;
  };
  std::vector<sdk::RealRect> recordedLayout;
  const auto layoutOf = [&](sdk::ArtHandle live) {
    std::vector<sdk::RealRect> layout;
    for (const sdk::ArtHandle art : generated(live)) layout.push_back(boundsOf(art));
    return layout;
  };
  for (const Recorded& r : {Recorded{kPGExplosion, 11}, Recorded{kPGGalaxy, 16}, Recorded{kPGGeneration, 7}}) {
    SCOPED_TRACE(PGIdentity(r.index).title);
    openFromMenu(r.index);
    if (r.index == kPGExplosion) type(1479, "20");
    const sdk::ArtHandle live = applyTo(square("recorded", 0));
    if (r.index == kPGExplosion) recordedLayout = layoutOf(live);
    ASSERT_FALSE(app.actions().recordedEvents().empty());
    const host::ActionParams& keys = app.actions().recordedEvents().back().parameters;
    EXPECT_EQ(keys.size(), r.keys);
    EXPECT_EQ(keys.count(code("rRnd")), 0u);
  }
  // The generation's feed goes in percent of the width while it is relative.
  const host::ActionValue& feed = app.actions().recordedEvents().back().parameters.at(code("move"));
  EXPECT_EQ(feed.unit, sdk::kUnitPercent);
  EXPECT_DOUBLE_EQ(std::get<double>(feed.value), 100);

  const host::ActionParams explosionKeys = app.actions().recordedEvents().front().parameters;
  EXPECT_EQ(std::get<int32_t>(explosionKeys.at(code("seed")).value), explosion().seed);
  EXPECT_EQ(explosionKeys.at(code("stKd")).enumName, "加速");
  EXPECT_EQ(explosionKeys.at(code("trpS")).enumName, "内側へ");
  app.actions().setRecording(false);
  explosion().seed += 1;
  select({square("replayed", 0)});
  sdk::ErrorCode result = sdk::kUnexpected;
  app.userAction([&] { result = app.playAction("KdN4_Explosion_Action", explosionKeys); });
  ASSERT_EQ(result, sdk::kNoError);
  EXPECT_EQ(explosion().seed, std::get<int32_t>(explosionKeys.at(code("seed")).value));
  const std::vector<sdk::RealRect> replayedLayout = layoutOf(document().firstChild(layer()));
  ASSERT_EQ(replayedLayout.size(), recordedLayout.size());
  for (std::size_t i = 0; i < replayedLayout.size(); ++i) {
    EXPECT_EQ(replayedLayout[i].left, recordedLayout[i].left) << i;
    EXPECT_EQ(replayedLayout[i].top, recordedLayout[i].top) << i;
  }

  // A spacing outside the list, which a preset file can hold, pushes at constant speed: it is
  // recorded as itself under that name.
  openFromMenu(kPGExplosion);
  explosion().spacing = 9;
  app.actions().setRecording(true);
  applyTo(square("other", 0));
  const host::ActionValue& spacing = app.actions().recordedEvents().back().parameters.at(code("stKd"));
  EXPECT_EQ(std::get<int32_t>(spacing.value), 9);
  EXPECT_EQ(spacing.enumName, "等速");
}

TEST_F(ScatterFilters, PanelFieldsKeepTheirRanges) {
  struct Case {
    PGIndex index;
    int32_t edit;
    const char* typed;
    const char* shown;
    std::function<double(ScatterFilters&)> stored;
    double expected;
  };
  const double degree = std::numbers::pi / 180;
  const std::vector<Case> cases = {
      {kPGExplosion, 1479, "0", "1", [](ScatterFilters& t) { return t.explosion().count; }, 1},
      {kPGExplosion, 1479, "-7", "1", [](ScatterFilters& t) { return t.explosion().count; }, 1},
      {kPGExplosion, 1479, "40000", "32767", [](ScatterFilters& t) { return t.explosion().count; }, 32767},
      {kPGExplosion, 1481, "400", "360.000", [](ScatterFilters& t) { return t.explosion().angleJitter; }, 360 * degree},
      {kPGExplosion, 1481, "-5", "0.000", [](ScatterFilters& t) { return t.explosion().angleJitter; }, 0},
      {kPGExplosion, 1481, "abc", "0.000", [](ScatterFilters& t) { return t.explosion().angleJitter; }, 0},
      {kPGExplosion, 1841, "150", "100.000", [](ScatterFilters& t) { return t.explosion().opacity; }, 1},
      {kPGGalaxy, 1500, "0", "1", [](ScatterFilters& t) { return t.galaxy().elementCount; }, 1},
      {kPGGalaxy, 1500, "40000", "32767", [](ScatterFilters& t) { return t.galaxy().elementCount; }, 32767},
      {kPGGalaxy, 1504, "-400", "-400.000", [](ScatterFilters& t) { return t.galaxy().twistAngle; }, -400 * degree},
      {kPGGalaxy, 1516, "30000", "20000.000", [](ScatterFilters& t) { return t.galaxy().sizeJitter; }, 200},
      {kPGGeneration, 1673, "1", "2", [](ScatterFilters& t) { return t.generation().count; }, 2},
      {kPGGeneration, 1682, "200", "180.000", [](ScatterFilters& t) { return t.generation().direction; }, 180 * degree},
      {kPGGeneration, 1684, "-40000", "-36000.000",
       [](ScatterFilters& t) { return t.generation().directionChange; }, -36000 * degree},
      {kPGGeneration, 1675, "30000", "20000.000", [](ScatterFilters& t) { return t.generation().feed; }, 200},
  };
  PGIndex open = kNoPG;
  // The menu item of the panel already shown would hide it.
  const auto show = [&](PGIndex index) {
    if (index != open) openFromMenu(index);
    open = index;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
    show(c.index);
    type(c.edit, c.typed);
    EXPECT_EQ(text(c.edit), c.shown);
    EXPECT_NEAR(c.stored(*this), c.expected, 1e-12);
  }
  // A length below its range: 半径のゆれ holds no negative length.
  show(kPGGalaxy);
  type(1496, "-5");
  EXPECT_EQ(galaxy().radiusJitter, 0);
  // The up arrow of 先端のサイズ at 200 writes 201.
  show(kPGExplosion);
  type(1490, "200");
  spin(1491, 1);
  EXPECT_EQ(text(1490), "201.000");
  EXPECT_DOUBLE_EQ(explosion().tipSize, 2.01);
  // 方向 200 puts the dial at 180.
  show(kPGGeneration);
  type(1682, "200");
  EXPECT_EQ(win::sendMessage(control(1681), win::trackbar::GetPosition), 180);
}

TEST_F(ScatterFilters, TheFeedUnitConvertsByTheWidthOfTheSelection) {
  openFromMenu(kPGGeneration);
  // Nothing selected: the pair switches, the number stays and is read in points.
  choose(1672, 1);
  EXPECT_EQ(generation().feedUnit, kAbsoluteFeed);
  EXPECT_EQ(generation().feed, 1.0);
  EXPECT_FALSE(win::isWindowVisible(control(1675)));
  EXPECT_TRUE(win::isWindowVisible(control(1677)));
  choose(1672, 0);
  EXPECT_EQ(generation().feed, 1.0);
  // Two squares spanning 200 points: 100 % becomes 200 points, and back.
  selectNow({square("left", 0), square("right", 190)});
  choose(1672, 1);
  EXPECT_DOUBLE_EQ(generation().feed, 200);
  EXPECT_EQ(text(1677), "200.0000 pt");
  choose(1672, 1);  // the unit already set
  EXPECT_DOUBLE_EQ(generation().feed, 200);
  choose(1672, 0);
  EXPECT_DOUBLE_EQ(generation().feed, 1);
  EXPECT_EQ(text(1675), "100.000");
}

TEST_F(ScatterFilters, NewRandomNumbersGiveEachSelectedLiveObjectASeedOfItsOwn) {
  openFromMenu(kPGExplosion);
  type(1479, "3");
  const int32_t blockSeed = explosion().seed;
  const sdk::ArtHandle first = applyTo(square("first", 0));
  const sdk::ArtHandle second = applyTo(square("second", 40));
  const auto seedOf = [&](sdk::ArtHandle live) {
    ExplosionPGParams record = explosion();
    gGlobals->editPG = kPGExplosion;
    EXPECT_EQ(ReadLiveArtData(live, record.header), sdk::kNoError);
    return record.seed;
  };
  // Made from one block: one layout.
  EXPECT_EQ(seedOf(first), blockSeed);
  EXPECT_EQ(seedOf(second), blockSeed);
  selectNow({first, second});
  app.userAction([&] { click(1948); });
  const int32_t firstAfterOne = seedOf(first);
  EXPECT_NE(firstAfterOne, blockSeed);
  EXPECT_NE(seedOf(second), firstAfterOne);
  app.userAction([&] { click(1948); });
  EXPECT_NE(seedOf(first), firstAfterOne);
  EXPECT_EQ(explosion().seed, blockSeed);
  EXPECT_EQ(explosion().reproduceRandom, 1);
  // Without live update the button changes nothing in the document.
  click(kLiveUpdateBoxId);
  const int32_t kept = seedOf(first);
  app.userAction([&] { click(1948); });
  EXPECT_EQ(seedOf(first), kept);
}

// The test shape, a right triangle (0, 0), (10, 0), (10, -10): the explosion's centre lies centreRadius to the left
// of its left edge, at mid-height.
TEST_F(ScatterFilters, ExplosionCopiesLieWhereTheirAnglesAndDistancesPutThem) {
  openFromMenu(kPGExplosion);
  ExplosionPGParams& b = explosion();
  b.count = 4;
  b.angleJitter = 0;
  b.centerRadius = 30;
  b.spread = 0;
  b.tipSize = 1;
  b.opacity = 1;
  const sdk::ArtHandle live = applyTo(square("source", 0));
  const std::vector<sdk::ArtHandle> copies = generated(live);
  ASSERT_EQ(copies.size(), 4u);
  // Top first: the copy in place, then copies 1, 2, 3 each beneath the one before.
  struct Expected {
    double left, top, right, bottom;
  };
  // The centre is (-30, -5); copy i turns by i x 90 degrees about it.
  const Expected expected[] = {{0, 0, 10, -10}, {-35, 35, -25, 25}, {-70, 0, -60, -10}, {-35, -35, -25, -45}};
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    const sdk::RealRect r = boundsOf(copies[i]);
    EXPECT_NEAR(r.left, expected[i].left, 1e-9);
    EXPECT_NEAR(r.top, expected[i].top, 1e-9);
    EXPECT_NEAR(r.right, expected[i].right, 1e-9);
    EXPECT_NEAR(r.bottom, expected[i].bottom, 1e-9);
    // At 100 % opacity no copy fades.
    EXPECT_EQ(document().opacity(copies[i]), 1.0);
  }
  // The defaults fade inward to 0: the copy in place is fully transparent.
  SetDefaultExplosionParams(b);
  b.count = 1;
  b.showCenter = 1;
  const sdk::ArtHandle alone = applyTo(square("alone", 100));
  const std::vector<sdk::ArtHandle> made = generated(alone);
  ASSERT_EQ(made.size(), 2u);  // the centre mark on top, the copy in place
  EXPECT_EQ(document().opacity(made[1]), 0.0);
  const sdk::RealRect inPlace = boundsOf(made[1]);
  EXPECT_NEAR(inPlace.left, 100, 1e-9);
  EXPECT_NEAR(inPlace.right, 110, 1e-9);
  EXPECT_NEAR(inPlace.top, 0, 1e-9);
  EXPECT_NEAR(inPlace.bottom, -10, 1e-9);
}

TEST_F(ScatterFilters, GalaxyBranchesGroupOnlyWithSeveralBranchesOfSeveralElements) {
  openFromMenu(kPGGalaxy);
  GalaxyPGParams& b = galaxy();
  struct Case {
    int32_t branches, elements;
    std::size_t generatedArt;  // with the centre mark
    bool groups;
  };
  for (const Case& c : {Case{3, 4, 4, true}, Case{1, 4, 5, false}, Case{3, 1, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.branches) + "x" + std::to_string(c.elements));
    b.branchCount = c.branches;
    b.elementCount = c.elements;
    const sdk::ArtHandle live = applyTo(square("source", 0));
    const std::vector<sdk::ArtHandle> made = generated(live);
    ASSERT_EQ(made.size(), c.generatedArt);
    EXPECT_EQ(document().type(made[1]) == doc::ArtType::kGroup, c.groups);
  }
  // One element a branch: branch i is the source turned by i x 120 degrees about the centre
  // (-50, -5), branch 0 the source itself, without random variation.
  b.branchCount = 3;
  b.elementCount = 1;
  b.directionJitter = std::numbers::pi;
  b.showCenter = 0;
  const std::vector<sdk::ArtHandle> made = generated(applyTo(square("single", 0)));
  ASSERT_EQ(made.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const double angle = 2 * std::numbers::pi / 3 * static_cast<double>(i);
    // The first anchor (0, 0), 55 + (-5, 5) from the centre (-50, -5) before the turn; stacking 0
    // puts branch 2 on top.
    const sdk::RealPoint p = document().segments(made[2 - i])[0].p;
    EXPECT_NEAR(p.h, -50 + 50 * std::cos(angle) - 5 * std::sin(angle), 1e-9);
    EXPECT_NEAR(p.v, -5 + 50 * std::sin(angle) + 5 * std::cos(angle), 1e-9);
  }
}

TEST_F(ScatterFilters, GenerationChainsCopiesEdgeToEdgeAndHalvesThem) {
  openFromMenu(kPGGeneration);
  GenerationPGParams& b = generation();
  b.count = 4;
  b.feedUnit = kRelativeFeed;
  b.feed = 1;
  b.rate = 1;
  b.directionChange = 0;
  b.direction = 0;
  b.stacking = 1;  // each copy beneath: the first on top
  std::vector<sdk::ArtHandle> made = generated(applyTo(square("row", 0)));
  ASSERT_EQ(made.size(), 4u);
  for (std::size_t k = 0; k < made.size(); ++k) {
    const sdk::RealRect r = boundsOf(made[k]);
    EXPECT_NEAR(r.left, 10.0 * static_cast<double>(k), 1e-9) << k;
    EXPECT_NEAR(r.right, 10.0 * static_cast<double>(k) + 10, 1e-9) << k;
  }
  // Rate 0.5: copy k is 0.5^k wide, and its centre is 0.75 x (1 + 0.5 + ...) x 10 further on.
  b.rate = 0.5;
  made = generated(applyTo(square("halves", 0)));
  double centre = 5;
  for (std::size_t k = 0; k < made.size(); ++k) {
    const sdk::RealRect r = boundsOf(made[k]);
    EXPECT_NEAR(r.right - r.left, 10 * std::pow(0.5, static_cast<double>(k)), 1e-9) << k;
    EXPECT_NEAR((r.left + r.right) / 2, centre, 1e-9) << k;
    centre += 0.75 * std::pow(0.5, static_cast<double>(k)) * 10;
  }
}

TEST(ScatterKernels, PushFractionsFollowTheSpacing) {
  struct Case {
    int32_t spacing;
    double r, v;
  };
  for (const Case& c : {Case{kDecelerating, 0.5, 0.75}, Case{kDecelerating, 0, 0}, Case{kConstantSpeed, 0.3, 0.3},
                        Case{kAccelerating, 0.5, 0.25}, Case{7, 0.4, 0.4}}) {
    EXPECT_DOUBLE_EQ(ExplosionPushFraction(c.spacing, c.r), c.v) << c.spacing << " " << c.r;
  }
}

TEST(ScatterKernels, AnglesNearAMultipleOfPiAreTurnedTwice) {
  const double pi = std::numbers::pi;
  for (const double angle : {0.0, 0.0009, -0.0009, pi, pi - 0.0009, -pi, 2 * pi + 0.0005, 1e3 * pi})
    EXPECT_TRUE(IsNearMultipleOfPi(angle)) << angle;
  for (const double angle : {0.0011, pi / 2, pi + 0.002, -3.0, std::nan("")}) EXPECT_FALSE(IsNearMultipleOfPi(angle)) << angle;
}

TEST(ScatterKernels, GalaxySeedsWrapAroundIn32Bits) {
  EXPECT_EQ(GalaxyStartSeed(10, 2), 13);
  EXPECT_EQ(GalaxyBendSeed(10, 2), 7);
  EXPECT_EQ(GalaxyStartSeed(2147483647, 0), -2147483647 - 1);
  EXPECT_EQ(GalaxyBendSeed(-2147483647 - 1, 0), 2147483647);
}

}  // namespace scatter_panels
}  // namespace kaleidon::testing
