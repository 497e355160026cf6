/*
 * Each control method packs its arguments into a window-layer control message and converts the
 * answer back, so the control's own behaviour decides every result. Text arguments are copied into
 * a null-terminated u16string that lives until SendMessage returns. Owner-drawn buttons and
 * statics turn the reflected DrawItem message into a DrawItem call. The drag list box follows a
 * drag through OnChildNotify, moving an insertion mark with the cursor and moving the row on drop.
 * The tooltip control creates no window: its tools, active flag and hovered window are members,
 * read back through ShownText.
 */
#include "platform/mfc/controls.h"

namespace mfc {

namespace {

// The cast keeps the low 32 bits, so an answer of -1 stays -1 and indexes and counts keep their
// values.
int32_t toInt(win::LResult r) { return static_cast<int32_t>(r); }

// The pointer is valid only while the string lives unchanged, which is why each caller keeps its
// copy alive across the SendMessage call.
win::LParam textParam(const std::u16string& text) { return reinterpret_cast<win::LParam>(text.c_str()); }

}  // namespace

// ---- buttons and statics -----------------------------------------------------------------------

uint32_t CButton::GetCheck() const { return static_cast<uint32_t>(SendMessage(win::button::GetCheck)); }

void CButton::SetCheck(uint32_t check) { SendMessage(win::button::SetCheck, check); }

uint32_t CButton::GetState() const { return static_cast<uint32_t>(SendMessage(win::button::GetState)); }

void CButton::SetState(bool pushed) { SendMessage(win::button::SetState, pushed ? 1 : 0); }

// Only DrawItem is handled; the result 1 is written back to the sender, and false leaves every
// other message unhandled here.
bool CButton::OnChildNotify(uint32_t message, win::WParam, win::LParam lp, win::LResult* result) {
  if (message != win::msg::DrawItem) return false;
  DrawItem(reinterpret_cast<win::DrawItemInfo*>(lp));
  *result = 1;
  return true;
}

win::LParam CStatic::SetIcon(win::LParam icon) { return SendMessage(win::static_control::SetIcon, static_cast<win::WParam>(icon)); }

win::LParam CStatic::GetIcon() const { return SendMessage(win::static_control::GetIcon); }

bool CStatic::OnChildNotify(uint32_t message, win::WParam, win::LParam lp, win::LResult* result) {
  if (message != win::msg::DrawItem) return false;
  DrawItem(reinterpret_cast<win::DrawItemInfo*>(lp));
  *result = 1;
  return true;
}

// ---- edits -------------------------------------------------------------------------------------

void CEdit::SetSel(int32_t start, int32_t end) {
  SendMessage(win::edit::SetSelection, static_cast<win::WParam>(static_cast<intptr_t>(start)), end);
}

void CEdit::GetSel(int32_t& start, int32_t& end) const {
  // The control writes the selection's start and end through the two pointers.
  SendMessage(win::edit::GetSelection, reinterpret_cast<win::WParam>(&start), reinterpret_cast<win::LParam>(&end));
}

void CEdit::ReplaceSel(std::u16string_view text) {
  // A u16string_view need not end in a null, so the copy supplies a terminated buffer that
  // outlives the call.
  std::u16string copy(text);
  SendMessage(win::edit::ReplaceSelection, 0, textParam(copy));
}

void CEdit::LimitText(int32_t limit) { SendMessage(win::edit::LimitText, static_cast<win::WParam>(limit)); }

bool CEdit::SetReadOnly(bool readOnly) { return SendMessage(win::edit::SetReadOnly, readOnly ? 1 : 0) != 0; }

// ---- list boxes --------------------------------------------------------------------------------

int32_t CListBox::AddString(std::u16string_view text) {
  std::u16string copy(text);
  return toInt(SendMessage(win::list_box::AddString, 0, textParam(copy)));
}

int32_t CListBox::InsertString(int32_t index, std::u16string_view text) {
  std::u16string copy(text);
  return toInt(SendMessage(win::list_box::InsertString, static_cast<win::WParam>(static_cast<intptr_t>(index)), textParam(copy)));
}

int32_t CListBox::DeleteString(int32_t index) {
  return toInt(SendMessage(win::list_box::DeleteString, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

void CListBox::ResetContent() { SendMessage(win::list_box::ResetContent); }

int32_t CListBox::GetCount() const { return toInt(SendMessage(win::list_box::GetCount)); }

// The buffer is sized from GetTextLen plus one for the terminator the control writes, then
// trimmed: a length of 5 allocates 6 units and resize(5) drops the null. A negative length is
// returned before text is touched.
int32_t CListBox::GetText(int32_t index, std::u16string& text) const {
  int32_t length = GetTextLen(index);
  if (length < 0) return length;
  text.assign(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(win::list_box::GetText, static_cast<win::WParam>(index), reinterpret_cast<win::LParam>(text.data()));
  text.resize(static_cast<size_t>(length));
  return length;
}

int32_t CListBox::GetTextLen(int32_t index) const {
  return toInt(SendMessage(win::list_box::GetTextLength, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

int32_t CListBox::GetCurSel() const { return toInt(SendMessage(win::list_box::GetCurrentSelection)); }

int32_t CListBox::SetCurSel(int32_t index) {
  return toInt(SendMessage(win::list_box::SetCurrentSelection, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

int32_t CListBox::GetSel(int32_t index) const {
  return toInt(SendMessage(win::list_box::GetSelected, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

int32_t CListBox::SetSel(int32_t index, bool select) {
  // Unlike the other list-box calls, the selection flag travels in WParam and the row index in
  // LParam.
  return toInt(SendMessage(win::list_box::SetSelection, select ? 1 : 0, index));
}

int32_t CListBox::GetSelCount() const { return toInt(SendMessage(win::list_box::GetSelectedCount)); }

// rows must hold capacity slots; the answer is what the control reports, converted to int32.
int32_t CListBox::GetSelItems(int32_t capacity, int32_t* rows) const {
  return toInt(SendMessage(win::list_box::GetSelectedItems, static_cast<win::WParam>(capacity), reinterpret_cast<win::LParam>(rows)));
}

int32_t CListBox::SetItemData(int32_t index, uintptr_t data) {
  return toInt(SendMessage(win::list_box::SetItemData, static_cast<win::WParam>(index), static_cast<win::LParam>(data)));
}

uintptr_t CListBox::GetItemData(int32_t index) const {
  return static_cast<uintptr_t>(SendMessage(win::list_box::GetItemData, static_cast<win::WParam>(index)));
}

int32_t CListBox::GetCaretIndex() const { return toInt(SendMessage(win::list_box::GetCaretIndex)); }

int32_t CListBox::SetCaretIndex(int32_t index) {
  return toInt(SendMessage(win::list_box::SetCaretIndex, static_cast<win::WParam>(index)));
}

int32_t CListBox::GetTopIndex() const { return toInt(SendMessage(win::list_box::GetTopIndex)); }

int32_t CListBox::SetTopIndex(int32_t index) {
  return toInt(SendMessage(win::list_box::SetTopIndex, static_cast<win::WParam>(index)));
}

uint32_t CListBox::ItemFromPoint(CPoint point, bool& outside) const {
  // The answer packs the row in its low word and the outside flag in its high word: 0x00010003
  // gives row 3 with outside true.
  auto answer = static_cast<uintptr_t>(SendMessage(win::list_box::ItemFromPoint, 0, win::pointParam(point)));
  outside = win::highWord(answer) != 0;
  return win::lowWord(answer);
}

int32_t CListBox::GetItemRect(int32_t index, win::Rect* rect) const {
  return toInt(SendMessage(win::list_box::GetItemRect, static_cast<win::WParam>(index), reinterpret_cast<win::LParam>(rect)));
}

int32_t CListBox::FindStringExact(int32_t start, std::u16string_view text) const {
  std::u16string copy(text);
  return toInt(SendMessage(win::list_box::FindStringExact, static_cast<win::WParam>(static_cast<intptr_t>(start)), textParam(copy)));
}

// ---- drag list boxes ---------------------------------------------------------------------------

void CDragListBox::PreSubclassWindow() { win::makeDragList(m_hWnd); }

bool CDragListBox::BeginDrag(CPoint point) {
  // Resetting the mark to -1 forces DrawInsert to draw for any real row, even the one the previous
  // drag ended on; answering true accepts the drag.
  m_nLast = -1;
  DrawInsert(ItemFromPt(point));
  return true;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

uint32_t CDragListBox::Dragging(CPoint point) {
  DrawInsert(ItemFromPt(point));
  // The mark follows the cursor, and the move cursor is answered for every position.
  return static_cast<uint32_t>(win::drag_list::Move);
}

void CDragListBox::Dropped(int32_t sourceIndex, CPoint point) {
  // The mark is removed before the move so it is not left drawn over rows that shift.
  DrawInsert(-1);
  int32_t destination = ItemFromPt(point);
  // Dropping a row on itself or on the gap just below it leaves it where it is.
  if (sourceIndex < 0 || destination < 0 || destination == sourceIndex || destination == sourceIndex + 1) return;
  std::u16string text;
  GetText(sourceIndex, text);
  uintptr_t data = GetItemData(sourceIndex);
  DeleteString(sourceIndex);
  // Deleting the source shifts every later row up by one, so a destination below it moves up too:
  // source 1 dropped at gap 4 inserts at 3, between the original rows 3 and 4.
  if (sourceIndex < destination) --destination;
  // The index the control reports for the inserted row is the one the item data and selection are
  // given, so both follow the row wherever it landed.
  destination = InsertString(destination, text);
  SetItemData(destination, data);
  SetCurSel(destination);
}

void CDragListBox::DrawInsert(int32_t item) {
  // Repeated drag events over the same gap do nothing; m_nLast always holds the last item passed
  // to the window layer's mark drawing, which is done on the parent.
  if (item == m_nLast) return;
  win::drawDragInsertMark(win::parentOf(m_hWnd), m_hWnd, item);
  m_nLast = item;
}

int32_t CDragListBox::ItemFromPt(CPoint point) const { return win::dragListItemFromPoint(m_hWnd, point); }

bool CDragListBox::OnChildNotify(uint32_t message, win::WParam, win::LParam lp, win::LResult* result) {
  if (message != win::msg::DragList) return false;
  auto info = reinterpret_cast<win::DragListInfo*>(lp);
  CPoint point(info->cursor);
  switch (info->notification) {
    case win::drag_list::Begin: *result = BeginDrag(point) ? 1 : 0; break;
    case win::drag_list::Dragging: *result = Dragging(point); break;
    // The source row of a drop is taken as the list's current selection at that moment.
    case win::drag_list::Dropped: Dropped(GetCurSel(), point); *result = 0; break;
    case win::drag_list::Cancel: CancelDrag(point); *result = 0; break;
    // Unknown drag notifications return false and leave result untouched.
    default: return false;
  }
  return true;
}

// ---- combo boxes -------------------------------------------------------------------------------

int32_t CComboBox::AddString(std::u16string_view text) {
  std::u16string copy(text);
  return toInt(SendMessage(win::combo_box::AddString, 0, textParam(copy)));
}

int32_t CComboBox::InsertString(int32_t index, std::u16string_view text) {
  std::u16string copy(text);
  return toInt(SendMessage(win::combo_box::InsertString, static_cast<win::WParam>(static_cast<intptr_t>(index)), textParam(copy)));
}

int32_t CComboBox::DeleteString(int32_t index) {
  return toInt(SendMessage(win::combo_box::DeleteString, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

void CComboBox::ResetContent() { SendMessage(win::combo_box::ResetContent); }

int32_t CComboBox::GetCount() const { return toInt(SendMessage(win::combo_box::GetCount)); }

int32_t CComboBox::GetCurSel() const { return toInt(SendMessage(win::combo_box::GetCurrentSelection)); }

int32_t CComboBox::SetCurSel(int32_t index) {
  return toInt(SendMessage(win::combo_box::SetCurrentSelection, static_cast<win::WParam>(static_cast<intptr_t>(index))));
}

int32_t CComboBox::GetLBText(int32_t index, std::u16string& text) const {
  // Same pattern as CListBox::GetText, using the combo's own length message; a negative length
  // means no row and is returned before the buffer is touched.
  int32_t length = toInt(SendMessage(win::combo_box::GetItemTextLength, static_cast<win::WParam>(static_cast<intptr_t>(index))));
  if (length < 0) return length;
  text.assign(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(win::combo_box::GetItemText, static_cast<win::WParam>(index), reinterpret_cast<win::LParam>(text.data()));
  text.resize(static_cast<size_t>(length));
  return length;
}

int32_t CComboBox::SetItemData(int32_t index, uintptr_t data) {
  return toInt(SendMessage(win::combo_box::SetItemData, static_cast<win::WParam>(index), static_cast<win::LParam>(data)));
}

uintptr_t CComboBox::GetItemData(int32_t index) const {
  return static_cast<uintptr_t>(SendMessage(win::combo_box::GetItemData, static_cast<win::WParam>(index)));
}

int32_t CComboBox::FindStringExact(int32_t start, std::u16string_view text) const {
  std::u16string copy(text);
  return toInt(SendMessage(win::combo_box::FindStringExact, static_cast<win::WParam>(static_cast<intptr_t>(start)), textParam(copy)));
}

win::ImageList CComboBoxEx::SetImageList(CImageList* images) {
  return reinterpret_cast<win::ImageList>(
      SendMessage(win::combo_box::SetImageList, 0, reinterpret_cast<win::LParam>(images ? images->GetSafeHandle() : nullptr)));
}

int32_t CComboBoxEx::InsertItem(const win::ComboItem* item) {
  // The control reads the item through the pointer during the call.
  return toInt(SendMessage(win::combo_box::InsertItem, 0, reinterpret_cast<win::LParam>(item)));
}

void CComboBox::ShowDropDown(bool show) { SendMessage(win::combo_box::ShowDropDown, show ? 1 : 0); }

bool CComboBox::GetDroppedState() const { return SendMessage(win::combo_box::GetDroppedState) != 0; }

// ---- trackbars and spin buttons ----------------------------------------------------------------

int32_t CSliderCtrl::GetPos() const { return toInt(SendMessage(win::trackbar::GetPosition)); }

void CSliderCtrl::SetPos(int32_t position) { SendMessage(win::trackbar::SetPosition, 1, position); }

int32_t CSliderCtrl::GetRangeMin() const { return toInt(SendMessage(win::trackbar::GetRangeMinimum)); }

int32_t CSliderCtrl::GetRangeMax() const { return toInt(SendMessage(win::trackbar::GetRangeMaximum)); }

void CSliderCtrl::GetRange(int32_t& minimum, int32_t& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}

void CSliderCtrl::SetRange(int32_t minimum, int32_t maximum, bool redraw) {
  // The minimum is set without redraw so at most one redraw happens, after the maximum is in
  // place.
  SetRangeMin(minimum, false);
  SetRangeMax(maximum, redraw);
}

// The redraw flag travels in WParam and the bound in LParam.
void CSliderCtrl::SetRangeMin(int32_t minimum, bool redraw) { SendMessage(win::trackbar::SetRangeMinimum, redraw, minimum); }

void CSliderCtrl::SetRangeMax(int32_t maximum, bool redraw) { SendMessage(win::trackbar::SetRangeMaximum, redraw, maximum); }

int32_t CSliderCtrl::GetLineSize() const { return toInt(SendMessage(win::trackbar::GetLineSize)); }

int32_t CSliderCtrl::SetLineSize(int32_t size) { return toInt(SendMessage(win::trackbar::SetLineSize, 0, size)); }

int32_t CSliderCtrl::GetPageSize() const { return toInt(SendMessage(win::trackbar::GetPageSize)); }

int32_t CSliderCtrl::SetPageSize(int32_t size) { return toInt(SendMessage(win::trackbar::SetPageSize, 0, size)); }

void CSpinButtonCtrl::SetRange32(int32_t minimum, int32_t maximum) {
  // The minimum travels in WParam and the maximum in LParam.
  SendMessage(win::up_down::SetRange, static_cast<win::WParam>(static_cast<intptr_t>(minimum)), maximum);
}

void CSpinButtonCtrl::GetRange32(int32_t& minimum, int32_t& maximum) const {
  // The control writes both bounds through the pointers.
  SendMessage(win::up_down::GetRange, reinterpret_cast<win::WParam>(&minimum), reinterpret_cast<win::LParam>(&maximum));
}

int32_t CSpinButtonCtrl::SetPos32(int32_t position) { return toInt(SendMessage(win::up_down::SetPosition, 0, position)); }

int32_t CSpinButtonCtrl::GetPos32() const { return toInt(SendMessage(win::up_down::GetPosition)); }

bool CSpinButtonCtrl::SetAccel(int32_t count, const win::Acceleration* table) {
  // table must hold count entries; true when the control reports success.
  return SendMessage(win::up_down::SetAcceleration, static_cast<win::WParam>(count), reinterpret_cast<win::LParam>(table)) != 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  // A null buddy sends a null handle; the previous buddy's handle comes back as a window object
  // through FromHandle.
  return FromHandle(win::windowFromParam(
      SendMessage(win::up_down::SetBuddy, reinterpret_cast<win::WParam>(buddy ? buddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return FromHandle(win::windowFromParam(SendMessage(win::up_down::GetBuddy))); }

bool CToolTipCtrl::Create(CWnd* parent) {
  // No window is made: the parent is remembered and the tools cleared, and success needs a parent
  // that has a window.
  m_parent = parent;
  m_tools.clear();
  return parent != nullptr && parent->m_hWnd != nullptr;
}

bool CToolTipCtrl::AddTool(CWnd* tool, std::u16string_view text) {
  // Fails before Create, after DestroyWindow, or for a tool without a window; the same window may
  // be added twice, and ShownText then shows its first text.
  if (m_parent == nullptr || tool == nullptr || tool->m_hWnd == nullptr) return false;
  m_tools.push_back({tool->m_hWnd, std::u16string(text)});
  return true;
}

void CToolTipCtrl::Activate(bool activate) { m_active = activate; }

void CToolTipCtrl::RelayEvent(const win::Msg* m) {
  // Only mouse moves update the hover window, so it stays on the last window the mouse moved over.
  if (m != nullptr && m->message == win::msg::MouseMove) m_hover = m->window;
}

std::u16string CToolTipCtrl::ShownText() const {
  if (!m_active) return {};
  for (const Tool& tool : m_tools) {
    // The first tool registered for the hovered window wins, and a tool whose window no longer
    // exists shows nothing.
    if (tool.window == m_hover && win::isWindow(tool.window)) return tool.text;
  }
  return {};
}

bool CToolTipCtrl::DestroyWindow() {
  // Resets every member to its constructed state; true only when a parent had been set by Create.
  const bool made = m_parent != nullptr;
  m_parent = nullptr;
  m_tools.clear();
  m_active = false;
  m_hover = nullptr;
  return made;
}

}  // namespace mfc
