/*
 * Paints the owner-drawn controls and gives a circular slider its own mouse handling. Picture
 * buttons and views stretch a bitmap resource into the item, sized by an optional height-to-width
 * ratio; the colour swatch fills and frames its item, faded while disabled. The dial keeps a
 * circular window region matched to its size, paints a disc and a knob at an angle taken from its
 * position, and turns drags back into positions, posting scroll messages to its parent. The drag
 * list box reports each drop to its parent with the source and destination indices.
 */
#include "ui/owner_drawn_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaleidon {

namespace {

constexpr win::Color kDialFace = 0xF0F0F0;
constexpr win::Color kDialRim = 0xCBCBCB;
constexpr win::Color kDialRing = 0x404040;
constexpr win::Color kDialRingDisabled = 0xC0C0C0;
constexpr win::Color kSwatchFrameDisabled = 0xAAAAAA;
// Invalidates, erases and repaints at once, rather than waiting for a later paint message.
constexpr uint32_t kRedrawNow = win::redraw::UpdateNow | win::redraw::Erase | win::redraw::Invalidate;

// The picture's size in the item: the item's, or as much of it as the aspect ratio allows,
// anchored at the top left.
void ScalePicture(const win::Rect& item, double ratio, double& width, double& height) {
  // The ratio is height over width. An item 40 wide and 20 high with ratio 1 gives 20 by 20, and
  // so does one 20 wide and 40 high, from the top left; ratio 0 keeps the whole item.
  width = std::abs(item.width());
  height = std::abs(item.height());
  if (ratio == 0) return;
  if (height / width > ratio)
    height = ratio * width;
  else
    width = height / ratio;
}

// Stretches a picture resource into the rectangle of the context; false when it does not load.
bool StretchPicture(mfc::CDC& dc, int32_t bitmapId, const win::Rect& into) {
  mfc::CBitmap picture;
  if (!picture.LoadBitmap(bitmapId)) return false;
  win::BitmapInfo size;
  picture.GetBitmap(&size);
  mfc::CDC memory;
  memory.CreateCompatibleDC(&dc);
  win::GdiObject previous = memory.SelectObject(&picture);
  // Halftone mode averages source pixels, so a shrunk picture keeps its detail.
  dc.SetStretchBltMode(win::StretchMode::Halftone);
  dc.StretchBlt(into.left, into.top, into.width(), into.height(), &memory, 0, 0, size.width, size.height,
                win::RasterOp::SourceCopy);
  // The previous object goes back before the memory context is released, so the picture is not
  // left selected in it.
  memory.SelectObject(previous);
  return true;
}

// Two thirds of the way from the channel towards white.
uint32_t Faded(uint32_t channel) { return channel + (2 * (255 - channel)) / 3; }

}  // namespace

// ---- ZBTBitmapButton ---------------------------------------------------------------------------

void ShowButtonPicture(ZBTBitmapButton& button, int32_t bitmapId) {
  // Clears the disabled picture and the ratio, so this picture fills the item and is also the one
  // shown while disabled.
  button.m_bitmapId = bitmapId;
  button.m_disabledBitmapId = -1;
  button.m_aspectRatio = 0;
  button.RedrawWindow();
}

void ZBTBitmapButton::DrawItem(win::DrawItemInfo* info) {
  if (m_bitmapId < 0) return;
  double width = 0, height = 0;
  ScalePicture(info->rect, m_aspectRatio, width, height);
  mfc::CDC dc;
  dc.Attach(info->dc);
  win::Rect edge = info->rect;
  bool pressed = info->itemState & win::item_state::Selected;
  dc.DrawEdge(&edge, pressed ? win::edge::Sunken : win::edge::Raised, win::edge::AllSides);
  bool disabled = info->itemState & win::item_state::Disabled;
  // The disabled picture is used only when its id is above 0.
  int32_t picture = disabled && m_disabledBitmapId > 0 ? m_disabledBitmapId : m_bitmapId;
  auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // Inset two pixels on each side for the edge: a 24 by 24 picture area draws from 2 to 22.
  StretchPicture(dc, picture, {2, 2, 2 + (w - 4), 2 + (h - 4)});
  dc.Detach();
}

// ---- ZBTBitmapView -----------------------------------------------------------------------------

void ZBTBitmapView::DrawItem(win::DrawItemInfo* info) {
  if (m_bitmapId < 0) return;
  double width = 0, height = 0;
  ScalePicture(info->rect, m_aspectRatio, width, height);
  mfc::CClientDC dc(this);
  // Only the low 16 bits of the id name the resource.
  StretchPicture(dc, m_bitmapId & 0xFFFF, {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)});
}

// ---- ZBTColorImageView -------------------------------------------------------------------------

