// The owner-drawn controls, bound over template controls of a dialog, as recorded drawing calls
// and as the messages their parent gets.
#include "platform/win/dialog.h"
#include "tests/ui/ui_test_support.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon::testing {
namespace {

// Id of the test template, registered by the fixture and created by ControlsDialog.
constexpr int32_t kTemplate = 8601;
// Control ids matching the ownerbutton, ownerstatic, trackbar and list lines of kControlsTemplate.
constexpr int32_t kButton = 4001, kPicture = 4002, kSwatch = 4003, kDial = 4004, kList = 4005;
// Resource ids under which the fixture registers two 4 × 4 pictures; any other id, such as 999
// below, finds no bitmap.
constexpr int32_t kBitmap = 831, kDisabledBitmap = 845;

constexpr std::string_view kControlsTemplate = R"(dialog 8601 300 200
style popup visible
ownerbutton 4001  0   0  16 10
ownerstatic 4002  0  20  28 20
ownerstatic 4003  0  50  28 20
trackbar    4004  40  0  40 40
list        4005  100 0  80 150 notify
)";

// A PNG header of the given size: all the window layer reads of a picture.
std::vector<unsigned char> pictureOf(uint8_t width, uint8_t height) {
  // Width and height go into the last byte of the big-endian 32-bit fields at offsets 16 and 20,
  // so only sizes up to 255 can be expressed.
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, width, 0, 0, 0, height, 8, 6, 0, 0, 0};
}

class ControlsDialog : public mfc::CDialogEx {
 public:
  // Creates the dialog at once from the template, so the controls exist and are bound before the
  // fixture touches them.
  ControlsDialog() : mfc::CDialogEx(kTemplate, nullptr) { Create(kTemplate, nullptr); }
  ZBTBitmapButton button;
  ZBTBitmapView picture;
  ZBTColorImageView swatch;
  ZBTCircularSliderCtrl dial;
  CZBTDragListBox list;
  std::vector<std::pair<uint32_t, uint32_t>> scrolls;  // code, position
  std::vector<DragListDrop> drops;

