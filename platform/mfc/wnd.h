// The window object of the class library: a C++ object bound to a window handle, whose messages go
// through the class's message map (BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP) and then to the default
// handling. Objects bound by subclassing or creation are "permanent"; FromHandle makes temporary
// objects for other windows, which live until their window is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mfc/gdi.h"
#include "platform/win/controls.h"
#include "platform/win/window.h"

namespace mfc {

class CWnd;

// One entry of a message map: which message (and, for Command and Notify, which notification and
// which control ids) and the adapter that calls the handler.
struct MessageMapEntry {
  uint32_t message = 0;
  int32_t code = 0;
  int32_t firstId = 0;
  int32_t lastId = 0;
  win::LResult (*call)(CWnd* target, win::WParam wp, win::LParam lp) = nullptr;
};

struct MessageMap {
  const MessageMap* (*base)() = nullptr;
  const MessageMapEntry* entries = nullptr;
};

class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Destroys a window still bound to the object.
  virtual ~CWnd();

  win::Window m_hWnd = nullptr;
  win::Window GetSafeHwnd() const { return m_hWnd; }
  operator win::Window() const { return m_hWnd; }

  // The permanent object of the window, or a temporary one; null for no window.
  static CWnd* FromHandle(win::Window w);
  static CWnd* FromHandlePermanent(win::Window w);
  // Gives every window still bound to an object back to the procedure it had (or the default),
  // for when the library that holds the objects' code goes away.
  static void ReleaseAllWindows();
  bool Attach(win::Window w);
  win::Window Detach();
  // Binds the object to an existing window: its messages come through the message map first.
  bool SubclassWindow(win::Window w);
  bool SubclassDlgItem(int32_t id, CWnd* parent);
  win::Window UnsubclassWindow();
  virtual void PreSubclassWindow() {}
  virtual bool PreCreateWindow(win::CreateParams& params) { return true; }
  virtual bool DestroyWindow();

  virtual win::LResult WindowProc(uint32_t message, win::WParam wp, win::LParam lp);
  // True when the message map (or a child, for its own notifications) handled the message.
  virtual bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result);
  virtual win::LResult DefWindowProc(uint32_t message, win::WParam wp, win::LParam lp);
  virtual bool OnCommand(win::WParam wp, win::LParam lp);
  virtual bool OnNotify(win::WParam wp, win::LParam lp, win::LResult* result);
  // A control's own chance at a notification its parent received about it (drawing, drags).
  virtual bool OnChildNotify(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result);
  virtual bool PreTranslateMessage(win::Msg* m) { return false; }
  virtual void PostNcDestroy() {}
  // The default handling of the message being handled now.
  win::LResult Default();
  static const win::Msg* GetCurrentMessage();

  win::LResult SendMessage(uint32_t message, win::WParam wp = 0, win::LParam lp = 0) const;
  bool PostMessage(uint32_t message, win::WParam wp = 0, win::LParam lp = 0) const;

  CWnd* GetDlgItem(int32_t id) const;
  int32_t GetDlgCtrlID() const;
  void SetDlgItemText(int32_t id, std::u16string_view text);
  std::u16string GetDlgItemText(int32_t id) const;
  void SetWindowText(std::u16string_view text);
  std::u16string GetWindowText() const;
  int32_t GetWindowTextLength() const;
  void CheckDlgButton(int32_t id, uint32_t check);
  uint32_t IsDlgButtonChecked(int32_t id) const;
  void CheckRadioButton(int32_t first, int32_t last, int32_t checked);
  int32_t GetCheckedRadioButton(int32_t first, int32_t last) const;

  bool EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;
  // Shows with win::Show::Show or ShowNoActivate, hides with Hide.
  bool ShowWindow(win::Show how);
  bool IsWindowVisible() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* GetParent() const;
  uint32_t GetStyle() const;
  bool ModifyStyle(uint32_t remove, uint32_t add);

  void GetWindowRect(win::Rect* rect) const;
  void GetClientRect(win::Rect* rect) const;
  void ScreenToClient(win::Rect* rect) const;
  void ScreenToClient(win::Point* point) const;
  void ClientToScreen(win::Point* point) const;
  bool SetWindowPos(const CWnd* insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
  void MoveWindow(const win::Rect* rect, bool repaint = true);
  void Invalidate(bool erase = true);
  bool RedrawWindow(uint32_t flags = win::redraw::Invalidate | win::redraw::UpdateNow | win::redraw::Erase);
  void UpdateWindow();
  // The window takes the region (the system owns it from then on).
  int32_t SetWindowRgn(win::GdiObject region, bool redraw);
  CWnd* SetCapture();
  static CWnd* GetCapture();
  CDC* GetDC();
  int32_t ReleaseDC(CDC* dc);

 protected:
  // Handlers the message map names; the base ones do the default handling.
  void OnPaint();
  bool OnEraseBkgnd(CDC* dc);
  void OnSize(uint32_t type, int32_t cx, int32_t cy);
  void OnLButtonDown(uint32_t flags, CPoint point);
  void OnLButtonUp(uint32_t flags, CPoint point);
  void OnMouseMove(uint32_t flags, CPoint point);
  void OnHScroll(uint32_t code, uint32_t position, CWnd* control);
  void OnVScroll(uint32_t code, uint32_t position, CWnd* control);
  void OnGetMinMaxInfo(win::MinMaxInfo* info);
  void OnDestroy();
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);

  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const;

  // The procedure to call for the default handling: the one replaced by subclassing, or the
  // dialog default for a dialog made by the library.
  win::WindowProc m_superProc = nullptr;

 private:
  friend win::LResult standardWindowProc(win::Window, uint32_t, win::WParam, win::LParam);
  const MessageMapEntry* findEntry(uint32_t message, int32_t code, int32_t id) const;
  bool reflectToChild(win::Window child, uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result);
};

