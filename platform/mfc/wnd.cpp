/*
 * Keeps one registry per process. It maps handles to permanent objects, owns the temporary objects
 * that FromHandle makes and the contexts from GetDC, and stacks the messages being handled. Every
 * bound window runs standardWindowProc, which finds the permanent object, records the message for
 * Default and calls WindowProc. WindowProc tries OnWndMsg first: reflection to child controls,
 * then the message maps from the derived class to the base. It falls back to DefWindowProc, which
 * calls the replaced procedure or the system default. On NcDestroy the binding is removed before
 * PostNcDestroy, which may delete the object.
 */
#include "platform/mfc/wnd.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win/dialog.h"

namespace mfc {

namespace {

struct Registry {
  std::unordered_map<win::Window, CWnd*> permanent;
  std::unordered_map<win::Window, std::unique_ptr<CWnd>> temporary;
  std::unordered_map<win::Dc, std::unique_ptr<CDC>> windowDcs;
  std::vector<win::Msg> current;
  int32_t observer = 0;

  Registry() {
    // Temporary objects live exactly as long as their window: the observer drops each one when its
    // window is destroyed.
    observer = win::addDestroyObserver([this](win::Window w) { forgetTemporary(w); });
  }
  // The library may be unloaded before the window layer: it takes its observer and its window
  // procedure with it.
  ~Registry() {
    // The observer is removed first, then every bound window gets its earlier procedure back.
    win::removeDestroyObserver(observer);
    CWnd::ReleaseAllWindows();
  }

