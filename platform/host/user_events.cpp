/*
 * Drives plug-ins as a user's actions would, by sending the host's messages for each step. These
 * steps are opening a document, choosing, setting up or dragging a tool, running a filter,
 * applying or scaling live effects, updating menus, drawing annotations, changing ruler units, and
 * reporting symbol changes. asUserAction wraps the messages of one action in app.userAction.
 * Inside it, the first error that a message returns stops the messages after it. The tool calls
 * share sendTool, which fills one ToolMessage per event.
 */
#include "platform/host/user_events.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/host/doc/document.h"

namespace host {
namespace {

constexpr char kDocumentOpened[] = "AI Document Opened Notifier";
constexpr char kRulerUnitsChanged[] = "AI Document Ruler Unit Changed Notifier";
constexpr char kSymbolsChanged[] = "AI Art Symbol Set Detailed Change Notifier";

// Runs the messages of one user action; the first error stops it.
sdk::ErrorCode asUserAction(HostApp& app, const std::function<sdk::ErrorCode()>& messages) {
  sdk::ErrorCode result = sdk::kNoError;
  // The lambda hands the error out through `result`.
  app.userAction([&] { result = messages(); });
  return result;
}

// Select, deselect and option messages use the defaults, with a zero cursor, modifiers and time.
sdk::ErrorCode sendTool(HostApp& app, const char* selector, sdk::ToolHandle tool, sdk::RealPoint cursor = {},
                        int32_t modifiers = 0, int32_t time = 0) {
  sdk::ToolMessage message;
  message.tool = tool;
  message.cursor = cursor;
  message.modifiers = modifiers;
  message.time = time;
  return app.send("AI Tool", selector, message);
}

}  // namespace

void openDocument(HostApp& app, std::unique_ptr<doc::Document> document) {
  // Plug-ins hear that the document opened before its effects are made again.
  app.setDocument(std::move(document), HostApp::EffectsOfNewDocument::kByCaller);
  app.notify(kDocumentOpened);
  regenerateAllEffects(app);
}

sdk::ErrorCode selectTool(HostApp& app, sdk::ToolHandle tool) {
  // The previous tool is read before the new one is set. Choosing the same tool again sends no
  // Deselect but does send Select again.
  const sdk::ToolHandle previous = app.tools().current();
  app.tools().setCurrent(tool);
  if (previous != nullptr && previous != tool) {
    // If Deselect fails, Select is not sent, though the new tool is already current.
    if (const sdk::ErrorCode error = sendTool(app, "AI Deselect", previous)) return error;
  }
  return tool == nullptr ? sdk::kNoError : sendTool(app, "AI Select", tool);
}

sdk::ErrorCode editToolOptions(HostApp& app, sdk::ToolHandle tool) {
  return sendTool(app, "AI Edit Options", tool);
}

sdk::ErrorCode dragTool(HostApp& app, const std::vector<sdk::RealPoint>& points, const DragOptions& options) {
  const sdk::ToolHandle tool = app.tools().current();
  // With no current tool or no points, nothing is sent and the call succeeds.
  if (tool == nullptr || points.empty()) return sdk::kNoError;
  return asUserAction(app, [&] {
    int32_t time = 0;
    const auto event = [&](const char* selector, sdk::RealPoint at, int32_t modifiers) {
      // The clock moves forward before each event, so the first event's time is ticksPerEvent.
      time += options.ticksPerEvent;
      app.tools().setPointer(at);
      if (const sdk::ErrorCode error = sendTool(app, selector, tool, at, modifiers, time)) return error;
      // The view is drawn after each event: the live results of what the step changed, and of the
      // art with effects that shows it, are made for it rather than once the drag has ended.
      regenerateStaleEffects(app);
      return drawAnnotations(app);
    };
    const sdk::RealPoint press = points.front();
    if (const sdk::ErrorCode error = event("AI Track Cursor", press, options.modifiers)) return error;
    if (const sdk::ErrorCode error = event("AI Mouse Down", press, options.modifiers)) return error;
    // Each leg from one point to the next is split into `steps` drags. The last drag lands on the
    // leg's end, and the next leg starts one step past it. For example, (0,0) to (10,0) with 4
    // steps drags to 2.5, 5, 7.5 and 10. A single point gives no drags.
    const int steps = std::max(options.steps, 1);
    for (std::size_t leg = 1; leg < points.size(); ++leg) {
      const sdk::RealPoint from = points[leg - 1], to = points[leg];
      for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const sdk::RealPoint at{from.h + (to.h - from.h) * t, from.v + (to.v - from.v) * t};
        if (const sdk::ErrorCode error = event("AI Mouse Drag", at, options.modifiers)) return error;
      }
    }
    if (options.beforeRelease) options.beforeRelease();
    // Mouse Up carries the drag's modifiers plus releaseModifiers.
    return event("AI Mouse Up", points.back(), options.modifiers | options.releaseModifiers);
  });
}

