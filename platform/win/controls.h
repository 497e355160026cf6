// The standard controls: class names, styles, messages and the notifications they send their parent
// (Command with the control's id and a code, or Notify with a header).
#pragma once

#include <cstdint>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

inline constexpr char16_t kButtonClass[] = u"Button";
inline constexpr char16_t kStaticClass[] = u"Static";
inline constexpr char16_t kEditClass[] = u"Edit";
inline constexpr char16_t kListBoxClass[] = u"ListBox";
inline constexpr char16_t kComboBoxClass[] = u"ComboBox";
inline constexpr char16_t kTrackbarClass[] = u"Trackbar";
inline constexpr char16_t kUpDownClass[] = u"UpDown";
inline constexpr char16_t kDialogClass[] = u"#Dialog";

// Control geometry that has no font to measure.
inline constexpr int32_t kListItemHeight = 16;
inline constexpr int32_t kComboFieldHeight = 22;
inline constexpr int32_t kTrackbarThumbWidth = 10;

namespace button {
// Kinds (style & KindMask).
inline constexpr uint32_t Push = 0x0, DefaultPush = 0x1, CheckBox = 0x2, AutoCheckBox = 0x3, Radio = 0x4,
                          GroupBox = 0x7, AutoRadio = 0x9, OwnerDraw = 0xB, KindMask = 0xF;
inline constexpr uint32_t Unchecked = 0, Checked = 1, Indeterminate = 2;
// Messages.
inline constexpr uint32_t GetCheck = 0x1000, SetCheck = 0x1001, GetState = 0x1002, SetState = 0x1003,
                          SetKind = 0x1004, Click = 0x1005;
inline constexpr uint32_t StatePushed = 0x4, StateFocus = 0x8;
// Notifications.
inline constexpr uint32_t Clicked = 0, SetFocus = 6, KillFocus = 7;
}  // namespace button

namespace static_control {
inline constexpr uint32_t Left = 0x0, Center = 0x1, Right = 0x2, Icon = 0x3, OwnerDraw = 0xD,
                          EtchedHorizontal = 0x10, EtchedFrame = 0x12, KindMask = 0x1F, Notify = 0x100;
inline constexpr uint32_t SetIcon = 0x1010, GetIcon = 0x1011;  // wParam: the icon (a cursor-like handle)
inline constexpr uint32_t Clicked = 0;
}  // namespace static_control

namespace edit {
inline constexpr uint32_t Center = 0x1, Right = 0x2, Multiline = 0x4, Password = 0x20, AutoHScroll = 0x80,
                          ReadOnly = 0x800, WantReturn = 0x1000, Number = 0x2000;
// GetSelection: wParam int32_t* start, lParam int32_t* end. SetSelection: wParam start, lParam end
// (end -1: to the end). ReplaceSelection: lParam const char16_t*.
inline constexpr uint32_t GetSelection = 0x1020, SetSelection = 0x1021, ReplaceSelection = 0x1022,
                          LimitText = 0x1023, GetLimit = 0x1024, SetReadOnly = 0x1025, GetModify = 0x1026,
                          SetModify = 0x1027;
inline constexpr uint32_t SetFocus = 0x100, KillFocus = 0x200, Change = 0x300, Update = 0x400, MaxText = 0x501;
}  // namespace edit

// Answers of list and combo boxes: a failure, and "no room".
inline constexpr LResult kListError = -1;

namespace list_box {
inline constexpr uint32_t Notify = 0x1, Sort = 0x2, MultipleSelection = 0x8, HasStrings = 0x40,
                          ExtendedSelection = 0x800;
// AddString/InsertString: lParam const char16_t* (InsertString wParam: index, -1 the end).
// GetText: wParam index, lParam char16_t* (GetTextLength first). GetSelectedItems: wParam capacity,
// lParam int32_t*. SetSelection (multiple-selection lists): wParam select, lParam index (-1 all).
// ItemFromPoint: lParam client point; answers the index in the low word, 1 in the high word when
// the point lies below the last item.
inline constexpr uint32_t AddString = 0x1030, InsertString = 0x1031, DeleteString = 0x1032, ResetContent = 0x1033,
                          GetCount = 0x1034, GetText = 0x1035, GetTextLength = 0x1036, GetCurrentSelection = 0x1037,
                          SetCurrentSelection = 0x1038, GetSelected = 0x1039, SetSelection = 0x103A,
                          GetSelectedCount = 0x103B, GetSelectedItems = 0x103C, SetItemData = 0x103D,
                          GetItemData = 0x103E, GetCaretIndex = 0x103F, SetCaretIndex = 0x1040, GetTopIndex = 0x1041,
                          SetTopIndex = 0x1042, ItemFromPoint = 0x1043, GetItemRect = 0x1044,
                          FindStringExact = 0x1045;
inline constexpr uint32_t SelectionChange = 1, DoubleClick = 2, SetFocus = 4, KillFocus = 5;
}  // namespace list_box

