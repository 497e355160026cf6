// The standard controls, worked by the simulated user, as their parent hears them.
#include "platform/win/gdi.h"
#include "tests/win/win_fixture.h"

namespace {

using namespace win;
using wintest::Heard;
using wintest::WinTest;

// take() drains everything the parent has heard, as its bare calls to discard earlier notices
// show. Notices from other ids are therefore dropped too.
class ControlsTest : public WinTest {
 protected:
  std::vector<uint32_t> codesFrom(int32_t id) {
    std::vector<uint32_t> codes;
    for (const Heard& h : take())
      if (h.id == id) codes.push_back(h.code);
    return codes;
  }
  // Simulated input posts messages, and they have effect only once dispatched, so each check
  // follows a settle.
  void settle() { dispatchPending(); }
};

// The Group style starts a new radio group at a and again at other, so clicking b takes the check
// from a but not from other. A second click on the check box clears it.
TEST_F(ControlsTest, CheckBoxesToggleAndRadioButtonsTakeTheCheckFromTheirGroup) {
  Window box = control(kButtonClass, 1, {0, 0, 50, 12}, button::AutoCheckBox);
  Window a = control(kButtonClass, 2, {0, 20, 50, 32}, button::AutoRadio | style::Group);
  Window b = control(kButtonClass, 3, {0, 40, 50, 52}, button::AutoRadio);
  Window other = control(kButtonClass, 4, {0, 60, 50, 72}, button::AutoRadio | style::Group);
  sendMessage(other, button::SetCheck, button::Checked);
  user::click(box);
  user::click(a);
  user::click(b);
  settle();
  EXPECT_EQ(sendMessage(box, button::GetCheck), button::Checked);
  EXPECT_EQ(sendMessage(a, button::GetCheck), button::Unchecked);
  EXPECT_EQ(sendMessage(b, button::GetCheck), button::Checked);
  EXPECT_EQ(sendMessage(other, button::GetCheck), button::Checked) << "another group keeps its check";
  user::click(box);
  settle();
  EXPECT_EQ(sendMessage(box, button::GetCheck), button::Unchecked);
}

// Pressing inside the button and releasing 200 pixels to the right sends no click notice, and
// mouse capture is released.
TEST_F(ControlsTest, AButtonReleasedOutsideItselfIsNotClicked) {
  Window push = control(kButtonClass, 1, {0, 0, 50, 20}, button::Push);
  user::drag(push, {10, 10}, {200, 10});
  settle();
  EXPECT_TRUE(codesFrom(1).empty());
  EXPECT_EQ(captureWindow(), nullptr);
}

// Notices from creation are settled and discarded first. The pressed state plus disabling must
// then produce exactly one DrawItem carrying both flags.
TEST_F(ControlsTest, OwnerDrawnButtonsAskTheirParentWithTheirState) {
  Window drawn = control(kButtonClass, 9, {0, 0, 24, 15}, button::OwnerDraw);
  settle();
  take();
  sendMessage(drawn, button::SetState, 1);
  enableWindow(drawn, false);
  updateWindow(drawn);
  auto log = take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, msg::DrawItem);
  EXPECT_EQ(log[0].code, item_state::Selected | item_state::Disabled);
}

// The typed text replaces "old" entirely, and the edit sends one Change notice per character, so
// three in all.
TEST_F(ControlsTest, TypingReplacesTheTextAndTheEditReportsEachChange) {
  Window e = control(kEditClass, 5, {0, 0, 80, 20}, style::TabStop);
  setWindowText(e, u"old");
  take();
  user::typeText(e, u"12x");
  settle();
  EXPECT_EQ(windowText(e), u"12x");
  auto codes = codesFrom(5);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), edit::Change), 3);
  user::pressKey(key::Backspace);
  settle();
  EXPECT_EQ(windowText(e), u"12");
}

// The Number style refuses "a"; the limit of 3 stops after "123" and reports MaxText.
TEST_F(ControlsTest, EditLimitsAndNumberStyleRefuseCharacters) {
  Window e = control(kEditClass, 5, {0, 0, 80, 20}, edit::Number);
  sendMessage(e, edit::LimitText, 3);
  user::typeText(e, u"1a2345");
  settle();
  EXPECT_EQ(windowText(e), u"123");
  auto codes = codesFrom(5);
  EXPECT_NE(std::find(codes.begin(), codes.end(), edit::MaxText), codes.end());
}

