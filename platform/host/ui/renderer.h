// Pictures of dialogs and panels for people to look at: a window and its visible children drawn to
// a PNG file with cairo, each standard control from its state, owner-drawn ones by replaying what
// they drew. Texts use a Japanese font (Noto Sans CJK JP) in place of the template's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/types.h"

namespace host::ui {

// Draws the window (with a title bar when it has a caption) at `scale` pixels per window pixel.
// Windows waiting for their paint are painted first, as a screen would. False, with the reason in
// `error`, when the file cannot be written, and also, once it is written, when the picture shows
// the window drawn wrong (layoutFaults(), listed in `error`).
bool renderWindowPng(win::Window window, const std::filesystem::path& file, double scale, std::string* error);

// What the window's picture shows wrong, one line each; empty when it shows every control whole:
// - a text that a visible control (label, button, check box, group box, combo box) cuts short,
//   as "ID: text";
// - "ID overlaps ID": two visible controls of one window over each other;
// - "ID crosses the lines of the group box ID": a control neither inside nor outside a group box;
// - "ID runs past the edge of its window": a control its window shows only in part;
// - "ID is the id of two controls": two controls of one window that one id names.
// A control without an id is named by its text in quotes.
std::vector<std::string> layoutFaults(win::Window window);

// Makes a dialog from the template (no procedure of its own), draws it and destroys it; false as
// for renderWindowPng().
bool renderTemplatePng(const win::DialogTemplate& tmpl, const std::filesystem::path& file, double scale,
                       std::string* error);

}  // namespace host::ui
