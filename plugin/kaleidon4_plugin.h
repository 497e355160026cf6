// KALEIDON4Plugin: the plug-in object. It lives in the host's globals slot from a successful
// start-up until shut-down and overrides the router's handlers it serves.
#pragma once

#include "controllers/controllers.h"
#include "core/globals.h"
#include "plugin/plugin.h"
#include "controllers/preset_manager.h"
#include "presets/records/prefs.h"

namespace kaleidon {

class EffectCtrlr;

class KALEIDON4Plugin : public Plugin, public ControllerOwner {
 public:
  explicit KALEIDON4Plugin(sdk::MessageHeader* message);

  // The base start-up, then the global record and every registration with the host (plug-in
  // groups, actions and records, menus, filter, live effects, tools, annotator, notifiers) and the
  // preferences record. Any failure, and any exception, ends start-up with 'EPN '; what the base
  // start-up took is given back then.
  sdk::ErrorCode Startup(sdk::MessageHeader* message) override;
  sdk::ErrorCode Shutdown(sdk::MessageHeader* message) override;
  // The router inside a guard: the host error exception becomes its code, any other exception
  // 'CANT'. Unhandled "AI Plugin Group" selectors answer 0; other failures pass the report filter.
  sdk::ErrorCode HandleMessage(const char* caller, const char* selector, sdk::MessageHeader* message) override;
  void RegisterInstance(Plugin* plugin) override;

  // Creates the cursor resource manager the first time the host reports it has started.
  sdk::ErrorCode OnAppStarted(sdk::MessageHeader* message) override;
  // The edited live object's filter becomes `editPG` (-1 for another group).
  sdk::ErrorCode OnPluginGroupNotifyEdits(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnPluginGroupUpdate(sdk::MessageHeader* message) override;

  // The host messages of the menus, notifiers, tools, filter, live effects and recorded actions
  // (handlers.cpp). Those that need the preset files run the second stage first while it has not
  // succeeded; the others do nothing until it has.
  sdk::ErrorCode OnMenuGo(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnMenuUpdate(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnNotify(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolEditOptions(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolTrackCursor(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolMouseDown(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolMouseDrag(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolMouseUp(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolSelect(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnToolDeselect(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnFilterGetParameters(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnFilterGo(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnLiveEffectEditParameters(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnLiveEffectGoLive(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnLiveEffectInterpolate(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnLiveEffectScaleParameters(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnDoAction(sdk::MessageHeader* message) override;
  // After a confirmed effect edit with Alt held: offers to expand the art's appearance.
  sdk::ErrorCode ConfirmExpandAppearance();
  // "AI Annotation" / "AI Draw": the rotate tool's outline while it drags, else the tool's text.
  sdk::ErrorCode DrawAnnotation(const sdk::AnnotatorMessage& message);
  // Asks every view to redraw the rectangle of the last annotation.
  sdk::ErrorCode InvalidateAnnotation();

  // The second stage (second_stage.cpp): the preset folders, the installation check, the
  // preferences and the effect controllers. 0 or 'EPN '; retried by the next trigger while
  // `initialised` is clear.
  sdk::ErrorCode LateInitialize();

  // Hides the shown panel of the tool (path-generator) controller, disables its flyout items and
  // deletes it, which saves its "Last Setting". Answers 0.
  sdk::ErrorCode CloseToolCtrlr();
  sdk::ErrorCode ClosePGCtrlr();
  sdk::ErrorCode ShowPGPanel(int16_t index, bool toggle) override;
  sdk::ErrorCode ShowHelpPanel(bool toggle) override;
  sdk::ErrorCode ShowSelectedLiveObjectPanel() override;

  KALEIDON4Globals* globals = nullptr;  // copy of gGlobals
  PrefsData* prefs = nullptr;           // the host block "PrefsData"
  EffectCtrlr* effectCtrlrs[kEffectCount] = {};  // by EffectIndex, from the second stage on
  void* actionToken = nullptr;  // one-byte block, allocated when the fractalize action is registered
  sdk::RealPoint annotationPoint;  // cursor of the last tool drag, artwork coordinates
  sdk::IntRect annotationRect;     // view rectangle of the last annotation drawn
  // Application started, document colour model changed, ruler units changed, document opened,
  // document closed, document changed, the plug-in's own internal notifier, symbol set detailed
  // change, application shutdown.
  sdk::NotifierHandle notifiers[9] = {};

 private:
  sdk::ErrorCode RunStartupSteps(sdk::MessageHeader* message);
  // Runs the second stage while `initialised` is clear; a failure clears it again.
  sdk::ErrorCode RunSecondStageOnDemand();
  // "AI Draw" and "AI Invalidate" of the annotator, which the router does not know; '!MSG' for
  // any other selector.
  sdk::ErrorCode HandleAnnotation(const char* selector, sdk::MessageHeader* message);
  sdk::ErrorCode DrawToolAnnotation(const sdk::AnnotatorMessage& message);
  sdk::ErrorCode DrawRotateToolOutline(const sdk::AnnotatorMessage& message);
  // Regenerates every symbol path live object of the document for a changed symbol.
  void RegenerateSymbolPaths(sdk::SymbolHandle symbol);
};

// The current plug-in instance, through which free functions, panels and dialogs reach the plug-in;
// null outside start-up and shut-down.
KALEIDON4Plugin* CurrentPlugin();

}  // namespace kaleidon