// The procedure of every window bound to an object.
win::LResult standardWindowProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp);

}  // namespace mfc

// ---- message maps --------------------------------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                             \
 protected:                                               \
  static const ::mfc::MessageMap* GetThisMessageMap();    \
  const ::mfc::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                       \
  const ::mfc::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }         \
  const ::mfc::MessageMap* theClass::GetThisMessageMap() {                                          \
    using ThisClass [[maybe_unused]] = theClass;                                                    \
    using TheBaseClass = baseClass;                                                                 \
    static const ::mfc::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                          \
      {0, 0, 0, 0, nullptr}};                                                      \
    static const ::mfc::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                   \
  }

#define MFC_HANDLER_(body) [](::mfc::CWnd * target_, ::win::WParam wp_, ::win::LParam lp_) -> ::win::LResult { \
  [[maybe_unused]] auto* self_ = static_cast<ThisClass*>(target_);                                              \
  body                                                                                                           \
}

// Control notifications (Command) by control id and code.
#define ON_CONTROL(code, id, memberFxn) \
  {::win::msg::Command, static_cast<int32_t>(code), id, id, MFC_HANDLER_((self_->*(memberFxn))(); return 0;)},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(::win::button::Clicked, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(::win::edit::KillFocus, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(::win::edit::Change, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(::win::combo_box::SelectionChange, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(::win::list_box::SelectionChange, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(::win::list_box::DoubleClick, id, memberFxn)
// A notification of any control with an id in first..last; the handler takes the id.
#define ON_CONTROL_RANGE(code, first, last, memberFxn)                                                  \
  {::win::msg::Command, static_cast<int32_t>(code), first, last,                                        \
   MFC_HANDLER_((self_->*(memberFxn))(static_cast<int32_t>(static_cast<int16_t>(::win::lowWord(wp_)))); \
                return 0;)},
// Notify by code and control id; the handler is (win::NotifyHeader*, win::LResult*).
#define ON_NOTIFY(code, id, memberFxn)                                                            \
  {::win::msg::Notify, static_cast<int32_t>(code), id, id, MFC_HANDLER_(::win::LResult result_ = 0; \
   (self_->*(memberFxn))(reinterpret_cast<::win::NotifyHeader*>(lp_), &result_); return result_;)},
// The same for the controls with an id in first..last; the handler is (id, win::NotifyHeader*,
// win::LResult*).
#define ON_NOTIFY_RANGE(code, first, last, memberFxn)                                                      \
  {::win::msg::Notify, static_cast<int32_t>(code), first, last, MFC_HANDLER_(::win::LResult result_ = 0;   \
   auto* header_ = reinterpret_cast<::win::NotifyHeader*>(lp_);                                            \
   (self_->*(memberFxn))(static_cast<int32_t>(header_->id), header_, &result_); return result_;)},
// Any message by number; the handler is (win::WParam, win::LParam) -> win::LResult.
#define ON_MESSAGE(message, memberFxn) {message, 0, 0, 0, MFC_HANDLER_(return (self_->*(memberFxn))(wp_, lp_);)},

#define ON_WM_PAINT() {::win::msg::Paint, 0, 0, 0, MFC_HANDLER_(self_->OnPaint(); return 0;)},
#define ON_WM_ERASEBKGND() {::win::msg::EraseBackground, 0, 0, 0, MFC_HANDLER_( \
  ::mfc::CDC dc_; dc_.Attach(reinterpret_cast<::win::Dc>(wp_)); ::win::LResult r_ = self_->OnEraseBkgnd(&dc_); dc_.Detach(); return r_;)},
#define ON_WM_SIZE() {::win::msg::Size, 0, 0, 0, MFC_HANDLER_(self_->OnSize(static_cast<uint32_t>(wp_), \
  static_cast<int32_t>(::win::lowWord(static_cast<uintptr_t>(lp_))), static_cast<int32_t>(::win::highWord(static_cast<uintptr_t>(lp_)))); return 0;)},
