// The frame filter's panel: every change updates the selected live objects once, fields clamp what
// is typed, the corner offset's field, slider, buttons and corner box follow each other, and the
// reverse box writes both of the record's stacking fields.
#include <functional>

#include "filters/frame_pg_ctrlr.h"
#include "presets/records/frame.h"
#include "tests/filters/copies_panel.h"

namespace kaleidon::testing {
namespace {

class FramePanel : public CopiesPanel {
 protected:
  FramePanel() : CopiesPanel(kPGFrame) {}
  FramePGParams& params() { return *PGParamsAs<FramePGParams>(); }
  void pageRight() {
    win::setFocus(control(1568));
    win::user::pressKey(win::key::PageDown);
    win::dispatchPending();
  }
};

// Each expectTwoUpdates wraps one change and expects one update for each of the two selected live
// objects. The stored values trace from the defaults: 8 vertical copies spun down once give 7, a
// typed 150 gives a side step of 1.5, and one spin up on the corner step gives 1.01. The corner
// offset is typed as 10 (0.1), then button 1565 sets it to -1.0, then one page right takes it to
// -0.9.
TEST_F(FramePanel, EveryChangeUpdatesTheSelectedLiveObjectsOnce) {
  openFromMenu();
  EXPECT_EQ(win::dialogTemplateId(view()), 662);
  const auto [first, second] = twoSelectedLiveObjects();
  expectTwoUpdates("horizontal copies", [&] { type(1548, "5"); });
  expectTwoUpdates("vertical copies spin", [&] { spin(1552, -1); });
  expectTwoUpdates("side step", [&] { type(1553, "150"); });
  expectTwoUpdates("corner step spin", [&] { spin(1558, 1); });
  expectTwoUpdates("corners", [&] { click(1564); });
  expectTwoUpdates("corner offset", [&] { type(1561, "10"); });
  expectTwoUpdates("corner offset button", [&] { click(1565); });
  expectTwoUpdates("corner offset slider", [&] { pageRight(); });
  expectTwoUpdates("keep angle", [&] { click(1563); });
  expectTwoUpdates("reverse", [&] { click(1571); });
  expectTwoUpdates("clockwise", [&] { click(1569); });
  expectTwoUpdates("random", [&] { click(1593); });
  expectTwoUpdates("out flag", [&] { click(1589); });
  expectTwoUpdates("out amount", [&] { type(1590, "40"); });
  expectTwoUpdates("random order", [&] { click(1592); });
  const FramePGParams made = stored<FramePGParams>(first);
  EXPECT_EQ(made.horizontalCopies, 5);
  EXPECT_EQ(made.verticalCopies, 7);
  EXPECT_DOUBLE_EQ(made.sideStep, 1.5);
  EXPECT_DOUBLE_EQ(made.cornerStep, 1.01);
  // The trackbar moves a page on the key, and the panel moves it a page more on the message.
  EXPECT_DOUBLE_EQ(made.cornerOffset, -0.9);
  EXPECT_EQ(made.placeAtCorners, 0);
  EXPECT_EQ(made.direction, kFrameClockwise);
  // The single click on the reverse box sets reverseOrder and clears stackInOrder.
  EXPECT_EQ(made.reverseOrder, 1);
  EXPECT_EQ(made.stackInOrder, 0);
  EXPECT_DOUBLE_EQ(made.outAmountV, 0.4);
  EXPECT_EQ(stored<FramePGParams>(second).jitterOutV, 1);
}

TEST_F(FramePanel, FieldsClampWhatIsTypedAndShowWhatIsStored) {
  openFromMenu();
  struct Case {
    int32_t field;
    const char* typed;
    const char* shown;
  };
  // Each field shows its value clamped. Vertical copies stay in 1..32767 and horizontal copies at
  // 1 or more. The side step goes up to 20000 %, stored as 200. The corner offset stays in
  // -100..100.
  const Case cases[] = {{1549, "0", "1"},         {1549, "50000", "32767"},      {1548, "-4", "1"},
                        {1553, "25000", "20000.000"}, {1561, "150", "100.000"}, {1561, "-12.5", "-12.500"}};
  for (const Case& c : cases) {
    type(c.field, c.typed);
    EXPECT_EQ(text(c.field), c.shown) << c.field << " " << c.typed;
  }
  EXPECT_EQ(params().verticalCopies, 32767);
  EXPECT_DOUBLE_EQ(params().sideStep, 200);
  // The slider takes the offset rounded away from zero: -12.5 gives -13 and 12.5 gives 13.
  EXPECT_EQ(position(1568), -13);
  type(1561, "12.5");
  EXPECT_EQ(position(1568), 13);
}

TEST_F(FramePanel, TheCornerOffsetsControlsFollowEachOther) {
  openFromMenu();
  // The corners box 1564 is enabled only while the offset is 0. Button 1565 sets -100 and disables
  // it, and 1566 sets 0 and enables it. A page right from 0 makes 10 and disables it again, and
  // 1567 gives 1.0.
  EXPECT_TRUE(enabled(1564));
  click(1565);
  EXPECT_EQ(text(1561), "-100.000");
  EXPECT_EQ(position(1568), -100);
  EXPECT_DOUBLE_EQ(params().cornerOffset, -1.0);
  EXPECT_FALSE(enabled(1564));
  click(1566);
  EXPECT_TRUE(enabled(1564));
  EXPECT_EQ(position(1568), 0);
  pageRight();
  EXPECT_EQ(text(1561), "10.000");
  EXPECT_EQ(position(1568), 10);
  EXPECT_DOUBLE_EQ(params().cornerOffset, 0.1);
  EXPECT_FALSE(enabled(1564));
  click(1567);
  EXPECT_DOUBLE_EQ(params().cornerOffset, 1.0);
}

TEST_F(FramePanel, TheRandomSectionAndTheWayRoundShowTheBlock) {
  openFromMenu();
  // These boxes stay disabled until the random box 1593 is ticked, and 1574 also waits on 1576.
  const int32_t boxes[] = {1576, 1577, 1580, 1583, 1586, 1589, 1592, 1948};
  for (const int32_t id : boxes) EXPECT_FALSE(enabled(id)) << id;
  click(1593);
  for (const int32_t id : boxes) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_FALSE(enabled(1574));
  click(1576);
  EXPECT_TRUE(enabled(1574));
  EXPECT_TRUE(enabled(1573));
  // 1569 and 1570 act as a pair of push buttons. 1570 starts pushed, and clicking 1569 pushes it,
  // releases 1570 and sets the direction to clockwise.
  EXPECT_EQ(win::sendMessage(control(1570), win::button::GetState) & win::button::StatePushed, win::button::StatePushed);
  click(1569);
  EXPECT_EQ(win::sendMessage(control(1569), win::button::GetState) & win::button::StatePushed, win::button::StatePushed);
  EXPECT_EQ(win::sendMessage(control(1570), win::button::GetState) & win::button::StatePushed, 0);
  EXPECT_EQ(params().direction, kFrameClockwise);
}

}  // namespace
}  // namespace kaleidon::testing