sdk::ErrorCode dragTool(HostApp& app, sdk::RealPoint from, sdk::RealPoint to, int steps, int32_t modifiers) {
  DragOptions options;
  options.steps = steps;
  options.modifiers = modifiers;
  return dragTool(app, {from, to}, options);
}

sdk::ErrorCode runFilter(HostApp& app, sdk::FilterHandle filter) {
  return asUserAction(app, [&] {
    sdk::FilterMessage message;
    message.filter = filter;
    // If parameters fail, Go is not sent.
    if (const sdk::ErrorCode error = app.send("AI Filter", "AI Get Parameters", message)) return error;
    return app.send("AI Filter", "AI Go", message);
  });
}

sdk::ErrorCode applyLiveEffect(HostApp& app, sdk::LiveEffectHandle effect, sdk::ArtHandle art) {
  return asUserAction(app, [&] { return applyLiveEffectToArt(app, effect, {art}); });
}

sdk::ErrorCode scaleLiveEffects(HostApp& app, sdk::LiveEffectHandle effect, double factor) {
  return asUserAction(app, [&] {
    doc::Document* document = app.document();
    if (document == nullptr) return sdk::kNoDocument;
    const LiveEffectRecord* record = app.effects().findLiveEffect(effect);
    if (record == nullptr) return sdk::kBadHandle;
    // Holds the first failure while every remaining art is still scaled.
    sdk::ErrorCode first = sdk::kNoError;
    // Art inside art scaled already (a container comes before what it holds) was scaled with it.
    std::unordered_set<sdk::ArtHandle> scaled;
    const auto inScaled = [&](sdk::ArtHandle art) {
      for (sdk::ArtHandle holder = document->parent(art); holder != nullptr; holder = document->parent(holder))
        if (scaled.contains(holder)) return true;
      return false;
    };
    // This relies on artWithEffects listing a container before what it holds, so that inScaled can
    // see an already scaled ancestor.
    for (sdk::ArtHandle art : document->artWithEffects()) {
      const std::vector<doc::EffectInstance> instances = document->effects(art);
      const bool carries = std::any_of(instances.begin(), instances.end(),
                                       [&](const doc::EffectInstance& i) { return i.effect == record->name; });
      if (!carries || inScaled(art)) continue;
      scaled.insert(art);
      const sdk::ErrorCode result = scaleArtWithEffects(app, art, factor);
      if (first == sdk::kNoError) first = result;
    }
    return first;
  });
}

sdk::ErrorCode updateMenus(HostApp& app) {
  sdk::MenuMessage message;
  return app.send("AI Menu", "AI Update", message);
}

sdk::ErrorCode drawAnnotations(HostApp& app) {
  // Each active annotator gets a new drawing. The first failure stops the annotators after it.
  for (sdk::AnnotatorHandle annotator : app.annotators().active()) {
    sdk::AnnotatorMessage message;
    message.annotator = annotator;
    message.drawer = app.annotators().newDrawing();
    if (const sdk::ErrorCode error = app.send("AI Annotation", "AI Draw", message)) return error;
  }
  return sdk::kNoError;
}

void changeRulerUnits(HostApp& app, int16_t units) {
  if (app.document() != nullptr) app.document()->setRulerUnits(units);
  // Plug-ins are notified even when there is no document to change.
  app.notify(kRulerUnitsChanged);
}

void notifySymbolsChanged(HostApp& app, int32_t kind, const std::vector<sdk::SymbolHandle>& symbols) {
  // Delivered before this returns when no plug-in call or user action is in progress, as for a
  // user's edit; otherwise when it ends, so the record the message points to lives until then.
  struct Payload {
    std::vector<sdk::SymbolHandle> symbols;
    sdk::SymbolSetChange change;
  };
  // The shared payload keeps the symbols alive inside the deferred call. change.symbols points
  // into that vector, so the two must travel together.
  auto payload = std::make_shared<Payload>(Payload{symbols, {}});
  payload->change.kind = kind;
  payload->change.symbols = payload->symbols.data();
  payload->change.count = static_cast<int32_t>(payload->symbols.size());
  app.deferUntilPluginReturns([&app, payload] { app.notify(kSymbolsChanged, &payload->change); });
}

}  // namespace host