  void forgetTemporary(win::Window w) {
    auto it = temporary.find(w);
    if (it == temporary.end()) return;
    // The handle is cleared before erasing, so the object's destructor sees no window and does not
    // destroy it again.
    it->second->m_hWnd = nullptr;
    temporary.erase(it);
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

// Keeps the message being handled for Default() while a procedure runs.
struct CurrentMessage {
  // A vector is used because a handler may send another message, which nests. The back entry is
  // the innermost message.
  explicit CurrentMessage(const win::Msg& m) { registry().current.push_back(m); }
  ~CurrentMessage() { registry().current.pop_back(); }
};

}  // namespace

win::LResult standardWindowProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp) {
  // A window that keeps this procedure after its object detached gets only the default handling.
  CWnd* object = CWnd::FromHandlePermanent(w);
  if (!object) return win::defWindowProc(w, message, wp, lp);
  CurrentMessage current(win::Msg{w, message, wp, lp});
  if (message == win::msg::NcDestroy) {
    win::LResult result = object->DefWindowProc(message, wp, lp);
    // The object is unbound and its handle cleared before PostNcDestroy. A destructor run there
    // then finds no window to destroy.
    registry().permanent.erase(w);
    object->m_hWnd = nullptr;
    object->m_superProc = nullptr;
    object->PostNcDestroy();  // may delete the object
    return result;
  }
  return object->WindowProc(message, wp, lp);
}

CWnd::~CWnd() {
  if (!m_hWnd) return;
  win::Window w = m_hWnd;
  // Only the permanent owner destroys the window; an object holding a handle it is not registered
  // for just forgets it.
  if (FromHandlePermanent(w) == this) {
    // The object is half gone: the window's remaining messages go to its own procedure.
    UnsubclassWindow();
    win::destroyWindow(w);
  }
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(win::Window w) {
  if (!win::isWindow(w)) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(w)) return permanent;
  auto& temporary = registry().temporary;
  auto it = temporary.find(w);
  if (it == temporary.end()) {
    // A temporary object is a plain CWnd, whatever the window's class, and is owned by the
    // registry.
    auto object = std::make_unique<CWnd>();
    object->m_hWnd = w;
    it = temporary.emplace(w, std::move(object)).first;
  }
  return it->second.get();
}

CWnd* CWnd::FromHandlePermanent(win::Window w) {
  auto& permanent = registry().permanent;
  auto it = permanent.find(w);
  return it == permanent.end() ? nullptr : it->second;
}

void CWnd::ReleaseAllWindows() {
  for (auto [w, object] : std::unordered_map(registry().permanent)) {
    // Objects that replaced no procedure hand their window to the system default. Clearing m_hWnd
    // keeps their destructors from destroying the windows.
    win::setWindowProc(w, object->m_superProc ? object->m_superProc : win::defWindowProc);
    object->m_superProc = nullptr;
    object->m_hWnd = nullptr;
  }
  registry().permanent.clear();
}

bool CWnd::Attach(win::Window w) {
  // Fails when already bound, when the handle is not a window, or when another object owns it. A
  // temporary object for the window is dropped, so FromHandle returns this object from then on.
  if (m_hWnd || !win::isWindow(w) || FromHandlePermanent(w)) return false;
  registry().forgetTemporary(w);
  m_hWnd = w;
  registry().permanent[w] = this;
  return true;
}

win::Window CWnd::Detach() {
  win::Window w = m_hWnd;
  // Only the map entry goes; the procedure stays, and later messages reach standardWindowProc,
  // find no object and get default handling.
  if (w) registry().permanent.erase(w);
  m_hWnd = nullptr;
  return w;
}

bool CWnd::SubclassWindow(win::Window w) {
  if (!Attach(w)) return false;
  // PreSubclassWindow runs while bound but before the procedure changes.
  PreSubclassWindow();
  win::WindowProc previous = win::setWindowProc(w, standardWindowProc);
  // Rebinding a window that already runs standardWindowProc keeps m_superProc as it is, so the
  // default handling never calls this procedure recursively.
  if (previous != standardWindowProc) m_superProc = previous;
  return true;
}

bool CWnd::SubclassDlgItem(int32_t id, CWnd* parent) {
  // A null parent fails; a missing item fails in Attach because it is not a window.
  return parent && SubclassWindow(win::dialogItem(parent->m_hWnd, id));
}

win::Window CWnd::UnsubclassWindow() {
  // Without a replaced procedure, standardWindowProc stays installed and finds no object after
  // Detach.
  if (m_hWnd && m_superProc) win::setWindowProc(m_hWnd, m_superProc);
  m_superProc = nullptr;
  return Detach();
}

bool CWnd::DestroyWindow() { return m_hWnd && win::destroyWindow(m_hWnd); }

win::LResult CWnd::WindowProc(uint32_t message, win::WParam wp, win::LParam lp) {
  win::LResult result = 0;
  if (!OnWndMsg(message, wp, lp, &result)) result = DefWindowProc(message, wp, lp);
  return result;
}

bool CWnd::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // Command and Notify return here and are matched by code and id in their own handlers. Drawing,
  // drag and scroll messages are offered to the child first, then fall through to the map by
  // message number.
  switch (message) {
    case win::msg::Command:
      return OnCommand(wp, lp);
    case win::msg::Notify:
      return OnNotify(wp, lp, result);
    case win::msg::DrawItem:
      if (auto info = reinterpret_cast<win::DrawItemInfo*>(lp); info && reflectToChild(info->window, message, wp, lp, result))
        return true;
      break;
    case win::msg::DragList:
      if (auto info = reinterpret_cast<win::DragListInfo*>(lp); info && reflectToChild(info->list, message, wp, lp, result))
        return true;
      break;
    case win::msg::HScroll:
    case win::msg::VScroll:
      if (reflectToChild(win::windowFromParam(lp), message, wp, lp, result)) return true;
      break;
    default:
      break;
  }
  // The first entry found in the derived-to-base chain wins.
  if (const MessageMapEntry* entry = findEntry(message, 0, 0)) {
    *result = entry->call(this, wp, lp);
    return true;
  }
  return false;
}

win::LResult CWnd::DefWindowProc(uint32_t message, win::WParam wp, win::LParam lp) {
  return m_superProc ? win::callWindowProc(m_superProc, m_hWnd, message, wp, lp)
                     : win::defWindowProc(m_hWnd, message, wp, lp);
}

bool CWnd::OnCommand(win::WParam wp, win::LParam lp) {
  win::LResult ignored = 0;
  // A reflected command's result is not used.
  if (reflectToChild(win::windowFromParam(lp), win::msg::Command, wp, lp, &ignored)) return true;
  // Command ids are 16-bit words: 40048 is a command, not -25488.
  auto id = static_cast<int32_t>(win::lowWord(wp));
  auto code = static_cast<int32_t>(win::highWord(wp));
  // For example, low word 1005 with high word 0 matches an ON_COMMAND range entry with firstId
  // 1000 and lastId 1010.
  if (const MessageMapEntry* entry = findEntry(win::msg::Command, code, id)) {
    entry->call(this, wp, lp);
    return true;
  }
  return false;
}

bool CWnd::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  auto header = reinterpret_cast<win::NotifyHeader*>(lp);
  // A Notify without a header is left unhandled.
  if (!header) return false;
  if (reflectToChild(header->from, win::msg::Notify, wp, lp, result)) return true;
  if (const MessageMapEntry* entry = findEntry(win::msg::Notify, header->code, static_cast<int32_t>(header->id))) {
    *result = entry->call(this, wp, lp);
    return true;
  }
  return false;
}

