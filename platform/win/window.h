// Windows, their classes and procedures, the message queue with its hooks, focus, capture and
// activation. One thread, no real screen: a window is a record with a rectangle, a text, a style,
// a procedure and its children.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

// ---- classes and windows ----------------------------------------------------------------------

struct WindowClass {
  std::u16string name;
  WindowProc proc = nullptr;
  Color background = 0;          // what the default erase fills with
  bool erasesBackground = false;
};
// Registers a class; a second class of the same name replaces the first.
WIN_API void registerClass(const WindowClass& cls);

struct CreateParams {
  std::u16string className;
  std::u16string text;
  uint32_t style = 0;
  Rect rect{};        // in the parent's client coordinates, or on the screen for a top-level window
  Window parent = nullptr;  // the parent of a child, the owner of a pop-up
  int32_t id = 0;     // the control identifier of a child
  Module module = nullptr;
  LParam param = 0;   // passed with the Create message
  WindowProc proc = nullptr;  // in place of the class's procedure, from the first message on
};
// Creates the window and sends it Create then Size; null when the class is unknown or Create
// answered -1.
WIN_API Window createWindow(const CreateParams& params);
// Sends Destroy to the window and then to its descendants and owned windows, then NcDestroy to
// each, deepest first; afterwards the handle is invalid. False for an invalid handle.
WIN_API bool destroyWindow(Window w);
WIN_API bool isWindow(Window w);

WIN_API WindowProc windowProc(Window w);
// Replaces the procedure (subclassing) and answers the previous one.
WIN_API WindowProc setWindowProc(Window w, WindowProc proc);
WIN_API LResult callWindowProc(WindowProc proc, Window w, uint32_t message, WParam wp, LParam lp);
// The default handling of a message no procedure wants.
WIN_API LResult defWindowProc(Window w, uint32_t message, WParam wp, LParam lp);

WIN_API std::u16string className(Window w);
WIN_API Module windowModule(Window w);
WIN_API uint32_t windowStyle(Window w);
WIN_API void setWindowStyle(Window w, uint32_t style);
WIN_API int32_t controlId(Window w);
// A slot each for the owner of the window and for the class library.
WIN_API LParam userData(Window w);
WIN_API void setUserData(Window w, LParam value);
WIN_API LParam classData(Window w);
WIN_API void setClassData(Window w, LParam value);

// ---- relations ---------------------------------------------------------------------------------

WIN_API Window parentOf(Window w);    // null for a top-level window
WIN_API Window ownerOf(Window w);     // the owner of a pop-up
WIN_API Window topLevelOf(Window w);  // the window itself when it has no parent
WIN_API std::vector<Window> childrenOf(Window w);  // in creation (tab) order
WIN_API bool isChildOf(Window parent, Window w);   // a descendant, at any depth
WIN_API std::vector<Window> topLevelWindows();     // in creation order
WIN_API size_t liveWindowCount();
// Called with each window just before it receives NcDestroy; the class library forgets its objects.
// A library that goes away removes its observer first.
WIN_API int32_t addDestroyObserver(std::function<void(Window)> observer);
WIN_API void removeDestroyObserver(int32_t id);

// ---- text, geometry, state ---------------------------------------------------------------------

WIN_API std::u16string windowText(Window w);           // through GetText
WIN_API bool setWindowText(Window w, std::u16string_view text);  // through SetText
WIN_API Rect windowRect(Window w);   // on the screen
WIN_API Rect clientRect(Window w);   // (0, 0, width, height)
WIN_API Point clientToScreen(Window w, Point p);
WIN_API Point screenToClient(Window w, Point p);
WIN_API Rect rectInParent(Window w);  // the window rectangle in its parent's client coordinates
// The font a dialog's template named, which its controls share; empty for other windows.
struct FontInfo {
  std::u16string name;
  int32_t points = 0;
};
WIN_API FontInfo windowFont(Window w);

