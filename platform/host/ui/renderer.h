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
// `error`, when the file cannot be written.
bool renderWindowPng(win::Window window, const std::filesystem::path& file, double scale, std::string* error);

// The texts of the window's visible controls (labels, buttons, check boxes, group boxes) that its
// picture cuts short, each as "ID: text"; empty when every one shows whole.
std::vector<std::string> clippedTexts(win::Window window);

// Makes a dialog from the template (no procedure of its own), draws it and destroys it.
bool renderTemplatePng(const win::DialogTemplate& tmpl, const std::filesystem::path& file, double scale,
                       std::string* error);

}  // namespace host::ui
