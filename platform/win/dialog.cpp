/*
 * Reads a line-based dialog template (a "dialog" header, optional "style" and "font" lines, then
 * one line per control giving kind, id, box, quoted text and flags), creates the dialog and its
 * controls, and converts dialog units to pixels. Per-dialog state (default button, end flag and
 * result, saved focus) lives in the window record's extra slot and is found again through stateOf.
 * The modal loop dispatches messages until endDialog marks that state ended, keeping the owner
 * disabled meanwhile. isDialogMessage turns Tab, arrows, Enter and Escape into focus moves and
 * Command messages over the controls gathered by collectControls, which reaches into nested
 * control-parent dialogs.
 */
#include "platform/win/dialog.h"

#include <charconv>
#include <map>

#include "platform/win/controls.h"
#include "platform/win/internal.h"
#include "platform/win/machine.h"
#include "platform/win/resources.h"
#include "platform/win/text.h"

namespace win {

namespace {

// endDialog sets ended and result and runModalLoop reads them; savedFocus is taken on deactivation
// and restored on activation or focus; defaultId starts at kIdOk until a defpush control replaces
// it.
struct DialogState : detail::WindowExtra {
  Module module = nullptr;
  int32_t templateId = 0;
  int32_t defaultId = kIdOk;
  bool ended = false;
  intptr_t result = 0;
  bool focusFirstControl = false;
  Window savedFocus = nullptr;
};

// Counts nested runModalLoop calls, rising on entry and falling on exit.
size_t gModalDepth = 0;

// ---- template text ----------------------------------------------------------------------------

using detail::number;
using detail::Token;
using detail::tokenize;

struct KindSpec {
  std::string_view word;
  const char16_t* className;
  uint32_t style;
};

// Each kind word gives a class and base style; parseItem adds Visible. templateKind maps back
// through this table, so within one class the first entry whose masked style matches is the word
// it answers.
constexpr KindSpec kKinds[] = {
    {"push", kButtonClass, button::Push | style::TabStop},
    {"defpush", kButtonClass, button::DefaultPush | style::TabStop},
    {"check", kButtonClass, button::CheckBox | style::TabStop},
    {"autocheck", kButtonClass, button::AutoCheckBox | style::TabStop},
    {"radio", kButtonClass, button::Radio},
    {"autoradio", kButtonClass, button::AutoRadio},
    {"groupbox", kButtonClass, button::GroupBox},
    {"ownerbutton", kButtonClass, button::OwnerDraw | style::TabStop},
    {"label", kStaticClass, static_control::Left},
    {"clabel", kStaticClass, static_control::Center},
    {"rlabel", kStaticClass, static_control::Right},
    {"ownerstatic", kStaticClass, static_control::OwnerDraw},
    {"hline", kStaticClass, static_control::EtchedHorizontal},
    {"frame", kStaticClass, static_control::EtchedFrame},
    {"icon", kStaticClass, static_control::Icon},
    {"edit", kEditClass, style::TabStop | style::Border},
    {"list", kListBoxClass, style::TabStop | style::Border | list_box::HasStrings},
    {"combo", kComboBoxClass, style::TabStop | combo_box::HasStrings},
    {"trackbar", kTrackbarClass, style::TabStop},
    {"spin", kUpDownClass, 0},
};

struct FlagSpec {
  std::string_view word;
  const char16_t* className;  // null: any class
  uint32_t set;
  uint32_t clear;
};

// The same word may serve several classes; parseItem takes the entry whose class matches the
// control, or one with a null class. Clear is applied before set, so "dropdown" wipes the kind
// bits first and "hidden" only clears Visible.
constexpr FlagSpec kFlags[] = {
    {"tabstop", nullptr, style::TabStop, 0},
    {"notab", nullptr, 0, style::TabStop},
    {"group", nullptr, style::Group, 0},
    {"disabled", nullptr, style::Disabled, 0},
    {"hidden", nullptr, 0, style::Visible},
    {"border", nullptr, style::Border, 0},
    {"vscroll", nullptr, style::VScroll, 0},
    {"hscroll", nullptr, style::HScroll, 0},
    {"notify", kListBoxClass, list_box::Notify, 0},
    {"notify", kStaticClass, static_control::Notify, 0},
    {"sort", kListBoxClass, list_box::Sort, 0},
    {"sort", kComboBoxClass, combo_box::Sort, 0},
    {"extendedsel", kListBoxClass, list_box::ExtendedSelection, 0},
    {"multiplesel", kListBoxClass, list_box::MultipleSelection, 0},
    {"autohscroll", kEditClass, edit::AutoHScroll, 0},
    {"multiline", kEditClass, edit::Multiline, 0},
    {"number", kEditClass, edit::Number, 0},
    {"readonly", kEditClass, edit::ReadOnly, 0},
    {"password", kEditClass, edit::Password, 0},
    {"dropdown", kComboBoxClass, combo_box::DropDown, combo_box::KindMask},
    {"dropdownlist", kComboBoxClass, combo_box::DropDownList, combo_box::KindMask},
    {"vertical", kTrackbarClass, trackbar::Vertical, 0},
    {"noticks", kTrackbarClass, trackbar::NoTicks, 0},
    {"autoticks", kTrackbarClass, trackbar::AutoTicks, 0},
    {"alignright", kUpDownClass, up_down::AlignRight, 0},
    {"alignleft", kUpDownClass, up_down::AlignLeft, 0},
    {"autobuddy", kUpDownClass, up_down::AutoBuddy, 0},
    {"arrowkeys", kUpDownClass, up_down::ArrowKeys, 0},
    {"setbuddyint", kUpDownClass, up_down::SetBuddyInt, 0},
    {"horizontal", kUpDownClass, up_down::Horizontal, 0},
};

// Each word on a "style" line is ORed into the template's style; repeated style lines accumulate.
constexpr std::pair<std::string_view, uint32_t> kDialogStyles[] = {
    {"popup", style::Popup},
    {"child", style::Child},
    {"caption", style::Caption},
    {"sysmenu", style::SysMenu},
    {"modalframe", dialog_style::ModalFrame},
    {"control", dialog_style::Control},
    {"center", dialog_style::Center},
    {"resizable", style::Resizable},
    {"clipchildren", style::ClipChildren},
    {"visible", style::Visible},
    {"disabled", style::Disabled},
};

// Expects a non-empty token list, as parse guarantees: kind word, then id, x, y, width, height.
// The box stores right and bottom, so "push 1 10 20 50 14" gives {10, 20, 60, 34}. Any quoted
// token after those sets the text, and the last one wins.
bool parseItem(const std::vector<Token>& t, DialogItem& item, std::string& error) {
  const KindSpec* kind = nullptr;
  for (const KindSpec& k : kKinds)
    if (k.word == t[0].text) kind = &k;
  if (!kind) {
    error = "unknown control kind \"" + t[0].text + "\"";
    return false;
  }
  int32_t v[5];
  if (t.size() < 6) {
    error = "a control needs an id, x, y, width and height";
    return false;
  }
  for (int k = 0; k < 5; ++k)
    if (!number(t[k + 1], v[k])) {
      error = "not a number: \"" + t[k + 1].text + "\"";
      return false;
    }
  item.className = kind->className;
  item.id = v[0];
  item.box = {v[1], v[2], v[1] + v[3], v[2] + v[4]};
  item.style = kind->style | style::Visible;
  for (size_t k = 6; k < t.size(); ++k) {
    if (t[k].quoted) {
      item.text = utf16(t[k].text);
      continue;
    }
    const FlagSpec* flag = nullptr;
    for (const FlagSpec& f : kFlags)
      if (f.word == t[k].text && (!f.className || item.className == f.className)) flag = &f;
    if (!flag) {
      error = "unknown flag \"" + t[k].text + "\" for \"" + t[0].text + "\"";
      return false;
    }
    item.style = (item.style & ~flag->clear) | flag->set;
  }
  return true;
}

// Splits on '\n' and counts lines so each error names the failing line. The first non-blank line
// must be the header; a later "dialog" line overwrites it. Any first word other than dialog, style
// or font is read as a control.
std::optional<DialogTemplate> parse(std::string_view text, std::string& error) {
  DialogTemplate tmpl;
  bool haveHeader = false;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    std::vector<Token> t;
    std::string why;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return std::nullopt;
    };
    if (!tokenize(line, t, why)) return fail(why);
    if (t.empty()) continue;
    const std::string& word = t[0].text;
    if (word == "dialog") {
      int32_t id = 0, w = 0, h = 0;
      if (t.size() < 4 || !number(t[1], id) || !number(t[2], w) || !number(t[3], h))
        return fail("expected: dialog ID WIDTH HEIGHT [\"caption\"]");
      tmpl.id = id;
      tmpl.box = {0, 0, w, h};
      if (t.size() > 4) tmpl.caption = utf16(t[4].text);
      haveHeader = true;
    } else if (!haveHeader) {
      return fail("the template must start with \"dialog\"");
    } else if (word == "style") {
      for (size_t k = 1; k < t.size(); ++k) {
        auto it = std::find_if(std::begin(kDialogStyles), std::end(kDialogStyles),
                               [&](const auto& s) { return s.first == t[k].text; });
        if (it == std::end(kDialogStyles)) return fail("unknown dialog style \"" + t[k].text + "\"");
        tmpl.style |= it->second;
      }
    } else if (word == "font") {
      int32_t points = 0;
      if (t.size() != 3 || !number(t[2], points)) return fail("expected: font \"NAME\" POINTS");
      tmpl.fontName = utf16(t[1].text);
      tmpl.fontPoints = points;
    } else {
      DialogItem item;
      if (!parseItem(t, item, why)) return fail(why);
      tmpl.items.push_back(std::move(item));
    }
  }
  // Text with no lines or only blank lines never reaches the header branch.
  if (!haveHeader) {
    error = "empty template";
    return std::nullopt;
  }
  return tmpl;
}