namespace position {
inline constexpr uint32_t NoSize = 0x1;
inline constexpr uint32_t NoMove = 0x2;
inline constexpr uint32_t NoZOrder = 0x4;
inline constexpr uint32_t ShowWindow = 0x40;
inline constexpr uint32_t HideWindow = 0x80;
}  // namespace position
// Moves and sizes; x and y are in the parent's client coordinates (on the screen for a top-level
// window). Sends Move and Size when they change.
WIN_API bool setWindowPosition(Window w, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
WIN_API bool moveWindow(Window w, Rect rectInParent, bool repaint);

enum class Show { Hide, Show, ShowNoActivate };
// Answers whether the window was visible before.
WIN_API bool showWindow(Window w, Show how);
WIN_API bool isWindowVisible(Window w);  // itself and every ancestor visible
// Answers whether the window was disabled before. Disabling moves the focus out of the window.
WIN_API bool enableWindow(Window w, bool enable);
WIN_API bool isWindowEnabled(Window w);

// The system owns a region given to a window and deletes it when it is replaced or the window dies.
WIN_API bool setWindowRegion(Window w, GdiObject region, bool redraw);
WIN_API GdiObject windowRegion(Window w);

// ---- focus, activation, capture ----------------------------------------------------------------

// The window losing the focus gets KillFocus before the new one gets SetFocus. Answers the
// previous focus window.
WIN_API Window setFocus(Window w);
WIN_API Window focusWindow();
WIN_API Window activeWindow();
WIN_API Window setActiveWindow(Window w);
WIN_API Window setCapture(Window w);
WIN_API bool releaseCapture();
WIN_API Window captureWindow();

// ---- painting ----------------------------------------------------------------------------------

WIN_API bool invalidate(Window w, bool erase);
// Paints the window now when it has something to paint.
WIN_API bool updateWindow(Window w);
namespace redraw {
inline constexpr uint32_t Invalidate = 0x1;
inline constexpr uint32_t Erase = 0x4;
inline constexpr uint32_t UpdateNow = 0x100;
inline constexpr uint32_t AllChildren = 0x80;
}  // namespace redraw
WIN_API bool redrawWindow(Window w, uint32_t flags);
WIN_API bool needsPaint(Window w);

// ---- messages ----------------------------------------------------------------------------------

WIN_API LResult sendMessage(Window w, uint32_t message, WParam wp = 0, LParam lp = 0);
WIN_API bool postMessage(Window w, uint32_t message, WParam wp = 0, LParam lp = 0);
// Posts a message as if it came from the keyboard or the mouse: it carries the cursor position,
// and when it is taken from the queue the key state follows it. A key message for no window goes
// to the window that has the focus when it is taken; a mouse message goes to the window that has
// captured the mouse then.
WIN_API void postInput(Window w, uint32_t message, WParam wp, LParam lp);

enum class Peek { Keep, Remove };
// Takes the next message for any window (posted messages first, then paints). The get-message
// hooks see it, and may change it, before it is answered.
WIN_API bool peekMessage(Msg& out, Peek mode);
// Adds a Char message after a key-down that types a character.
WIN_API void translateMessage(const Msg& m);
WIN_API LResult dispatchMessage(const Msg& m);
WIN_API size_t pendingMessageCount();
// The host application's loop: takes every pending message (hooks first) and dispatches the ones
// that are not null. Answers the number taken.
WIN_API size_t dispatchPending();

// ---- hooks -------------------------------------------------------------------------------------

enum class HookKind { GetMessage };
using HookProc = LResult (*)(int32_t code, WParam wp, LParam lp);
inline constexpr int32_t kHookAction = 0;
inline constexpr WParam kHookRemoved = 1;  // wParam of a get-message hook: the message leaves the queue
using ThreadId = uint64_t;
WIN_API ThreadId currentThreadId();
// Installs a hook for one thread; null for another thread than the current one or no procedure.
WIN_API Hook installHook(HookKind kind, HookProc proc, Module module, ThreadId thread);
WIN_API bool removeHook(Hook hook);
WIN_API LResult callNextHook(Hook hook, int32_t code, WParam wp, LParam lp);
WIN_API size_t hookCount();

// ---- the whole system --------------------------------------------------------------------------

// Destroys every window and forgets hooks, queued messages, drawing objects, registry, shell log,
// key state and clocks: a fresh system for the next test.
WIN_API void resetSystem();

}  // namespace win
