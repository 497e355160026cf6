// The list box, and the drag list a list box becomes on request.
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/internal.h"
#include "platform/win/item_list.h"
#include "platform/win/machine.h"

namespace win {

namespace {

// Per-window state, attached on Create. `current` serves single-selection lists, while
// multiple-selection lists use each row's `selected` flag. `caret` is the focused row, `anchor` is
// where an extended shift range starts, and `top` is the first row shown. `dragging` stays true
// from an accepted drag Begin until the drag ends.
struct ListBoxState : detail::WindowExtra {
  detail::ItemList rows;
  LResult current = -1;  // the selection of a single-selection list
  LResult caret = -1;
  LResult anchor = -1;
  LResult top = 0;
  bool dragList = false;
  bool dragging = false;
};

// The list box's message numbers for the shared row operations answered by ItemList.
constexpr detail::ItemMessage kItemMessages[] = {
    {list_box::AddString, detail::ItemOp::Add},         {list_box::InsertString, detail::ItemOp::Insert},
    {list_box::DeleteString, detail::ItemOp::Delete},   {list_box::ResetContent, detail::ItemOp::Reset},
    {list_box::GetCount, detail::ItemOp::Count},        {list_box::GetText, detail::ItemOp::GetText},
    {list_box::GetTextLength, detail::ItemOp::GetTextLength}, {list_box::SetItemData, detail::ItemOp::SetData},
    {list_box::GetItemData, detail::ItemOp::GetData},   {list_box::FindStringExact, detail::ItemOp::FindExact},
};

// Either style makes the list a multiple-selection list.
bool multiple(Window w) { return windowStyle(w) & (list_box::MultipleSelection | list_box::ExtendedSelection); }

void notify(Window w, uint32_t code) {
  // Notifications reach the parent only when the list has the Notify style.
  if (windowStyle(w) & list_box::Notify) detail::notifyParent(w, code);
}

LResult rowAt(Window w, const ListBoxState& s, Point p) {
  if (p.y < 0) return -1;
  // Rows are kListItemHeight tall, counted from the top row, so a point in the second band gives
  // top + 1. A point above the client area or past the last row gives -1.
  LResult row = s.top + p.y / kListItemHeight;
  return s.rows.valid(row) ? row : -1;
}

void afterRemoval(ListBoxState& s, LResult removed) {
  // -2 comes from Reset and clears every index.
  if (removed == -2) {
    s.current = s.caret = s.anchor = -1;
    s.top = 0;
    return;
  }
  // An index on the removed row becomes -1, and later indexes move up by one; removing row 2 turns
  // caret 5 into 4. `top` is left as it is.
  auto shift = [removed](LResult& v) {
    if (v == removed) v = -1;
    else if (v > removed) --v;
  };
  shift(s.current);
  shift(s.caret);
  shift(s.anchor);
}

void selectOnly(ListBoxState& s, LResult row) {
  // A row of -1, or any invalid row, leaves nothing selected.
  for (auto& item : s.rows.items) item.selected = false;
  if (s.rows.valid(row)) s.rows.items[static_cast<size_t>(row)].selected = true;
}

// What a click or a key does to the selection.
void pick(Window w, ListBoxState& s, LResult row, bool toggle, bool extend) {
  // `row` must be a valid row, since it is used as an index without a check; the callers check it.
  // The caret always follows the row.
  uint32_t st = windowStyle(w);
  if (st & list_box::ExtendedSelection) {
    // Shift with a valid anchor selects anchor..row in either direction, replacing the selection
    // unless Control is also held. The anchor stays where it was.
    if (extend && s.rows.valid(s.anchor)) {
      if (!toggle) selectOnly(s, -1);
      for (LResult i = std::min(s.anchor, row); i <= std::max(s.anchor, row); ++i)
        s.rows.items[static_cast<size_t>(i)].selected = true;
    } else if (toggle) {
      // Control alone toggles the row and moves the anchor to it.
      s.rows.items[static_cast<size_t>(row)].selected = !s.rows.items[static_cast<size_t>(row)].selected;
      s.anchor = row;
    } else {
      selectOnly(s, row);
      s.anchor = row;
    }
  } else if (st & list_box::MultipleSelection) {
    // A multiple-selection list toggles the row on every pick.
    s.rows.items[static_cast<size_t>(row)].selected = !s.rows.items[static_cast<size_t>(row)].selected;
  } else {
    // A single-selection list only moves `current`.
    s.current = row;
  }
  s.caret = row;
  invalidate(w, true);
}

// The cursor position, in screen coordinates, goes with every drag notification.
DragListInfo dragInfo(Window w, uint32_t notification) { return DragListInfo{notification, w, cursorPos()}; }

LResult tellParent(Window w, uint32_t notification) {
  DragListInfo info = dragInfo(w, notification);
  // The parent's answer matters only for Begin, where a nonzero answer starts the drag.
  return sendMessage(parentOf(w), msg::DragList, static_cast<WParam>(controlId(w)), reinterpret_cast<LParam>(&info));
}

void endDrag(Window w, ListBoxState& s, uint32_t how) {
  if (!s.dragging) return;
  // The flag is cleared before capture is released. A nested call, such as one from
  // CaptureChanged, then returns at once, so the parent gets a single end notification.
  s.dragging = false;
  if (captureWindow() == w) releaseCapture();
  tellParent(w, how);
}

LResult listBoxProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    // State is attached only here; messages to a window without it go to defWindowProc.
    detail::record(w)->extra = std::make_shared<ListBoxState>();
    return 0;
  }
  auto s = detail::extraOf<ListBoxState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);
  auto index = static_cast<LResult>(static_cast<intptr_t>(wp));

  if (auto op = detail::itemOpFor(message, kItemMessages, std::size(kItemMessages))) {
    LResult removed = -1;
    // Sorted insertion applies only to Add under the Sort style, so InsertString keeps the index
    // it is given.
    auto result = s->rows.answer(*op, wp, lp, (windowStyle(w) & list_box::Sort) && *op == detail::ItemOp::Add, &removed);
    // Delete and Reset move the selection indexes to match.
    if (removed != -1) afterRemoval(*s, removed);
    // Only ops that change rows repaint the list.
    if (*op != detail::ItemOp::Count && *op != detail::ItemOp::GetText && *op != detail::ItemOp::GetTextLength &&
        *op != detail::ItemOp::GetData && *op != detail::ItemOp::FindExact)
      invalidate(w, true);
    // The result always has a value here, because the op came from the table.
    return *result;
  }

  switch (message) {
    case msg::GetDialogCode:
      return dialog_code::WantArrows | dialog_code::WantChars;
    case list_box::GetCurrentSelection:
      // A multiple-selection list answers with its caret row.
      return multiple(w) ? s->caret : s->current;
    case list_box::SetCurrentSelection:
      // Only single-selection lists accept this. An index of -1 clears current and caret, and the
      // answer is then kListError.
      if (multiple(w)) return kListError;
      if (index != -1 && !s->rows.valid(index)) return kListError;
      s->current = s->caret = index;
      invalidate(w, true);
      return index == -1 ? kListError : index;
    case list_box::GetSelected:
      if (!s->rows.valid(index)) return kListError;
      // A multiple-selection list answers with the row's flag; otherwise 1 only for the current
      // row.
      return multiple(w) ? s->rows.items[static_cast<size_t>(index)].selected : index == s->current;
    case list_box::SetSelection: {
      if (!multiple(w)) return kListError;
      // lParam is the row and wParam the new state; row -1 applies the state to every row.
      auto row = static_cast<LResult>(lp);
      if (row == -1) {
        for (auto& item : s->rows.items) item.selected = wp != 0;
      } else if (s->rows.valid(row)) {
        s->rows.items[static_cast<size_t>(row)].selected = wp != 0;
      } else {
        return kListError;
      }
      invalidate(w, true);
      return 0;
    }
    case list_box::GetSelectedCount:
      if (!multiple(w)) return kListError;
      return std::count_if(s->rows.items.begin(), s->rows.items.end(), [](const auto& i) { return i.selected; });
    case list_box::GetSelectedItems: {
      if (!multiple(w)) return kListError;
      auto out = reinterpret_cast<int32_t*>(lp);
      LResult n = 0;
      // wParam is the capacity of `out`, and the loop stops once that many rows are written.
      for (size_t i = 0; i < s->rows.items.size() && static_cast<WParam>(n) < wp; ++i)
        if (s->rows.items[i].selected) out[n++] = static_cast<int32_t>(i);
      return n;
    }
    case list_box::GetCaretIndex:
      return s->caret;
    case list_box::SetCaretIndex:
      if (!s->rows.valid(index)) return kListError;
      s->caret = index;
      return 0;
    case list_box::GetTopIndex:
      return s->top;
    case list_box::SetTopIndex:
      if (!s->rows.valid(index)) return kListError;
      s->top = index;
      invalidate(w, true);
      return 0;
    case list_box::ItemFromPoint: {
      Point p = pointFromParam(lp);
      // Unlike rowAt, this always answers with a row clamped into range; the high word is 1 when
      // the point lies outside. With 3 rows and a point below them, it answers row 2 with the high
      // word 1. An empty list answers row 0.
      LResult row = s->top + std::max(0, p.y) / kListItemHeight;
      bool outside = row >= s->rows.count() || p.x < 0 || p.x >= clientRect(w).width();
      row = std::clamp<LResult>(row, 0, std::max<LResult>(0, s->rows.count() - 1));
      return static_cast<LResult>(makeWParam(static_cast<uint32_t>(row), outside ? 1 : 0));
    }
    case list_box::GetItemRect: {
      if (!s->rows.valid(index)) return kListError;
      auto out = reinterpret_cast<Rect*>(lp);
      // Positions are relative to the top row, so rows above it get a negative y.
      int32_t y = static_cast<int32_t>(index - s->top) * kListItemHeight;
      *out = Rect{0, y, clientRect(w).width(), y + kListItemHeight};
      return 0;
    }
    case msg::LButtonDown:
    case msg::LButtonDoubleClick: {
      setFocus(w);
      LResult row = rowAt(w, *s, pointFromParam(lp));
      if (row >= 0) {
        // Control toggles the row and Shift extends the range; see pick.
        pick(w, *s, row, wp & mouse_keys::Control, wp & mouse_keys::Shift);
        notify(w, message == msg::LButtonDown ? list_box::SelectionChange : list_box::DoubleClick);
      }
      // The window is checked again because the parent handled the notification just sent. A drag
      // starts only on a button down in a drag list, and only when the parent answers Begin with
      // nonzero.
      if (message == msg::LButtonDown && isWindow(w) && s->dragList && tellParent(w, drag_list::Begin)) {
        s->dragging = true;
        setCapture(w);
      }
      return 0;
    }
    case msg::MouseMove:
      if (s->dragging) tellParent(w, drag_list::Dragging);
      return 0;
    case msg::LButtonUp:
      endDrag(w, *s, drag_list::Dropped);
      return 0;
    case msg::CaptureChanged:
      // lParam names the window that gets the capture; losing it to another window cancels the
      // drag.
      if (windowFromParam(lp) != w) endDrag(w, *s, drag_list::Cancel);
      return 0;
    case msg::KeyDown: {
      // Escape cancels only while dragging. Otherwise it leaves `to` equal to `from`, so nothing
      // happens.
      if (s->dragging && wp == key::Escape) {
        endDrag(w, *s, drag_list::Cancel);
        return 0;
      }
      // With no selection, `from` is -1, so Down moves to row 0.
      LResult from = multiple(w) ? s->caret : s->current;
      LResult to = from;
      if (wp == key::Up) to = from - 1;
      if (wp == key::Down) to = from + 1;
      if (wp == key::Home) to = 0;
      if (wp == key::End) to = s->rows.count() - 1;
      // Space toggles the caret row only under MultipleSelection, not ExtendedSelection.
      if (wp == key::Space && (windowStyle(w) & list_box::MultipleSelection) && s->rows.valid(from)) {
        pick(w, *s, from, true, false);
        notify(w, list_box::SelectionChange);
      } else if (to != from && s->rows.valid(to)) {
        // Shift is read from the queued key state, as the message saw it.
        pick(w, *s, to, false, keyState(key::Shift) != 0);
        notify(w, list_box::SelectionChange);
      }
      return 0;
    }
    case msg::SetFocus:
      notify(w, list_box::SetFocus);
      return 0;
    case msg::KillFocus:
      notify(w, list_box::KillFocus);
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

bool makeDragList(Window listBox) {
  auto s = detail::extraOf<ListBoxState>(listBox);
  // Only single-selection lists can become drag lists.
  if (!s || multiple(listBox)) return false;
  s->dragList = true;
  return true;
}

int32_t dragListItemFromPoint(Window listBox, Point screen) {
  auto s = detail::extraOf<ListBoxState>(listBox);
  if (!s) return -1;
  Point p = screenToClient(listBox, screen);
  // A point left or right of the client area gives -1, as does one above it.
  if (p.x < 0 || p.x >= clientRect(listBox).width()) return -1;
  LResult row = rowAt(listBox, *s, p);
  // Below the last row is the place after it.
  if (row < 0 && p.y >= 0 && p.y < clientRect(listBox).height()) row = s->rows.count();
  return static_cast<int32_t>(row);
}

void drawDragInsertMark(Window parent, Window listBox, int32_t item) {
  // Draws into the parent's client area. It first erases an 8-pixel strip left of the list,
  // reaching 5 pixels above and below it. An item of -1 only erases.
  Dc dc = getDc(parent);
  if (!dc) return;
  Rect list = rectInParent(listBox);
  // The mark is an arrow in the margin left of the list, pointing at the gap above the row.
  GdiObject background = createSolidBrush(rgb(240, 240, 240));
  fillRect(dc, {list.left - 9, list.top - 5, list.left - 1, list.bottom + 5}, background);
  deleteObject(background);
  if (item >= 0) {
    auto s = detail::extraOf<ListBoxState>(listBox);
    // This is the top edge of the row in the parent's coordinates, shifted by the list's scroll
    // position. An item equal to the count marks the edge below the last row.
    int32_t y = list.top + static_cast<int32_t>(item - (s ? s->top : 0)) * kListItemHeight;
    GdiObject brush = createSolidBrush(0);
    GdiObject old = selectObject(dc, brush);
    polygon(dc, {{list.left - 8, y - 4}, {list.left - 2, y}, {list.left - 8, y + 4}});
    selectObject(dc, old);
    deleteObject(brush);
  }
  releaseDc(parent, dc);
}

void detail::registerListBoxClass() { registerClass(WindowClass{kListBoxClass, listBoxProc, rgb(255, 255, 255), true}); }

}  // namespace win