// A list box made a drag list tells its parent about drags with msg::DragList.
namespace drag_list {
inline constexpr uint32_t Begin = 1, Dragging = 2, Dropped = 3, Cancel = 4;
// What Dragging answers: the cursor to show.
inline constexpr LResult Stop = 1, Copy = 2, Move = 3;
}  // namespace drag_list
struct DragListInfo {
  uint32_t notification = 0;
  Window list = nullptr;
  Point cursor{};  // on the screen
};
WIN_API bool makeDragList(Window listBox);
// The row under a screen point, -1 when there is none.
WIN_API int32_t dragListItemFromPoint(Window listBox, Point screen);
// Draws (or, with -1, removes) the insertion mark beside the row, on the parent.
WIN_API void drawDragInsertMark(Window parent, Window listBox, int32_t item);

namespace combo_box {
inline constexpr uint32_t Simple = 0x1, DropDown = 0x2, DropDownList = 0x3, KindMask = 0x3, Sort = 0x100,
                          HasStrings = 0x200;
// Same arguments as the list box messages of the same names.
inline constexpr uint32_t AddString = 0x1050, InsertString = 0x1051, DeleteString = 0x1052, ResetContent = 0x1053,
                          GetCount = 0x1054, GetItemText = 0x1055, GetItemTextLength = 0x1056,
                          GetCurrentSelection = 0x1057, SetCurrentSelection = 0x1058, SetItemData = 0x1059,
                          GetItemData = 0x105A, FindStringExact = 0x105B, ShowDropDown = 0x105C,
                          GetDroppedState = 0x105D;
// Pictures beside the rows. SetImageList: lParam the list (the combo does not own it), answers the
// one it replaces. InsertItem: lParam const ComboItem* (index -1: the end). GetItem: lParam
// ComboItem*, the row `index` names; fills its two images. GetItemHeight: a row's height in the
// dropped list, the pictures' height when they are taller than the text.
inline constexpr uint32_t SetImageList = 0x105E, GetImageList = 0x105F, InsertItem = 0x1060, GetItem = 0x1061,
                          GetItemHeight = 0x1062;
inline constexpr uint32_t SelectionChange = 1, DoubleClick = 2, SetFocus = 3, KillFocus = 4, EditChange = 5,
                          DropDownOpened = 7, CloseUp = 8, SelectionEndOk = 9, SelectionEndCancel = 10;
}  // namespace combo_box
struct ComboItem {
  int32_t index = -1;
  const char16_t* text = nullptr;
  int32_t image = -1;          // in the combo's image list; -1: none
  int32_t selectedImage = -1;  // shown while the row is highlighted
};

namespace trackbar {
inline constexpr uint32_t AutoTicks = 0x1, Vertical = 0x2, Both = 0x8, NoTicks = 0x10;
// SetPosition: wParam redraw, lParam position. SetRangeMinimum/Maximum: wParam redraw, lParam value.
inline constexpr uint32_t GetPosition = 0x1070, SetPosition = 0x1071, GetRangeMinimum = 0x1072,
                          GetRangeMaximum = 0x1073, SetRangeMinimum = 0x1074, SetRangeMaximum = 0x1075,
                          GetLineSize = 0x1076, SetLineSize = 0x1077, GetPageSize = 0x1078, SetPageSize = 0x1079,
                          GetThumbRect = 0x107A;
}  // namespace trackbar

namespace up_down {
inline constexpr uint32_t Wrap = 0x1, SetBuddyInt = 0x2, AlignRight = 0x4, AlignLeft = 0x8, AutoBuddy = 0x10,
                          ArrowKeys = 0x20, Horizontal = 0x40;
// SetRange: wParam minimum, lParam maximum (int32). GetRange: wParam int32_t*, lParam int32_t*.
// SetAcceleration: wParam count, lParam const Acceleration*. SetBuddy: wParam the window.
inline constexpr uint32_t SetRange = 0x1090, GetRange = 0x1091, SetPosition = 0x1092, GetPosition = 0x1093,
                          SetAcceleration = 0x1094, GetAcceleration = 0x1095, SetBuddy = 0x1096, GetBuddy = 0x1097;
// Notify code, sent before the position changes; a nonzero answer keeps the position.
inline constexpr int32_t DeltaPosition = -722;
}  // namespace up_down
struct Acceleration {
  uint32_t seconds = 0;
  uint32_t increment = 1;
};
struct UpDownNotify {
  NotifyHeader header;
  int32_t position = 0;
  int32_t delta = 0;
};

}  // namespace win
