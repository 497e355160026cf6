// Dialogs: templates (a text resource), dialogs made from them, run modeless or modal, and the
// dialog keys (Tab, arrows, Enter, Escape).
//
// Template text, one item a line, '#' starts a comment, words split as a shell splits them:
//   dialog 645 359 206 "caption"          id, width and height in dialog units, caption
//   style popup caption sysmenu modalframe   popup|child caption sysmenu modalframe control center
//                                            resizable clipchildren visible disabled
//   font "Meiryo UI" 9
//   KIND ID X Y W H ["text"] [FLAG...]     one control, in tab order; ID -1 for none
// Kinds: push defpush check autocheck radio autoradio groupbox ownerbutton label clabel rlabel
// ownerstatic hline frame icon edit list combo trackbar spin. Flags: tabstop notab group disabled
// hidden border notify autohscroll multiline number readonly password sort extendedsel multiplesel
// dropdown dropdownlist vscroll hscroll vertical noticks autoticks alignright alignleft autobuddy
// arrowkeys setbuddyint.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

namespace dialog_style {
inline constexpr uint32_t ModalFrame = 0x80, Control = 0x400, Center = 0x800;
}

struct DialogItem {
  std::u16string className;
  int32_t id = -1;
  std::u16string text;
  Rect box{};  // dialog units
  uint32_t style = 0;
};

struct DialogTemplate {
  int32_t id = 0;
  std::u16string caption;
  Rect box{};  // dialog units; the position counts for child dialogs only
  uint32_t style = 0;
  std::u16string fontName = u"Meiryo UI";
  int32_t fontPoints = 9;
  std::vector<DialogItem> items;
};

// Null, with the line and the reason in error, for a text that is not a template.
WIN_API std::optional<DialogTemplate> parseDialogTemplate(std::string_view text, std::string* error = nullptr);
// The word a template gives the control's kind ("push", "autocheck", "edit", ...); empty for a
// window of a class templates do not make.
WIN_API std::string_view templateKind(Window control);
// The template resource of a module, parsed.
WIN_API std::optional<DialogTemplate> loadDialogTemplate(Module module, int32_t id);

// Dialog units to pixels, with the fixed base units of the dialog font (6 × 13 pixels).
WIN_API Rect dialogUnitsToPixels(Rect units);

// Makes the dialog and its controls, then sends InitDialog; shown when the template says visible.
// The procedure gets every message of the dialog from Create on; it passes what it does not
// handle to defDialogProc. Null when the template is missing or Create is refused.
WIN_API Window createDialog(Module module, int32_t templateId, Window parent, WindowProc proc, LParam param);
WIN_API Window createDialogFromTemplate(const DialogTemplate& tmpl, Module module, Window parent, WindowProc proc,
                                        LParam param);
WIN_API LResult defDialogProc(Window dialog, uint32_t message, WParam wp, LParam lp);
WIN_API bool isDialog(Window w);
WIN_API int32_t dialogTemplateId(Window dialog);

// Ends a dialog: its modal loop returns the result; the dialog is hidden (not destroyed).
WIN_API bool endDialog(Window dialog, intptr_t result);
WIN_API bool dialogEnded(Window dialog);

// Offers a message to the application before it is dispatched; true when it was consumed.
using PreTranslate = std::function<bool(Msg&)>;
// Runs a modal loop over a made dialog: disables the owner, shows the dialog and takes messages
// (hooks first, then preTranslate, then dispatch) until the dialog ends. When the queue is empty
// the simulated user takes its next step (user.h); when it has none the dialog ends with Cancel.
// Re-enables the owner; the caller destroys the dialog. Answers the result, -1 when the dialog
// was destroyed instead.
WIN_API intptr_t runModalLoop(Window dialog, Window owner, const PreTranslate& preTranslate);
// createDialog, a modal loop with isDialogMessage, destroyWindow.
WIN_API intptr_t dialogBox(Module module, int32_t templateId, Window owner, WindowProc proc, LParam param);
// The number of modal loops running now.
WIN_API size_t modalDepth();

// Handles the dialog keys of a message for that dialog or its controls and dispatches the rest;
// false for a message of another window.
WIN_API bool isDialogMessage(Window dialog, Msg& m);
WIN_API Window dialogItem(Window dialog, int32_t id);
// The next (or previous) tab stop after the control, wrapping; child dialogs of the "control"
// style are part of their parent's order.
WIN_API Window nextTabItem(Window dialog, Window from, bool previous);
WIN_API Window nextGroupItem(Window dialog, Window from, bool previous);
WIN_API int32_t defaultButtonId(Window dialog);
WIN_API void setDefaultButtonId(Window dialog, int32_t id);
WIN_API bool setDialogItemText(Window dialog, int32_t id, std::u16string_view text);
WIN_API std::u16string dialogItemText(Window dialog, int32_t id);
WIN_API void checkRadioButton(Window dialog, int32_t first, int32_t last, int32_t checked);
WIN_API uint32_t dialogButtonState(Window dialog, int32_t id);
WIN_API void setDialogButtonState(Window dialog, int32_t id, uint32_t check);

}  // namespace win
