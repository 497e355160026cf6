// The tiling filter's layout as a function of its record (copies, scales, turns, random draws and
// rectangle edges) and its record's reading rules for older and hostile texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/tiling_generator.h"
#include "filters/tiling_pg_ctrlr.h"
#include "platform/host/user_events.h"
#include "platform/mfc/wnd.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "plugin/kaleidon4_plugin.h"
#include "presets/preset_files.h"
#include "presets/records/tiling.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

// Starts from the default tiling record with the seed set to 7; each test changes only the fields
// it checks.
TilingPGParams TilingRecord() {
  TilingPGParams r{};
  SetDefaultTilingParams(r);
  r.seed = 7;
  return r;
}

// Gathers what one layout call reports: each line index as its line begins, each cell as it is
// placed, the rectangle it returns, and how many random numbers it drew.
struct TilingRun {
  std::vector<int32_t> lines;
  std::vector<TilingCell> cells;
  TilingRect rect{};
  int draws = 0;
};

// Lays out a 20 x 10 source with its lower left corner at the origin; the random source counts
// its draws and gives a fixed sequence.
TilingRun RunTiling(const TilingPGParams& r) {
  TilingRun run;
  // The 20 x 10 source, read as left 0, top 10, right 20, bottom 0, so y grows upward.
  const sdk::RealRect bounds{0, 10, 20, 0};
  // The random source increments the count before it computes, so draw n is the fractional part of
  // 0.37 n: 0.37, 0.74, 0.11 and so on, the same at every run.
  run.rect = TilingLayout(r, bounds,
                          {[&] { return std::fmod(0.37 * ++run.draws, 1.0); },
                           [&](int32_t line) { run.lines.push_back(line); },
                           [&](const TilingCell& cell) { run.cells.push_back(cell); }});
  return run;
}

// A lone copy keeps scale 1 at the origin, and the record's scales show only in the rectangle:
// right is 10 + 10 x 2 + 10 = 40 and top is 5 + 5 x 0.5 + 10 = 17.5.
TEST(TilingLayout, OneCopyKeepsTheSourcePlaceAndTheRectangleTakesTheRecordsScale) {
  TilingPGParams r = TilingRecord();
  r.columns = r.rows = 1;
  r.scaleH = 2;
  r.scaleV = 0.5;
  r.spacingH = 0.5;  // relative: a gap of 10
  r.spacingV = 1;    // 10
  const TilingRun run = RunTiling(r);
  ASSERT_EQ(run.cells.size(), 1u);
  EXPECT_EQ(run.cells[0].tx, 0);
  EXPECT_EQ(run.cells[0].ty, 0);
  EXPECT_EQ(run.cells[0].sx, 1);
  EXPECT_EQ(run.cells[0].sy, 1);
  EXPECT_EQ(run.rect.left, 0);
  EXPECT_EQ(run.rect.bottom, 0);
  EXPECT_EQ(run.rect.right, 10 + 10 * 2 + 10);
  EXPECT_EQ(run.rect.top, 5 + 5 * 0.5 + 10);
}

// The five scales fall in equal steps of 0.125 from 1 to 0.5, and the gap is an absolute 2 points.
// Neighbouring centres sit the mean of their scales times 20, plus 2, apart: copies 0 and 1 are (1
// + 0.875) / 2 x 20 + 2 = 20.75 apart. With resizeSpacing off each step stays 20 + 2, so copy 4
// sits at 88.
TEST(TilingLayout, ProgressiveScaleKeepsNeighboursPackedWithTheGap) {
  TilingPGParams r = TilingRecord();
  r.columns = 5;
  r.rows = 1;
  r.scaleHOn = 1;
  r.scaleH = 0.5;
  r.spacingMode = 1;
  r.spacingH = 2;
  const TilingRun run = RunTiling(r);
  ASSERT_EQ(run.cells.size(), 5u);
  const double scales[] = {1, 0.875, 0.75, 0.625, 0.5};
  for (int j = 0; j < 5; ++j) {
    EXPECT_NEAR(run.cells[j].sx, scales[j], 1e-12) << j;
    if (j > 0) {
      EXPECT_NEAR(run.cells[j].tx - run.cells[j - 1].tx, (scales[j] + scales[j - 1]) / 2 * 20 + 2, 1e-12) << j;
    }
  }
  r.resizeSpacing = 0;
  const TilingRun unpacked = RunTiling(r);
  EXPECT_NEAR(unpacked.cells[4].tx, 4 * 22, 1e-12);
}