#define MFC_MOUSE_(message, fn) {message, 0, 0, 0, MFC_HANDLER_(self_->fn(static_cast<uint32_t>(wp_), \
  ::mfc::CPoint(::win::pointFromParam(lp_))); return 0;)},
#define ON_WM_LBUTTONDOWN() MFC_MOUSE_(::win::msg::LButtonDown, OnLButtonDown)
#define ON_WM_LBUTTONUP() MFC_MOUSE_(::win::msg::LButtonUp, OnLButtonUp)
#define ON_WM_MOUSEMOVE() MFC_MOUSE_(::win::msg::MouseMove, OnMouseMove)
#define MFC_SCROLL_(message, fn) {message, 0, 0, 0, MFC_HANDLER_(self_->fn(::win::lowWord(wp_), ::win::highWord(wp_), \
  ::mfc::CWnd::FromHandle(::win::windowFromParam(lp_))); return 0;)},
#define ON_WM_HSCROLL() MFC_SCROLL_(::win::msg::HScroll, OnHScroll)
#define ON_WM_VSCROLL() MFC_SCROLL_(::win::msg::VScroll, OnVScroll)
#define ON_WM_GETMINMAXINFO() {::win::msg::GetMinMaxInfo, 0, 0, 0, MFC_HANDLER_( \
  self_->OnGetMinMaxInfo(reinterpret_cast<::win::MinMaxInfo*>(lp_)); return 0;)},
#define ON_WM_DESTROY() {::win::msg::Destroy, 0, 0, 0, MFC_HANDLER_(self_->OnDestroy(); return 0;)},
#define ON_WM_SETFOCUS() {::win::msg::SetFocus, 0, 0, 0, MFC_HANDLER_( \
  self_->OnSetFocus(::mfc::CWnd::FromHandle(reinterpret_cast<::win::Window>(wp_))); return 0;)},
#define ON_WM_KILLFOCUS() {::win::msg::KillFocus, 0, 0, 0, MFC_HANDLER_( \
  self_->OnKillFocus(::mfc::CWnd::FromHandle(reinterpret_cast<::win::Window>(wp_))); return 0;)},
