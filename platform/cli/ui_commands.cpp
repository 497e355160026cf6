// "ui": working the plug-in's dialogs and panels as a user would, reading them back and drawing
// them to PNG (see the help lines). A control is named by its id anywhere inside the window (a
// panel's view included), or by its text where no other control of the window shows it.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/cli/commands.h"
#include "platform/host/ascii_case.h"
#include "platform/host/ui/renderer.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/html_view.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace host::cli {

namespace {

// Walks the windows breadth first from the top-level ones. The front is taken and its children are
// appended at the back, so with top-level A and B and a child C of A the order is A, B, C.
std::vector<win::Window> allWindows() {
  std::vector<win::Window> all;
  std::vector<win::Window> stack = win::topLevelWindows();
  while (!stack.empty()) {
    win::Window w = stack.front();
    stack.erase(stack.begin());
    all.push_back(w);
    auto children = win::childrenOf(w);
    stack.insert(stack.end(), children.begin(), children.end());
  }
  return all;
}

// The window of a name: a dialog's template id, a top-level window's caption, or a panel as the
// panel commands name it; null where none is open.
win::Window windowNamed(Session& session, const std::string& name) {
  // The first window in that order that matches wins. Only a dialog matches by its template id,
  // written in decimal, and only a window without a parent matches by its caption; the panel
  // lookup is tried last.
  for (win::Window w : allWindows()) {
    bool byId = win::isDialog(w) && std::to_string(win::dialogTemplateId(w)) == name;
    bool byCaption = !win::parentOf(w) && namesTitle(name, win::utf8(win::windowText(w)));
    if (byId || byCaption) return w;
  }
  return panelWindow(session, name);
}

// "no window "NAME" is open (open: ...)", with the dialogs' ids and the windows' captions.
CommandError noWindow(const std::string& name) {
  std::vector<std::string> open;
  // A top-level dialog is offered twice, by its id and by its caption, since either names it.
  for (win::Window w : allWindows()) {
    if (win::isDialog(w)) open.push_back(std::to_string(win::dialogTemplateId(w)));
    if (!win::parentOf(w)) open.push_back("\"" + win::utf8(win::windowText(w)) + "\"");
  }
  return CommandError("no window \"" + name + "\" is open (open: " + joinedNames(open) +
                      "; panels are named as the panel commands name them)");
}

win::Window targetWindow(Session& session) {
  const std::string& name = session.uiTarget();
  // An empty target means the active window. A named target is looked up anew on each call, so a
  // window that has closed since ui target fails here.
  if (name.empty()) {
    if (win::Window active = win::activeWindow()) return active;
    throw CommandError("no window is active");
  }
  if (win::Window w = windowNamed(session, name)) return w;
  throw noWindow(name);
}

// Every control inside the window, those of its views included, in the order they were made (the
// tab order).
std::vector<win::Window> controlsOf(win::Window in) {
  std::vector<win::Window> found;
  // Depth first in child order, each parent before its own children. A child that is a dialog,
  // such as a panel's view, is left out itself, but its controls are gathered in its place.
  for (win::Window c : win::childrenOf(in)) {
    if (!win::isDialog(c)) found.push_back(c);
    const std::vector<win::Window> inner = controlsOf(c);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

// A control as "ui controls" lists it: its id, its kind (the word of its template line), its text,
// whether it is enabled, and hidden where it is.
std::string listed(win::Window c) {
  std::string kind(win::templateKind(c));
  // A control not made from a template line has no kind word and shows its class name instead.
  if (kind.empty()) kind = win::utf8(win::className(c));
  return std::to_string(win::controlId(c)) + " " + kind + " \"" + win::utf8(win::windowText(c)) + "\" " +
         (win::isWindowEnabled(c) ? "enabled" : "disabled") + (win::isWindowVisible(c) ? "" : " hidden");
}

// Whether a control's name is a whole number, its id.
bool idOf(const std::string& name, int32_t& id) {
  const char* end = name.data() + name.size();
  // The whole string must be the number. from_chars takes no leading space or "+", so " 12", "+12"
  // and "12a" count as texts, while "-3" is an id. A value beyond int32_t is not an id either.
  const auto [stop, error] = std::from_chars(name.data(), end, id);
  return !name.empty() && error == std::errc() && stop == end;
}

// A control's name in a message: its id, or its text in quotes.
std::string named(const std::string& name) {
  int32_t id = 0;
  return idOf(name, id) ? name : "\"" + name + "\"";
}

// The control of the target window that a name gives: a whole number names it by its id, anything
// else by its text, which no other control of the window may show. A name that gives none is
// answered with the window's controls.
win::Window control(Session& session, const std::string& name) {
  win::Window target = targetWindow(session);
  const std::vector<win::Window> controls = controlsOf(target);
  int32_t id = 0;
  const bool byId = idOf(name, id);
  std::vector<win::Window> found;
  // A numeric name is matched against ids only, never against a control's text. The starred form
  // is tried only for a text name that matched nothing exactly.
  for (win::Window c : controls)
    if (byId ? win::controlId(c) == id : win::utf8(win::windowText(c)) == name) found.push_back(c);
  // A text that ends in a mark calling a note ("OK *") is named without it too.
  for (win::Window c : byId || !found.empty() ? std::vector<win::Window>{} : controls)
    if (win::utf8(win::windowText(c)) == name + " *") found.push_back(c);
  // Several controls may share an id, and then the first in tab order is taken. A text must name
  // exactly one control, and several are refused with their ids so that the script can name one.
  if (byId && !found.empty()) return found.front();
  if (found.size() == 1) return found.front();
  const std::string window = "window \"" + win::utf8(win::windowText(target)) + "\"";
  if (found.size() > 1) {
    std::vector<std::string> ids;
    for (win::Window c : found) ids.push_back(std::to_string(win::controlId(c)));
    throw CommandError(std::to_string(found.size()) + " controls of " + window + " show \"" + name + "\" (" +
                       joinedNames(ids) + "): name one by its id");
  }
  // With no match at all, the message lists every control of the window as ui controls does, to
  // show which names exist.
  std::string message = window + " has no control " + named(name);
  if (controls.empty()) throw CommandError(message + "; it has no controls");
  message += "; its controls:";
  for (win::Window c : controls) message += "\n  " + listed(c);
  throw CommandError(message);
}

const std::map<std::string, uint32_t>& keyNames() {
  // Built once on first use and shared by every later call.
  static const std::map<std::string, uint32_t> names = {
      {"Enter", win::key::Enter},     {"Escape", win::key::Escape},     {"Tab", win::key::Tab},
      {"Space", win::key::Space},     {"Backspace", win::key::Backspace}, {"Delete", win::key::Delete},
      {"Up", win::key::Up},           {"Down", win::key::Down},         {"Left", win::key::Left},
      {"Right", win::key::Right},     {"Home", win::key::Home},         {"End", win::key::End},
      {"PageUp", win::key::PageUp},   {"PageDown", win::key::PageDown}, {"Shift", win::key::Shift},
      {"Alt", win::key::Alt},         {"Ctrl", win::key::Control},
  };
  return names;
}

uint32_t keyCode(std::string name) {
  // A single letter or digit is its own upper-case character code: "a" gives 65, "7" gives 55.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0])));
  for (const auto& [known, code] : keyNames()) {
    // Other names are compared with the table's names without regard to case, so "shift" and
    // "SHIFT" both give Shift, and "Ctrl" gives the Control key.
    if (equalsIgnoringCase(name, host::asciiLowered(known))) return code;
  }
  throw CommandError("no key named \"" + name + "\"");
}

// Holds the modifier keys while the action runs; the key messages go through the queue.
void withKeys(const std::vector<uint32_t>& held, const std::function<void()>& action) {
  for (uint32_t k : held) win::user::holdKey(k, true);
  action();
  // The keys are released in the reverse of the order in which they were held.
  for (auto it = held.rbegin(); it != held.rend(); ++it) win::user::holdKey(*it, false);
}

// Outside a modal dialog the host's loop takes the input at once; inside one, its own loop does.
void settle() {
  if (win::modalDepth() == 0) win::dispatchPending();
}

std::string describe(win::Window c) {
  std::ostringstream out;
  // Every description starts with the id and the quoted text, then adds the state the control's
  // class has, followed by disabled, hidden and focus where they apply.
  out << win::controlId(c) << ": \"" << win::utf8(win::windowText(c)) << "\"";
  std::u16string cls = win::className(c);
  if (cls == win::kButtonClass) {
    auto check = win::sendMessage(c, win::button::GetCheck);
    // A button is reported as checked only when GetCheck answers Checked; pushed is one bit of the
    // button's state.
    if (check == win::button::Checked) out << " checked";
    if ((win::sendMessage(c, win::button::GetState) & win::button::StatePushed) != 0) out << " pushed";
  } else if (cls == win::kListBoxClass || cls == win::kComboBoxClass) {
    bool list = cls == win::kListBoxClass;
    out << " rows " << win::sendMessage(c, list ? win::list_box::GetCount : win::combo_box::GetCount) << " selected "
        << win::sendMessage(c, list ? win::list_box::GetCurrentSelection : win::combo_box::GetCurrentSelection);
    // The picture the chosen row of a combo shows: its bitmap and the size it is drawn at.
    win::ComboItem item;
    item.index = static_cast<int32_t>(win::sendMessage(c, win::combo_box::GetCurrentSelection));
    win::ImageEntry picture;
    // The picture part is for combos only. The item for the current row must be filled, and its
    // image must be found in the combo's image list; otherwise nothing is added.
    if (!list && win::sendMessage(c, win::combo_box::GetItem, 0, reinterpret_cast<win::LParam>(&item)) != 0 &&
        win::imageListEntry(reinterpret_cast<win::ImageList>(win::sendMessage(c, win::combo_box::GetImageList)),
                            item.image, picture))
      out << " picture " << picture.bitmap.resourceId << " " << picture.bitmap.width << "x" << picture.bitmap.height;
  } else if (cls == win::kTrackbarClass) {
    out << " position " << win::sendMessage(c, win::trackbar::GetPosition);
  } else if (cls == win::kUpDownClass) {
    out << " position " << win::sendMessage(c, win::up_down::GetPosition);
  } else if (cls == win::kHtmlViewClass) {
    const win::HtmlPage page = win::htmlPage(c);
    // Only the page file's name is shown, not its folder, and the scrolled block is named only
    // when it is past 0.
    out << " page \"" << std::filesystem::path(page.path).filename().string() << "\" title \"" << page.title << "\"";
    if (!page.found) out << " not found";
    if (const int32_t top = win::htmlTopBlock(c); top > 0) out << " scrolled to block " << top;
  }
  if (!win::isWindowEnabled(c)) out << " disabled";
  if (!win::isWindowVisible(c)) out << " hidden";
  if (win::focusWindow() == c) out << " focus";
  return out.str();
}

// The procedure of a template opened on its own: OK and Cancel end a modal one (its loop then
// destroys it) and destroy a modeless one.
constexpr win::LParam kRunsModal = 1;
win::LResult openedTemplateProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp) {
  // The command's id is the low word of the parameter; every other message takes the default
  // dialog handling.
  if (message == win::msg::Command && (win::lowWord(wp) == win::kIdOk || win::lowWord(wp) == win::kIdCancel)) {
    // ui open sets this mark before the modal loop starts, and a dialog without it is treated as
    // modeless.
    if (win::userData(w) == kRunsModal)
      win::endDialog(w, win::lowWord(wp));
    else
      win::destroyWindow(w);
    return 0;
  }
  return win::defDialogProc(w, message, wp, lp);
}

win::DialogTemplate readTemplate(const Session& session, const std::string& name) {
  // The file is looked up as an existing file by the session. The whole text is read and parsed,
  // and a parse failure reports the parser's own message after the file name.
  std::ifstream in(session.existingFile(name), std::ios::binary);
  if (!in) throw CommandError(name + ": cannot read the template");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto tmpl = win::parseDialogTemplate(text, &error);
  if (!tmpl) throw CommandError(name + ": " + error);
  return *tmpl;
}

void expectCount(const Arguments& args, size_t least, size_t most, const std::string& usage) {
  // The usage shown is the ui subcommand's own, so the script sees which form it got wrong.
  if (args.size() < least || args.size() > most) throw CommandError("usage: ui " + usage);
}

// A user's action on a control the user can reach (args[1] names it).
void onControl(Session& session, const Arguments& a, size_t least, size_t most, const std::string& usage,
               const std::function<void(win::Window)>& action) {
  // The order matters. The count is checked before args[1] is read, and the control must be
  // reachable by a user before anything is done to it. The queued input is dispatched only after
  // the action, so a throwing action skips the dispatch.
  expectCount(a, least, most, usage);
  win::Window c = control(session, a[1]);
  if (!win::user::canReach(c)) throw CommandError("control " + named(a[1]) + " is hidden or disabled");
  action(c);
  settle();
}

double scaleArgument(const Arguments& args, size_t at) {
  // Without a SCALE word the picture is drawn at scale 1.
  return args.size() > at ? parseReal(args[at], "the scale") : 1.0;
}

// Declared ahead because the table's queue entry below calls back into it.
void runUi(Session& session, const Arguments& args);

const std::map<std::string, std::function<void(Session&, const Arguments&)>>& subcommands() {
  // The table is built once, on the first call, and lives for the run. The queue entry calls
  // subcommands() again only when it runs, and by then the table is built.
  static const std::map<std::string, std::function<void(Session&, const Arguments&)>> table = {
      {"controls",
       [](Session& session, const Arguments& a) {
         expectCount(a, 1, 2, "controls [WINDOW]");
         // With a WINDOW word the window is looked up directly and the target stays as it was.
         // Without one, targetWindow throws its own error, so only the named case can reach
         // noWindow.
         win::Window w = a.size() == 2 ? windowNamed(session, a[1]) : targetWindow(session);
         if (!w) throw noWindow(a[1]);
         for (win::Window c : controlsOf(w)) std::cout << listed(c) << "\n";
       }},
      {"windows",
       [](Session&, const Arguments& a) {
         expectCount(a, 1, 1, "windows");
         for (win::Window w : allWindows()) {
           // Plain child windows are skipped. A dialog inside another window is still listed,
           // indented by two spaces.
           if (!win::isDialog(w) && win::parentOf(w)) continue;
           std::cout << (win::parentOf(w) ? "  " : "") << (win::isDialog(w) ? "dialog " + std::to_string(win::dialogTemplateId(w)) : "window")
                     << " \"" << win::utf8(win::windowText(w)) << "\"" << (win::isWindowVisible(w) ? "" : " hidden")
                     << (win::activeWindow() == w ? " active" : "") << "\n";
         }
       }},
      {"target",
       [](Session& session, const Arguments& a) {
         expectCount(a, 2, 2, "target WINDOW|active");
         // "active" is stored as the empty name, which targetWindow reads as the active window.
         // The lookup right after makes an unknown name fail at this line.
         session.uiTarget() = a[1] == "active" ? "" : a[1];
         targetWindow(session);
       }},
      {"click",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 2, 8, "click CONTROL [X Y] [alt|shift|ctrl...]", [&](win::Window c) {
           std::optional<win::Point> at;
           size_t next = 2;
           // X and Y are taken only when at least two words follow the control and the first of
           // them starts with a digit or "-"; otherwise every later word is a key to hold.
           // Example: "ui click 12 5 6 shift" clicks at (5, 6) with Shift down, while "ui click 12
           // shift" clicks with no point given and Shift down.
           if (a.size() > 3 && !a[2].empty() && (std::isdigit(static_cast<unsigned char>(a[2][0])) || a[2][0] == '-')) {
             at = win::Point{static_cast<int32_t>(parseInteger(a[2], "X")), static_cast<int32_t>(parseInteger(a[3], "Y"))};
             next = 4;
           }
           std::vector<uint32_t> held;
           for (size_t i = next; i < a.size(); ++i) held.push_back(keyCode(a[i]));
           withKeys(held, [&] { win::user::click(c, at); });
         });
       }},
      {"doubleclick",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 2, 4, "doubleclick CONTROL [X Y]", [&](win::Window c) {
           std::optional<win::Point> at;
           // Three words would give X without Y, so they are refused.
           if (a.size() == 4) {
             at = win::Point{static_cast<int32_t>(parseInteger(a[2], "X")), static_cast<int32_t>(parseInteger(a[3], "Y"))};
           } else if (a.size() == 3) {
             throw CommandError("usage: ui doubleclick CONTROL [X Y]");
           }
           win::user::doubleClick(c, at);
         });
       }},
      {"type",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 3, 3, "type CONTROL TEXT", [&](win::Window c) { win::user::typeText(c, win::utf16(a[2])); });
       }},
      {"key",
       [](Session&, const Arguments& a) {
         expectCount(a, 2, 2, "key [MODIFIER+]KEY");
         std::vector<uint32_t> held;
         std::string rest = a[1];
         // Splits at each "+" that is not the last character: "Shift+Tab" holds Shift and presses
         // Tab. The last part is the key pressed. No control is named, and the input is dispatched
         // once the keys are up.
         for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size(); rest = rest.substr(plus + 1))
           held.push_back(keyCode(rest.substr(0, plus)));
         uint32_t k = keyCode(rest);
         withKeys(held, [&] { win::user::pressKey(k); });
         settle();
       }},
      {"wheel",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 3, 3, "wheel CONTROL NOTCHES", [&](win::Window c) {
           const auto notches = parseInteger(a[2], "the notches");
           // The range is checked on the parsed value before it is narrowed to int32_t.
           if (notches < -1000 || notches > 1000) throw CommandError("the notches must lie within -1000 and 1000");
           win::user::wheel(c, static_cast<int32_t>(notches));
         });
       }},
      {"choose",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 3, 3, "choose CONTROL ROW", [&](win::Window c) {
           // chooseItem answers false for a row the control does not have, and that becomes the
           // error.
           if (!win::user::chooseItem(c, static_cast<int32_t>(parseInteger(a[2], "the row"))))
             throw CommandError("control " + named(a[1]) + " has no row " + a[2]);
         });
       }},
      {"drag",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 6, 6, "drag CONTROL X1 Y1 X2 Y2", [&](win::Window c) {
           // Parses one coordinate word and narrows it, naming the coordinate in any parse error.
           auto n = [&](size_t i, const char* what) { return static_cast<int32_t>(parseInteger(a[i], what)); };
           win::user::drag(c, {n(2, "X1"), n(3, "Y1")}, {n(4, "X2"), n(5, "Y2")});
         });
       }},
      {"read",
       [](Session& session, const Arguments& a) {
         expectCount(a, 2, 2, "read CONTROL");
         // Reading needs no reach check, so a hidden or disabled control can still be read.
         std::cout << describe(control(session, a[1])) << "\n";
       }},
      {"page",
       [](Session& session, const Arguments& a) {
         expectCount(a, 2, 2, "page CONTROL");
         win::Window c = control(session, a[1]);
         if (win::className(c) != win::kHtmlViewClass) throw CommandError("control " + named(a[1]) + " is no HTML view");
         const win::HtmlPage page = win::htmlPage(c);
         std::cout << "file: " << page.path << "\ntitle: " << page.title << "\n";
         for (const win::HtmlBlock& block : page.blocks) {
           // Headings, subheadings and list items get a mark before their text; other blocks print
           // bare.
           const char* mark = block.kind == win::HtmlBlock::Kind::Heading      ? "# "
                              : block.kind == win::HtmlBlock::Kind::Subheading ? "## "
                              : block.kind == win::HtmlBlock::Kind::Item       ? "- "
                                                                               : "";
           std::cout << mark << block.text << "\n";
         }
         // Links are numbered from 0, the numbers that ui link takes.
         for (size_t i = 0; i < page.links.size(); ++i) std::cout << "link " << i << ": " << page.links[i] << "\n";
       }},
      {"link",
       [](Session& session, const Arguments& a) {
         onControl(session, a, 3, 3, "link CONTROL N", [&](win::Window c) {
           // htmlFollowLink answers false when the index names no link to a page.
           if (!win::htmlFollowLink(c, static_cast<int32_t>(parseInteger(a[2], "the link"))))
             throw CommandError("control " + named(a[1]) + " has no link " + a[2] + " to a page");
         });
       }},
      {"expect",
       [](Session& session, const Arguments& a) {
         expectCount(a, 3, 3, "expect CONTROL TEXT");
         std::string shown = win::utf8(win::windowText(control(session, a[1])));
         // The comparison is exact. Unlike naming a control, it forgives no trailing " *".
         if (shown != a[2]) throw CommandError("control " + named(a[1]) + " shows \"" + shown + "\", not \"" + a[2] + "\"");
       }},
      {"render",
       [](Session& session, const Arguments& a) {
         expectCount(a, 2, 3, "render FILE.png [SCALE]");
         std::string error;
         // The output path is settled before drawing, and the session notes the file only after
         // the renderer reports success; a failure throws the renderer's message.
         const std::filesystem::path file = session.fileToWrite(a[1]);
         if (!host::ui::renderWindowPng(targetWindow(session), file, scaleArgument(a, 2), &error)) throw CommandError(error);
         session.noteWritten(file);
       }},
      {"template",
       [](Session& session, const Arguments& a) {
         expectCount(a, 3, 4, "template FILE.dlg FILE.png [SCALE]");
         std::string error;
         const std::filesystem::path file = session.fileToWrite(a[2]);
         // The template is read only after the output path is settled.
         if (!host::ui::renderTemplatePng(readTemplate(session, a[1]), file, scaleArgument(a, 3), &error))
           throw CommandError(error);
         session.noteWritten(file);
       }},
      {"open",
       [](Session& session, const Arguments& a) {
         expectCount(a, 2, 3, "open FILE.dlg [modal]");
         bool modal = a.size() == 3;
         if (modal && a[2] != "modal") throw CommandError("usage: ui open FILE.dlg [modal]");
         win::DialogTemplate tmpl = readTemplate(session, a[1]);
         // Only a modeless dialog gets the visible style added here.
         if (!modal) tmpl.style |= win::style::Visible;
         win::Window owner = win::activeWindow();
         // The window active at this moment is passed along, and the dialog runs
         // openedTemplateProc.
         win::Window w = win::createDialogFromTemplate(tmpl, nullptr, owner, openedTemplateProc, 0);
         if (!w) throw CommandError(a[1] + ": the template makes no dialog");
         if (!modal) {
           // A modeless dialog becomes the target by its template id, so the next ui commands work
           // on it; the line then ends with the dialog still open.
           session.uiTarget() = std::to_string(tmpl.id);
           settle();
           return;
         }
         // Set before the loop starts, so that OK or Cancel end the loop instead of destroying the
         // window under it.
         win::setUserData(w, kRunsModal);
         // Counted before the loop and compared after it: a change leads to the warning that the
         // dialog was cancelled because no queued command was left.
         size_t abandoned = win::user::abandonedDialogs();
         win::runModalLoop(w, owner, [w](win::Msg& m) { return win::isDialogMessage(w, m); });
         win::destroyWindow(w);
         if (win::user::abandonedDialogs() != abandoned)
           std::cerr << "ui open: no queued command was left for the dialog; it was cancelled\n";
       }},
      {"close",
       [](Session& session, const Arguments& a) {
         expectCount(a, 1, 1, "close");
         win::sendMessage(targetWindow(session), win::msg::Close);
         // The target is cleared, so later ui commands go to the active window.
         session.uiTarget().clear();
         settle();
       }},
      {"hold",
       [](Session&, const Arguments& a) {
         expectCount(a, 2, 2, "hold KEY");
         // Unlike the keys of click and key, a held key stays down across lines until ui release.
         win::setKeyDown(keyCode(a[1]), true);
       }},
      {"release",
       [](Session&, const Arguments& a) {
         expectCount(a, 2, 2, "release KEY");
         win::setKeyDown(keyCode(a[1]), false);
       }},
      {"pick",
       [](Session&, const Arguments& a) {
         expectCount(a, 2, 2, "pick TEXT");
         // Nothing is clicked now; the text is kept for the next popup menu.
         win::user::pickMenuItem(win::utf16(a[1]));
       }},
      {"queue",
       [](Session& session, const Arguments& a) {
         // "queue queue" is refused, and the subcommand's name is checked now, so a misspelling
         // fails at this line. Its word count is checked only when the step runs.
         if (a.size() < 2 || a[1] == "queue") throw CommandError("usage: ui queue COMMAND...");
         Arguments rest(a.begin() + 1, a.end());
         if (!subcommands().contains(rest[0])) throw CommandError("no ui command \"" + rest[0] + "\"");
         // The step runs inside the dialog's loop, where a failure cannot stop the script: the
         // dialog is cancelled and the run stops once the line that opened it has ended.
         win::user::queueStep([&session, rest, line = session.line()] {
           // The step keeps a copy of its words and the line number at queueing time, while the
           // session is held by reference. A failure is stored on the session for that line, which
           // runScript reports as a late failure, and an active dialog is cancelled so that its
           // loop returns.
           try {
             runUi(session, rest);
           } catch (const std::exception& e) {
             session.failLater(line, "ui " + rest[0] + " (queued): " + e.what());
             if (win::Window active = win::activeWindow(); win::isDialog(active)) win::endDialog(active, win::kIdCancel);
           }
         });
       }},
  };
  return table;
}