// An offset of 25 % moves a line by 5 along x (a pitch of 20) or by 2.5 along y (a pitch of 10). A
// plain offset alternates 0, 5, 0; a cumulative one adds up to 0, 5, 10.
TEST(TilingLayout, OffsetModesPlaceEachLinesStart) {
  struct Case {
    int32_t direction, cumulative;
    double starts[3];  // of lines 0, 1, 2 along the line
  };
  // Pitches: 20 + 0 along x, 10 along y; an offset of 25 %.
  const Case cases[] = {{0, 0, {0, 5, 0}}, {0, 1, {0, 5, 10}}, {1, 0, {0, 2.5, 0}}, {1, 1, {0, 2.5, 5}}};
  for (const Case& c : cases) {
    TilingPGParams r = TilingRecord();
    r.columns = r.rows = 3;
    r.offsetOn = 1;
    r.offsetRatio = 0.25;
    r.offsetDirection = c.direction;
    r.cumulativeOffset = c.cumulative;
    const TilingRun run = RunTiling(r);
    ASSERT_EQ(run.cells.size(), 9u);
    // The line callback runs once for each line, in order, before that line's cells.
    EXPECT_EQ(run.lines, (std::vector<int32_t>{0, 1, 2}));
    for (int line = 0; line < 3; ++line) {
      const TilingCell& first = run.cells[line * 3];
      EXPECT_EQ(first.line, line);
      EXPECT_NEAR(c.direction == 0 ? first.tx : first.ty, c.starts[line], 1e-12) << c.direction << c.cumulative;
      // Across the lines the pitch is the source height 10 for rows and its width 20 for columns.
      EXPECT_NEAR(c.direction == 0 ? first.ty : first.tx, line * (c.direction == 0 ? 10 : 20), 1e-12);
    }
  }
}

TEST(TilingLayout, TheCheckerboardLeavesOddCellsEmptyAndSpendsTheirDraws) {
  TilingPGParams r = TilingRecord();
  r.columns = 3;
  r.rows = 2;
  r.checkerboard = 1;
  const TilingRun run = RunTiling(r);
  EXPECT_EQ(run.cells.size(), 3u);
  EXPECT_EQ(TilingCopyCount(r), 3);
  EXPECT_EQ(run.draws, 5 * 6);
  EXPECT_EQ(run.cells[0].tx, 0);
  EXPECT_EQ(run.cells[1].tx, 40);
  EXPECT_EQ(run.cells[2].line, 1);
  EXPECT_EQ(run.cells[2].tx, 20);
}

// Turning on the horizontal offset jitter leaves every cell's extra angle as it was, so the angle
// draws do not shift.
TEST(TilingLayout, HorizontalJittersDrawAlwaysVerticalOnlyWhenOn) {
  TilingPGParams r = TilingRecord();
  r.columns = r.rows = 2;
  r.jitterAngleOn = 1;
  r.jitterAngle = 1;
  const TilingRun both = RunTiling(r);
  r.jitterOffsetHOn = 1;
  r.jitterOffsetH = 0.5;
  const TilingRun more = RunTiling(r);
  for (std::size_t k = 0; k < both.cells.size(); ++k) EXPECT_EQ(both.cells[k].extraAngle, more.cells[k].extraAngle);
  r.offsetDirection = 1;
  // With the vertical direction the same record spends two draws on each of the four cells.
  EXPECT_EQ(RunTiling(r).draws, 2 * 4);
}

