// Geometry values and drawing wrappers: rectangles and points, pens, brushes, bitmaps, regions and
// device contexts over the window layer's drawing calls.
#pragma once

#include <string_view>

#include "platform/win/gdi.h"

namespace mfc {

class CWnd;

struct CPoint : win::Point {
  CPoint() = default;
  CPoint(int32_t px, int32_t py) : win::Point{px, py} {}
  CPoint(win::Point p) : win::Point(p) {}
};

struct CSize : win::Size {
  CSize() = default;
  CSize(int32_t w, int32_t h) : win::Size{w, h} {}
};

struct CRect : win::Rect {
  CRect() = default;
  CRect(int32_t l, int32_t t, int32_t r, int32_t b) : win::Rect{l, t, r, b} {}
  CRect(win::Rect r) : win::Rect(r) {}
  int32_t Width() const { return width(); }
  int32_t Height() const { return height(); }
  CPoint TopLeft() const { return {left, top}; }
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool PtInRect(win::Point p) const { return contains(p); }
  void DeflateRect(int32_t dx, int32_t dy) { left += dx, top += dy, right -= dx, bottom -= dy; }
  void OffsetRect(int32_t dx, int32_t dy) { left += dx, top += dy, right += dx, bottom += dy; }
};

// Owns its drawing object and deletes it when destroyed (unless detached).
class CGdiObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject();
  win::GdiObject m_hObject = nullptr;
  win::GdiObject GetSafeHandle() const { return m_hObject; }
  operator win::GdiObject() const { return m_hObject; }
  bool Attach(win::GdiObject object);
  win::GdiObject Detach();
  // Deletes the object and forgets it; false when the object could not be deleted (it is still
  // forgotten, as the class library does).
  bool DeleteObject();
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(win::PenStyle style, int32_t width, win::Color color) { CreatePen(style, width, color); }
  bool CreatePen(win::PenStyle style, int32_t width, win::Color color);
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(win::Color color) { CreateSolidBrush(color); }
  bool CreateSolidBrush(win::Color color);
};

class CBitmap : public CGdiObject {
 public:
  // A picture resource of the plug-in.
  bool LoadBitmap(int32_t id);
  bool GetBitmap(win::BitmapInfo* out) const;
};

// A row of equal pictures (owned: destroyed with the object).
class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  ~CImageList() { DeleteImageList(); }
  bool Create(int32_t width, int32_t height, uint32_t flags, int32_t initial, int32_t grow);
  // Answers the image's index, -1 when the bitmap does not fit.
  int32_t Add(CBitmap* bitmap, win::Color mask);
  int32_t GetImageCount() const { return win::imageListCount(m_hImageList); }
  bool DeleteImageList();
  win::ImageList GetSafeHandle() const { return m_hImageList; }

  win::ImageList m_hImageList = nullptr;
};

class CRgn : public CGdiObject {
 public:
  bool CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool CreateEllipticRgnIndirect(const win::Rect& box) { return CreateEllipticRgn(box.left, box.top, box.right, box.bottom); }
};

class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();
  win::Dc m_hDC = nullptr;
  win::Dc GetSafeHdc() const { return m_hDC; }
  operator win::Dc() const { return m_hDC; }
  bool Attach(win::Dc dc);
  win::Dc Detach();
  // A memory context of its own, deleted with DeleteDC or the object.
  bool CreateCompatibleDC(CDC* dc);
  bool DeleteDC();

  // Answers the object replaced, to be selected back.
  win::GdiObject SelectObject(const CGdiObject* object);
  win::GdiObject SelectObject(win::GdiObject object);
  int32_t SetROP2(win::RasterMix mix);
  int32_t SetStretchBltMode(win::StretchMode mode);
  win::Color SetTextColor(win::Color color);
  void FillRect(const win::Rect* rect, const CBrush* brush);
  void FrameRect(const win::Rect* rect, const CBrush* brush);
  void FillSolidRect(const win::Rect* rect, win::Color color);
  bool DrawEdge(win::Rect* rect, uint32_t edge, uint32_t sides);
  bool Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool Ellipse(const win::Rect* box) { return Ellipse(box->left, box->top, box->right, box->bottom); }
  bool Rectangle(const win::Rect* box);
  int32_t DrawText(std::u16string_view text, win::Rect* box, uint32_t format);
  bool StretchBlt(int32_t x, int32_t y, int32_t width, int32_t height, CDC* source, int32_t sx, int32_t sy,
                  int32_t sourceWidth, int32_t sourceHeight, win::RasterOp op);
  bool BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, CDC* source, int32_t sx, int32_t sy,
              win::RasterOp op);

 private:
  bool memory_ = false;
};

// The context of a paint cycle of the window.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  win::PaintInfo m_ps;

 private:
  CWnd* window_;
};

// The window's own context, released with the object.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  CWnd* window_;
};

}  // namespace mfc