// The user's choice sends SetFocus, then SelectionChange. Deleting row 0 moves the selected row
// from index 2 to 1. An index of 9 is beyond the four rows and answers kListError.
TEST_F(ControlsTest, ListBoxesSelectAndNotify) {
  Window single = control(kListBoxClass, 6, {0, 0, 100, 160}, list_box::Notify | list_box::HasStrings);
  for (const char16_t* t : {u"zero", u"one", u"two", u"three"})
    sendMessage(single, list_box::AddString, 0, reinterpret_cast<LParam>(t));
  user::chooseItem(single, 2);
  settle();
  EXPECT_EQ(sendMessage(single, list_box::GetCurrentSelection), 2);
  EXPECT_EQ(codesFrom(6), (std::vector<uint32_t>{list_box::SetFocus, list_box::SelectionChange}));
  sendMessage(single, list_box::DeleteString, 0);
  EXPECT_EQ(sendMessage(single, list_box::GetCurrentSelection), 1) << "the selection follows its row";
  EXPECT_EQ(sendMessage(single, list_box::SetCurrentSelection, 9), kListError);
}

// A click on row 1 and a shift-click on row 3 select rows 1 to 3; a control-click adds row 5,
// making four rows in all.
TEST_F(ControlsTest, ExtendedListsSelectWithControlAndShift) {
  Window list = control(kListBoxClass, 6, {0, 0, 100, 160}, list_box::ExtendedSelection | list_box::Notify);
  for (int i = 0; i < 6; ++i) sendMessage(list, list_box::AddString, 0, reinterpret_cast<LParam>(u"row"));
  user::chooseItem(list, 1);
  settle();
  setKeyDown(key::Shift, true);
  user::chooseItem(list, 3);
  settle();
  setKeyDown(key::Shift, false);
  setKeyDown(key::Control, true);
  user::chooseItem(list, 5);
  settle();
  setKeyDown(key::Control, false);
  int32_t rows[8] = {};
  ASSERT_EQ(sendMessage(list, list_box::GetSelectedItems, 8, reinterpret_cast<LParam>(rows)), 4);
  EXPECT_EQ((std::vector<int32_t>(rows, rows + 4)), (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(sendMessage(list, list_box::GetCurrentSelection), 5) << "the current row of an extended list is its caret";
}

// Pressing at 5 × row height + 4 lands in row 5 and dragging in 2 steps ends in row 2. A point
// below the six rows maps to 6, one past the last row.
TEST_F(ControlsTest, ADragListTellsItsParentBeginDraggingAndDrop) {
  Window list = control(kListBoxClass, 7, {0, 0, 100, 160}, list_box::Notify);
  for (int i = 0; i < 6; ++i) sendMessage(list, list_box::AddString, 0, reinterpret_cast<LParam>(u"row"));
  ASSERT_TRUE(makeDragList(list));
  user::drag(list, {50, 5 * kListItemHeight + 4}, {50, 2 * kListItemHeight + 4}, 2);
  settle();
  std::vector<uint32_t> drags;
  for (const Heard& h : take())
    if (h.message == msg::DragList) drags.push_back(h.code);
  EXPECT_EQ(drags, (std::vector<uint32_t>{drag_list::Begin, drag_list::Dragging, drag_list::Dragging, drag_list::Dropped}));
  EXPECT_EQ(sendMessage(list, list_box::GetCurrentSelection), 5) << "the pressed row is the source";
  EXPECT_EQ(dragListItemFromPoint(list, clientToScreen(list, {50, 2 * kListItemHeight + 4})), 2);
  EXPECT_EQ(dragListItemFromPoint(list, clientToScreen(list, {50, 150})), 6) << "below the rows: the end";
}

// The field is kComboFieldHeight tall although the window asked for 100. Selecting by message
// sends no notice, while the user's choice ends with SelectionChange and leaves the list closed
// with capture released.
TEST_F(ControlsTest, ComboBoxesReportTheUsersChoiceButNotTheOwners) {
  Window combo = control(kComboBoxClass, 8, {0, 0, 120, 100}, combo_box::DropDownList);
  EXPECT_EQ(clientRect(combo).height(), kComboFieldHeight);
  for (const char16_t* t : {u"高密度", u"中密度", u"低密度", u"指定"})
    sendMessage(combo, combo_box::AddString, 0, reinterpret_cast<LParam>(t));
  sendMessage(combo, combo_box::SetCurrentSelection, 1);
  EXPECT_TRUE(codesFrom(8).empty());
  EXPECT_EQ(windowText(combo), u"中密度");
  user::chooseItem(combo, 3);
  settle();
  auto codes = codesFrom(8);
  EXPECT_EQ(codes.back(), combo_box::SelectionChange);
  EXPECT_EQ(sendMessage(combo, combo_box::GetCurrentSelection), 3);
  EXPECT_EQ(windowText(combo), u"指定");
  EXPECT_EQ(sendMessage(combo, combo_box::GetDroppedState), 0);
  EXPECT_EQ(captureWindow(), nullptr);
}

// An image list 31 pixels high raises the item height to 31. Inserting at −1 appends and returns
// the new index; inserting at 0 shifts the chosen row from 1 to 2.
TEST_F(ControlsTest, ComboBoxRowsCarryPicturesAndGrowToTheirHeight) {
  Window combo = control(kComboBoxClass, 8, {0, 0, 160, 300}, combo_box::DropDownList);
  EXPECT_EQ(sendMessage(combo, combo_box::GetItemHeight), kListItemHeight);
  ImageList pictures = createImageList(48, 31, image_list::Mask, 4, 4);
  EXPECT_EQ(sendMessage(combo, combo_box::SetImageList, 0, reinterpret_cast<LParam>(pictures)), 0);
  EXPECT_EQ(sendMessage(combo, combo_box::GetItemHeight), 31);
  const char16_t* names[] = {u"半円", u"台形１", u"正方形１"};
  for (int32_t i = 0; i < 3; ++i) {
    const ComboItem item{-1, names[i], i, i + 10};
    EXPECT_EQ(sendMessage(combo, combo_box::InsertItem, 0, reinterpret_cast<LParam>(&item)), i);
  }
  sendMessage(combo, combo_box::SetCurrentSelection, 1);
  const ComboItem first{0, u"逆正三角形", 7, 7};
  EXPECT_EQ(sendMessage(combo, combo_box::InsertItem, 0, reinterpret_cast<LParam>(&first)), 0);
  EXPECT_EQ(sendMessage(combo, combo_box::GetCurrentSelection), 2) << "the chosen row stays chosen";
  const ComboItem beyond{9, u"x", 0, 0};
  // Index 9 lies beyond the four rows, and a null item is refused.
  EXPECT_EQ(sendMessage(combo, combo_box::InsertItem, 0, reinterpret_cast<LParam>(&beyond)), kListError);
  EXPECT_EQ(sendMessage(combo, combo_box::InsertItem, 0, 0), kListError);
  // Row 3 is "正方形１", inserted third with image 2 and selected image 12; index 4 is past the end
  // and yields 0.
  ComboItem read{3};
  ASSERT_EQ(sendMessage(combo, combo_box::GetItem, 0, reinterpret_cast<LParam>(&read)), 1);
  EXPECT_EQ(read.image, 2);
  EXPECT_EQ(read.selectedImage, 12);
  read.index = 4;
  EXPECT_EQ(sendMessage(combo, combo_box::GetItem, 0, reinterpret_cast<LParam>(&read)), 0);
  // The user's click lands on the taller rows.
  ASSERT_TRUE(user::chooseItem(combo, 3));
  settle();
  EXPECT_EQ(codesFrom(8).back(), combo_box::SelectionChange);
  EXPECT_EQ(windowText(combo), u"正方形１");
  EXPECT_EQ(reinterpret_cast<ImageList>(sendMessage(combo, combo_box::GetImageList)), pictures);
  destroyImageList(pictures);
}

// Range −100 to 100 with the thumb starting at 0. Dragging its centre 50 pixels in 5 steps reports
// ThumbTrack first, ThumbPosition 50 just before the end, and EndScroll last.
TEST_F(ControlsTest, DraggingTheThumbTracksThenEndsWithPositionAndEndScroll) {
  Window bar = control(kTrackbarClass, 9, {0, 0, 210, 30});
  sendMessage(bar, trackbar::SetRangeMinimum, 0, -100);
  sendMessage(bar, trackbar::SetRangeMaximum, 0, 100);
  sendMessage(bar, trackbar::SetPosition, 1, 0);
  Rect thumb{};
  sendMessage(bar, trackbar::GetThumbRect, 0, reinterpret_cast<LParam>(&thumb));
  Point from{(thumb.left + thumb.right) / 2, 15};
  user::drag(bar, from, {from.x + 50, 15}, 5);
  settle();
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (const Heard& h : take())
    if (h.message == msg::HScroll) got.emplace_back(h.code, h.position);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0].first, scroll::ThumbTrack);
  EXPECT_EQ(got[got.size() - 2], (std::pair<uint32_t, uint32_t>{scroll::ThumbPosition, 50}));
  EXPECT_EQ(got.back().first, scroll::EndScroll);
  EXPECT_EQ(sendMessage(bar, trackbar::GetPosition), 50);
}

