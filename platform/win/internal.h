// What the parts of the window layer share among themselves. Not for use outside platform/win.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/window.h"

namespace win::detail {

// The state a window class keeps per window (a control's items, a dialog's result...).
struct WindowExtra {
  virtual ~WindowExtra() = default;
};

struct WindowRecord {
  Window handle = nullptr;
  std::u16string className;
  WindowProc proc = nullptr;
  Module module = nullptr;
  Window parent = nullptr;
  Window owner = nullptr;
  std::vector<Window> children;
  uint32_t style = 0;
  int32_t id = 0;
  Rect rect{};  // in the parent's client coordinates, on the screen for a top-level window
  std::u16string text;
  LParam userData = 0;
  LParam classData = 0;
  GdiObject region = nullptr;
  bool destroying = false;
  bool invalid = false;
  bool eraseNeeded = false;
  std::shared_ptr<WindowExtra> extra;
  std::u16string fontName;
  int32_t fontPoints = 0;
};

struct HookRecord {
  Hook handle = nullptr;
  HookKind kind = HookKind::GetMessage;
  HookProc proc = nullptr;
  Module module = nullptr;
};

struct QueuedMessage {
  Msg m;
  bool input = false;
};

struct System {
  bool classesReady = false;
  std::unordered_map<uintptr_t, std::unique_ptr<WindowRecord>> windows;
  uintptr_t nextWindow = 1;
  std::vector<Window> topLevels;
  std::map<std::u16string, WindowClass> classes;
  Window focus = nullptr;
  Window active = nullptr;
  Window capture = nullptr;
  std::deque<QueuedMessage> queue;
  std::vector<HookRecord> hooks;  // the newest first
  uintptr_t nextHook = 1;
  std::map<int32_t, std::function<void(Window)>> destroyObservers;
  int32_t nextObserver = 1;
  uint32_t messageClock = 0;
  void registerStandardClasses();
};

System& sys();
WindowRecord* record(Window w);

template <typename T>
std::shared_ptr<T> extraOf(Window w) {
  WindowRecord* r = record(w);
  return r ? std::dynamic_pointer_cast<T>(r->extra) : nullptr;
}

// Sends a notification to the parent: Command with the control's id and the code.
LResult notifyParent(Window control, uint32_t code);
// Asks the parent, with DrawItem, to draw the whole of an owner-drawn control into `dc`.
void askParentToDraw(Window control, Dc dc, OwnerDrawKind kind, uint32_t itemState);
// The parent's font, inherited by controls made in a dialog.
void inheritFont(Window w);

// Registration of the standard window classes, one per source file.
void registerButtonClass();
void registerStaticClass();
void registerEditClass();
void registerListBoxClass();
void registerComboBoxClass();
void registerTrackbarClass();
void registerUpDownClass();
void registerDialogClass();
void registerHtmlViewClass();

// The words of one line of a resource text (dialog templates, menus): split at blanks as a shell
// splits them, "quoted" texts with \n, \t and \" escapes, '#' starting a comment.
struct Token {
  std::string text;
  bool quoted = false;
};
// False, with the reason in `error`, for an unterminated text.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error);
// A whole unquoted decimal number.
bool number(const Token& t, int32_t& out);

// Resets of the other parts of the system (resetSystem calls them).
void resetGdi();
void resetRegistry();
void resetShell();
void resetMachine();
void resetUser();
void resetMenus();
// The key state follows a key or button message when it is posted (the state at this moment)
// and when it leaves the queue (the state the window procedures read).
void noteInputPosted(const Msg& m);
void noteInputTaken(const Msg& m);
// Forgets the drawing log of a destroyed window.
void forgetDrawing(Window w);
// A region given to a window belongs to the system, which deletes it when it is replaced.
void markRegionOwned(GdiObject region);
void releaseOwnedRegion(GdiObject region);
bool isRegion(GdiObject region);
// Paints: a window that has been invalidated gets Paint with BeginPaint/EndPaint clearing it.
void validate(Window w);
Point cursorPosition();
// The simulated user's next step, run when a modal loop waits; false when there is none.
bool runNextUserStep();
void noteAbandonedDialog();

}  // namespace win::detail