// ---- navigation --------------------------------------------------------------------------------

bool isControlParent(Window w) {
  // A child dialog with the Control style is a container: its controls are walked as if they sat
  // in the outer dialog, for tab and group navigation.
  return isDialog(w) && (windowStyle(w) & style::Child) && (windowStyle(w) & dialog_style::Control);
}

void collectControls(Window parent, std::vector<Window>& out) {
  for (Window c : childrenOf(parent)) {
    if (isControlParent(c))
      collectControls(c, out);
    else
      out.push_back(c);
  }
}

// Checks only the immediate parent's enabled state, so a control inside a disabled nested control
// parent cannot take focus.
bool canTakeFocus(Window w) { return isWindowVisible(w) && isWindowEnabled(w) && isWindowEnabled(parentOf(w)); }

uint32_t dialogCode(Window w, Msg* m) {
  // Passing the message lets a control decide per key; a plain query passes wParam 0 and no
  // message.
  return static_cast<uint32_t>(sendMessage(w, msg::GetDialogCode, m ? m->wParam : 0, reinterpret_cast<LParam>(m)));
}

// Puts the focus on a control the way dialog navigation does: an edit's text gets selected.
void focusControl(Window w) {
  setFocus(w);
  // setFocus may not land on w, so the text is selected only when it did; start 0 with end -1
  // selects all of it.
  if (focusWindow() == w && (dialogCode(w, nullptr) & dialog_code::HasSetSel)) sendMessage(w, edit::SetSelection, 0, -1);
}