bool CWnd::OnChildNotify(uint32_t, win::WParam, win::LParam, win::LResult*) { return false; }

bool CWnd::reflectToChild(win::Window child, uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  CWnd* object = FromHandlePermanent(child);
  // A window never reflects to itself, so its own notifications reach its map.
  return object && object != this && object->OnChildNotify(message, wp, lp, result);
}

const MessageMapEntry* CWnd::findEntry(uint32_t message, int32_t code, int32_t id) const {
  // Command and Notify entries need the same code and an id in firstId..lastId; other entries
  // match on the message alone.
  bool byControl = message == win::msg::Command || message == win::msg::Notify;
  // Each map links to its base through a function; CWnd's base is null, which ends the walk. A
  // map's entries end at the terminator with a null call.
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
    for (const MessageMapEntry* e = map->entries; e && e->call; ++e)
      if (e->message == message && (!byControl || (e->code == code && id >= e->firstId && id <= e->lastId))) return e;
  return nullptr;
}

const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

win::LResult CWnd::Default() {
  const win::Msg* m = GetCurrentMessage();
  // Called outside any message, Default does nothing and answers 0.
  return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

const win::Msg* CWnd::GetCurrentMessage() {
  auto& current = registry().current;
  return current.empty() ? nullptr : &current.back();
}

win::LResult CWnd::SendMessage(uint32_t message, win::WParam wp, win::LParam lp) const {
  return win::sendMessage(m_hWnd, message, wp, lp);
}

bool CWnd::PostMessage(uint32_t message, win::WParam wp, win::LParam lp) const {
  return win::postMessage(m_hWnd, message, wp, lp);
}

CWnd* CWnd::GetDlgItem(int32_t id) const { return FromHandle(win::dialogItem(m_hWnd, id)); }

int32_t CWnd::GetDlgCtrlID() const { return win::controlId(m_hWnd); }

void CWnd::SetDlgItemText(int32_t id, std::u16string_view text) { win::setDialogItemText(m_hWnd, id, text); }

std::u16string CWnd::GetDlgItemText(int32_t id) const { return win::dialogItemText(m_hWnd, id); }

void CWnd::SetWindowText(std::u16string_view text) { win::setWindowText(m_hWnd, text); }

std::u16string CWnd::GetWindowText() const { return win::windowText(m_hWnd); }

int32_t CWnd::GetWindowTextLength() const { return static_cast<int32_t>(SendMessage(win::msg::GetTextLength)); }

void CWnd::CheckDlgButton(int32_t id, uint32_t check) { win::setDialogButtonState(m_hWnd, id, check); }

uint32_t CWnd::IsDlgButtonChecked(int32_t id) const { return win::dialogButtonState(m_hWnd, id); }

void CWnd::CheckRadioButton(int32_t first, int32_t last, int32_t checked) {
  win::checkRadioButton(m_hWnd, first, last, checked);
}

int32_t CWnd::GetCheckedRadioButton(int32_t first, int32_t last) const {
  // Ids are checked in order, for example 100..102 with 101 checked gives 101; 0 when none is
  // checked.
  for (int32_t id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id) == win::button::Checked) return id;
  return 0;
}

bool CWnd::EnableWindow(bool enable) { return win::enableWindow(m_hWnd, enable); }

bool CWnd::IsWindowEnabled() const { return win::isWindowEnabled(m_hWnd); }

