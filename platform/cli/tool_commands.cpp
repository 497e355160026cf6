// The user's work with the plug-in's tools: choosing a tool, dragging with it, and a picture of
// the document with the tool's annotation and the mouse cursor on top (see the help lines).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/files.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/user_events.h"

namespace host::cli {

namespace {

constexpr int32_t kModifierCancel = 0x0002;

}  // namespace

// An exact tool name wins. Otherwise the first title, in the tools' order, that namesTitle accepts
// gives the tool, looked up again by that title. Null where nothing matches, which the callers
// turn into an error.
sdk::ToolHandle toolNamed(Session& session, const std::string& name) {
  const Tools& tools = session.app().tools();
  if (const sdk::ToolHandle handle = tools.handleNamed(name)) return handle;
  for (const std::string& title : tools.titles())
    if (namesTitle(name, title)) return tools.handleNamed(title);
  return nullptr;
}

namespace {

void tool(Session& session, const Arguments& args) {
  HostApp& app = session.app();
  sdk::ToolHandle handle = nullptr;
  // "none" leaves the handle null and passes it to selectTool as it is; any other unknown name
  // fails with the known titles.
  if (args[0] != "none") {
    handle = toolNamed(session, args[0]);
    if (handle == nullptr)
      throw CommandError("no tool named \"" + args[0] + "\" (known: " + joinedNames(app.tools().titles(), true) + ")");
  }
  checkAnswer("tool \"" + args[0] + "\"", selectTool(app, handle));
  // The second word may only be "options", which works the options of the tool just selected,
  // after selectTool has answered.
  if (args.size() > 1) {
    if (args[1] != "options") throw CommandError("usage: tool NAME|none [options]");
    checkAnswer("tool options", editToolOptions(app, handle));
  }
}

void renderTo(Session& session, const std::string& file) {
  HostApp& app = session.app();
  const doc::Document& document = session.document();
  // The tool's annotation is drawn only while some annotator is active; otherwise no annotation is
  // overlaid.
  const AnnotationDrawing* drawing = app.annotators().active().empty() ? nullptr : app.annotators().lastDrawing();
  const sdk::RealRect board = document.artboard();
  const sdk::RealPoint pointer = app.tools().pointer();
  // Pixels count from the artboard's top left going down, while artwork y points up: with the
  // board's left at 0 and top at 600, a pointer at (100, 550) puts the cursor at (100, 50).
  const sdk::IntPoint cursor{static_cast<int32_t>(pointer.h - board.left), static_cast<int32_t>(board.top - pointer.v)};
  const std::filesystem::path path = session.fileToWrite(file);
  try {
    // Any failure here is rethrown as a CommandError that names the file, and the session notes
    // only a file whose write returned.
    io::writeFileAtomically(path, drawOverlay(io::renderPng(document), drawing, cursor, app.tools().cursor()));
  } catch (const std::exception& error) {
    throw CommandError(file + ": " + error.what());
  }
  session.noteWritten(path);
}

// Whether the segment from `a` to `b` passes through the box (its edges included).
bool crosses(sdk::RealPoint a, sdk::RealPoint b, const sdk::RealRect& box) {
  // The segment is a + t·(b − a) for t in [first, last]. Each axis narrows that range to where the
  // segment lies within the box's span on that axis, and an empty range means no crossing. The
  // box's sides may come in either order, hence the min and max.
  double first = 0, last = 1;
  const double from[2] = {a.h, a.v}, along[2] = {b.h - a.h, b.v - a.v};
  const double low[2] = {std::min(box.left, box.right), std::min(box.top, box.bottom)};
  const double high[2] = {std::max(box.left, box.right), std::max(box.top, box.bottom)};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment with no movement along this axis meets the box only if it already lies within the
    // span, which also avoids dividing by zero.
    if (along[axis] == 0) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    // Example: from (0, 0) to (10, 0) against a box spanning 2..4 across and −5..5 up. The first
    // axis gives enter 0.2 and leave 0.4, narrowing the range to 0.2..0.4. The second axis has no
    // movement and 0 lies within −5..5, so the segment crosses.
    const double enter = (low[axis] - from[axis]) / along[axis], leave = (high[axis] - from[axis]) / along[axis];
    first = std::max(first, std::min(enter, leave));
    last = std::min(last, std::max(enter, leave));
    if (first > last) return false;
  }
  return true;
}

// Whether the drag through `points` passes over the artboard or art of the document (through the
// bounds, its stroke included, of a layer's art). A tool that works on the selection takes a drag
// anywhere near it; one beside both is most often one given the SVG's y.
bool meetsArt(const doc::Document& document, const std::vector<sdk::RealPoint>& points) {
  // Each leg joins a point to the next; the last point is paired with itself, so it is tested as a
  // single point.
  const auto crossed = [&](const sdk::RealRect& box) {
    for (std::size_t leg = 0; leg < points.size(); ++leg)
      if (crosses(points[leg], points[std::min(leg + 1, points.size() - 1)], box)) return true;
    return false;
  };
  if (crossed(document.artboard())) return true;
  // Only the direct children of each layer are measured, each by its own bounds.
  for (const sdk::ArtHandle layer : document.layers()) {
    for (const sdk::ArtHandle art : document.children(layer)) {
      const std::optional<sdk::RealRect> box = document.bounds(art, nullptr, true);
      if (box && crossed(*box)) return true;
    }
  }
  return false;
}

void drag(Session& session, const Arguments& args) {
  session.document();
  static const std::map<std::string, int32_t> kModifiers{
      {"alt", sdk::kModifierAlt}, {"shift", sdk::kModifierShift}, {"ctrl", sdk::kModifierCtrl}};
  std::vector<double> numbers;
  DragOptions options;
  std::string snapshot;
  for (const std::string& arg : args) {
    // Each word is sorted by its form: a modifier name, "cancel", an option with "=", and anything
    // else is parsed as a coordinate. Options may therefore stand anywhere among the numbers.
    if (auto it = kModifiers.find(arg); it != kModifiers.end()) {
      options.modifiers |= it->second;
    } else if (arg == "cancel") {
      // cancel goes only into the modifiers reported at the release, not into those held during
      // the drag.
      options.releaseModifiers |= kModifierCancel;
    } else if (arg.starts_with("steps=")) {
      options.steps = static_cast<int>(parseInteger(arg.substr(6), "steps"));
      if (options.steps < 1 || options.steps > 100000) throw CommandError("steps must be 1..100000");
    } else if (arg.starts_with("ticks=")) {
      const long long ticks = parseInteger(arg.substr(6), "ticks");
      if (ticks < 0 || ticks > 1000000) throw CommandError("ticks must be 0..1000000");
      options.ticksPerEvent = static_cast<int32_t>(ticks);
    } else if (arg.starts_with("snapshot=")) {
      snapshot = arg.substr(9);
    } else {
      numbers.push_back(parseReal(arg, "coordinate"));
    }
  }
  // An odd count of numbers ends with the drag events per leg.
  if (numbers.size() % 2 == 1) {
    const double steps = numbers.back();
    numbers.pop_back();
    // The range is checked on the double before the cast, which also rejects NaN and fractions. A
    // trailing STEPS overrides steps=N, because it is applied after the loop. Example: "drag 0 0
    // 10 10 8" leaves the points (0, 0) and (10, 10) with 8 events a leg.
    if (!(steps >= 1 && steps <= 100000) || steps != static_cast<int>(steps))
      throw CommandError("STEPS must be a whole number 1..100000");
    options.steps = static_cast<int>(steps);
  }
  if (numbers.size() < 4) throw CommandError("usage: drag X1 Y1 X2 Y2 [X Y]... [STEPS] [options]");
  std::vector<sdk::RealPoint> points;
  for (std::size_t i = 0; i < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  if (session.app().tools().current() == nullptr) throw CommandError("no tool of the plug-in is selected");
  // The callback holds references to this call's locals, so it can only be used while drag has not
  // returned. It draws the snapshot through renderTo, as render does.
  if (!snapshot.empty()) options.beforeRelease = [&] { renderTo(session, snapshot); };
  // A drag beside the artboard and all the art is told rather than passed over in silence.
  if (!meetsArt(session.document(), points)) {
    std::cerr << "warning: drag (line " << session.line() << "): the drag from " << io::formatNumber(points.front().h)
              << " " << io::formatNumber(points.front().v) << " to " << io::formatNumber(points.back().h) << " "
              << io::formatNumber(points.back().v) << " touches neither the artboard nor any art (artwork coordinates: "
              << "y points up, the SVG's y negated)\n";
  }
  checkAnswer("drag", dragTool(session.app(), points, options));
}

void render(Session& session, const Arguments& args) {
  if (!args[0].ends_with(".png")) throw CommandError("render writes a .png file");
  renderTo(session, args[0]);
}

void cursor(Session& session, const Arguments& args) {
  if (args[0] != "expect") throw CommandError("usage: cursor expect ID");
  // The ID is parsed as a whole number and compared with the plug-in's current cursor as a number;
  // a mismatch stops the line and reports the cursor actually shown.
  const long long expected = parseInteger(args[1], "ID");
  const int32_t shown = session.app().tools().cursor();
  if (shown != expected) throw CommandError("the cursor is " + std::to_string(shown));
}

constexpr CommandGroup kTools = CommandGroup::kTools;

// The counts are the bounds runLine checks before a handler runs: drag needs at least four words,
// and cursor exactly two, the first of which it checks itself.
const CommandRegistration kToolCommands[] = {
    CommandRegistration{{"tool", "tool NAME|none [options]", 1, 2, tool, kTools,
                         {{"tool NAME|none [options]", "selects the tool (by name, title or its title's part "
                                                       "after \": \"); options: double-clicks it"}}}},
    CommandRegistration{
        {"drag", "drag X1 Y1 X2 Y2 [X Y]... [STEPS] [steps=N] [ticks=N] [alt] [shift] [ctrl] [cancel] [snapshot=FILE.png]",
         4, kAnyCount, drag, kTools,
         {{"drag X1 Y1 X2 Y2 [X Y]... [STEPS]", "drags the tool through the points (artwork coordinates: y up, "
                                                 "the SVG's y negated); a drag beside the artboard and all art is "
                                                 "told on standard error"},
          {"     [steps=N] [ticks=N]", "N drag events a leg (4), N host ticks between events (20)"},
          {"     [alt] [shift] [ctrl] [cancel]", "the keys held; cancel: the release reports cancel"},
          {"     [snapshot=FILE.png]", "draws the drag just before the release"}}}},
    CommandRegistration{{"render", "render FILE.png", 1, 1, render, kTools,
                         {{"render FILE.png", "draws the document with the tool's annotation and the cursor"}}}},
    CommandRegistration{{"cursor", "cursor expect ID", 2, 2, cursor, kTools,
                         {{"cursor expect ID", "stops the script unless the plug-in's cursor is ID"}}}},
};

}  // namespace

}  // namespace host::cli