void restoreFocus(Window dialog, DialogState& state) {
  Window target = state.savedFocus;
  // Falls back to the first tab stop when the saved control is gone, now outside the dialog,
  // hidden or disabled.
  if (!isWindow(target) || !isChildOf(dialog, target) || !canTakeFocus(target)) target = nextTabItem(dialog, nullptr, false);
  if (target) focusControl(target);
}

DialogState* stateOf(Window dialog) { return detail::extraOf<DialogState>(dialog).get(); }

}  // namespace

// ---- templates ---------------------------------------------------------------------------------

std::optional<DialogTemplate> parseDialogTemplate(std::string_view text, std::string* error) {
  std::string why;
  auto result = parse(text, why);
  if (error) *error = why;
  return result;
}

// The reverse of parsing: a button with style AutoCheckBox | TabStop masks to 0x3 and answers
// "autocheck". Classes other than buttons and statics mask with 0, so they answer their class's
// first entry ("edit", "list", "combo", "trackbar", "spin"). Unknown classes answer an empty view.
std::string_view templateKind(Window control) {
  const std::u16string name = className(control);
  const uint32_t style = windowStyle(control);
  for (const KindSpec& kind : kKinds) {
    if (name != kind.className) continue;
    const uint32_t mask = name == kButtonClass ? button::KindMask : name == kStaticClass ? static_control::KindMask : 0;
    if ((style & mask) == (kind.style & mask)) return kind.word;
  }
  return {};
}

