// "panel": the host's floating panels as a user works them. A panel is named by its id, its title,
// or the part of its title after the first ": " ("Live ボーダー" for "KALEIDON6: Live ボーダー");
// its controls are worked with the "ui" commands after "ui target TITLE".
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/menus.h"
#include "platform/host/ui/renderer.h"
#include "platform/host/user_events.h"

namespace host::cli {

namespace {

// The open panel that `name` names, or null.
sdk::PanelHandle namedPanel(Session& session, const std::string& name) {
  // Panels are tried in the order livePanels gives them, and the first whose id equals the name or
  // whose title namesTitle accepts wins. A hidden panel is still found here, which is why "panel
  // show" can reshow one. Returning null instead of throwing lets callers choose between opening
  // the panel and failing.
  Panels& panels = session.app().panels();
  for (sdk::PanelHandle panel : panels.livePanels()) {
    const PanelRecord& record = *panels.find(panel);
    if (record.id == name || namesTitle(name, record.title)) return panel;
  }
  return nullptr;
}

// "no panel "NAME" (known: ID ("TITLE"), ...)", with `more` inside the brackets after them.
CommandError noPanel(Session& session, const std::string& name, const std::string& more = "") {
  // Lists every live panel, shown or hidden, as id ("title"). `more` is appended inside the
  // brackets. The error is returned, not thrown, so each caller throws it and can add its own
  // hints first.
  Panels& panels = session.app().panels();
  std::vector<std::string> known;
  for (sdk::PanelHandle panel : panels.livePanels()) {
    const PanelRecord& record = *panels.find(panel);
    known.push_back(record.id + " (\"" + record.title + "\")");
  }
  return CommandError("no panel \"" + name + "\" (known: " + joinedNames(known) + more + ")");
}

// This is the strict form of namedPanel. On no match it throws the error that lists the known
// panels.
sdk::PanelHandle findPanel(Session& session, const std::string& name) {
  if (sdk::PanelHandle panel = namedPanel(session, name)) return panel;
  throw noPanel(session, name);
}

// A panel that is not open, opened as the user opens it: a tool's by selecting the tool (named as
// the tool command names it), any other by the plug-in's menu item whose text is the name's part
// after its first ": " (the whole name where it has none); the panel must then be shown under that
// name.
void openPanel(Session& session, const std::string& name) {
  HostApp& app = session.app();
  std::string opener;
  // The tool is tried before the menu, so a name that names both a tool and a menu item opens the
  // panel by selecting the tool.
  if (const sdk::ToolHandle tool = toolNamed(session, name)) {
    opener = "the tool \"" + name + "\"";
    if (const sdk::ErrorCode error = selectTool(app, tool))
      throw CommandError("tool \"" + name + "\": the plug-in answered " + errorCodeText(error));
  } else {
    // Only the part after the first ": " is matched against menu texts. For example, "KALEIDON6:
    // Live ボーダー" looks for the item "Live ボーダー", and a name without ": " is used whole.
    const std::string text(shortTitle(name));
    const std::vector<sdk::MenuItemHandle> items = app.menus().choosableItems(text);
    if (items.empty())
      throw noPanel(session, name,
                    "; menu items that may open one: " + joinedNames(app.menus().choosableTexts(), true) +
                        "; tools, whose panels open as they are selected: " + joinedNames(app.tools().titles(), true));
    // An ambiguous menu text is refused instead of picking the first item.
    if (items.size() > 1) throw CommandError("several menu items are named \"" + text + "\"");
    opener = "the menu item \"" + text + "\"";
    runPluginAction(session, "menu \"" + text + "\"", [&] { return app.chooseMenuItem(items.front()); });
  }
  Panels& panels = app.panels();
  // The full name is looked up again after the opener ran. This makes sure the panel that appeared
  // is the one named and that it ended up shown; otherwise the error blames the opener.
  const sdk::PanelHandle panel = namedPanel(session, name);
  if (panel == nullptr || !panels.shown(*panels.find(panel)))
    throw CommandError(opener + " showed no panel \"" + name + "\"");
}

// The reference points into the panels' own storage. findPanel throws first when the name matches
// nothing.
PanelRecord& panelRecord(Session& session, const std::string& name) {
  return *session.app().panels().find(findPanel(session, name));
}

// The count includes the subcommand word itself. For example, "panel show X" gives args {show, X},
// so it needs 2.
void expectCount(const Arguments& args, size_t count, const std::string& usage) {
  if (args.size() != count) throw CommandError("usage: panel " + usage);
}

// The item named by its id or its text.
int32_t flyoutItemId(Session& session, const PanelRecord& panel, const std::string& name) {
  // Separators are skipped. Items are checked in menu order against both their text and their
  // decimal id, so the first item matching either way is taken.
  const FlyoutMenuRecord* menu = session.app().panels().findFlyoutMenu(panel.flyoutMenu);
  if (menu == nullptr) throw CommandError("panel \"" + panel.title + "\" has no flyout menu");
  for (const FlyoutItemRecord& item : menu->items) {
    if (!item.separator && (item.text == name || std::to_string(item.id) == name)) return item.id;
  }
  throw CommandError("panel \"" + panel.title + "\" has no flyout item \"" + name + "\"");
}

void list(Session& session) {
  Panels& panels = session.app().panels();
  for (sdk::PanelHandle handle : panels.livePanels()) {
    const PanelRecord& panel = *panels.find(handle);
    // Position and size are printed for hidden panels too. Flyout items follow indented, with
    // separators shown as "-" and disabled items marked.
    const sdk::IntPoint at = panels.position(panel);
    const sdk::PanelSize size = panels.size(panel);
    std::cout << panel.id << " \"" << panel.title << "\" " << (panels.shown(panel) ? "shown" : "hidden") << " at "
              << at.h << " " << at.v << " size " << size.width << " " << size.height << "\n";
    if (const FlyoutMenuRecord* menu = panels.findFlyoutMenu(panel.flyoutMenu)) {
      for (const FlyoutItemRecord& item : menu->items) {
        std::cout << "  " << item.id << ": " << (item.separator ? "-" : "\"" + item.text + "\"")
                  << (item.enabled ? "" : " disabled") << "\n";
      }
    }
  }
}

void runPanel(Session& session, const Arguments& args) {
  // The registration requires at least one argument, so args[0] always exists; each branch then
  // checks its own exact count.
  const std::string& what = args[0];
  Panels& panels = session.app().panels();
  if (what == "list") {
    expectCount(args, 1, "list");
    list(session);
  } else if (what == "show") {
    expectCount(args, 2, "show PANEL");
    // A panel that is already live, even if hidden, is only shown again. Only a name that matches
    // no live panel goes through opening by tool or menu.
    if (const sdk::PanelHandle panel = namedPanel(session, args[1])) panels.show(*panels.find(panel), true);
    else openPanel(session, args[1]);
  } else if (what == "hide") {
    expectCount(args, 2, "hide PANEL");
    panels.show(panelRecord(session, args[1]), false);
  } else if (what == "flyout") {
    expectCount(args, 3, "flyout PANEL ITEM");
    const sdk::PanelHandle panel = findPanel(session, args[1]);
    const int32_t item = flyoutItemId(session, *panels.find(panel), args[2]);
    bool chosen = false;
    // Choosing the item runs as one user action. A false result, such as for a disabled item,
    // becomes an error instead of passing silently.
    session.app().userAction([&] { chosen = panels.chooseFlyoutItem(panel, item); });
    if (!chosen) throw CommandError("flyout item \"" + args[2] + "\" cannot be chosen now");
  } else if (what == "resize") {
    expectCount(args, 4, "resize PANEL W H");
    panels.resizeByUser(findPanel(session, args[1]), {parseReal(args[2], "W"), parseReal(args[3], "H")});
  } else if (what == "move") {
    expectCount(args, 4, "move PANEL X Y");
    panels.moveByUser(findPanel(session, args[1]), {static_cast<int32_t>(parseInteger(args[2], "X")),
                                                    static_cast<int32_t>(parseInteger(args[3], "Y"))});
  } else if (what == "expect") {
    expectCount(args, 3, "expect PANEL shown|hidden");
    if (args[2] != "shown" && args[2] != "hidden") throw CommandError("usage: panel expect PANEL shown|hidden");
    const bool shown = panels.shown(panelRecord(session, args[1]));
    if (shown != (args[2] == "shown")) throw CommandError("panel \"" + args[1] + "\" is " + (shown ? "shown" : "hidden"));
  } else if (what == "render") {
    if (args.size() < 3 || args.size() > 4) throw CommandError("usage: panel render PANEL FILE.png [SCALE]");
    std::string error;
    // The scale is parsed and the output path resolved before the panel is looked up. A file is
    // recorded as written only when rendering succeeds, and the renderer's own message becomes the
    // error.
    const double scale = args.size() == 4 ? parseReal(args[3], "the scale") : 1.0;
    const std::filesystem::path file = session.fileToWrite(args[2]);
    if (!ui::renderWindowPng(panelRecord(session, args[1]).window, file, scale, &error)) throw CommandError(error);
    session.noteWritten(file);
  } else {
    throw CommandError("no panel command \"" + what + "\"");
  }
}

// The maximum count is left open because each subcommand takes a different number of arguments;
// runPanel checks them. The help pairs are printed by the command help.
const CommandRegistration kPanel{
    {"panel", "panel list|show|hide|flyout|resize|move|expect|render ...", 1, kAnyCount, runPanel, CommandGroup::kPanels,
     {{"panel list", "prints each panel: id, title, shown or hidden, place, size, flyout items"},
      {"panel show PANEL", "shows the panel (named by its id, its title or its title's part after \": \"), as "
                           "its tab does; one not open yet is opened as the user opens it, by the plug-in's "
                           "menu item of that part (\"panel show 'Live ボーダー'\"), or a tool's by selecting "
                           "the tool"},
      {"panel hide PANEL", "hides the panel, as its close box does"},
      {"panel flyout PANEL ITEM", "picks the flyout item by id or text"},
      {"panel resize PANEL W H", "drags the panel's edge to that size"},
      {"panel move PANEL X Y", "drags the panel by its title to that point of the screen"},
      {"panel expect PANEL shown|hidden", "stops the script unless the panel is so"},
      {"panel render PANEL FILE.png [SCALE]", "draws the panel with its view"}}}};

}  // namespace

win::Window panelWindow(Session& session, const std::string& name) {
  // Unlike findPanel, this returns a null window instead of throwing when no open panel has that
  // name.
  const sdk::PanelHandle panel = namedPanel(session, name);
  return panel != nullptr ? session.app().panels().find(panel)->window : nullptr;
}

}  // namespace host::cli