void ZBTColorImageView::DrawItem(win::DrawItemInfo* info) {
  // The swatch paints only while no image id is set, and it drops any icon first.
  if (m_imageId >= 0) return;
  if (GetIcon()) SetIcon(0);
  mfc::CClientDC dc(this);
  win::Color fill = m_color;
  win::Color frame = 0;
  if (!m_enabled) {
    // Faded channels: 0 becomes 170, 90 becomes 200, and 255 stays 255.
    fill = win::rgb(Faded(win::redOf(m_color)), Faded(win::greenOf(m_color)), Faded(win::blueOf(m_color)));
    frame = kSwatchFrameDisabled;
  }
  mfc::CBrush fillBrush(fill), frameBrush(frame);
  mfc::CRect box(info->rect);
  dc.FillRect(&box, &fillBrush);
  dc.FrameRect(&box, &frameBrush);
  if (m_innerBox) {
    // Each side is inset by 0.28125 of the width: a 32-wide swatch is inset by 9, which leaves an
    // inner box 14 wide.
    auto inset = static_cast<int32_t>(box.Width() * 0.5 * 0.5625);
    box.DeflateRect(inset, inset);
    mfc::CBrush white(win::rgb(255, 255, 255));
    dc.FillRect(&box, &white);
    dc.FrameRect(&box, &frameBrush);
  }
}

bool ZBTColorImageView::Enable(bool enable) {
  // Answers what EnableWindow answers; m_enabled picks the paint colours, and the redraw shows
  // them at once.
  bool result = EnableWindow(enable);
  m_enabled = enable ? 1 : 0;
  RedrawWindow(kRedrawNow);
  return result;
}

// ---- ZBTCircularSliderCtrl ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ZBTCircularSliderCtrl, mfc::CSliderCtrl)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

ZBTCircularSliderCtrl::~ZBTCircularSliderCtrl() { m_region.DeleteObject(); }

void ZBTCircularSliderCtrl::SetUp() {
  SetRange(0, 359, false);
  SetLineSize(1);
  SetPageSize(10);
  UpdateGeometry();
}

// Both the subclassing path and the creating path set the range and geometry.
void ZBTCircularSliderCtrl::PreSubclassWindow() {
  mfc::CSliderCtrl::PreSubclassWindow();
  SetUp();
}

bool ZBTCircularSliderCtrl::PreCreateWindow(win::CreateParams& params) {
  if (!mfc::CSliderCtrl::PreCreateWindow(params)) return false;
  SetUp();
  return true;
}

void ZBTCircularSliderCtrl::Enable(bool enable) {
  EnableWindow(enable);
  m_enabled = enable ? 1 : 0;
  RedrawNow();
}

void ZBTCircularSliderCtrl::Redraw() { Invalidate(true); }

void ZBTCircularSliderCtrl::RedrawNow() { RedrawWindow(kRedrawNow); }

void ZBTCircularSliderCtrl::UpdateGeometry() {
  win::Rect client{};
  GetClientRect(&client);
  int32_t side = std::min(client.width(), client.height());
  win::Rect dial{0, 0, side, side};
  m_centre = mfc::CPoint((dial.left + side) / 2, (dial.top + side) / 2);
  m_radius = side / 2;
  // A side of 60 gives radius 30 and a knob of 5; a radius under 18 gets a knob of 2.
  m_knobRadius = m_radius < 18 ? 2 : m_radius / 6;
  // The window owns the region it was given; the old one goes with the detach.
  m_region.DeleteObject();
  SetWindowRgn(nullptr, false);
  m_region.CreateEllipticRgnIndirect(dial);
  SetWindowRgn(m_region, true);
}

void ZBTCircularSliderCtrl::OnPaint() {
  mfc::CPaintDC dc(this);
  int32_t minimum = GetRangeMin(), maximum = GetRangeMax(), position = GetPos();
  int32_t previousMix = dc.SetROP2(win::RasterMix::CopyPen);
  mfc::CPen rim(win::PenStyle::Solid, 2, kDialRim);
  mfc::CBrush face(kDialFace);
  win::GdiObject previousPen = dc.SelectObject(&rim);
  win::GdiObject previousBrush = dc.SelectObject(&face);
  int32_t cx = m_centre.x, cy = m_centre.y, r = m_radius;
  dc.Ellipse(cx - r, cy - r, cx + r, cy + r);

  mfc::CPen ring(win::PenStyle::Solid, 1, m_enabled ? kDialRing : kDialRingDisabled);
  dc.SelectObject(&ring);
  dc.Ellipse(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1);

  // The divisor is the range's width, not its count of positions; an empty range draws at zero.
  int32_t span = std::max(1, std::min(maximum - minimum, 360));
  // Angle 0 is the top and grows clockwise on screen, and m_reverse runs it counter-clockwise. For
  // the range 0 to 359 at position 180, 64800 / 359 gives 180 degrees. Adding 360 keeps the modulo
  // non-negative for a zero angle down to -360.
  int32_t t = (m_zeroAngle + (position - minimum) * 360 / span + 360) % 360;
  double angle = (m_reverse ? 360 - t : t) * std::numbers::pi / 180.0;
  // The knob's centre stays its radius plus 3 pixels inside the rim.
  int32_t reach = r - m_knobRadius - 3;
  auto x = static_cast<int32_t>(cx + std::sin(angle) * reach);
  auto y = static_cast<int32_t>(cy - std::cos(angle) * reach);
  m_knobCentre = mfc::CPoint(x, y);

  mfc::CBrush knob(kDialRim);
  dc.SelectObject(&knob);
  int32_t k = m_knobRadius;
  dc.Ellipse(x - k + 1, y - k + 1, x + k + 1, y + k + 1);

  dc.SetROP2(static_cast<win::RasterMix>(previousMix));
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
}

