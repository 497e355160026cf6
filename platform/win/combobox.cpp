// The combo box: a field and a list that drops below it, its rows with pictures of an image list
// when it has one. The window is as high as the field; the dropped list lies below it and takes
// the mouse while it is open.
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/internal.h"
#include "platform/win/item_list.h"

namespace win {

namespace {

struct ComboState : detail::WindowExtra {
  detail::ItemList rows;
  LResult current = -1;
  LResult highlighted = -1;  // the row under the mouse in the open list
  bool dropped = false;
  ImageList images = nullptr;
};

// Rows are as high as the pictures beside them, at least as high as text.
int32_t rowHeight(const ComboState& s) {
  Size size{};
  return s.images && imageListImageSize(s.images, size) ? std::max(kListItemHeight, size.cy) : kListItemHeight;
}

constexpr detail::ItemMessage kItemMessages[] = {
    {combo_box::AddString, detail::ItemOp::Add},         {combo_box::InsertString, detail::ItemOp::Insert},
    {combo_box::DeleteString, detail::ItemOp::Delete},   {combo_box::ResetContent, detail::ItemOp::Reset},
    {combo_box::GetCount, detail::ItemOp::Count},        {combo_box::GetItemText, detail::ItemOp::GetText},
    {combo_box::GetItemTextLength, detail::ItemOp::GetTextLength}, {combo_box::SetItemData, detail::ItemOp::SetData},
    {combo_box::GetItemData, detail::ItemOp::GetData},   {combo_box::FindStringExact, detail::ItemOp::FindExact},
};

// The field shows the selected row.
void select(Window w, ComboState& s, LResult row) {
  s.current = s.rows.valid(row) ? row : -1;
  std::u16string text = s.current >= 0 ? s.rows.items[static_cast<size_t>(s.current)].text : std::u16string();
  defWindowProc(w, msg::SetText, 0, reinterpret_cast<LParam>(text.c_str()));
}

void open(Window w, ComboState& s) {
  if (s.dropped) return;
  detail::notifyParent(w, combo_box::DropDownOpened);
  if (!isWindow(w)) return;
  s.dropped = true;
  s.highlighted = s.current;
  setCapture(w);
  invalidate(w, true);
}

// Closes the list, keeping the highlighted row when asked.
void close(Window w, ComboState& s, bool accept) {
  if (!s.dropped) return;
  s.dropped = false;
  if (captureWindow() == w) releaseCapture();
  invalidate(w, true);
  bool changed = accept && s.highlighted >= 0 && s.highlighted != s.current;
  if (accept && s.highlighted >= 0) select(w, s, s.highlighted);
  detail::notifyParent(w, accept ? combo_box::SelectionEndOk : combo_box::SelectionEndCancel);
  if (isWindow(w)) detail::notifyParent(w, combo_box::CloseUp);
  if (changed && isWindow(w)) detail::notifyParent(w, combo_box::SelectionChange);
}

LResult rowInList(Window w, const ComboState& s, Point p) {
  if (p.x < 0 || p.x >= clientRect(w).width() || p.y < kComboFieldHeight) return -1;
  LResult row = (p.y - kComboFieldHeight) / rowHeight(s);
  return s.rows.valid(row) ? row : -1;
}

LResult comboProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<ComboState>();
    return 0;
  }
  auto s = detail::extraOf<ComboState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);

  if (auto op = detail::itemOpFor(message, kItemMessages, std::size(kItemMessages))) {
    LResult removed = -1;
    auto result = s->rows.answer(*op, wp, lp, (windowStyle(w) & combo_box::Sort) && *op == detail::ItemOp::Add, &removed);
    if (removed == -2 || removed == s->current) select(w, *s, -1);
    else if (removed >= 0 && removed < s->current) --s->current;
    return *result;
  }

  switch (message) {
    case msg::Size:
      // The window keeps the height of the field; what the template gave is the list's room.
      if (highWord(static_cast<uintptr_t>(lp)) != kComboFieldHeight)
        setWindowPosition(w, 0, 0, static_cast<int32_t>(lowWord(static_cast<uintptr_t>(lp))), kComboFieldHeight,
                          position::NoMove | position::NoZOrder);
      return 0;
    case msg::GetDialogCode:
      return dialog_code::WantArrows | dialog_code::WantChars;
    case combo_box::GetCurrentSelection:
      return s->current;
    case combo_box::SetCurrentSelection: {
      auto row = static_cast<LResult>(static_cast<intptr_t>(wp));
      select(w, *s, row);
      return s->rows.valid(row) ? row : kListError;
    }
    case combo_box::ShowDropDown:
      if (wp)
        open(w, *s);
      else
        close(w, *s, false);
      return 1;
    case combo_box::GetDroppedState:
      return s->dropped ? 1 : 0;
    case combo_box::SetImageList: {
      ImageList previous = s->images;
      s->images = reinterpret_cast<ImageList>(lp);
      invalidate(w, true);
      return reinterpret_cast<LResult>(previous);
    }
    case combo_box::GetImageList:
      return reinterpret_cast<LResult>(s->images);
    case combo_box::InsertItem: {
      const auto* item = reinterpret_cast<const ComboItem*>(lp);
      if (!item) return kListError;
      LResult at = s->rows.answer(detail::ItemOp::Insert, static_cast<WParam>(static_cast<intptr_t>(item->index)),
                                  reinterpret_cast<LParam>(item->text), false, nullptr)
                       .value_or(kListError);
      if (at < 0) return kListError;
      detail::ListItem& row = s->rows.items[static_cast<size_t>(at)];
      row.image = item->image;
      row.selectedImage = item->selectedImage;
      if (at <= s->current) ++s->current;
      return at;
    }
    case combo_box::GetItem: {
      auto* item = reinterpret_cast<ComboItem*>(lp);
      if (!item || !s->rows.valid(item->index)) return 0;
      const detail::ListItem& row = s->rows.items[static_cast<size_t>(item->index)];
      item->image = row.image;
      item->selectedImage = row.selectedImage;
      return 1;
    }
    case combo_box::GetItemHeight:
      return rowHeight(*s);
    case msg::LButtonDown: {
      Point p = pointFromParam(lp);
      if (!s->dropped) {
        setFocus(w);
        if (isWindow(w)) open(w, *s);
      } else if (rowInList(w, *s, p) < 0) {
        close(w, *s, false);
      }
      return 0;
    }
    case msg::MouseMove:
      if (s->dropped)
        if (LResult row = rowInList(w, *s, pointFromParam(lp)); row >= 0) s->highlighted = row;
      return 0;
    case msg::LButtonUp:
      if (s->dropped)
        if (LResult row = rowInList(w, *s, pointFromParam(lp)); row >= 0) {
          s->highlighted = row;
          close(w, *s, true);
        }
      return 0;
    case msg::KeyDown: {
      if (s->dropped && (wp == key::Enter || wp == key::Escape)) {
        close(w, *s, wp == key::Enter);
        return 0;
      }
      LResult to = s->current;
      if (wp == key::Up) to = s->current - 1;
      if (wp == key::Down) to = s->current + 1;
      if (wp == key::Home) to = 0;
      if (wp == key::End) to = s->rows.count() - 1;
      if (to != s->current && s->rows.valid(to)) {
        select(w, *s, to);
        s->highlighted = to;
        detail::notifyParent(w, combo_box::SelectionChange);
      }
      return 0;
    }
    case msg::CaptureChanged:
      if (windowFromParam(lp) != w) close(w, *s, false);
      return 0;
    case msg::SetFocus:
      detail::notifyParent(w, combo_box::SetFocus);
      return 0;
    case msg::KillFocus:
      close(w, *s, false);
      if (isWindow(w)) detail::notifyParent(w, combo_box::KillFocus);
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void detail::registerComboBoxClass() { registerClass(WindowClass{kComboBoxClass, comboProc, rgb(255, 255, 255), true}); }

}  // namespace win