bool CWnd::ShowWindow(win::Show how) { return win::showWindow(m_hWnd, how); }

bool CWnd::IsWindowVisible() const { return win::isWindowVisible(m_hWnd); }

CWnd* CWnd::SetFocus() { return FromHandle(win::setFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(win::focusWindow()); }

CWnd* CWnd::GetParent() const { return FromHandle(win::parentOf(m_hWnd)); }

uint32_t CWnd::GetStyle() const { return win::windowStyle(m_hWnd); }

bool CWnd::ModifyStyle(uint32_t remove, uint32_t add) {
  if (!m_hWnd) return false;
  // For example, style 0x3 with remove 0x1 and add 0x4 becomes 0x6.
  win::setWindowStyle(m_hWnd, (GetStyle() & ~remove) | add);
  return true;
}

void CWnd::GetWindowRect(win::Rect* rect) const { *rect = win::windowRect(m_hWnd); }

void CWnd::GetClientRect(win::Rect* rect) const { *rect = win::clientRect(m_hWnd); }

void CWnd::ScreenToClient(win::Rect* rect) const {
  win::Point topLeft = win::screenToClient(m_hWnd, {rect->left, rect->top});
  *rect = {topLeft.x, topLeft.y, topLeft.x + rect->width(), topLeft.y + rect->height()};
}

void CWnd::ScreenToClient(win::Point* point) const { *point = win::screenToClient(m_hWnd, *point); }

void CWnd::ClientToScreen(win::Point* point) const { *point = win::clientToScreen(m_hWnd, *point); }

bool CWnd::SetWindowPos(const CWnd*, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
  return win::setWindowPosition(m_hWnd, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(const win::Rect* rect, bool repaint) { win::moveWindow(m_hWnd, *rect, repaint); }

void CWnd::Invalidate(bool erase) { win::invalidate(m_hWnd, erase); }

bool CWnd::RedrawWindow(uint32_t flags) { return win::redrawWindow(m_hWnd, flags); }

void CWnd::UpdateWindow() { win::updateWindow(m_hWnd); }

int32_t CWnd::SetWindowRgn(win::GdiObject region, bool redraw) { return win::setWindowRegion(m_hWnd, region, redraw); }

CWnd* CWnd::SetCapture() { return FromHandle(win::setCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(win::captureWindow()); }

// The CDC stays owned by the registry, keyed by its handle, until ReleaseDC; callers must not
// delete it.
CDC* CWnd::GetDC() {
  win::Dc dc = win::getDc(m_hWnd);
  if (!dc) return nullptr;
  auto object = std::make_unique<CDC>();
  object->Attach(dc);
  CDC* raw = object.get();
  registry().windowDcs.emplace(dc, std::move(object));
  return raw;
}

int32_t CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  auto& dcs = registry().windowDcs;
  auto it = dcs.find(dc->m_hDC);
  if (it == dcs.end()) return 0;
  // Detach empties the object before the release, then the registry entry and the object are
  // dropped.
  bool released = win::releaseDc(m_hWnd, it->second->Detach());
  dcs.erase(it);
  return released ? 1 : 0;
}

// The base handlers pass the message being handled to its default handling.
void CWnd::OnPaint() { Default(); }

bool CWnd::OnEraseBkgnd(CDC*) { return Default() != 0; }

void CWnd::OnSize(uint32_t, int32_t, int32_t) { Default(); }

void CWnd::OnLButtonDown(uint32_t, CPoint) { Default(); }

void CWnd::OnLButtonUp(uint32_t, CPoint) { Default(); }

void CWnd::OnMouseMove(uint32_t, CPoint) { Default(); }

void CWnd::OnHScroll(uint32_t, uint32_t, CWnd*) { Default(); }

void CWnd::OnVScroll(uint32_t, uint32_t, CWnd*) { Default(); }

void CWnd::OnGetMinMaxInfo(win::MinMaxInfo*) { Default(); }

void CWnd::OnDestroy() { Default(); }

void CWnd::OnSetFocus(CWnd*) { Default(); }

void CWnd::OnKillFocus(CWnd*) { Default(); }

}  // namespace mfc
