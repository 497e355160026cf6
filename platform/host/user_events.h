// What the user does with the plug-in's tools, filter and live effects, and the changes the host
// reports to plug-ins, sent as the host's messages. Each function sends its messages at once and
// answers the plug-in's first error (0 when all succeeded).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/host/app.h"

namespace host {

// The user opened or made a document: it becomes the current one, the plug-ins are told ("AI
// Document Opened Notifier", for a new document as for an opened one) and then its live effects
// are made, by plug-ins that readied themselves when told.
void openDocument(HostApp& app, std::unique_ptr<doc::Document> document);

// The tool becomes the current one: "AI Deselect" for a current tool of the plug-in, then
// "AI Select" for the new one.
sdk::ErrorCode selectTool(HostApp& app, sdk::ToolHandle tool);
// A double click on the tool in the palette: "AI Edit Options".
sdk::ErrorCode editToolOptions(HostApp& app, sdk::ToolHandle tool);
// How a drag is made: `steps` drag events on each leg, `ticksPerEvent` host ticks between two
// events, `modifiers` held throughout and `releaseModifiers` added at the mouse up;
// `beforeRelease` runs after the last drag event (a picture of the drag in progress).
struct DragOptions {
  int steps = 4;
  int32_t ticksPerEvent = 20;
  int32_t modifiers = 0;
  int32_t releaseModifiers = 0;
  std::function<void()> beforeRelease;
};
// A drag with the current tool through `points` (artwork coordinates, the first the press, the
// last the release), one leg after the other: the cursor is tracked, then "AI Mouse Down", the
// drags and "AI Mouse Up", one undo step. While an annotator is active each event is followed by
// "AI Annotation" / "AI Draw". The host remembers the last cursor point.
sdk::ErrorCode dragTool(HostApp& app, const std::vector<sdk::RealPoint>& points, const DragOptions& options);
sdk::ErrorCode dragTool(HostApp& app, sdk::RealPoint from, sdk::RealPoint to, int steps, int32_t modifiers);

// The filter from its menu item: "AI Get Parameters" and, when that succeeded, "AI Go", one undo
// step.
sdk::ErrorCode runFilter(HostApp& app, sdk::FilterHandle filter);
// The live effect applied to `art`: a new instance with an empty parameter dictionary is edited
// ("AI Live Effect Edit Parameters") and, when confirmed, kept and made live ("AI Live Effect Go
// Live"), one undo step.
sdk::ErrorCode applyLiveEffect(HostApp& app, sdk::LiveEffectHandle effect, sdk::ArtHandle art);
// The art of every instance of the effect was scaled by `factor`: "AI Live Effect Scale
// Parameters" for each instance in it (art inside such art is scaled with it, once).
sdk::ErrorCode scaleLiveEffects(HostApp& app, sdk::LiveEffectHandle effect, double factor);

// The menus are about to show: "AI Menu" / "AI Update".
sdk::ErrorCode updateMenus(HostApp& app);
// Every active annotator draws ("AI Annotation" / "AI Draw").
sdk::ErrorCode drawAnnotations(HostApp& app);

// Notifications: the document's ruler units were set to `units`; what happened to `symbols`
// (sdk::kSymbolsChanged: their definitions changed), delivered before this returns when no plug-in
// call is in progress.
void changeRulerUnits(HostApp& app, int16_t units);
void notifySymbolsChanged(HostApp& app, int32_t kind, const std::vector<sdk::SymbolHandle>& symbols);

}  // namespace host
