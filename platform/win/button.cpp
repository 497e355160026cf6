// Push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// Per-window state, created on msg::Create and reached through detail::extraOf; `check` holds
// whatever SetCheck was given, not only Checked or Unchecked.
struct ButtonState : detail::WindowExtra {
  uint32_t check = button::Unchecked;
  bool pushed = false;
  bool focused = false;
};

// The kind is the style bits under button::KindMask; SetKind rewrites only these bits.
uint32_t kindOf(Window w) { return windowStyle(w) & button::KindMask; }

bool isRadio(Window w) {
  return className(w) == kButtonClass && (kindOf(w) == button::Radio || kindOf(w) == button::AutoRadio);
}

// The siblings of a radio button in its group, itself included.
std::vector<Window> radioGroup(Window w) {
  // The group runs back from w to the nearest sibling styled style::Group (included) and forward
  // up to the next one (excluded). With siblings A(Group) B C D(Group), w = C yields the radio
  // buttons among A, B and C. A window missing from its parent's list is a group of one.
  std::vector<Window> siblings = childrenOf(parentOf(w));
  auto at = std::find(siblings.begin(), siblings.end(), w);
  if (at == siblings.end()) return {w};
  auto first = at;
  while (first != siblings.begin() && !(windowStyle(*first) & style::Group)) --first;
  auto last = at + 1;
  while (last != siblings.end() && !(windowStyle(*last) & style::Group)) ++last;
  std::vector<Window> group;
  for (auto it = first; it != last; ++it)
    if (isRadio(*it)) group.push_back(*it);
  return group;
}

// Repaints only when the value changes.
void setCheck(Window w, ButtonState& s, uint32_t check) {
  if (s.check != check) invalidate(w, true);
  s.check = check;
}

// A click: an automatic box toggles, an automatic radio button takes the check from its group;
// then the parent hears of it.
void clicked(Window w, ButtonState& s) {
  // Any value other than Checked, an indeterminate one included, becomes Checked.
  if (kindOf(w) == button::AutoCheckBox) setCheck(w, s, s.check == button::Checked ? button::Unchecked : button::Checked);
  if (kindOf(w) == button::AutoRadio) {
    // The others are unchecked through SendMessage so each updates and repaints its own state; w
    // is skipped and then checked.
    for (Window other : radioGroup(w))
      if (other != w) sendMessage(other, button::SetCheck, button::Unchecked);
    setCheck(w, s, button::Checked);
  }
  // The parent hears of every click, whatever the kind.
  detail::notifyParent(w, button::Clicked);
}

void setPushed(Window w, ButtonState& s, bool pushed) {
  if (s.pushed != pushed) invalidate(w, true);
  s.pushed = pushed;
}

LResult buttonProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<ButtonState>();
    return 0;
  }
  auto s = detail::extraOf<ButtonState>(w);
  // Messages reaching a window without state go to the default procedure.
  if (!s) return defWindowProc(w, message, wp, lp);
  uint32_t kind = kindOf(w);
  // A group box takes no input: it answers only its dialog code and paints.
  if (kind == button::GroupBox && message != msg::GetDialogCode && message != msg::Paint)
    return defWindowProc(w, message, wp, lp);

  switch (message) {
    case msg::GetDialogCode:
      switch (kind) {
        case button::Push:
        case button::OwnerDraw: return dialog_code::Button | dialog_code::PushButton;
        case button::DefaultPush: return dialog_code::Button | dialog_code::DefaultPushButton;
        case button::Radio:
        case button::AutoRadio: return dialog_code::Button | dialog_code::RadioButton;
        case button::GroupBox: return dialog_code::Static;
        default: return dialog_code::Button;
      }
    case msg::LButtonDown:
    case msg::LButtonDoubleClick:
      setFocus(w);
      // Focus handlers may destroy the button, so it is checked before capturing the mouse.
      if (!isWindow(w)) return 0;
      setCapture(w);
      setPushed(w, *s, true);
      return 0;
    case msg::MouseMove:
      // Dragging out of the client area while captured shows the button released, and releasing
      // there gives no click.
      if (captureWindow() == w) setPushed(w, *s, clientRect(w).contains(pointFromParam(lp)));
      return 0;
    case msg::LButtonUp:
      if (captureWindow() == w) {
        // Taken before the reset below, which clears `pushed`, as CaptureChanged also does.
        bool inside = s->pushed;
        releaseCapture();
        setPushed(w, *s, false);
        if (inside) clicked(w, *s);
      }
      return 0;
    case msg::CaptureChanged:
      setPushed(w, *s, false);
      return 0;
    case msg::KeyDown:
      if (wp == key::Space) setPushed(w, *s, true);
      return 0;
    case msg::KeyUp:
      // Without a preceding Space key-down on this button there is no click.
      if (wp == key::Space && s->pushed) {
        setPushed(w, *s, false);
        clicked(w, *s);
      }
      return 0;
    case msg::Char:
      // Swallowed so typed characters, Space included, do nothing more.
      return 0;
    case button::Click:
      clicked(w, *s);
      return 0;
    case button::GetCheck:
      return s->check;
    case button::SetCheck:
      setCheck(w, *s, static_cast<uint32_t>(wp));
      return 0;
    case button::GetState:
      // The check value ORed with the pushed and focus bits.
      return s->check | (s->pushed ? button::StatePushed : 0) | (s->focused ? button::StateFocus : 0);
    case button::SetState:
      setPushed(w, *s, wp != 0);
      return 0;
    case button::SetKind:
      setWindowStyle(w, (windowStyle(w) & ~button::KindMask) | (static_cast<uint32_t>(wp) & button::KindMask));
      return 0;
    case msg::SetFocus:
      s->focused = true;
      invalidate(w, true);
      return 0;
    case msg::KillFocus:
      s->focused = false;
      invalidate(w, true);
      return 0;
    case msg::Paint: {
      PaintInfo paint;
      Dc dc = beginPaint(w, paint);
      // An owner-drawn button leaves its drawing to the parent, passing the pressed, disabled and
      // focus states.
      if (kind == button::OwnerDraw)
        detail::askParentToDraw(w, dc, OwnerDrawKind::Button,
                                (s->pushed ? item_state::Selected : 0) | (isWindowEnabled(w) ? 0 : item_state::Disabled) |
                                    (s->focused ? item_state::Focus : 0));
      endPaint(w, paint);
      return 0;
    }
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

// Registers buttonProc under kButtonClass for every button kind.
void detail::registerButtonClass() { registerClass(WindowClass{kButtonClass, buttonProc, 0, false}); }

}  // namespace win