std::optional<DialogTemplate> loadDialogTemplate(Module module, int32_t id) {
  auto data = findResource(module, ResourceKind::DialogTemplate, id);
  if (!data) return std::nullopt;
  // Parse errors are dropped here; a bad or missing resource only yields no template.
  return parseDialogTemplate(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

// x scales by 6/4 and y by 13/8, rounding half away from zero in 64 bits so large values do not
// overflow. x = 50 gives 75; y = 14 gives (182 + 4) / 8 = 23; y = -3 gives (-39 - 4) / 8 = -5.
Rect dialogUnitsToPixels(Rect u) {
  constexpr int32_t kBaseX = 6, kBaseY = 13;
  auto scale = [](int32_t v, int32_t base, int32_t divisor) {
    int64_t n = static_cast<int64_t>(v) * base;
    return static_cast<int32_t>((n + (n >= 0 ? divisor / 2 : -divisor / 2)) / divisor);
  };
  return {scale(u.left, kBaseX, 4), scale(u.top, kBaseY, 8), scale(u.right, kBaseX, 4), scale(u.bottom, kBaseY, 8)};
}

// ---- dialogs -----------------------------------------------------------------------------------

Window createDialog(Module module, int32_t templateId, Window parent, WindowProc proc, LParam param) {
  auto tmpl = loadDialogTemplate(module, templateId);
  return tmpl ? createDialogFromTemplate(*tmpl, module, parent, proc, param) : nullptr;
}

Window createDialogFromTemplate(const DialogTemplate& tmpl, Module module, Window parent, WindowProc proc,
                                LParam param) {
  Rect box = dialogUnitsToPixels(tmpl.box);
  bool child = (tmpl.style & style::Child) && parent;
  // A top-level dialog is centred on its owner's top-level window, or on the full screen without
  // an owner: 300 pixels wide on a 1920-pixel screen gives x = 810.
  if (!child) {
    Rect around = parent ? windowRect(topLevelOf(parent))
                         : Rect{0, 0, systemMetric(Metric::FullScreenWidth), systemMetric(Metric::FullScreenHeight)};
    int32_t x = around.left + (around.width() - box.width()) / 2;
    int32_t y = around.top + (around.height() - box.height()) / 2;
    box = {x, y, x + box.width(), y + box.height()};
  }
  CreateParams params;
  params.className = kDialogClass;
  params.text = tmpl.caption;
  // Visible is held back so the dialog appears only after its controls exist and InitDialog has
  // run; a top-level dialog is forced to be a popup.
  params.style = (tmpl.style & ~style::Visible) | (child ? 0 : style::Popup);
  params.rect = box;
  params.parent = parent;
  params.id = tmpl.id;
  params.module = module;
  params.param = param;
  params.proc = proc;
  Window dialog = createWindow(params);
  if (!dialog) return nullptr;

  // State is attached only after createWindow returns, so messages sent while the window is
  // created find no state; defDialogProc copes with that.
  auto state = std::make_shared<DialogState>();
  state->module = module;
  state->templateId = tmpl.id;
  detail::WindowRecord* r = detail::record(dialog);
  r->extra = state;
  r->fontName = tmpl.fontName;
  r->fontPoints = tmpl.fontPoints;

  for (const DialogItem& item : tmpl.items) {
    CreateParams c;
    c.className = item.className;
    c.text = item.text;
    c.style = item.style | style::Child;
    c.rect = dialogUnitsToPixels(item.box);
    c.parent = dialog;
    c.id = item.id;
    c.module = module;
    // One failed control destroys the whole dialog and answers null.
    if (!createWindow(c)) {
      destroyWindow(dialog);
      return nullptr;
    }
    // When several defpush buttons appear, the last one becomes the default.
    if ((item.style & button::KindMask) == button::DefaultPush && item.className == kButtonClass)
      state->defaultId = item.id;
    // Creating a control can run the dialog's procedure, which may destroy the dialog, so each
    // step checks it still exists.
    if (!isWindow(dialog)) return nullptr;
  }

  Window first = nextTabItem(dialog, nullptr, false);
  // InitDialog gets the first tab stop in wParam and the caller's param in lParam; its answer is
  // stored in focusFirstControl.
  state->focusFirstControl = sendMessage(dialog, msg::InitDialog, reinterpret_cast<WParam>(first), param) != 0;
  if (!isWindow(dialog)) return nullptr;
  // A child dialog is shown without taking activation.
  if (tmpl.style & style::Visible) showWindow(dialog, child ? Show::ShowNoActivate : Show::Show);
  return isWindow(dialog) ? dialog : nullptr;
}

LResult defDialogProc(Window dialog, uint32_t message, WParam wp, LParam lp) {
  DialogState* state = stateOf(dialog);
  switch (message) {
    case msg::Activate:
      if (!state) return 0;
      // wParam 0 is deactivation: the focused control is saved if it belongs to the dialog.
      // Activation restores it only when lParam names no window, focus is outside the dialog, and
      // the dialog has not ended.
      if (wp == 0) {
        if (Window f = focusWindow(); f && isChildOf(dialog, f)) state->savedFocus = f;
      } else if (!windowFromParam(lp) && !isChildOf(dialog, focusWindow()) && !state->ended) {
        restoreFocus(dialog, *state);
      }
      return 0;
    case msg::SetFocus:
      if (state && !state->ended) restoreFocus(dialog, *state);
      return 0;
    case msg::Close:
      // Close acts like pressing Cancel; the Command carries the Cancel button's handle, or
      // whatever handleParam makes of a null window when there is none.
      sendMessage(dialog, msg::Command, makeWParam(kIdCancel, button::Clicked), handleParam(dialogItem(dialog, kIdCancel)));
      return 0;
    case msg::InitDialog:
      return 1;
    default:
      return defWindowProc(dialog, message, wp, lp);
  }
}

// True only for windows carrying a DialogState, which createDialogFromTemplate attaches.
bool isDialog(Window w) { return stateOf(w) != nullptr; }

int32_t dialogTemplateId(Window dialog) {
  DialogState* state = stateOf(dialog);
  return state ? state->templateId : 0;
}

bool endDialog(Window dialog, intptr_t result) {
  DialogState* state = stateOf(dialog);
  if (!state) return false;
  state->ended = true;
  state->result = result;
  // Focus leaves any child before the dialog hides, so it does not stay on a hidden control; the
  // dialog itself is not destroyed.
  if (isChildOf(dialog, focusWindow())) setFocus(dialog);
  showWindow(dialog, Show::Hide);
  return true;
}

bool dialogEnded(Window dialog) {
  DialogState* state = stateOf(dialog);
  return state && state->ended;
}

intptr_t runModalLoop(Window dialog, Window owner, const PreTranslate& preTranslate) {
  DialogState* state = stateOf(dialog);
  if (!state) return -1;
  // Clearing ended lets a dialog that was ended before run again.
  state->ended = false;
  owner = topLevelOf(owner);
  // The owner is disabled only if it was enabled, and only then re-enabled, so an owner disabled
  // by someone else stays disabled.
  bool disabledOwner = owner && isWindowEnabled(owner);
  if (disabledOwner) enableWindow(owner, false);
  ++gModalDepth;
  showWindow(dialog, Show::Show);
  while (isWindow(dialog) && !dialogEnded(dialog)) {
    Msg m;
    if (peekMessage(m, Peek::Remove)) {
      if (m.message == msg::Null) continue;
      // A true answer from preTranslate means it handled the message itself.
      if (!preTranslate || !preTranslate(m)) {
        translateMessage(m);
        dispatchMessage(m);
      }
    } else if (!detail::runNextUserStep()) {
      detail::noteAbandonedDialog();
      endDialog(dialog, kIdCancel);
    }
  }
  --gModalDepth;
  // A dialog destroyed during the loop answers -1.
  intptr_t result = isWindow(dialog) ? stateOf(dialog)->result : -1;
  if (disabledOwner && isWindow(owner)) enableWindow(owner, true);
  // The owner becomes active again only when nothing else is active.
  if (isWindow(owner) && isWindowVisible(owner) && !activeWindow()) setActiveWindow(owner);
  return result;
}

intptr_t dialogBox(Module module, int32_t templateId, Window owner, WindowProc proc, LParam param) {
  Window dialog = createDialog(module, templateId, owner, proc, param);
  if (!dialog) return -1;
  // isDialogMessage dispatches every message of the dialog itself and answers false for the rest,
  // which the loop then dispatches.
  intptr_t result = runModalLoop(dialog, owner, [dialog](Msg& m) { return isDialogMessage(dialog, m); });
  destroyWindow(dialog);
  return result;
}

size_t modalDepth() { return gModalDepth; }

// ---- dialog keys and items ---------------------------------------------------------------------

bool isDialogMessage(Window dialog, Msg& m) {
  // Messages for windows outside the dialog answer false; every other message answers true, being
  // either handled as navigation or dispatched here.
  if (!isWindow(dialog) || !(m.window == dialog || isChildOf(dialog, m.window))) return false;
  if (m.message == msg::KeyDown) {
    uint32_t code = dialogCode(m.window, &m);
    bool wantsAll = (code & dialog_code::WantAllKeys) != 0;
    switch (m.wParam) {
      case key::Tab:
        if (wantsAll || (code & dialog_code::WantTab)) break;
        // Shift reverses the direction.
        if (Window next = nextTabItem(dialog, focusWindow(), keyState(key::Shift) != 0)) focusControl(next);
        return true;
      case key::Left:
      case key::Right:
      case key::Up:
      case key::Down: {
        if (wantsAll || (code & dialog_code::WantArrows)) break;
        bool previous = m.wParam == key::Left || m.wParam == key::Up;
        Window next = nextGroupItem(dialog, focusWindow(), previous);
        if (next && next != focusWindow()) {
          focusControl(next);
          // Arrow moves stay inside the current group, and a radio button reached this way is
          // clicked as well.
          if (dialogCode(next, nullptr) & dialog_code::RadioButton) sendMessage(next, button::Click);
        }
        return true;
      }
      case key::Enter: {
        if (wantsAll) break;
        Window focus = focusWindow();
        uint32_t focusCode = isChildOf(dialog, focus) ? dialogCode(focus, nullptr) : 0;
        bool onButton = focusCode & (dialog_code::PushButton | dialog_code::DefaultPushButton);
        // A focused push button sends its own id; otherwise the default id is used. With an edit
        // focused and default id 1, the dialog gets Command(1, Clicked) with that button's handle.
        // A disabled target sends nothing, but the key is still consumed.
        int32_t id = onButton ? controlId(focus) : defaultButtonId(dialog);
        Window control = onButton ? focus : dialogItem(dialog, id);
        if (!control || isWindowEnabled(control))
          sendMessage(dialog, msg::Command, makeWParam(static_cast<uint32_t>(id), button::Clicked), handleParam(control));
        return true;
      }
      case key::Escape: {
        if (wantsAll) break;
        Window cancel = dialogItem(dialog, kIdCancel);
        if (!cancel || isWindowEnabled(cancel))
          sendMessage(dialog, msg::Command, makeWParam(kIdCancel, button::Clicked), handleParam(cancel));
        return true;
      }
      default:
        break;
    }
  }
  translateMessage(m);
  dispatchMessage(m);
  return true;
}

Window dialogItem(Window dialog, int32_t id) {
  // Searches direct children only, so controls inside nested control parents are not found; the
  // first id match wins.
  for (Window c : childrenOf(dialog))
    if (controlId(c) == id) return c;
  return nullptr;
}

Window nextTabItem(Window dialog, Window from, bool previous) {
  std::vector<Window> controls;
  collectControls(dialog, controls);
  auto isStop = [](Window c) { return (windowStyle(c) & style::TabStop) && canTakeFocus(c); };
  size_t n = controls.size();
  auto it = std::find(controls.begin(), controls.end(), from);
  // From outside the dialog the first (or last) stop; otherwise the next one after the control.
  size_t at = it == controls.end() ? (previous ? 0 : n - 1) : static_cast<size_t>(it - controls.begin());
  for (size_t step = 1; step <= n; ++step) {
    Window c = controls[previous ? (at + n - step % n) % n : (at + step) % n];
    if (isStop(c)) return c;
  }
  return nullptr;
}

Window nextGroupItem(Window dialog, Window from, bool previous) {
  std::vector<Window> controls;
  collectControls(dialog, controls);
  auto it = std::find(controls.begin(), controls.end(), from);
  if (it == controls.end()) return nullptr;
  // The group runs from a control with the group style to the control before the next one.
  size_t at = static_cast<size_t>(it - controls.begin());
  size_t first = at;
  while (first > 0 && !(windowStyle(controls[first]) & style::Group)) --first;
  size_t last = at;
  while (last + 1 < controls.size() && !(windowStyle(controls[last + 1]) & style::Group)) ++last;
  size_t count = last - first + 1;
  for (size_t step = 1; step < count; ++step) {
    size_t k = previous ? first + (at - first + count - step) % count : first + (at - first + step) % count;
    if (canTakeFocus(controls[k])) return controls[k];
  }
  // When no other group member can take focus, from itself is returned.
  return from;
}

int32_t defaultButtonId(Window dialog) {
  DialogState* state = stateOf(dialog);
  return state ? state->defaultId : kIdOk;
}

void setDefaultButtonId(Window dialog, int32_t id) {
  if (DialogState* state = stateOf(dialog)) state->defaultId = id;
}

bool setDialogItemText(Window dialog, int32_t id, std::u16string_view text) {
  Window item = dialogItem(dialog, id);
  return item && setWindowText(item, text);
}

std::u16string dialogItemText(Window dialog, int32_t id) { return windowText(dialogItem(dialog, id)); }

void checkRadioButton(Window dialog, int32_t first, int32_t last, int32_t checked) {
  // Every existing id from first to last inclusive is set, checked only for `checked`; ids without
  // a control are skipped.
  for (int32_t id = first; id <= last; ++id)
    if (Window item = dialogItem(dialog, id))
      sendMessage(item, button::SetCheck, id == checked ? button::Checked : button::Unchecked);
}

uint32_t dialogButtonState(Window dialog, int32_t id) {
  Window item = dialogItem(dialog, id);
  // A missing control reads as 0, the same value as Unchecked.
  return item ? static_cast<uint32_t>(sendMessage(item, button::GetCheck)) : 0;
}

void setDialogButtonState(Window dialog, int32_t id, uint32_t check) {
  if (Window item = dialogItem(dialog, id)) sendMessage(item, button::SetCheck, check);
}

void detail::registerDialogClass() {
  registerClass(WindowClass{kDialogClass, defDialogProc, rgb(240, 240, 240), true});
}

}  // namespace win