TEST(TilingLayout, RotationsGrowAlongBothAxes) {
  TilingPGParams r = TilingRecord();
  r.columns = 3;
  r.rows = 2;
  r.rotationHOn = r.rotationVOn = 1;
  r.rotationH = 1;
  r.rotationV = 0.5;
  const TilingRun run = RunTiling(r);
  for (const TilingCell& cell : run.cells) {
    const int j = static_cast<int>(std::lround(cell.tx / 20));
    EXPECT_NEAR(cell.angle, cell.line * 0.5 + j * 0.5, 1e-12);
  }
}

TEST(TilingRecord, OlderAndHostileTextsReadByTheRules) {
  TilingPGParams r = TilingRecord();
  // The gaps in this text read as the stored 0.25 and 0.5 less one, and the seed reads as -1 with
  // seedFixed set.
  ReadTilingParams("$\r\nA\t3\r\nC\t0\r\nD\t0.25\r\nE\t0.5\r\nF\t1\r\nG\t1.2\r\n", r, 0);
  EXPECT_DOUBLE_EQ(r.spacingH, -0.75);
  EXPECT_DOUBLE_EQ(r.spacingV, -0.5);
  EXPECT_EQ(r.stackingV, 1);
  EXPECT_EQ(r.scaleHOn, 1);
  EXPECT_EQ(r.seed, -1);
  EXPECT_EQ(r.seedFixed, 1);
  // Zero columns rise to the minimum of one, 99999 rows and a scale of 1e300 are kept, and a NaN
  // gap ends finite.
  ReadTilingParams("$\r\nA\t0\r\nB\t99999\r\nD\tnan\r\nG\t1e300\r\nL\t1\r\nf\t5\r\n", r, 0);
  EXPECT_EQ(r.columns, 1);  // a line holds at least one copy
  EXPECT_EQ(r.rows, 99999);
  EXPECT_TRUE(std::isfinite(r.spacingH));
  EXPECT_EQ(r.scaleH, 1e300);
  EXPECT_EQ(r.seed, 5);

  // Default settings have no gaps, whatever the format of their record.
  ReadTilingParams("$\r\nC\t0\r\nD\t0.4\r\nE\t0.6\r\n", r, kDefaultSetting);
  EXPECT_EQ(r.spacingH, 0);
  EXPECT_EQ(r.spacingV, 0);

  // A written record reads back with its jitter angle and clip mask, and with seedFixed set
  // although the reader's own record had it clear.
  TilingPGParams written = TilingRecord();
  written.jitterAngleOn = 1;
  written.jitterAngle = 0.5;
  written.clipMask = 1;
  std::string text;
  WriteTilingParams(text, written, false);
  TilingPGParams read = TilingRecord();
  read.seedFixed = 0;
  ReadTilingParams(text, read, 0);
  EXPECT_EQ(read.jitterAngle, 0.5);
  EXPECT_EQ(read.clipMask, 1);
  EXPECT_EQ(read.seedFixed, 1);
}

// ---- The panel

class TilingPanel : public FilterPanel {
 protected:
  TilingPanel() : FilterPanel("kaleidon-tiling-panel") {}
  TilingPGParams& params() { return *PGParamsAs<TilingPGParams>(); }
  // Applies the tiling filter to the selected source inside one user action and returns the
  // layer's first child, where the new live object lands.
  sdk::ArtHandle applyTo(sdk::ArtHandle source) {
    select({source});
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGTiling)); });
    return document().firstChild(layer());
  }
  void openFromMenu() {
    FilterPanel::openFromMenu(kPGTiling);
    ASSERT_NE(dynamic_cast<TilingPGCtrlr*>(controller()), nullptr);
  }

};

