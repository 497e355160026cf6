// Control objects: thin wrappers that send the window layer's control messages. Owner-drawn
// buttons and statics get DrawItem; a drag list box gets its drag operations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/wnd.h"

namespace mfc {

class CButton : public CWnd {
 public:
  uint32_t GetCheck() const;
  void SetCheck(uint32_t check);
  uint32_t GetState() const;
  void SetState(bool pushed);
  // Called for an owner-drawn button when it must be drawn.
  virtual void DrawItem(win::DrawItemInfo* info) {}
  bool OnChildNotify(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;
};

class CStatic : public CWnd {
 public:
  win::LParam SetIcon(win::LParam icon);
  win::LParam GetIcon() const;
  virtual void DrawItem(win::DrawItemInfo* info) {}
  bool OnChildNotify(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;
};

class CEdit : public CWnd {
 public:
  void SetSel(int32_t start, int32_t end);
  void GetSel(int32_t& start, int32_t& end) const;
  void ReplaceSel(std::u16string_view text);
  void LimitText(int32_t limit);
  bool SetReadOnly(bool readOnly = true);
};

class CListBox : public CWnd {
 public:
  int32_t AddString(std::u16string_view text);
  int32_t InsertString(int32_t index, std::u16string_view text);
  int32_t DeleteString(int32_t index);
  void ResetContent();
  int32_t GetCount() const;
  // -1 for a row that does not exist.
  int32_t GetText(int32_t index, std::u16string& text) const;
  int32_t GetTextLen(int32_t index) const;
  int32_t GetCurSel() const;
  int32_t SetCurSel(int32_t index);
  int32_t GetSel(int32_t index) const;
  int32_t SetSel(int32_t index, bool select = true);
  int32_t GetSelCount() const;
  int32_t GetSelItems(int32_t capacity, int32_t* rows) const;
  int32_t SetItemData(int32_t index, uintptr_t data);
  uintptr_t GetItemData(int32_t index) const;
  int32_t GetCaretIndex() const;
  int32_t SetCaretIndex(int32_t index);
  int32_t GetTopIndex() const;
  int32_t SetTopIndex(int32_t index);
  // The row nearest the client point; outside tells whether the point lies beyond the rows.
  uint32_t ItemFromPoint(CPoint point, bool& outside) const;
  int32_t GetItemRect(int32_t index, win::Rect* rect) const;
  int32_t FindStringExact(int32_t start, std::u16string_view text) const;
};

// A list box whose rows the user reorders by dragging. The points are screen points.
class CDragListBox : public CListBox {
 public:
  virtual bool BeginDrag(CPoint point);
  virtual void CancelDrag(CPoint point);
  // Answers the cursor to show (win::drag_list::Move and the like).
  virtual uint32_t Dragging(CPoint point);
  // Moves the source row to the place of the drop and selects it there.
  virtual void Dropped(int32_t sourceIndex, CPoint point);
  // The insertion mark at the gap before the row; -1 removes it.
  void DrawInsert(int32_t item);
  // The row at the screen point (the count for the gap below the last row), -1 outside.
  int32_t ItemFromPt(CPoint point) const;
  void PreSubclassWindow() override;
  bool OnChildNotify(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

 private:
  int32_t m_nLast = -1;
};

class CComboBox : public CWnd {
 public:
  int32_t AddString(std::u16string_view text);
  int32_t InsertString(int32_t index, std::u16string_view text);
  int32_t DeleteString(int32_t index);
  void ResetContent();
  int32_t GetCount() const;
  int32_t GetCurSel() const;
  int32_t SetCurSel(int32_t index);
  int32_t GetLBText(int32_t index, std::u16string& text) const;
  int32_t SetItemData(int32_t index, uintptr_t data);
  uintptr_t GetItemData(int32_t index) const;
  int32_t FindStringExact(int32_t start, std::u16string_view text) const;
  void ShowDropDown(bool show = true);
  bool GetDroppedState() const;
};

// A combo box whose rows show a picture of its image list beside their text.
class CComboBoxEx : public CComboBox {
 public:
  // Answers the list the combo used before (null for none).
  win::ImageList SetImageList(CImageList* images);
  int32_t InsertItem(const win::ComboItem* item);
};

class CSliderCtrl : public CWnd {
 public:
  int32_t GetPos() const;
  void SetPos(int32_t position);
  int32_t GetRangeMin() const;
  int32_t GetRangeMax() const;
  void GetRange(int32_t& minimum, int32_t& maximum) const;
  void SetRange(int32_t minimum, int32_t maximum, bool redraw = false);
  void SetRangeMin(int32_t minimum, bool redraw = false);
  void SetRangeMax(int32_t maximum, bool redraw = false);
  int32_t GetLineSize() const;
  int32_t SetLineSize(int32_t size);
  int32_t GetPageSize() const;
  int32_t SetPageSize(int32_t size);
};

class CSpinButtonCtrl : public CWnd {
 public:
  void SetRange32(int32_t minimum, int32_t maximum);
  void GetRange32(int32_t& minimum, int32_t& maximum) const;
  int32_t SetPos32(int32_t position);
  int32_t GetPos32() const;
  bool SetAccel(int32_t count, const win::Acceleration* table);
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
};

// A tooltip control: a text for each tool (a child window) that shows while the mouse rests over
// it. The mouse moves reach it through RelayEvent. It draws nothing here; what it would show is
// kept for whoever asks.
class CToolTipCtrl : public CWnd {
 public:
  bool Create(CWnd* parent);
  bool AddTool(CWnd* tool, std::u16string_view text);
  void Activate(bool activate);
  void RelayEvent(const win::Msg* m);
  // The text shown now: the tool's under the last mouse move relayed, while active; else empty.
  std::u16string ShownText() const;
  bool DestroyWindow() override;

 private:
  struct Tool {
    win::Window window;
    std::u16string text;
  };
  CWnd* m_parent = nullptr;
  std::vector<Tool> m_tools;
  bool m_active = false;
  win::Window m_hover = nullptr;
};

}  // namespace mfc
