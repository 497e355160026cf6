/*
 * Holds every window in one System reached through sys(): a map from handle value to WindowRecord,
 * the list of top-level windows, the focus, active and capture windows, the message queue and the
 * hooks. Creation registers a record, then sends Create and Size; only after that is a window
 * shown. Destruction marks the whole tree, destroys owned windows, gives up focus, capture and
 * activation, then sends Destroy and NcDestroy through the tree before the records are erased.
 * sendMessage calls a procedure directly. Posted messages wait in the queue until peekMessage
 * routes them, and when the queue is empty peekMessage makes Paint messages. A null or destroyed
 * handle gives a neutral result everywhere.
 */
#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/win/gdi.h"
#include "platform/win/internal.h"

namespace win {

namespace detail {

// registerClass overwrites by name, so resetSystem can call this again and simply replace the
// standard classes.
void System::registerStandardClasses() {
  registerButtonClass();
  registerStaticClass();
  registerEditClass();
  registerListBoxClass();
  registerComboBoxClass();
  registerTrackbarClass();
  registerUpDownClass();
  registerDialogClass();
  registerHtmlViewClass();
}

// The system outlives every other static object: libraries unloaded at exit may still destroy
// windows and remove hooks.
System& sys() {
  static System& system = *new System;
  // The flag is set before registering, so a registration that calls sys() again does not register
  // the classes a second time.
  if (!system.classesReady) {
    system.classesReady = true;
    system.registerStandardClasses();
  }
  return system;
}

WindowRecord* record(Window w) {
  if (!w) return nullptr;
  auto& windows = sys().windows;
  // A handle is a counter value cast to a pointer and is only ever used as a key. An unknown
  // handle finds no record.
  auto it = windows.find(reinterpret_cast<uintptr_t>(w));
  return it == windows.end() ? nullptr : it->second.get();
}

LResult notifyParent(Window control, uint32_t code) {
  WindowRecord* r = record(control);
  if (!r || !r->parent) return 0;
  // Only the low 16 bits of each half survive makeWParam. For example, id 1001 with code 5 gives
  // wParam 0x000503E9.
  return sendMessage(r->parent, msg::Command, makeWParam(static_cast<uint32_t>(r->id), code), handleParam(control));
}

void askParentToDraw(Window control, Dc dc, OwnerDrawKind kind, uint32_t itemState) {
  DrawItemInfo info;
  info.kind = kind;
  info.controlId = controlId(control);
  // The parent is always asked to draw the whole client rectangle. The item id is 0 and there is
  // no item data.
  info.itemAction = item_action::DrawEntire;
  info.itemState = itemState;
  info.window = control;
  info.dc = dc;
  info.rect = clientRect(control);
  sendMessage(parentOf(control), msg::DrawItem, static_cast<WParam>(info.controlId), reinterpret_cast<LParam>(&info));
}

void inheritFont(Window w) {
  WindowRecord* r = record(w);
  // A child takes its parent's font and a top-level window takes its owner's font, but only when
  // the window has no font name of its own.
  WindowRecord* p = r ? record(r->parent ? r->parent : r->owner) : nullptr;
  if (r && p && r->fontName.empty()) {
    r->fontName = p->fontName;
    r->fontPoints = p->fontPoints;
  }
}

}  // namespace detail

using detail::record;
using detail::sys;
using detail::WindowRecord;

namespace {

// The window, its descendants in tree order, each before its children.
void collectTree(Window w, std::vector<Window>& out) {
  // Pre-order: callers such as windowToPaint rely on each parent coming before its children.
  WindowRecord* r = record(w);
  if (!r) return;
  out.push_back(w);
  for (Window c : r->children) collectTree(c, out);
}

bool focusInside(Window w) {
  Window f = sys().focus;
  return f && (f == w || isChildOf(w, f));
}

// Set while setFocus activates the focus window's top level, so that a dialog does not put the
// focus back on its remembered control first.
Window gFocusBeingSet = nullptr;

// Unlinks the record everywhere without sending any message: focus, activation and capture are
// dropped silently here, because destroyWindow has already sent the notifications. The record
// itself is freed last, by the erase.
void removeRecord(Window w) {
  WindowRecord* r = record(w);
  if (!r) return;
  auto& s = sys();
  if (WindowRecord* p = record(r->parent)) std::erase(p->children, w);
  std::erase(s.topLevels, w);
  if (r->region) detail::releaseOwnedRegion(r->region);
  detail::forgetDrawing(w);
  if (s.focus == w) s.focus = nullptr;
  if (s.active == w) s.active = nullptr;
  if (s.capture == w) s.capture = nullptr;
  s.windows.erase(reinterpret_cast<uintptr_t>(w));
}

void destroyTree(Window w) {
  if (!record(w)) return;
  // Destroy reaches a parent before its children, while NcDestroy reaches the children before
  // their parent. The children are copied because destroying them edits the list, and each lookup
  // is repeated because a handler may already have destroyed the window.
  sendMessage(w, msg::Destroy);
  if (WindowRecord* r = record(w)) {
    std::vector<Window> children = r->children;
    for (Window c : children) {
      if (WindowRecord* cr = record(c)) cr->destroying = true;
      destroyTree(c);
    }
  }
  if (!record(w)) return;
  // The observers are called on a copy of the map, so an observer can add or remove observers
  // while it runs.
  for (auto& [id, observer] : std::map(sys().destroyObservers)) observer(w);
  sendMessage(w, msg::NcDestroy);
  removeRecord(w);
}

void markSubtreeInvalid(Window w) {
  std::vector<Window> tree;
  collectTree(w, tree);
  for (Window t : tree) invalidate(t, true);
}

}  // namespace

// ---- classes and windows ----------------------------------------------------------------------

void registerClass(const WindowClass& cls) { sys().classes[cls.name] = cls; }

Window createWindow(const CreateParams& params) {
  auto& s = sys();
  // Fails with null for an unknown class or one with no procedure. A Child style with no parent
  // makes a top-level window, while a Child style with a dead parent fails.
  auto cls = s.classes.find(params.className);
  if (cls == s.classes.end() || !cls->second.proc) return nullptr;
  bool child = (params.style & style::Child) && params.parent;
  if (child && !record(params.parent)) return nullptr;

  auto rec = std::make_unique<WindowRecord>();
  // The counter only ever grows, so no handle value is ever given out twice, not even after
  // resetSystem.
  Window w = reinterpret_cast<Window>(s.nextWindow++);
  rec->handle = w;
  rec->className = params.className;
  rec->proc = params.proc ? params.proc : cls->second.proc;
  rec->module = params.module;
  // Visible is held back so that the window becomes visible only through showWindow, once Create
  // and Size have run.
  rec->style = params.style & ~style::Visible;
  rec->id = params.id;
  rec->rect = params.rect;
  rec->text = params.text;
  if (child) {
    rec->parent = params.parent;
    record(params.parent)->children.push_back(w);
  } else {
    // A top-level window created with a parent is owned by that parent's top-level window.
    rec->owner = params.parent ? topLevelOf(params.parent) : nullptr;
    s.topLevels.push_back(w);
  }
  s.windows.emplace(reinterpret_cast<uintptr_t>(w), std::move(rec));
  detail::inheritFont(w);

  CreateInfo info{params.param, params.className.c_str(), params.text.c_str(), params.style, params.rect,
                  params.parent, params.id};
  // A Create answer of -1 refuses the window and destroys it. The record is checked again
  // afterwards because Create may also have destroyed the window itself.
  if (sendMessage(w, msg::Create, 0, reinterpret_cast<LParam>(&info)) == -1) {
    destroyWindow(w);
    return nullptr;
  }
  if (!isWindow(w)) return nullptr;
  // Size packs the width and height into 16 bits each, the same way setWindowPosition does.
  sendMessage(w, msg::Size, 0,
              static_cast<LParam>(makeWParam(static_cast<uint32_t>(params.rect.width()),
                                             static_cast<uint32_t>(params.rect.height()))));
  // A child is shown without activation. A top-level window is shown and activated.
  if ((params.style & style::Visible) && isWindow(w)) showWindow(w, child ? Show::ShowNoActivate : Show::Show);
  return isWindow(w) ? w : nullptr;
}

bool destroyWindow(Window w) {
  WindowRecord* r = record(w);
  // The destroying flag makes a nested destroyWindow on any part of the tree return false. This
  // stops a Destroy handler from starting the teardown a second time.
  if (!r || r->destroying) return false;
  std::vector<Window> tree;
  collectTree(w, tree);
  for (Window t : tree) record(t)->destroying = true;

  // Windows owned by this one go first.
  std::vector<Window> owned;
  // Only top-level windows have owners, so it is enough to scan topLevels.
  for (Window t : sys().topLevels)
    if (WindowRecord* tr = record(t); tr && tr->owner == w) owned.push_back(t);
  for (Window o : owned) destroyWindow(o);

  // Focus and capture are given up while the records still exist, so KillFocus and CaptureChanged
  // reach live windows. If the window was active, activation passes to its owner when the owner is
  // visible.
  if (focusInside(w)) setFocus(nullptr);
  if (Window c = sys().capture; c && (c == w || isChildOf(w, c))) releaseCapture();
  if (WindowRecord* r2 = record(w)) {
    bool wasActive = sys().active == w;
    r2->style &= ~style::Visible;
    if (wasActive) {
      Window owner = r2->owner;
      sys().active = nullptr;
      if (record(owner) && isWindowVisible(owner)) setActiveWindow(owner);
    }
  }
  destroyTree(w);
  return true;
}

bool isWindow(Window w) { return record(w) != nullptr; }

WindowProc windowProc(Window w) {
  WindowRecord* r = record(w);
  return r ? r->proc : nullptr;
}

WindowProc setWindowProc(Window w, WindowProc proc) {
  WindowRecord* r = record(w);
  // A null procedure is refused. The returned procedure is the one to chain to through
  // callWindowProc.
  if (!r || !proc) return nullptr;
  WindowProc previous = r->proc;
  r->proc = proc;
  return previous;
}

LResult callWindowProc(WindowProc proc, Window w, uint32_t message, WParam wp, LParam lp) {
  // A procedure may destroy the window it is handling, so a chained call on a dead handle returns
  // 0 without running.
  return proc && record(w) ? proc(w, message, wp, lp) : 0;
}

// Default behaviour. SetText with null stores empty text. GetText copies at most wp - 1 units and
// always terminates: with "hello" and wp 4 it copies "hel" and returns 3. EraseBackground fills
// the window only for classes with erasesBackground, using a brush that is deleted straight away.
LResult defWindowProc(Window w, uint32_t message, WParam wp, LParam lp) {
  WindowRecord* r = record(w);
  if (!r) return 0;
  switch (message) {
    case msg::SetText: {
      auto text = reinterpret_cast<const char16_t*>(lp);
      r->text = text ? text : u"";
      invalidate(w, true);
      return 1;
    }
    case msg::GetText: {
      auto out = reinterpret_cast<char16_t*>(lp);
      if (!out || wp == 0) return 0;
      size_t n = std::min<size_t>(r->text.size(), wp - 1);
      std::copy_n(r->text.data(), n, out);
      out[n] = 0;
      return static_cast<LResult>(n);
    }
    case msg::GetTextLength:
      return static_cast<LResult>(r->text.size());
    case msg::Paint: {
      PaintInfo paint;
      beginPaint(w, paint);
      endPaint(w, paint);
      return 0;
    }
    case msg::EraseBackground: {
      auto cls = sys().classes.find(r->className);
      if (cls == sys().classes.end() || !cls->second.erasesBackground) return 0;
      GdiObject brush = createSolidBrush(cls->second.background);
      fillRect(reinterpret_cast<Dc>(wp), clientRect(w), brush);
      deleteObject(brush);
      return 1;
    }
    case msg::Close:
      destroyWindow(w);
      return 0;
    default:
      return 0;
  }
}

std::u16string className(Window w) {
  WindowRecord* r = record(w);
  return r ? r->className : std::u16string();
}

Module windowModule(Window w) {
  WindowRecord* r = record(w);
  return r ? r->module : nullptr;
}

uint32_t windowStyle(Window w) {
  WindowRecord* r = record(w);
  return r ? r->style : 0;
}

void setWindowStyle(Window w, uint32_t value) {
  if (WindowRecord* r = record(w)) {
    r->style = value;
    invalidate(w, true);
  }
}

int32_t controlId(Window w) {
  WindowRecord* r = record(w);
  return r ? r->id : 0;
}

LParam userData(Window w) {
  WindowRecord* r = record(w);
  return r ? r->userData : 0;
}

void setUserData(Window w, LParam value) {
  if (WindowRecord* r = record(w)) r->userData = value;
}

LParam classData(Window w) {
  WindowRecord* r = record(w);
  return r ? r->classData : 0;
}

void setClassData(Window w, LParam value) {
  if (WindowRecord* r = record(w)) r->classData = value;
}

// ---- relations ---------------------------------------------------------------------------------

Window parentOf(Window w) {
  WindowRecord* r = record(w);
  return r ? r->parent : nullptr;
}

Window ownerOf(Window w) {
  WindowRecord* r = record(w);
  return r ? r->owner : nullptr;
}

Window topLevelOf(Window w) {
  // Follows parents only, never owners, so an owned popup is its own top-level window.
  Window top = record(w) ? w : nullptr;
  while (top && parentOf(top)) top = parentOf(top);
  return top;
}

std::vector<Window> childrenOf(Window w) {
  WindowRecord* r = record(w);
  return r ? r->children : std::vector<Window>{};
}

bool isChildOf(Window parent, Window w) {
  // True for every descendant at any depth, but not for the window itself.
  if (!parent) return false;
  for (Window p = parentOf(w); p; p = parentOf(p))
    if (p == parent) return true;
  return false;
}

std::vector<Window> topLevelWindows() { return sys().topLevels; }

size_t liveWindowCount() { return sys().windows.size(); }

int32_t addDestroyObserver(std::function<void(Window)> observer) {
  int32_t id = sys().nextObserver++;
  sys().destroyObservers.emplace(id, std::move(observer));
  return id;
}

void removeDestroyObserver(int32_t id) { sys().destroyObservers.erase(id); }

// ---- text, geometry, state ---------------------------------------------------------------------

std::u16string windowText(Window w) {
  if (!record(w)) return {};
  // The length is asked for first and the buffer gets one more unit for the terminator. Negative
  // answers count as 0. The final size is capped at the reported length even if GetText claims it
  // copied more.
  auto length = static_cast<size_t>(std::max<LResult>(0, sendMessage(w, msg::GetTextLength)));
  std::u16string buffer(length + 1, u'\0');
  auto got = static_cast<size_t>(
      std::max<LResult>(0, sendMessage(w, msg::GetText, buffer.size(), reinterpret_cast<LParam>(buffer.data()))));
  buffer.resize(std::min(got, length));
  return buffer;
}

bool setWindowText(Window w, std::u16string_view text) {
  if (!record(w)) return false;
  // The copy gives the procedure a terminated string, which a string_view does not promise.
  std::u16string copy(text);
  return sendMessage(w, msg::SetText, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

Rect windowRect(Window w) {
  WindowRecord* r = record(w);
  if (!r) return {};
  Rect rect = r->rect;
  // Each ancestor's offset is added, because a record's rect is relative to its parent. Example: a
  // child at (5,5) inside a top-level window at (100,50) is at (105,55) on the screen.
  for (Window p = r->parent; p; p = parentOf(p)) {
    Rect pr = record(p)->rect;
    rect.left += pr.left;
    rect.right += pr.left;
    rect.top += pr.top;
    rect.bottom += pr.top;
  }
  return rect;
}

Rect clientRect(Window w) {
  WindowRecord* r = record(w);
  return r ? Rect{0, 0, r->rect.width(), r->rect.height()} : Rect{};
}

Point clientToScreen(Window w, Point p) {
  Rect rect = windowRect(w);
  return {p.x + rect.left, p.y + rect.top};
}

Point screenToClient(Window w, Point p) {
  Rect rect = windowRect(w);
  return {p.x - rect.left, p.y - rect.top};
}

Rect rectInParent(Window w) {
  WindowRecord* r = record(w);
  return r ? r->rect : Rect{};
}

FontInfo windowFont(Window w) {
  WindowRecord* r = record(w);
  return r ? FontInfo{r->fontName, r->fontPoints} : FontInfo{};
}

bool setWindowPosition(Window w, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
  WindowRecord* r = record(w);
  if (!r) return false;
  Rect old = r->rect;
  Rect rect = old;
  if (!(flags & position::NoMove)) {
    rect.left = x;
    rect.top = y;
  }
  // NoMove keeps the old left and top, and NoSize keeps the old width and height. A negative size
  // becomes 0.
  int32_t width = (flags & position::NoSize) ? old.width() : std::max(0, cx);
  int32_t height = (flags & position::NoSize) ? old.height() : std::max(0, cy);
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  r->rect = rect;
  // Move and Size are sent only when that part actually changed. The window is checked again
  // between them because the Move handler may destroy it.
  if (rect.left != old.left || rect.top != old.top) sendMessage(w, msg::Move, 0, pointParam({rect.left, rect.top}));
  if (isWindow(w) && (width != old.width() || height != old.height())) {
    sendMessage(w, msg::Size, 0,
                static_cast<LParam>(makeWParam(static_cast<uint32_t>(width), static_cast<uint32_t>(height))));
    invalidate(w, true);
  }
  // When both flags are given, the window is shown and then hidden.
  if (flags & position::ShowWindow) showWindow(w, Show::ShowNoActivate);
  if (flags & position::HideWindow) showWindow(w, Show::Hide);
  return isWindow(w);
}

bool moveWindow(Window w, Rect r, bool repaint) {
  bool ok = setWindowPosition(w, r.left, r.top, r.width(), r.height(), position::NoZOrder);
  if (ok && repaint) invalidate(w, true);
  return ok;
}

bool showWindow(Window w, Show how) {
  WindowRecord* r = record(w);
  if (!r) return false;
  // Returns whether the window was visible before the call. Hiding a window that is already hidden
  // returns false without sending any message.
  bool was = (r->style & style::Visible) != 0;
  if (how == Show::Hide) {
    if (!was) return false;
    // A focused control loses the focus when it is hidden, so that it sees its kill-focus.
    if (focusInside(w)) setFocus(nullptr);
    if (Window c = sys().capture; c && (c == w || isChildOf(w, c))) releaseCapture();
    // Visible is cleared before ShowWindow is sent, so the handler already sees the window as
    // hidden. A top-level window that was active is then deactivated and hands activation to its
    // visible owner.
    if (WindowRecord* r2 = record(w)) r2->style &= ~style::Visible;
    sendMessage(w, msg::ShowWindow, 0);
    if (WindowRecord* r3 = record(w); r3 && !r3->parent && sys().active == w) {
      sys().active = nullptr;
      sendMessage(w, msg::Activate, 0);
      if (record(r3->owner) && isWindowVisible(r3->owner)) setActiveWindow(r3->owner);
    }
    // The parent is invalidated so that it repaints the area the child no longer covers.
    if (Window p = parentOf(w)) invalidate(p, true);
    return true;
  }
  if (!was) {
    r->style |= style::Visible;
    sendMessage(w, msg::ShowWindow, 1);
    // Every window in the subtree is marked, because none of them could be seen while this one was
    // hidden.
    markSubtreeInvalid(w);
  }
  // Show activates a top-level window even if it was already visible. ShowNoActivate never
  // activates.
  if (how == Show::Show && isWindow(w) && !parentOf(w)) setActiveWindow(w);
  return was;
}

bool isWindowVisible(Window w) {
  if (!record(w)) return false;
  // A window counts as visible only when it and every ancestor carry Visible.
  for (Window p = w; p; p = parentOf(p))
    if (!(record(p)->style & style::Visible)) return false;
  return true;
}

bool enableWindow(Window w, bool enable) {
  WindowRecord* r = record(w);
  if (!r) return false;
  // Returns the previous disabled state. A call that changes nothing sends no message. Only the
  // window's own flag is changed, while isWindowEnabled looks at the window alone.
  bool wasDisabled = (r->style & style::Disabled) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    r->style &= ~style::Disabled;
  } else {
    r->style |= style::Disabled;
    if (focusInside(w)) setFocus(nullptr);
  }
  if (isWindow(w)) sendMessage(w, msg::Enable, enable ? 1 : 0);
  if (isWindow(w)) invalidate(w, true);
  return wasDisabled;
}

bool isWindowEnabled(Window w) {
  WindowRecord* r = record(w);
  return r && !(r->style & style::Disabled);
}

bool setWindowRegion(Window w, GdiObject region, bool redraw) {
  WindowRecord* r = record(w);
  // Only a region object or null is accepted. A different earlier region is released, and the new
  // one is marked as owned by the window, which releases it in removeRecord.
  if (!r || (region && !detail::isRegion(region))) return false;
  if (r->region && r->region != region) detail::releaseOwnedRegion(r->region);
  r->region = region;
  if (region) detail::markRegionOwned(region);
  if (redraw) invalidate(w, true);
  return true;
}

GdiObject windowRegion(Window w) {
  WindowRecord* r = record(w);
  return r ? r->region : nullptr;
}

// ---- focus, activation, capture ----------------------------------------------------------------

Window setFocus(Window w) {
  // A window in an inactive top-level window first activates that top-level window; during the
  // Activate message gFocusBeingSet carries the target as lParam. The Activate handler may move
  // the focus or destroy the target, so the state is read again afterwards. setFocus(nullptr)
  // skips activation and just clears the focus.
  auto& s = sys();
  Window previous = s.focus;
  if (w == previous) return previous;
  if (w && !record(w)) return nullptr;
  if (Window top = topLevelOf(w); top && s.active != top) {
    gFocusBeingSet = w;
    setActiveWindow(top);
    gFocusBeingSet = nullptr;
    previous = s.focus;
    if (w == previous || !isWindow(w)) return previous;
  }
  s.focus = w;
  // KillFocus goes first. SetFocus follows only if that handler left the focus on w.
  if (isWindow(previous)) sendMessage(previous, msg::KillFocus, reinterpret_cast<WParam>(w));
  if (w && s.focus == w && isWindow(w)) sendMessage(w, msg::SetFocus, reinterpret_cast<WParam>(previous));
  return previous;
}

Window focusWindow() { return sys().focus; }

Window activeWindow() { return sys().active; }

Window setActiveWindow(Window w) {
  auto& s = sys();
  Window previous = s.active;
  if (w == previous) return previous;
  // Only top-level windows can be active; asking for a child returns null and changes nothing.
  if (w && (!record(w) || parentOf(w))) return nullptr;
  s.active = w;
  // The old window is deactivated before the new one hears that it is active.
  if (isWindow(previous)) sendMessage(previous, msg::Activate, 0);
  if (w && s.active == w) sendMessage(w, msg::Activate, 1, handleParam(gFocusBeingSet));
  return previous;
}

Window setCapture(Window w) {
  auto& s = sys();
  Window previous = s.capture;
  // An unknown window leaves the capture as it is, and the current holder is returned.
  if (!record(w)) return previous;
  s.capture = w;
  if (previous && previous != w && isWindow(previous)) sendMessage(previous, msg::CaptureChanged, 0, handleParam(w));
  return previous;
}

bool releaseCapture() {
  auto& s = sys();
  Window previous = s.capture;
  s.capture = nullptr;
  // CaptureChanged with lParam 0 tells the old holder that nobody has the capture now.
  if (isWindow(previous)) sendMessage(previous, msg::CaptureChanged, 0, 0);
  return true;
}

Window captureWindow() { return sys().capture; }

// ---- painting ----------------------------------------------------------------------------------

bool invalidate(Window w, bool erase) {
  WindowRecord* r = record(w);
  if (!r) return false;
  r->invalid = true;
  // The erase request stays set until validate clears it. Painting through updateWindow or
  // peekMessage clears only invalid.
  r->eraseNeeded = r->eraseNeeded || erase;
  return true;
}

bool updateWindow(Window w) {
  WindowRecord* r = record(w);
  if (!r) return false;
  // A hidden window keeps its invalid mark, so it is painted once it is shown.
  if (r->invalid && isWindowVisible(w)) {
    r->invalid = false;
    sendMessage(w, msg::Paint);
  }
  return true;
}

bool redrawWindow(Window w, uint32_t flags) {
  if (!record(w)) return false;
  std::vector<Window> tree;
  if (flags & redraw::AllChildren)
    collectTree(w, tree);
  else
    tree.push_back(w);
  if (flags & redraw::Invalidate)
    for (Window t : tree) invalidate(t, (flags & redraw::Erase) != 0);
  if (flags & redraw::UpdateNow)
    for (Window t : tree) updateWindow(t);
  return true;
}

bool needsPaint(Window w) {
  WindowRecord* r = record(w);
  return r && r->invalid;
}

void detail::validate(Window w) {
  if (WindowRecord* r = record(w)) {
    r->invalid = false;
    r->eraseNeeded = false;
  }
}

// ---- messages ----------------------------------------------------------------------------------

LResult sendMessage(Window w, uint32_t message, WParam wp, LParam lp) {
  WindowRecord* r = record(w);
  if (!r) return 0;
  // The procedure is called at once, bypassing the queue and the hooks.
  return r->proc(w, message, wp, lp);
}

bool postMessage(Window w, uint32_t message, WParam wp, LParam lp) {
  // A null window is allowed, giving a message for no window. Each post advances messageClock,
  // which becomes the message time.
  if (w && !record(w)) return false;
  auto& s = sys();
  s.queue.push_back({Msg{w, message, wp, lp, ++s.messageClock, detail::cursorPosition()}, false});
  return true;
}

void postInput(Window w, uint32_t message, WParam wp, LParam lp) {
  auto& s = sys();
  // Unlike postMessage, the window may be null or already dead here; it is resolved when the
  // message is taken.
  Msg m{w, message, wp, lp, ++s.messageClock, detail::cursorPosition()};
  detail::noteInputPosted(m);
  s.queue.push_back({m, true});
}

namespace {

// The first visible window that waits for its paint, parents before their children.
Window windowToPaint() {
  // The search goes through top-level windows in list order and each tree in pre-order, so a
  // parent is painted before its children.
  for (Window top : sys().topLevels) {
    std::vector<Window> tree;
    collectTree(top, tree);
    for (Window w : tree)
      if (record(w)->invalid && isWindowVisible(w)) return w;
  }
  return nullptr;
}

}  // namespace

namespace {

// Both tests depend on the message numbering: KeyDown to SysKeyUp is 25 to 29, and MouseMove to
// LButtonDoubleClick is 30 to 33.
bool isKeyboardMessage(uint32_t message) { return message >= msg::KeyDown && message <= msg::SysKeyUp; }
bool isMouseMessage(uint32_t message) { return message >= msg::MouseMove && message <= msg::LButtonDoubleClick; }

// Input finds its window when it is taken: keys go to the focus (the active window when nothing
// has the focus), the mouse goes to the window that captured it.
void routeInput(Msg& m) {
  auto& s = sys();
  if (isKeyboardMessage(m.message) && !m.window) {
    m.window = s.focus ? s.focus : s.active;
  } else if (isMouseMessage(m.message) && s.capture && s.capture != m.window && record(m.window)) {
    // The point is turned from the original window's client coordinates into the capture window's.
    // Example: the window at screen (100,100) with point (10,10) gives screen (110,110), which is
    // (60,30) for a capture window at (50,80). Mouse input for a dead window is not moved.
    m.lParam = pointParam(screenToClient(s.capture, clientToScreen(m.window, pointFromParam(m.lParam))));
    m.window = s.capture;
  }
}

}  // namespace

bool peekMessage(Msg& out, Peek mode) {
  auto& s = sys();
  if (!s.queue.empty()) {
    // Routing works on a copy. A peek without Remove therefore leaves the queued message unrouted,
    // and a later peek routes it again against the focus and capture of that moment.
    detail::QueuedMessage q = s.queue.front();
    if (q.input) routeInput(q.m);
    if (mode == Peek::Remove) {
      s.queue.pop_front();
      if (q.input) detail::noteInputTaken(q.m);
    }
    out = q.m;
  } else if (Window w = windowToPaint()) {
    // Paint is made up only when the queue is empty. It takes the current clock without advancing
    // it, and Remove clears invalid so the same window is not returned again.
    out = Msg{w, msg::Paint, 0, 0, s.messageClock, detail::cursorPosition()};
    if (mode == Peek::Remove) record(w)->invalid = false;
  } else {
    return false;
  }
  if (!s.hooks.empty())
    s.hooks.front().proc(kHookAction, mode == Peek::Remove ? kHookRemoved : 0, reinterpret_cast<LParam>(&out));
  return true;
}

void translateMessage(const Msg& m) {
  if (m.message != msg::KeyDown) return;
  char16_t typed = 0;
  // Only KeyDown makes a Char: backspace, space, digits, and letters turned to lower case, so 'A'
  // (65) gives 'a'. The Char goes to the front of the queue, so it is taken right after its key.
  if (m.wParam == key::Backspace || m.wParam == key::Space) typed = static_cast<char16_t>(m.wParam);
  if (m.wParam >= '0' && m.wParam <= '9') typed = static_cast<char16_t>(m.wParam);
  if (m.wParam >= 'A' && m.wParam <= 'Z') typed = static_cast<char16_t>(m.wParam - 'A' + 'a');
  if (typed) sys().queue.push_front({Msg{m.window, msg::Char, typed, m.lParam, m.time, m.point}, true});
}

LResult dispatchMessage(const Msg& m) {
  if (!record(m.window)) return 0;
  return sendMessage(m.window, m.message, m.wParam, m.lParam);
}

size_t pendingMessageCount() { return sys().queue.size(); }

size_t dispatchPending() {
  constexpr size_t kRunaway = 1000000;
  size_t taken = 0;
  Msg m;
  while (peekMessage(m, Peek::Remove)) {
    // Null messages count toward the limit but are not dispatched.
    if (++taken > kRunaway) throw std::logic_error("window messages keep coming: a paint or post loop");
    if (m.message == msg::Null) continue;
    translateMessage(m);
    dispatchMessage(m);
  }
  return taken;
}

// ---- hooks -------------------------------------------------------------------------------------

ThreadId currentThreadId() { return std::hash<std::thread::id>{}(std::this_thread::get_id()); }

Hook installHook(HookKind kind, HookProc proc, Module module, ThreadId thread) {
  // A hook can be installed only for the calling thread. The newest hook goes to the front, so it
  // runs first.
  if (!proc || thread != currentThreadId()) return nullptr;
  auto& s = sys();
  Hook h = reinterpret_cast<Hook>(s.nextHook++);
  s.hooks.insert(s.hooks.begin(), detail::HookRecord{h, kind, proc, module});
  return h;
}

bool removeHook(Hook hook) {
  return std::erase_if(sys().hooks, [hook](const detail::HookRecord& h) { return h.handle == hook; }) > 0;
}

LResult callNextHook(Hook hook, int32_t code, WParam wp, LParam lp) {
  auto& hooks = sys().hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const detail::HookRecord& h) { return h.handle == hook; });
  // Returns 0 when the hook is unknown or is the last one in the chain.
  if (it == hooks.end() || ++it == hooks.end()) return 0;
  return it->proc(code, wp, lp);
}

size_t hookCount() { return sys().hooks.size(); }

// ---- the whole system --------------------------------------------------------------------------

void resetSystem() {
  auto& s = sys();
  // Top-level windows are destroyed from a copy of the list, because each destruction edits it.
  // Any records still left are then dropped without messages. Registered classes are kept and the
  // standard ones are registered again, and the handle counters are not reset.
  for (Window w : std::vector(s.topLevels)) destroyWindow(w);
  s.windows.clear();
  s.topLevels.clear();
  s.queue.clear();
  s.hooks.clear();
  s.focus = s.active = s.capture = nullptr;
  s.registerStandardClasses();
  detail::resetGdi();
  detail::resetRegistry();
  detail::resetShell();
  detail::resetMachine();
  detail::resetUser();
  detail::resetMenus();
}

}  // namespace win
