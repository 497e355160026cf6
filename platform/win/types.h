// Handles, geometry, messages and key codes of the headless window system.
#pragma once

#include <cstdint>

namespace win {

// Opaque handles. Their values are never reused, so a stale handle is recognised, not followed.
struct WindowTag;
using Window = WindowTag*;
struct DcTag;
using Dc = DcTag*;
struct GdiObjectTag;
using GdiObject = GdiObjectTag*;
struct HookTag;
using Hook = HookTag*;
struct ModuleTag;
using Module = ModuleTag*;
struct CursorTag;
using Cursor = CursorTag*;
struct RegistryKeyTag;
using RegistryKey = RegistryKeyTag*;
struct MenuTag;
using Menu = MenuTag*;
struct ImageListTag;
using ImageList = ImageListTag*;

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

using WindowProc = LResult (*)(Window, uint32_t message, WParam, LParam);

struct Point {
  int32_t x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t cx = 0, cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// left and top inside, right and bottom outside.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// 0x00BBGGRR, red in the low byte.
using Color = uint32_t;
constexpr Color rgb(uint32_t r, uint32_t g, uint32_t b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr uint32_t redOf(Color c) { return c & 0xFF; }
constexpr uint32_t greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr uint32_t blueOf(Color c) { return (c >> 16) & 0xFF; }

constexpr WParam makeWParam(uint32_t low, uint32_t high) { return (low & 0xFFFF) | (static_cast<WParam>(high & 0xFFFF) << 16); }
constexpr uint32_t lowWord(uintptr_t v) { return v & 0xFFFF; }
constexpr uint32_t highWord(uintptr_t v) { return (v >> 16) & 0xFFFF; }
constexpr LParam pointParam(Point p) {
  return static_cast<LParam>((static_cast<uint32_t>(p.x) & 0xFFFF) | ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}
constexpr Point pointFromParam(LParam l) {
  return Point{static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)};
}
inline LParam handleParam(Window w) { return reinterpret_cast<LParam>(w); }
inline Window windowFromParam(LParam l) { return reinterpret_cast<Window>(l); }

// One queued or sent message.
struct Msg {
  Window window = nullptr;
  uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  uint32_t time = 0;
  Point point{};  // cursor position, screen coordinates, when the message was queued
};

// Messages of every window.
namespace msg {
inline constexpr uint32_t Null = 0;
inline constexpr uint32_t Create = 1;          // lParam: const CreateInfo*; -1 refuses the window
inline constexpr uint32_t Destroy = 2;
inline constexpr uint32_t NcDestroy = 3;       // the last message a window receives
inline constexpr uint32_t Move = 4;
inline constexpr uint32_t Size = 5;            // lParam: width (low) and height (high)
inline constexpr uint32_t Activate = 6;        // wParam: 1 active, 0 inactive; lParam: the window
                                               // about to get the focus when that activates it
inline constexpr uint32_t SetFocus = 7;        // wParam: the window that lost the focus
inline constexpr uint32_t KillFocus = 8;       // wParam: the window that gets the focus
inline constexpr uint32_t Enable = 9;          // wParam: 1 enabled
inline constexpr uint32_t SetText = 10;        // lParam: const char16_t*
inline constexpr uint32_t GetText = 11;        // wParam: capacity in units, lParam: char16_t*
inline constexpr uint32_t GetTextLength = 12;
inline constexpr uint32_t Paint = 13;
inline constexpr uint32_t EraseBackground = 14;  // wParam: Dc; nonzero when erased
inline constexpr uint32_t ShowWindow = 15;     // wParam: 1 shown, 0 hidden
inline constexpr uint32_t Close = 16;
inline constexpr uint32_t GetMinMaxInfo = 17;  // lParam: MinMaxInfo*
inline constexpr uint32_t DrawItem = 18;       // wParam: control id, lParam: DrawItemInfo*
inline constexpr uint32_t Notify = 19;         // wParam: control id, lParam: NotifyHeader*
inline constexpr uint32_t Command = 20;        // wParam: id (low), notification (high); lParam: control
inline constexpr uint32_t HScroll = 21;        // wParam: code (low), position (high); lParam: control
inline constexpr uint32_t VScroll = 22;
inline constexpr uint32_t InitDialog = 23;     // wParam: control to focus, lParam: creation parameter
inline constexpr uint32_t GetDialogCode = 24;  // answers DialogCode bits
inline constexpr uint32_t KeyDown = 25;        // wParam: virtual key
inline constexpr uint32_t KeyUp = 26;
inline constexpr uint32_t Char = 27;           // wParam: UTF-16 unit
inline constexpr uint32_t SysKeyDown = 28;     // a key pressed while Alt is held, and Alt itself
inline constexpr uint32_t SysKeyUp = 29;
inline constexpr uint32_t MouseMove = 30;      // lParam: client point; wParam: MouseKeys bits
inline constexpr uint32_t LButtonDown = 31;
inline constexpr uint32_t LButtonUp = 32;
inline constexpr uint32_t LButtonDoubleClick = 33;
inline constexpr uint32_t CaptureChanged = 34;  // lParam: the new capture window
inline constexpr uint32_t SetCursor = 35;
inline constexpr uint32_t SetFont = 36;
inline constexpr uint32_t DragList = 37;       // lParam: DragListInfo*, sent by a drag list to its parent
inline constexpr uint32_t Timer = 38;
// The first message number free for a window class's own use; the plug-in's drop message is User + 100.
inline constexpr uint32_t User = 0x400;
}  // namespace msg

struct CreateInfo {
  LParam param = 0;  // the creator's parameter
  const char16_t* className = nullptr;
  const char16_t* text = nullptr;
  uint32_t style = 0;
  Rect rect{};
  Window parent = nullptr;
  int32_t id = 0;
};

struct MinMaxInfo {
  Point maxSize;
  Point maxPosition;
  Point minTrackSize;
  Point maxTrackSize;
};

struct NotifyHeader {
  Window from = nullptr;
  uintptr_t id = 0;
  int32_t code = 0;
};

// Owner drawing: what the control asks its parent to draw.
enum class OwnerDrawKind : uint32_t { Button = 1, Static = 2, ListBox = 3, ComboBox = 4 };
namespace item_state {
inline constexpr uint32_t Selected = 0x1;
inline constexpr uint32_t Disabled = 0x4;
inline constexpr uint32_t Focus = 0x10;
}  // namespace item_state
namespace item_action {
inline constexpr uint32_t DrawEntire = 0x1;
inline constexpr uint32_t Select = 0x2;
inline constexpr uint32_t Focus = 0x4;
}  // namespace item_action
struct DrawItemInfo {
  OwnerDrawKind kind = OwnerDrawKind::Button;
  int32_t controlId = 0;
  int32_t itemId = 0;
  uint32_t itemAction = 0;
  uint32_t itemState = 0;
  Window window = nullptr;
  Dc dc = nullptr;
  Rect rect{};
  uintptr_t itemData = 0;
};

// Command identifiers of the standard dialog buttons.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;

// Scroll codes carried by HScroll and VScroll.
namespace scroll {
inline constexpr uint32_t LineUp = 0;
inline constexpr uint32_t LineDown = 1;
inline constexpr uint32_t PageUp = 2;
inline constexpr uint32_t PageDown = 3;
inline constexpr uint32_t ThumbPosition = 4;
inline constexpr uint32_t ThumbTrack = 5;
inline constexpr uint32_t Top = 6;
inline constexpr uint32_t Bottom = 7;
inline constexpr uint32_t EndScroll = 8;
}  // namespace scroll

// Virtual key codes.
namespace key {
inline constexpr uint32_t Backspace = 8;
inline constexpr uint32_t Tab = 9;
inline constexpr uint32_t Enter = 13;
inline constexpr uint32_t Shift = 16;
inline constexpr uint32_t Control = 17;
inline constexpr uint32_t Alt = 18;
inline constexpr uint32_t Escape = 27;
inline constexpr uint32_t Space = 32;
inline constexpr uint32_t PageUp = 33;
inline constexpr uint32_t PageDown = 34;
inline constexpr uint32_t End = 35;
inline constexpr uint32_t Home = 36;
inline constexpr uint32_t Left = 37;
inline constexpr uint32_t Up = 38;
inline constexpr uint32_t Right = 39;
inline constexpr uint32_t Down = 40;
inline constexpr uint32_t Delete = 46;
inline constexpr uint32_t LeftButton = 1;
}  // namespace key

// Mouse message wParam bits.
namespace mouse_keys {
inline constexpr WParam LeftButton = 0x1;
inline constexpr WParam Shift = 0x4;
inline constexpr WParam Control = 0x8;
}  // namespace mouse_keys

// Answers to GetDialogCode: what keys a control handles itself.
namespace dialog_code {
inline constexpr uint32_t WantArrows = 0x1;
inline constexpr uint32_t WantTab = 0x2;
inline constexpr uint32_t WantAllKeys = 0x4;
inline constexpr uint32_t HasSetSel = 0x8;
inline constexpr uint32_t DefaultPushButton = 0x10;
inline constexpr uint32_t PushButton = 0x20;
inline constexpr uint32_t RadioButton = 0x40;
inline constexpr uint32_t WantChars = 0x80;
inline constexpr uint32_t Static = 0x100;
inline constexpr uint32_t Button = 0x2000;
}  // namespace dialog_code

// Window styles: the high half is common to every window, the low half belongs to the class.
namespace style {
inline constexpr uint32_t Popup = 0x80000000;
inline constexpr uint32_t Child = 0x40000000;
inline constexpr uint32_t Visible = 0x10000000;
inline constexpr uint32_t Disabled = 0x08000000;
inline constexpr uint32_t ClipChildren = 0x02000000;
inline constexpr uint32_t Caption = 0x00C00000;
inline constexpr uint32_t Border = 0x00800000;
inline constexpr uint32_t VScroll = 0x00200000;
inline constexpr uint32_t HScroll = 0x00100000;
inline constexpr uint32_t SysMenu = 0x00080000;
inline constexpr uint32_t Resizable = 0x00040000;
inline constexpr uint32_t Group = 0x00020000;
inline constexpr uint32_t TabStop = 0x00010000;
}  // namespace style

// Mouse cursors the system provides.
enum class StandardCursor : int32_t { Arrow = 1, Wait, Cross, IBeam, Hand, No, SizeAll };

}  // namespace win