// With a page size of 5, a click at x=200, right of the thumb, pages up from 50 to 55. The Left
// key steps down to 54, and each step is followed by EndScroll.
TEST_F(ControlsTest, TrackbarKeysAndChannelClicksStepByLineAndPage) {
  Window bar = control(kTrackbarClass, 9, {0, 0, 210, 30});
  sendMessage(bar, trackbar::SetPageSize, 0, 5);
  sendMessage(bar, trackbar::SetPosition, 1, 50);
  user::click(bar, Point{200, 15});
  settle();
  EXPECT_EQ(sendMessage(bar, trackbar::GetPosition), 55);
  user::pressKey(key::Left);
  settle();
  EXPECT_EQ(sendMessage(bar, trackbar::GetPosition), 54);
  std::vector<uint32_t> codes;
  for (const Heard& h : take())
    if (h.message == msg::HScroll) codes.push_back(h.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{scroll::PageDown, scroll::EndScroll, scroll::LineUp, scroll::EndScroll}));
}

// AutoBuddy takes the control made just before the spin. AlignRight shrinks the edit by the spin's
// 16 pixels to 64 and puts the spin at 64 to 80.
TEST_F(ControlsTest, SpinButtonsAskFirstAndLeaveTheFocusWithTheirBuddy) {
  Window e = control(kEditClass, 10, {0, 0, 80, 20});
  Window spin = control(kUpDownClass, 11, {0, 0, 16, 20}, up_down::AutoBuddy | up_down::AlignRight | up_down::ArrowKeys);
  EXPECT_EQ(rectInParent(e), (Rect{0, 0, 64, 20})) << "the buddy gives up the spin's width";
  EXPECT_EQ(rectInParent(spin), (Rect{64, 0, 80, 20}));
  EXPECT_EQ(windowFromParam(sendMessage(spin, up_down::GetBuddy)), e) << "the control made before it";
  sendMessage(spin, up_down::SetRange, static_cast<WParam>(static_cast<intptr_t>(INT32_MIN)), INT32_MAX);
  setFocus(e);
  take();
  user::click(spin, Point{8, 3});
  // A click in the upper half asks for +1 and one in the lower half for −1, seen here as unsigned.
  // The focus stays with the edit.
  user::click(spin, Point{8, 17});
  settle();
  EXPECT_EQ(focusWindow(), e);
  std::vector<uint32_t> deltas;
  for (const Heard& h : take())
    if (h.message == msg::Notify && h.code == static_cast<uint32_t>(up_down::DeltaPosition)) deltas.push_back(h.position);
  EXPECT_EQ(deltas, (std::vector<uint32_t>{1, static_cast<uint32_t>(-1)}));
  // A parent answer of 1 refuses the step, so the position stays 0 even though the notice was
  // sent.
  wintest::notifyAnswer() = 1;
  user::pressKey(key::Up);
  settle();
  EXPECT_EQ(sendMessage(spin, up_down::GetPosition), 0) << "a refused step keeps the position";
  ASSERT_FALSE(wintest::heard().empty());
  EXPECT_EQ(wintest::heard()[0].message, msg::Notify) << "Up in the buddy steps the spin";
}

}  // namespace