 protected:
  // Binds each template control by id to its member, so those objects' drawing and mouse handling
  // run on the template's windows.
  void DoDataExchange(mfc::CDataExchange* dx) override {
    mfc::DDX_Control(dx, kButton, button);
    mfc::DDX_Control(dx, kPicture, picture);
    mfc::DDX_Control(dx, kSwatch, swatch);
    mfc::DDX_Control(dx, kDial, dial);
    mfc::DDX_Control(dx, kList, list);
  }
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
    // Only the dial's scroll messages are recorded, as code and position pairs, for the drag
    // tests.
    if (control == &dial) scrolls.emplace_back(code, position);
  }
  win::LResult OnDrop(win::WParam, win::LParam lp) {
    // The drop message carries a pointer to a DragListDrop in lParam. It is copied by value so the
    // record does not depend on that pointer once the handler returns.
    drops.push_back(*reinterpret_cast<DragListDrop*>(lp));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// Routes horizontal scrolls and the drag list's drop message to the handlers above.
BEGIN_MESSAGE_MAP(ControlsDialog, mfc::CDialogEx)
  ON_WM_HSCROLL()
  ON_MESSAGE(kDragListDropMessage, &ControlsDialog::OnDrop)
END_MESSAGE_MAP()

class OwnerDrawnTest : public UiTest {
 protected:
  OwnerDrawnTest() {
    // The template and both pictures are registered before the dialog is created, since creation
    // looks the template up by id.
    addTemplate(kTemplate, kControlsTemplate);
    for (auto [id, picture] : {std::pair{kBitmap, pictureOf(4, 4)}, std::pair{kDisabledBitmap, pictureOf(4, 4)}}) {
      pictures.push_back(picture);
      // The entry points at bytes held in the pictures member, which lives as long as the fixture.
      win::ResourceEntry entry{win::ResourceKind::Bitmap, id, pictures.back().data(), pictures.back().size()};
      win::addResources(mfc::AfxGetResourceHandle(), std::span(&entry, 1));
    }
    dialog = std::make_unique<ControlsDialog>();
    // Runs the messages queued by creation so each test starts from a settled dialog.
    win::dispatchPending();
  }
  ~OwnerDrawnTest() override {
    // The window is destroyed before its object is freed, and afterwards no window may remain.
    dialog->DestroyWindow();
    dialog.reset();
    expectNothingLeft(0);
  }

  // Sizes the control in pixels and paints it now; answers what it drew.
  std::vector<win::DrawCall> paint(mfc::CWnd& control, int32_t width = 0, int32_t height = 0) {
    // A zero width keeps the current size, so later paints in a test reuse the last size given.
    if (width) control.SetWindowPos(nullptr, 0, 0, width, height, win::position::NoMove | win::position::NoZOrder);
    // Invalidating and then updating forces the paint now, so the drawing log can be read right
    // after.
    control.Invalidate(true);
    control.UpdateWindow();
    std::vector<win::DrawCall> drawn;
    // Object selections are dropped so that find's nth index counts only calls that draw.
    for (const win::DrawCall& call : win::drawingLog(control.m_hWnd))
      if (call.op != win::DrawOp::SelectObject) drawn.push_back(call);
    return drawn;
  }
  static const win::DrawCall* find(const std::vector<win::DrawCall>& calls, win::DrawOp op, size_t nth = 0) {
    for (const win::DrawCall& call : calls)
      if (call.op == op && nth-- == 0) return &call;
    return nullptr;
  }
  void click(mfc::CWnd& control, win::Point at) {
    // Dispatching afterwards lets the messages the click posted reach the dialog before the test
    // checks.
    win::user::click(control.m_hWnd, at);
    win::dispatchPending();
  }

  std::vector<std::vector<unsigned char>> pictures;
  std::unique_ptr<ControlsDialog> dialog;
};

TEST_F(OwnerDrawnTest, TheBitmapButtonFillsItselfInsideItsEdge) {
  dialog->button.m_bitmapId = kBitmap;
  // At 24 × 15 the edge covers the whole client, and the picture sits two pixels inside it.
  auto calls = paint(dialog->button, 24, 15);
  ASSERT_TRUE(find(calls, win::DrawOp::DrawEdge));
  EXPECT_EQ(find(calls, win::DrawOp::DrawEdge)->rect, (win::Rect{0, 0, 24, 15}));
  // The edge style sits in the high 16 bits and the sides in the low bits; the pressed test below
  // reads the style back by shifting.
  EXPECT_EQ(find(calls, win::DrawOp::DrawEdge)->flags, (win::edge::Raised << 16) | win::edge::AllSides);
  const win::DrawCall* blit = find(calls, win::DrawOp::StretchBlt);
  ASSERT_TRUE(blit);
  EXPECT_EQ(blit->rect, (win::Rect{2, 2, 22, 13})) << "20 × 11 at (2, 2)";
  EXPECT_EQ(blit->source, (win::Rect{0, 0, 4, 4}));
  EXPECT_EQ(blit->bitmap.resourceId, kBitmap);
  EXPECT_EQ(blit->flags, static_cast<uint32_t>(win::StretchMode::Halftone));

  // An aspect ratio of 0.5 sets the height from the width: 24 × 0.5 is 12, and the 2-pixel inset
  // leaves bottom 12 − 2 = 10.
  dialog->button.m_aspectRatio = 0.5;
  calls = paint(dialog->button);
  EXPECT_EQ(find(calls, win::DrawOp::StretchBlt)->rect, (win::Rect{2, 2, 22, 10})) << "24 × 12 before the inset";
}

TEST_F(OwnerDrawnTest, TheBitmapButtonShowsItsPressedAndDisabledStates) {
  dialog->button.m_bitmapId = kBitmap;
  // The pressed state turns the edge sunken; it is reset before the disabled checks.
  dialog->button.SetState(true);
  auto pressed = paint(dialog->button, 24, 15);
  EXPECT_EQ(find(pressed, win::DrawOp::DrawEdge)->flags >> 16, win::edge::Sunken);
  dialog->button.SetState(false);

  dialog->button.EnableWindow(false);
  EXPECT_EQ(find(paint(dialog->button), win::DrawOp::StretchBlt)->bitmap.resourceId, kBitmap)
      << "no disabled picture: the normal one";
  dialog->button.m_disabledBitmapId = kDisabledBitmap;
  EXPECT_EQ(find(paint(dialog->button), win::DrawOp::StretchBlt)->bitmap.resourceId, kDisabledBitmap);

  dialog->button.EnableWindow(true);
  // 999 names no registered picture, while -1 below draws nothing at all, not even the edge.
  dialog->button.m_bitmapId = 999;
  auto missing = paint(dialog->button);
  EXPECT_TRUE(find(missing, win::DrawOp::DrawEdge)) << "a picture that does not load leaves the edge";
  EXPECT_FALSE(find(missing, win::DrawOp::StretchBlt));
  dialog->button.m_bitmapId = -1;
  EXPECT_TRUE(paint(dialog->button).empty());
}

TEST_F(OwnerDrawnTest, TheBitmapViewDrawsAtTheTopLeftWithoutAnEdge) {
  dialog->picture.m_bitmapId = 0x10000 | kBitmap;
  // With aspect 0.5 and a 40 × 30 view, the picture is 40 wide and 40 × 0.5 = 20 high at the
  // origin, with no inset since the view has no edge.
  dialog->picture.m_aspectRatio = 0.5;
  auto calls = paint(dialog->picture, 40, 30);
  EXPECT_FALSE(find(calls, win::DrawOp::DrawEdge));
  ASSERT_TRUE(find(calls, win::DrawOp::StretchBlt));
  EXPECT_EQ(find(calls, win::DrawOp::StretchBlt)->rect, (win::Rect{0, 0, 40, 20}));
  EXPECT_EQ(find(calls, win::DrawOp::StretchBlt)->bitmap.resourceId, kBitmap) << "the low 16 bits name the picture";
}

TEST_F(OwnerDrawnTest, TheSwatchFadesTowardsWhiteAndGreysItsFrameWhenDisabled) {
  dialog->swatch.m_color = win::rgb(255, 0, 0);
  // Painting clears an icon set on the swatch, as checked after the paint.
  dialog->swatch.SetIcon(7);
  auto enabled = paint(dialog->swatch, 40, 20);
  EXPECT_EQ(find(enabled, win::DrawOp::FillRect)->color, win::rgb(255, 0, 0));
  EXPECT_EQ(find(enabled, win::DrawOp::FillRect)->rect, (win::Rect{0, 0, 40, 20}));
  EXPECT_EQ(find(enabled, win::DrawOp::FrameRect)->color, win::rgb(0, 0, 0));
  EXPECT_EQ(dialog->swatch.GetIcon(), 0) << "the icon is removed";

  // Disabling repaints on its own, so the log is read without calling paint. Red's zero channels
  // become 170, two thirds of the way to 255, and the frame turns grey.
  dialog->swatch.Enable(false);
  auto disabled = win::drawingLog(dialog->swatch.m_hWnd);
  EXPECT_EQ(find(disabled, win::DrawOp::FillRect)->color, win::rgb(255, 170, 170));
  EXPECT_EQ(find(disabled, win::DrawOp::FrameRect)->color, 0xAAAAAAu);
  EXPECT_FALSE(dialog->swatch.IsWindowEnabled());

  // The inner box is the second fill, inset 11 from each side of 40 × 20: 40 × 0.5 × 0.5625 =
  // 11.25, taken as 11.
  dialog->swatch.m_innerBox = 1;
  auto boxed = paint(dialog->swatch);
  ASSERT_TRUE(find(boxed, win::DrawOp::FillRect, 1));
  EXPECT_EQ(find(boxed, win::DrawOp::FillRect, 1)->rect, (win::Rect{11, 11, 29, 9})) << "inset by 40 × 0.5 × 0.5625";
  EXPECT_EQ(find(boxed, win::DrawOp::FillRect, 1)->color, win::rgb(255, 255, 255));

  // An image id of 0 makes the swatch draw nothing.
  dialog->swatch.m_imageId = 0;
  EXPECT_TRUE(paint(dialog->swatch).empty());
}

TEST_F(OwnerDrawnTest, TheDialSizesItselfToItsSmallerSide) {
  // The radius is half the smaller side: 30 × 30 gives 15 and 60 × 40 gives 20. The window region
  // is cut to the 40 × 40 square at the origin.
  dialog->dial.SetWindowPos(nullptr, 0, 0, 30, 30, win::position::NoMove);
  EXPECT_EQ(dialog->dial.m_radius, 15);
  EXPECT_EQ(dialog->dial.GetKnobRadius(), 2);
  dialog->dial.SetWindowPos(nullptr, 0, 0, 60, 40, win::position::NoMove);
  EXPECT_EQ(dialog->dial.m_radius, 20);
  EXPECT_EQ(dialog->dial.GetKnobRadius(), 3);
  win::Rect region{};
  ASSERT_TRUE(win::regionBox(win::windowRegion(dialog->dial.m_hWnd), region));
  EXPECT_EQ(region, (win::Rect{0, 0, 40, 40}));
  // Positions run from 0 to 359, one per degree.
  EXPECT_EQ(dialog->dial.GetRangeMax(), 359);
}

TEST_F(OwnerDrawnTest, TheDialDrawsItsDiscRingAndKnob) {
  dialog->dial.SetPos(359);
  auto calls = paint(dialog->dial, 60, 60);
  const win::DrawCall* disc = find(calls, win::DrawOp::Ellipse, 0);
  const win::DrawCall* ring = find(calls, win::DrawOp::Ellipse, 1);
  const win::DrawCall* knob = find(calls, win::DrawOp::Ellipse, 2);
  ASSERT_TRUE(disc && ring && knob);
  // The disc fills the whole 60 × 60 control, and the ring sits one pixel inside it.
  EXPECT_EQ(disc->rect, (win::Rect{0, 0, 60, 60}));
  EXPECT_EQ(disc->pen, (win::PenInfo{win::PenStyle::Solid, 2, 0xCBCBCB}));
  EXPECT_EQ(disc->brush.color, 0xF0F0F0u);
  EXPECT_EQ(ring->rect, (win::Rect{1, 1, 59, 59}));
  EXPECT_EQ(ring->pen, (win::PenInfo{win::PenStyle::Solid, 1, 0x404040}));
  // Position 359 of 0..359 is drawn at the top: 359 × 360 / 359 = 360, that is 0 degrees.
  EXPECT_EQ(dialog->dial.m_knobCentre, (mfc::CPoint{30, 8}));
  EXPECT_EQ(knob->rect, (win::Rect{26, 4, 36, 14}));
  EXPECT_EQ(knob->brush.color, 0xCBCBCBu);
  EXPECT_EQ(find(calls, win::DrawOp::SetRasterMix)->flags, static_cast<uint32_t>(win::RasterMix::CopyPen));

  dialog->dial.SetPos(180);
  // Disabling redraws at once, so the log shows the dial after SetPos(180). The ring's pen is
  // lighter, and the knob sits 22 pixels below the centre (30, 30), as it sat 22 above at 359.
  dialog->dial.Enable(false);
  auto disabled = win::drawingLog(dialog->dial.m_hWnd);
  EXPECT_EQ(find(disabled, win::DrawOp::Ellipse, 1)->pen.color, 0xC0C0C0u);
  EXPECT_EQ(dialog->dial.m_knobCentre, (mfc::CPoint{30, 52})) << "180 is straight down";
}

TEST_F(OwnerDrawnTest, TheDialTurnsTheAngleOfAClickIntoAPosition) {
  dialog->dial.SetWindowPos(nullptr, 0, 0, 60, 60, win::position::NoMove);
  struct Case {
    win::Point at;
    int32_t reverse;
    int32_t position;
  };
  // Angles run clockwise from the top: right is 90, below is 180 and left is 270. A click on the
  // centre itself gives 180, and when reversed the right side gives 270.
  const Case cases[] = {
      {{50, 30}, 0, 90}, {{30, 50}, 0, 180}, {{10, 30}, 0, 270}, {{30, 30}, 0, 180}, {{30, 10}, 0, 0}, {{50, 30}, 1, 270},
  };
  for (const Case& c : cases) {
    // Each case starts from 45, so a click that changed nothing would fail the check.
    dialog->dial.SetPos(45);
    dialog->dial.SetReverse(c.reverse);
    click(dialog->dial, c.at);
    EXPECT_EQ(dialog->dial.GetPos(), c.position) << c.at.x << "," << c.at.y << " reverse " << c.reverse;
  }
  EXPECT_EQ(win::focusWindow(), dialog->dial.m_hWnd) << "the dial takes the focus";
  // No capture remains after the click's button comes up.
  EXPECT_EQ(win::captureWindow(), nullptr);
}

TEST_F(OwnerDrawnTest, TheDialReportsEachChangeAndOneEndOfADragThatChangedIt) {
  dialog->dial.SetWindowPos(nullptr, 0, 0, 60, 60, win::position::NoMove);
  dialog->dial.SetPos(90);
  // The dial already stands at 90 and the click lands at 90, so nothing changes and nothing is
  // sent.
  click(dialog->dial, {50, 30});
  EXPECT_TRUE(dialog->scrolls.empty()) << "a drag that ends where it began sends nothing";

  // A three-step drag from the right (90) to the bottom (180). Every message but the last is
  // ThumbTrack, and the end of the drag sends one ThumbPosition with the final 180.
  win::user::drag(dialog->dial.m_hWnd, {50, 30}, {30, 50}, 3);
  win::dispatchPending();
  ASSERT_GE(dialog->scrolls.size(), 2u);
  for (size_t i = 0; i + 1 < dialog->scrolls.size(); ++i) EXPECT_EQ(dialog->scrolls[i].first, win::scroll::ThumbTrack);
  EXPECT_EQ(dialog->scrolls.back(), (std::pair<uint32_t, uint32_t>{win::scroll::ThumbPosition, 180}));
}

TEST_F(OwnerDrawnTest, DraggingARowTellsTheParentWhereItCameFromAndWentTo) {
  for (int i = 0; i < 8; ++i) dialog->list.AddString(u"row" + std::u16string(1, char16_t(u'0' + i)));
  // Each point is the middle of its row: x 40, and y half a row below the row's top.
  auto rowPoint = [](int row) { return win::Point{40, row * win::kListItemHeight + win::kListItemHeight / 2}; };
  win::user::drag(dialog->list.m_hWnd, rowPoint(5), rowPoint(2), 3);
  win::dispatchPending();
  ASSERT_EQ(dialog->drops.size(), 1u);
  // Row 5 is moved to index 2 and stays selected there.
  EXPECT_EQ(dialog->drops[0].source, 5);
  EXPECT_EQ(dialog->drops[0].destination, 2);
  std::u16string text;
  dialog->list.GetText(2, text);
  EXPECT_EQ(text, u"row5");
  EXPECT_EQ(dialog->list.GetCurSel(), 2);

  // Dragging row 2 down onto row 5 takes the row out first, which shifts the rows below it up by
  // one, so the row is inserted at 4.
  win::user::drag(dialog->list.m_hWnd, rowPoint(2), rowPoint(5), 3);
  win::dispatchPending();
  ASSERT_EQ(dialog->drops.size(), 2u);
  EXPECT_EQ(dialog->drops[1].source, 2);
  EXPECT_EQ(dialog->drops[1].destination, 4) << "moving down, the row lands above the one it was dropped on";
}

}  // namespace
}  // namespace kaleidon::testing
