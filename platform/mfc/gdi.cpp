/*
 * Implements the owning drawing wrappers. Each CGdiObject or CDC holds at most one handle: Attach
 * refuses a null handle and will not replace one already held, and Detach gives the handle back
 * and leaves the wrapper empty. The Create and Load methods make the system object and pass it to
 * Attach, so a failed creation leaves the wrapper empty and answers false. A CDC deletes only a
 * memory context it made itself. CPaintDC and CClientDC borrow their contexts and hand them back
 * to the window layer in their destructors.
 */
#include "platform/mfc/gdi.h"

#include "platform/mfc/app.h"
#include "platform/mfc/wnd.h"

namespace mfc {

// DeleteObject answers false on an empty wrapper, so destroying a detached or never-filled object
// deletes nothing.
CGdiObject::~CGdiObject() { DeleteObject(); }

bool CGdiObject::Attach(win::GdiObject object) {
  // With this refusal, a non-null m_hObject always means a handle this wrapper owns.
  if (m_hObject || !object) return false;
  m_hObject = object;
  return true;
}

win::GdiObject CGdiObject::Detach() {
  win::GdiObject object = m_hObject;
  m_hObject = nullptr;
  return object;
}

bool CGdiObject::DeleteObject() {
  if (!m_hObject) return false;
  // Detach clears the member before deletion is tried, so the wrapper is empty even when
  // win::deleteObject fails.
  return win::deleteObject(Detach());
}

bool CPen::CreatePen(win::PenStyle style, int32_t width, win::Color color) {
  return Attach(win::createPen(style, width, color));
}

bool CBrush::CreateSolidBrush(win::Color color) { return Attach(win::createSolidBrush(color)); }

bool CBitmap::LoadBitmap(int32_t id) { return Attach(win::loadBitmap(AfxGetResourceHandle(), id)); }

bool CBitmap::GetBitmap(win::BitmapInfo* out) const { return win::bitmapInfo(m_hObject, *out); }

bool CImageList::Create(int32_t width, int32_t height, uint32_t flags, int32_t initial, int32_t grow) {
  // A second Create destroys the first list, so the object never holds two lists.
  DeleteImageList();
  m_hImageList = win::createImageList(width, height, flags, initial, grow);
  return m_hImageList != nullptr;
}

int32_t CImageList::Add(CBitmap* bitmap, win::Color mask) {
  // A null bitmap answers -1, the same value as a bitmap that does not fit.
  return bitmap ? win::imageListAddMasked(m_hImageList, bitmap->GetSafeHandle(), mask) : -1;
}

bool CImageList::DeleteImageList() {
  if (!m_hImageList) return false;
  win::destroyImageList(m_hImageList);
  m_hImageList = nullptr;
  return true;
}

bool CRgn::CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Attach(win::createEllipticRegion({left, top, right, bottom}));
}

CDC::~CDC() {
  // Only contexts made by CreateCompatibleDC are deleted here; attached contexts belong to whoever
  // gave them.
  if (memory_) DeleteDC();
}

bool CDC::Attach(win::Dc dc) {
  if (m_hDC || !dc) return false;
  m_hDC = dc;
  return true;
}

win::Dc CDC::Detach() {
  win::Dc dc = m_hDC;
  m_hDC = nullptr;
  // Clearing memory_ means a detached memory context now belongs to the caller, and this object's
  // destructor no longer deletes it.
  memory_ = false;
  return dc;
}

bool CDC::CreateCompatibleDC(CDC* dc) {
  if (!Attach(win::createCompatibleDc(dc ? dc->m_hDC : nullptr))) return false;
  // memory_ is set only after Attach succeeds, so a failed creation leaves an ordinary empty
  // context.
  memory_ = true;
  return true;
}

bool CDC::DeleteDC() {
  // Borrowed contexts are refused, so DeleteDC never deletes a paint or window context.
  if (!m_hDC || !memory_) return false;
  return win::deleteDc(Detach());
}

win::GdiObject CDC::SelectObject(const CGdiObject* object) { return SelectObject(object ? object->m_hObject : nullptr); }

win::GdiObject CDC::SelectObject(win::GdiObject object) { return win::selectObject(m_hDC, object); }

int32_t CDC::SetROP2(win::RasterMix mix) { return static_cast<int32_t>(win::setRasterMix(m_hDC, mix)); }

int32_t CDC::SetStretchBltMode(win::StretchMode mode) { return static_cast<int32_t>(win::setStretchMode(m_hDC, mode)); }

win::Color CDC::SetTextColor(win::Color color) { return win::setTextColor(m_hDC, color); }

void CDC::FillRect(const win::Rect* rect, const CBrush* brush) { win::fillRect(m_hDC, *rect, brush->m_hObject); }

void CDC::FrameRect(const win::Rect* rect, const CBrush* brush) { win::frameRect(m_hDC, *rect, brush->m_hObject); }

void CDC::FillSolidRect(const win::Rect* rect, win::Color color) {
  // The temporary brush is deleted by its destructor once the fill is done.
  CBrush brush(color);
  FillRect(rect, &brush);
}

bool CDC::DrawEdge(win::Rect* rect, uint32_t edge, uint32_t sides) { return win::drawEdge(m_hDC, *rect, edge, sides); }

bool CDC::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return win::ellipse(m_hDC, {left, top, right, bottom});
}

bool CDC::Rectangle(const win::Rect* box) { return win::rectangle(m_hDC, *box); }

int32_t CDC::DrawText(std::u16string_view text, win::Rect* box, uint32_t format) {
  // The answer is the box's height after the call, for example 20 for {0, 0, 100, 20}, and 0 when
  // drawing fails.
  return win::drawText(m_hDC, text, *box, format) ? box->height() : 0;
}

bool CDC::StretchBlt(int32_t x, int32_t y, int32_t width, int32_t height, CDC* source, int32_t sx, int32_t sy,
                     int32_t sourceWidth, int32_t sourceHeight, win::RasterOp op) {
  // Sizes become right and bottom edges, so x 10 with width 50 spans 10..60. A null source draws
  // nothing and answers false.
  return source && win::stretchBlt(m_hDC, {x, y, x + width, y + height}, source->m_hDC,
                                   {sx, sy, sx + sourceWidth, sy + sourceHeight}, op);
}

bool CDC::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, CDC* source, int32_t sx, int32_t sy,
                 win::RasterOp op) {
  return source && win::bitBlt(m_hDC, {x, y, x + width, y + height}, source->m_hDC, {sx, sy}, op);
}

// beginPaint fills m_ps, which endPaint needs again in the destructor.
CPaintDC::CPaintDC(CWnd* window) : window_(window) { Attach(win::beginPaint(window->m_hWnd, m_ps)); }

CPaintDC::~CPaintDC() {
  // The wrapper lets go of the context first, then the paint cycle is ended with the same paint
  // info.
  Detach();
  win::endPaint(window_->m_hWnd, m_ps);
}

CClientDC::CClientDC(CWnd* window) : window_(window) { Attach(win::getDc(window->m_hWnd)); }

// Detach empties the wrapper and passes the handle straight to releaseDc.
CClientDC::~CClientDC() { win::releaseDc(window_->m_hWnd, Detach()); }

}  // namespace mfc
