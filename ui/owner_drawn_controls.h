// Controls that draw themselves, placed over template controls by data exchange: a push button
// and a static that show a picture resource, a colour swatch, a circular angle dial on a
// trackbar, and a list box whose rows the user reorders by dragging.
#pragma once

#include "platform/mfc/mfc.h"

namespace kaleidon {

// What a drag list box sends its parent when a drag ends: lParam points at {source, destination}.
constexpr uint32_t kDragListDropMessage = win::msg::User + 100;
struct DragListDrop {
  int32_t source;
  int32_t destination;
};

class ZBTBitmapButton : public mfc::CButton {
 public:
  int32_t m_bitmapId = -1;          // negative: nothing drawn
  int32_t m_disabledBitmapId = -1;  // shown while disabled when above 0
  double m_aspectRatio = 0;         // height / width of the picture; 0 fills the button
  void DrawItem(win::DrawItemInfo* info) override;
};

// Shows picture `bitmapId` on the button, filling it, with none of its own while disabled.
void ShowButtonPicture(ZBTBitmapButton& button, int32_t bitmapId);

class ZBTBitmapView : public mfc::CStatic {
 public:
  int32_t m_bitmapId = -1;  // negative: nothing drawn; the resource id is its low 16 bits
  double m_aspectRatio = 0;
  void DrawItem(win::DrawItemInfo* info) override;
};

class ZBTColorImageView : public mfc::CStatic {
 public:
  win::Color m_color = 0xFFFFFFFF;
  int16_t m_imageId = -1;  // the swatch is drawn while it is negative
  int32_t m_innerBox = 0;  // a white box in the middle
  int32_t m_enabled = 1;
  void DrawItem(win::DrawItemInfo* info) override;
  // Enables or disables the window and redraws at once; answers what enabling the window answered.
  virtual bool Enable(bool enable);
};

// A trackbar shown as a dial: position minimum at the zero angle (degrees, 0 straight up),
// growing clockwise (counter-clockwise when reversed). While dragged it posts the parent
// HScroll thumb-track for each change and one thumb-position at the end of a drag that changed it.
class ZBTCircularSliderCtrl : public mfc::CSliderCtrl {
 public:
  ~ZBTCircularSliderCtrl() override;
  void PreSubclassWindow() override;
  bool PreCreateWindow(win::CreateParams& params) override;

  virtual void SetKnobRadius(int32_t radius) { m_knobRadius = radius; }
  virtual int32_t GetKnobRadius() const { return m_knobRadius; }
  virtual void SetZeroAngle(int32_t degrees) { m_zeroAngle = degrees; }
  virtual int32_t GetZeroAngle() const { return m_zeroAngle; }
  virtual void SetReverse(int32_t reverse) { m_reverse = reverse; }
  virtual int32_t GetReverse() const { return m_reverse; }
  virtual void Enable(bool enable);
  virtual void Redraw();
  virtual void UpdateGeometry();
  // True when the point (client coordinates) gave a new position.
  virtual bool SetPosFromPoint(mfc::CPoint point);
  virtual win::LResult NotifyParent(uint32_t code);

  mfc::CPoint m_centre;
  mfc::CPoint m_knobCentre;
  int32_t m_radius = 0;
  mfc::CRgn m_region;
  int32_t m_zeroAngle = 0;
  int32_t m_reverse = 0;
  int32_t m_knobRadius = 2;
  uint8_t m_dragging = 0;
  uint8_t m_moved = 0;
  uint8_t m_enabled = 1;

 protected:
  void OnSize(uint32_t type, int32_t cx, int32_t cy);
  bool OnEraseBkgnd(mfc::CDC* dc);
  void OnPaint();
  void OnLButtonDown(uint32_t flags, mfc::CPoint point);
  void OnMouseMove(uint32_t flags, mfc::CPoint point);
  void OnLButtonUp(uint32_t flags, mfc::CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  void SetUp();
  void RedrawNow();
};

class CZBTDragListBox : public mfc::CDragListBox {
 public:
  bool BeginDrag(mfc::CPoint point) override;
  void CancelDrag(mfc::CPoint point) override;
  uint32_t Dragging(mfc::CPoint point) override;
  void Dropped(int32_t sourceIndex, mfc::CPoint point) override;

  int32_t m_source = -1;
  int32_t m_destination = -1;
};

}  // namespace kaleidon
