// The circle filter's panel: every change updates the selected live objects once, fields clamp
// what is typed, the random section enables what applies, and "乱数列変更" gives each selected
// object a seed of its own only while live update is on.
#include <functional>

#include "filters/circle_pg_ctrlr.h"
#include "presets/records/circle.h"
#include "tests/filters/copies_panel.h"

namespace kaleidon::testing {
namespace {

// Fixture for the circle filter's panel; params() is the panel's own block of settings, which the
// tests read and set directly.
class CirclePanel : public CopiesPanel {
 protected:
  CirclePanel() : CopiesPanel(kPGCircle) {}
  CirclePGParams& params() { return *PGParamsAs<CirclePGParams>(); }
};

// The random section's six flag boxes and the twelve amount controls they govern; an amount is
// enabled only once its own flag is ticked, so 1580 enables 1581 and 1582 but not 1584.
constexpr int32_t kFlags[] = {1576, 1577, 1580, 1583, 1586, 1589};
constexpr int32_t kAmounts[] = {1574, 1573, 1578, 1579, 1581, 1582, 1584, 1585, 1587, 1588, 1590, 1591};

// expectTwoUpdates wraps each change and expects both selected live objects to be updated once, so
// the record below holds every step together.
TEST_F(CirclePanel, EveryChangeUpdatesTheSelectedLiveObjectsOnce) {
  openFromMenu();
  EXPECT_EQ(win::dialogTemplateId(view()), 670);
  const auto [first, second] = twoSelectedLiveObjects();
  expectTwoUpdates("count", [&] { type(1688, "8"); });
  expectTwoUpdates("count spin", [&] { spin(1689, 1); });
  expectTwoUpdates("height", [&] { type(1705, "70"); });
  expectTwoUpdates("height spin", [&] { spin(1706, -1); });
  expectTwoUpdates("offset", [&] { type(1700, "-20"); });
  expectTwoUpdates("offset spin", [&] { spin(1703, 1); });
  expectTwoUpdates("base point", [&] { click(1699); });
  expectTwoUpdates("keep angle", [&] { click(1690); });
  expectTwoUpdates("reverse", [&] { click(1571); });
  expectTwoUpdates("centre mark", [&] { click(1704); });
  expectTwoUpdates("random", [&] { click(1593); });
  expectTwoUpdates("anchor flag", [&] { click(1577); });
  expectTwoUpdates("anchor amount", [&] { type(1578, "20"); });
  expectTwoUpdates("anchor amount spin", [&] { spin(1579, 1); });
  expectTwoUpdates("random order", [&] { click(1592); });
  // Worked values: count 8 spun up by 1 gives 9; a height of 70 % spun down by 1 gives 0.69; an
  // amount of 20 spun up by 1 gives 21 degrees, stored in radians.
  const CirclePGParams made = stored<CirclePGParams>(first);
  EXPECT_EQ(made.count, 9);
  EXPECT_DOUBLE_EQ(made.heightRatio, 0.69);
  EXPECT_DOUBLE_EQ(made.offsetH, -20);
  EXPECT_DOUBLE_EQ(made.offsetV, 1);
  EXPECT_EQ(made.basePoint, 8);
  EXPECT_EQ(made.keepAngle, 1);
  // The centre mark starts on, so one click leaves it off.
  EXPECT_EQ(made.showCenter, 0);
  EXPECT_NEAR(made.anchorAngular, 21 * M_PI / 180, 1e-6);
  EXPECT_EQ(made.randomOrder, 1);
  EXPECT_EQ(stored<CirclePGParams>(second).count, 9);
}

TEST_F(CirclePanel, FieldsClampWhatIsTypedAndShowWhatIsStored) {
  openFromMenu();
  // Ticks random and two of its flags first, so the amount fields 1574 and 1578 are enabled to
  // take typing.
  for (const int32_t box : {1593, 1576, 1577}) click(box);
  struct Case {
    int32_t field;
    const char* typed;
    const char* shown;
  };
  // Each field clamps to its range: the count to 2..32767, the height to 1..20000, 1574 to
  // 0..4000, and 1578 to at most 360; text that is no number shows 2.
  const Case cases[] = {{1688, "1", "2"},           {1688, "100000", "32767"}, {1688, "abc", "2"},
                        {1705, "120", "120.000"},   {1705, "0", "1.000"},      {1705, "1e9", "20000.000"},
                        {1574, "-3", "0.000"},      {1574, "5000", "4000.000"}, {1578, "400", "360.000"}};
  for (const Case& c : cases) {
    type(c.field, c.typed);
    EXPECT_EQ(text(c.field), c.shown) << c.field << " " << c.typed;
  }
  // The block keeps the last clamped values, with percentages divided by 100: 20000 shown gives a
  // height ratio of 200, 4000 gives 40, and 360 degrees gives 2π.
  EXPECT_EQ(params().count, 2);
  EXPECT_DOUBLE_EQ(params().heightRatio, 200);
  EXPECT_DOUBLE_EQ(params().anchorRadial, 40);
  EXPECT_NEAR(params().anchorAngular, 2 * M_PI, 1e-12);
  type(1705, "120");
  EXPECT_DOUBLE_EQ(params().heightRatio, 1.2);
}

TEST_F(CirclePanel, TheRandomSectionEnablesWhatApplies) {
  openFromMenu();
  for (const int32_t id : kFlags) EXPECT_FALSE(enabled(id)) << id;
  for (const int32_t id : {1592, 1948}) EXPECT_FALSE(enabled(id)) << id;
  click(1593);
  for (const int32_t id : kFlags) EXPECT_TRUE(enabled(id)) << id;
  for (const int32_t id : kAmounts) EXPECT_FALSE(enabled(id)) << id;
  for (const int32_t id : {1592, 1948}) EXPECT_TRUE(enabled(id)) << id;
  click(1580);
  EXPECT_TRUE(enabled(1581));
  EXPECT_TRUE(enabled(1582));
  EXPECT_FALSE(enabled(1584));
  // Unticking random disables every flag and amount again, but the flag ticked at 1580 keeps its
  // value in the block.
  click(1593);
  for (const int32_t id : kFlags) EXPECT_FALSE(enabled(id)) << id;
  for (const int32_t id : kAmounts) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(params().inRadialOn, 1);
}

TEST_F(CirclePanel, ANewRandomSequenceGivesEachSelectedObjectItsOwnSeedOnlyWithLiveUpdate) {
  openFromMenu();
  // This seed is set before the objects are selected, so both objects begin with 4242.
  params().seed = 4242;
  const auto [first, second] = twoSelectedLiveObjects();
  click(1593);
  click(kLiveUpdateBoxId);  // off
  app.userAction([&] { click(1948); });
  EXPECT_EQ(stored<CirclePGParams>(first).seed, 4242);
  EXPECT_EQ(stored<CirclePGParams>(second).seed, 4242);
  click(kLiveUpdateBoxId);  // on again, which updates them with the block's seed
  expectTwoUpdates("new sequence", [&] { click(1948); });
  const int32_t a = stored<CirclePGParams>(first).seed, b = stored<CirclePGParams>(second).seed;
  EXPECT_NE(a, b);
  EXPECT_NE(a, 4242);
  // New seeds go only to the live objects; the panel's block keeps its seed and reproduceRandom.
  EXPECT_EQ(params().seed, 4242);
  EXPECT_EQ(params().reproduceRandom, 1);
}

}  // namespace
}  // namespace kaleidon::testing