// Two live objects are selected, so each change must give exactly two updates, one for each
// object.
TEST_F(TilingPanel, EveryChangeRegeneratesTheSelectedLiveObjectsOnce) {
  const sdk::ArtHandle one = applyTo(square("a", 0));
  const sdk::ArtHandle two = applyTo(square("b", 40));
  select({one, two});
  openFromMenu();
  EXPECT_EQ(win::dialogTemplateId(view()), 661);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"columns", [&] { type(1524, "3"); }},     {"rows spin", [&] { spin(1527, -1); }},
      {"gap", [&] { type(1528, "25"); }},        {"gap spin", [&] { spin(1531, 1); }},
      {"offset box", [&] { click(1863); }},      {"offset", [&] { type(1834, "30"); }},
      {"vertical", [&] { click(1837); }},        {"stretch box", [&] { click(1868); }},
      {"stretch min", [&] { type(1864, "80"); }}, {"jitter angle box", [&] { click(1879); }},
      {"jitter angle", [&] { type(1894, "10"); }}, {"scale spin", [&] { spin(1538, -1); }},
      {"stacking", [&] { click(1840); }},        {"clip", [&] { click(1870); }},
      {"new sequence", [&] { click(1948); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change.make);
    EXPECT_EQ(updatesSince(mark), 2);
  }
  EXPECT_EQ(params().columns, 3);
  EXPECT_EQ(params().rows, 7);
  // The last two lines hold the values left after the gap, rows and scale changes above, where the
  // scale spin's one step down leaves 0.99.
  EXPECT_DOUBLE_EQ(params().spacingV, 0.01);
  EXPECT_EQ(params().offsetDirection, 1);
  EXPECT_DOUBLE_EQ(params().scaleH, 0.99);
  EXPECT_EQ(params().stackingV, 1);
  EXPECT_EQ(params().seedFixed, 1);
  // "乱数列変更" gave each object a seed of its own.
  TilingPGParams first = params(), second = params();
  // Points the edited filter at tiling before each object's stored record is read into its own
  // copy of the panel's record.
  gGlobals->editPG = kPGTiling;
  ASSERT_EQ(ReadLiveArtData(one, first.header), sdk::kNoError);
  ASSERT_EQ(ReadLiveArtData(two, second.header), sdk::kNoError);
  EXPECT_NE(first.seed, second.seed);
  EXPECT_NE(first.seed, params().seed);
  EXPECT_EQ(first.clipMask, 1);
}

TEST_F(TilingPanel, FieldsHoldTheirRangesAndTheStretchBoxGreysTheCumulativeOffset) {
  openFromMenu();
  // Columns are held between 1 and 32767, and the field is rewritten with the held value.
  type(1524, "0");
  EXPECT_EQ(params().columns, 1);
  type(1524, "40000");
  EXPECT_EQ(params().columns, 32767);
  EXPECT_EQ(text(1524), "32767");
  // After 150 is typed in 1866, typing 200 in 1864 leaves 1.5, and the field shows 150.000.
  type(1866, "150");
  type(1864, "200");
  EXPECT_DOUBLE_EQ(params().randomScaleMin, 1.5);
  EXPECT_EQ(text(1864), "150.000");
  EXPECT_TRUE(win::isWindowEnabled(control(1838)));
  // Each click on the stretch box flips whether control 1838 is enabled.
  click(1868);
  EXPECT_FALSE(win::isWindowEnabled(control(1838)));
  click(1868);
  EXPECT_TRUE(win::isWindowEnabled(control(1838)));
  EXPECT_FALSE(win::isWindowVisible(control(1869)));
  EXPECT_FALSE(win::isWindowVisible(control(1532)));
  // Without live update a new random sequence changes nothing.
  const sdk::ArtHandle live = applyTo(square("c", 0));
  select({live});
  // Live update is turned off here, so the new sequence click below must leave the object's stored
  // text unchanged.
  click(1418);
  const std::string before = dataText(live);
  app.userAction([&] { click(1948); });
  EXPECT_EQ(dataText(live), before);
  EXPECT_EQ(params().seedFixed, 1);
}

}  // namespace
}  // namespace kaleidon::testing