// Returning true skips erasing; OnPaint covers the disc, and the region clips everything else.
bool ZBTCircularSliderCtrl::OnEraseBkgnd(mfc::CDC*) { return true; }

void ZBTCircularSliderCtrl::OnSize(uint32_t type, int32_t cx, int32_t cy) {
  mfc::CSliderCtrl::OnSize(type, cx, cy);
  UpdateGeometry();
}

bool ZBTCircularSliderCtrl::SetPosFromPoint(mfc::CPoint point) {
  int32_t minimum = GetRangeMin(), maximum = GetRangeMax();
  int32_t dx = point.x - m_centre.x, dy = point.y - m_centre.y;
  int32_t c = m_reverse ? -dx : dx;
  double angle = 0;
  if (c != 0) {
    // Clockwise degrees from the top: a point 10 right of and 10 above the centre gives 90 − 45 =
    // 45; straight above gives 0, straight below 180, straight left 270.
    angle = 90.0 - std::atan(static_cast<double>(-dy) / c) * 180.0 / std::numbers::pi;
    if (c < 0) angle += 180.0;
  } else {
    angle = dy >= 0 ? 180.0 : 0.0;
  }
  angle -= m_zeroAngle;
  while (angle < 0) angle += 360.0;
  while (angle >= 360.0) angle -= 360.0;
  // For the range 0 to 359 at 45 degrees, 0 + 360 × 45 / 360 gives 45. The wrap keeps the angle
  // under 360, so the position is at most the top of the range.
  auto position = static_cast<int32_t>(minimum + (maximum + 1 - minimum) * angle / 360.0);
  // An unchanged position sets nothing and sends no notification.
  if (position == GetPos()) return false;
  SetPos(position);
  return true;
}

win::LResult ZBTCircularSliderCtrl::NotifyParent(uint32_t code) {
  mfc::CWnd* parent = GetParent();
  if (!parent) return 0;
  // Posted, not sent: the parent later sees a horizontal scroll from this window, carrying the
  // code and the position.
  return parent->PostMessage(win::msg::HScroll, win::makeWParam(code, static_cast<uint32_t>(GetPos())),
                             win::handleParam(m_hWnd));
}

void ZBTCircularSliderCtrl::OnLButtonDown(uint32_t flags, mfc::CPoint point) {
  if (m_dragging) {
    mfc::CSliderCtrl::OnLButtonDown(flags, point);
    return;
  }
  m_dragging = 1;
  m_moved = 0;
  // Capture keeps mouse moves and the release coming in while the pointer is off the disc.
  SetCapture();
  SetFocus();
  if (SetPosFromPoint(point)) {
    m_moved = 1;
    NotifyParent(win::scroll::ThumbTrack);
  }
  RedrawNow();
}

void ZBTCircularSliderCtrl::OnMouseMove(uint32_t flags, mfc::CPoint point) {
  if (!m_dragging) {
    mfc::CSliderCtrl::OnMouseMove(flags, point);
    return;
  }
  if (SetPosFromPoint(point)) {
    m_moved = 1;
    NotifyParent(win::scroll::ThumbTrack);
    RedrawNow();
  }
}

void ZBTCircularSliderCtrl::OnLButtonUp(uint32_t flags, mfc::CPoint point) {
  if (!m_dragging) {
    mfc::CSliderCtrl::OnLButtonUp(flags, point);
    return;
  }
  m_dragging = 0;
  win::releaseCapture();
  if (SetPosFromPoint(point)) {
    NotifyParent(win::scroll::ThumbTrack);
    m_moved = 1;
  }
  // ThumbPosition ends the drag only when some step of it moved the position.
  if (m_moved) {
    NotifyParent(win::scroll::ThumbPosition);
    m_moved = 0;
  }
  RedrawNow();
}

// ---- CZBTDragListBox ---------------------------------------------------------------------------

bool CZBTDragListBox::BeginDrag(mfc::CPoint point) {
  bool result = mfc::CDragListBox::BeginDrag(point);
  m_source = GetCurSel();
  return result;
}

void CZBTDragListBox::CancelDrag(mfc::CPoint point) { mfc::CDragListBox::CancelDrag(point); }

uint32_t CZBTDragListBox::Dragging(mfc::CPoint point) { return mfc::CDragListBox::Dragging(point); }

void CZBTDragListBox::Dropped(int32_t sourceIndex, mfc::CPoint point) {
  mfc::CDragListBox::Dropped(sourceIndex, point);
  m_destination = GetCurSel();
  DragListDrop drop{m_source, m_destination};
  // Sent, so the parent's handler runs while the stack struct is still alive; the parent must not
  // keep the pointer.
  GetParent()->SendMessage(kDragListDropMessage, 0, reinterpret_cast<win::LParam>(&drop));
}

}  // namespace kaleidon