void runUi(Session& session, const Arguments& args) {
  // Looks the first word up in the table; the subcommand itself checks its word count.
  auto it = subcommands().find(args[0]);
  if (it == subcommands().end()) throw CommandError("no ui command \"" + args[0] + "\"");
  it->second(session, args);
}

// The ui command takes one word or more; runLine checks only that minimum, and each subcommand
// checks the rest.
const CommandRegistration kUi{
    {"ui", "ui windows|controls|target|click|doubleclick|type|key|choose|drag|read|page|link|expect|render|template|open|close|hold|release|pick|queue ...",
     1, kAnyCount, runUi, CommandGroup::kPanels,
     {{"ui windows", "lists the top-level windows and their dialogs"},
      {"ui controls [WINDOW]", "lists the controls of the target window (or of WINDOW, named as for ui "
                               "target): id, kind (the word of its dialog template line), text, enabled or "
                               "disabled, hidden (a modal dialog's: ui queue controls); CONTROL below is such an id, "
                               "or a text no other control of the window shows"},
      {"ui target WINDOW|active", "the window the next ui commands work on: a dialog's template id, a "
                                  "window's caption, a panel as the panel commands name it, or the active window "
                                  "(the default)"},
      {"ui click CONTROL [X Y] [alt|shift|ctrl...]", "clicks the control (at a point of it)"},
      {"ui doubleclick CONTROL [X Y]", "double-clicks the control"},
      {"ui type CONTROL TEXT", "clicks into the edit and types the text over its own (\"\" empties it)"},
      {"ui key [MODIFIER+]KEY", "presses Enter, Escape, Tab, Space, Backspace, Delete, an arrow, Home, End, "
                                "PageUp, PageDown, a letter or digit (\"Shift+Tab\")"},
      {"ui wheel CONTROL NOTCHES", "turns the mouse wheel over the control, up for NOTCHES above 0"},
      {"ui choose CONTROL ROW", "picks a row of a list box or combo box"},
      {"ui drag CONTROL X1 Y1 X2 Y2", "drags inside the control"},
      {"ui read CONTROL", "prints the control's text and state"},
      {"ui page CONTROL", "prints the page an HTML view shows: file, title, text and links"},
      {"ui link CONTROL N", "follows link N (from 0) of the page an HTML view shows"},
      {"ui expect CONTROL TEXT", "stops the script unless the control shows the text"},
      {"ui render FILE.png [SCALE]", "draws the window"},
      {"ui template FILE.dlg FILE.png [SCALE]", "draws a dialog template"},
      {"ui open FILE.dlg [modal]", "opens a dialog template on its own, to try it"},
      {"ui close", "clicks the window's close box"},
      {"ui hold|release KEY", "keeps Alt, Shift or Ctrl down until released"},
      {"ui pick TEXT", "the item the next popup menu picks, by its text"},
      {"ui queue COMMAND...", "keeps the ui command for the next modal dialog: it runs when the dialog waits "
                              "for the user, one each time; a step that fails stops the run"}}}};

}  // namespace

}  // namespace host::cli
