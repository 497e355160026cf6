/*
 * Handles the plug-in's host messages: menu choices and menu updates, notifications, tool mouse
 * events and tool selection, the fractalize filter, the live effects, recorded actions and
 * annotation drawing. Most handlers first run RunSecondStageOnDemand or return early while
 * globals->initialised is zero or ToolsReady is false. Per-feature work goes through
 * kFeatureRoutines entries, and a null entry is skipped. The tool and path-generator controllers
 * are swapped through CloseToolCtrlr, CreateToolCtrlr and ShowPGPanel. Mouse down and drag set
 * annotationRequested and turn the annotator on; drawing records annotationRect, which
 * InvalidateAnnotation invalidates, and mouse up turns the annotator off again.
 */
#include "plugin/handlers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "plugin/action_replay.h"
#include "core/alerts.h"
#include "core/app_context.h"
#include "core/art_access.h"
#include "plugin/controllers_factory.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "plugin/kaleidon4_plugin.h"
#include "effects/fractalize_ctrlr.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_view_controller.h"
#include "geometry/path_engine_3d.h"
#include "geometry/rotate_guide_3d.h"
#include "platform/win/machine.h"
#include "presets/preset_loading.h"
#include "tools/tool_registration.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// The undo texts of the live results, by EffectIndex.
constexpr const char* kEffectUndoTexts[kEffectCount] = {"フラクタル化 効果", "遠近法ワープ 効果", "マルチウェーブ 効果",
                                                       "レンズ 効果"};
// The undo text EndFilterRun sets after a successful fractalize filter run.
constexpr char kFilterUndoText[] = "フラクタル化 フィルター";

// The fractalize filter's run, from its menu or replayed, ends alike: its error alert, or its undo
// text.
sdk::ErrorCode EndFilterRun(sdk::ErrorCode result) {
  // A failed run shows its alert and passes the error on, so it sets no undo text.
  if (result != sdk::kNoError) {
    ShowErrorAlert(result);
    return result;
  }
  SetUndoText(kFilterUndoText, true);
  return sdk::kNoError;
}

constexpr char kExpandAppearanceQuestion[] =
    "結果のオブジェクトに「アピアランスを分割」を適用します。\nライブ効果は失われますがよろしいですか？";
// The key under which okCancelQuestionRemembered keeps the user's answer to the question above.
constexpr char kExpandAppearanceKey[] = "_ZvBT_KALEIDON6_ExpandAppearanceConfirm_";
// The host command's name, turned into its id at run time by ConfirmExpandAppearance.
constexpr char kExpandStyleCommand[] = "expandStyle";

// The text the plug-in's own notifier carries when a tool's size changes; OnNotify compares it
// with strcmp.
constexpr char kToolSendData[] = "Tool Send Data";

constexpr char kPrefsWorkingCopyName[] = "p";

// Update reasons of the option views.
constexpr int32_t kViewPrefsChanged = 1;
// These reasons are passed to updateToolView and to the path-generator view's UpdateControls.
constexpr int32_t kViewUnitsChanged = 16;
constexpr int32_t kViewToolSizeChanged = 64;

// The cursor a tool starts with when it is selected; the warp and wave tools keep theirs.
struct ToolCursor {
  // Compared with the index found by ToolIndexOf in OnToolSelect.
  ToolIndex tool;
  // Copied into globals->dragState.cursorId when the tool is selected.
  int16_t cursorId;
  // When true, selecting the tool also sets dragState.feedbackArt to null.
  bool clearsFeedback;
};
// A tool with no row here leaves dragState as it was when selected.
constexpr ToolCursor kSelectCursors[] = {
    {kToolLens, 16057, true}, {kToolCraft, 16054, true}, {kToolRough, 16056, true},
    {kToolBroom, 16068, true}, {kTool3DRotate, 17060, false},
};

// The symbol path objects' query: every plug-in art, whatever its attributes.
constexpr sdk::MatchingArtSpec kAllPluginArt[] = {
    {sdk::kArtPlugin, 0, 0},
    {sdk::kArtPlugin, sdk::kArtSelected, sdk::kArtSelected},
    {sdk::kArtPlugin, sdk::kArtLocked, sdk::kArtLocked},
    {sdk::kArtPlugin, sdk::kArtHidden, sdk::kArtHidden},
};

// Line width of the rotate tool's outline, passed to setLineWidth.
constexpr double kRotateOutlineWidth = 1.5;
// The annotation text's anchor sits this many view pixels right of and below the cursor.
constexpr int32_t kAnnotationOffset = 16;
// annotationRect reaches this many pixels beyond the outline's covered pixels on each side.
constexpr int32_t kOutlineMargin = 24;
constexpr uint16_t kAnnotationGrey = 0xCCCC;
// At most this many segments of one path are drawn; any later ones are ignored.
constexpr int kOutlineSegmentLimit = 32000;

// A negative state means the Alt key is down at the moment of the call.
bool AltKeyDown() { return win::asyncKeyState(win::key::Alt) < 0; }

// The tools may act: the second stage succeeded and the preset files can be used (or the user
// overrode that at start-up).
bool ToolsReady() {
  return gGlobals->initialised != 0 && (gGlobals->presetsUsable != 0 || gGlobals->startupOverride != 0);
}

// Linear search whose slot number is the tool index; a null handle or one in no slot gives
// kNoTool.
int16_t ToolIndexOf(sdk::ToolHandle tool) {
  if (tool == nullptr) return kNoTool;
  for (int16_t index = 0; index < kToolHandleSlots; ++index)
    if (gGlobals->toolHandles[index] == tool) return index;
  return kNoTool;
}

// Same search over the live effect handles; a null or unknown handle gives -1, which callers test
// with index < 0.
int16_t EffectIndexOf(sdk::LiveEffectHandle effect) {
  if (effect == nullptr) return -1;
  for (int16_t index = 0; index < kEffectCount; ++index)
    if (gGlobals->effectHandles[index] == effect) return index;
  return -1;
}

// The host memory block of a working copy, freed when it goes.
class WorkingCopy {
 public:
  // When the host cannot allocate the block, block_ stays null and get() returns null, which
  // OnMenuGo checks before running the dialog.
  WorkingCopy(const PrefsData& source) {
    if (sBlocks->allocateBlock(sizeof(PrefsData), kPrefsWorkingCopyName, &block_) != sdk::kNoError) return;
    // A bytewise copy of the whole PrefsData.
    std::memcpy(block_, &source, sizeof(PrefsData));
  }
  ~WorkingCopy() { sBlocks->freeBlock(block_); }
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;
  PrefsData* get() const { return static_cast<PrefsData*>(block_); }

 private:
  void* block_ = nullptr;
};

// A host string the plug-in was handed, disposed of when it goes.
struct DisposeString {
  // unique_ptr calls this only for a non-null handle.
  void operator()(sdk::HostStringHandleOpaque* text) const { sUnicodeString->dispose(text); }
};
using OwnedHostString = std::unique_ptr<sdk::HostStringHandleOpaque, DisposeString>;

// The view point of an artwork point; false for one the view cannot show (far outside it).
bool ToView(const sdk::AnnotatorMessage& message, const sdk::RealPoint& artwork, sdk::IntPoint& point) {
  // Any host error counts as "not shown"; callers then draw nothing for that point or piece.
  return sDocumentView->artworkPointToViewPoint(message.view, &artwork, &point) == sdk::kNoError;
}

void SetDrawerColour(sdk::DrawerHandle drawer, uint16_t red, uint16_t green, uint16_t blue) {
  const sdk::RGBColor16 colour{red, green, blue};
  sdk::check(sAnnotatorDrawer->setColor(drawer, &colour));
}

}  // namespace

// Having no document open counts as success, so panels can open without one; any other host error
// is alerted and returned.
sdk::ErrorCode CheckDocument() {
  const AppContext context;
  sdk::DocumentHandle document = nullptr;
  const sdk::ErrorCode error = sDocument->getDocument(&document);
  if (error == sdk::kNoError || error == sdk::kNoDocument) return sdk::kNoError;
  ShowErrorAlert(error);
  return error;
}

int16_t ReadRulerUnits() {
  const AppContext context;
  int16_t units = 0;
  // Units fall back to 0 when the host cannot report them.
  return sDocument->getDocumentRulerUnits(&units) == sdk::kNoError ? units : 0;
}

// LateInitialize runs only until it succeeds; a failure resets the flag to zero, so the next
// message that needs the second stage tries again.
sdk::ErrorCode KALEIDON4Plugin::RunSecondStageOnDemand() {
  if (globals->initialised != 0) return sdk::kNoError;
  const sdk::ErrorCode error = LateInitialize();
  if (error != sdk::kNoError) globals->initialised = 0;
  return error;
}

// ---- Menus

sdk::ErrorCode KALEIDON4Plugin::OnMenuGo(sdk::MessageHeader* message) {
  const sdk::MenuItemHandle item = reinterpret_cast<const sdk::MenuMessage*>(message)->item;
  // Cleared so that ShowPGPanel, which does nothing while this is nonzero, acts on the menu
  // choice.
  globals->toolSwitching = 0;
  if (const sdk::ErrorCode error = RunSecondStageOnDemand()) return error;
  if (item == globals->helpItem) {
    // Help opens at its first row; toggle true hides a help panel that is already shown.
    globals->helpRow = 0;
    ShowHelpPanel(true);
    return sdk::kNoError;
  }
  if (item == globals->prefsItem) {
    // The preferences count as confirmed only when the working copy was allocated, the dialog
    // routine is built and it returns 0; only then are they saved as the Last Setting preset and
    // the open views told.
    const WorkingCopy copy(*prefs);
    const bool confirmed = copy.get() != nullptr && kFeatureRoutines.runPrefsDialog != nullptr &&
                           kFeatureRoutines.runPrefsDialog(*prefs, *copy.get()) == 0;
    if (!confirmed) return sdk::kNoError;
    SavePresetOrAlert(prefs->header, kLastSetting);
    if (toolPanel.panel != nullptr && toolCtrlr != nullptr && toolCtrlr->view != nullptr &&
        kFeatureRoutines.updateToolView != nullptr) {
      kFeatureRoutines.updateToolView(*toolCtrlr, kViewPrefsChanged);
    }
    if (pgPanel.panel != nullptr && pgCtrlr != nullptr && pgCtrlr->View() != nullptr) {
      pgCtrlr->View()->UpdateControls(kViewPrefsChanged);
    }
    return sdk::kNoError;
  }
  // A wrong host version serves only help and the preferences.
  if (globals->initialised == 0) return sdk::kNoError;
  if (item == globals->editLiveItem) {
    ShowSelectedLiveObjectPanel();
    return sdk::kNoError;
  }
  // Toggle true means choosing the item of the filter whose panel is shown hides that panel, while
  // any other item opens its own filter.
  for (int16_t index = 0; index < kPGCount; ++index) {
    if (item != globals->pgMenuItems[index]) continue;
    // Offers the conversion of older live objects in the selection first.
    GetSelectedLiveObjectGroup(true);
    ShowPGPanel(index, true);
    break;
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnMenuUpdate(sdk::MessageHeader* message) {
  // A filter's item is checked only while the path-generator panel is shown and that filter is the
  // current one; every other item is unchecked.
  const bool shown = pgCtrlr != nullptr && pgCtrlr->PanelShown();
  for (int16_t index = 0; index < kPGCount; ++index) {
    sMenu->checkItem(globals->pgMenuItems[index], shown && index == globals->currentPG);
  }
  return sdk::kNoError;
}

// ---- Notifications

sdk::ErrorCode KALEIDON4Plugin::OnNotify(sdk::MessageHeader* message) {
  const auto& notification = *reinterpret_cast<const sdk::NotifierMessage*>(message);
  const sdk::NotifierHandle notifier = notification.notifier;
  // Notifier numbers count from 1: is(3) compares with notifiers[2].
  const auto is = [&](int number) { return notifier == notifiers[number - 1]; };
  // Any exception raised while handling a notification is answered with kStartupFailed.
  try {
    if (is(3) || is(6)) {  // ruler units or the document changed
      globals->rulerUnits = ReadRulerUnits();
      if (toolCtrlr != nullptr && toolCtrlr->PanelShown() && kFeatureRoutines.updateToolView != nullptr) {
        kFeatureRoutines.updateToolView(*toolCtrlr, kViewUnitsChanged);
      }
      if (pgCtrlr != nullptr && pgCtrlr->PanelShown() && pgCtrlr->View() != nullptr) {
        pgCtrlr->View()->UpdateControls(kViewUnitsChanged);
      }
    } else if (notifier == globals->selectionNotifier) {
      // A selection change matters only while a path-generator panel is shown; with no document it
      // ends quietly, and any other host error goes to sdk::check.
      if (pgCtrlr == nullptr || !pgCtrlr->PanelShown()) return sdk::kNoError;
      sdk::DocumentHandle document = nullptr;
      const sdk::ErrorCode error = sDocument->getDocument(&document);
      if (error == sdk::kNoDocument) return sdk::kNoError;
      sdk::check(error);
      // A tool drag changes the selection as it goes: the panel follows at mouse up.
      if (globals->currentPG == kNoPG || globals->annotationRequested != 0) return sdk::kNoError;
      // The filter being edited follows the current one before the panel reads the selection.
      globals->editPG = globals->currentPG;
      pgCtrlr->SyncWithSelection(globals->currentPG, false);
    } else if (is(4)) {  // document opened
      globals->rulerUnits = ReadRulerUnits();
      return RunSecondStageOnDemand();
    } else if (is(5)) {  // document closed
      // A shown panel reads the selection again once the document is gone.
      if (pgCtrlr != nullptr && pgCtrlr->PanelShown()) pgCtrlr->SyncWithSelection(globals->currentPG, false);
    } else if (is(8)) {
      // Only a symbols-changed report is acted on: each changed symbol's paths are regenerated.
      const auto* change = static_cast<const sdk::SymbolSetChange*>(notification.data);
      if (change != nullptr && change->kind == sdk::kSymbolsChanged) {
        for (int32_t i = 0; i < change->count; ++i) RegenerateSymbolPaths(change->symbols[i]);
      }
    } else if (is(7)) {  // the plug-in's own notifier
      // The data is read as a C string; other texts sent through this notifier are ignored.
      const auto* text = static_cast<const char*>(notification.data);
      if (text != nullptr && std::strcmp(text, kToolSendData) == 0 && toolCtrlr != nullptr &&
          toolCtrlr->PanelShown() && kFeatureRoutines.updateToolView != nullptr) {
        kFeatureRoutines.updateToolView(*toolCtrlr, kViewToolSizeChanged);
      }
    }
  } catch (...) {
    return sdk::kStartupFailed;
  }
  return sdk::kNoError;
}

// The symbol path filter is made the edited one while the routine runs; Restore puts the previous
// value back and disposes of the art list even when sdk::check or the routine throws. Only art of
// the symbol path group is regenerated, and the loop stops at the first routine error, which is
// not returned.
void KALEIDON4Plugin::RegenerateSymbolPaths(sdk::SymbolHandle symbol) {
  if (kFeatureRoutines.regenerateSymbolPath == nullptr) return;
  // The symbol path codec and the list go back as they were whatever happens.
  struct Restore {
    int16_t editPG;
    sdk::ArtHandle* arts = nullptr;
    ~Restore() {
      gGlobals->editPG = editPG;
      sMemory->disposeMemory(arts);
    }
  } restore{globals->editPG};
  globals->editPG = kPGSymbolPath;
  int32_t count = 0;
  sdk::check(sMatchingArt->getMatchingArt(kAllPluginArt, std::size(kAllPluginArt), &restore.arts, &count));
  for (int32_t i = 0; i < count; ++i) {
    if (!IsPluginArtOf(restore.arts[i], globals->groupHandles[kPGSymbolPath])) continue;
    // Set before each art is regenerated, for every matching art.
    globals->dragState.dragPending = 1;
    if (kFeatureRoutines.regenerateSymbolPath(restore.arts[i], symbol) != sdk::kNoError) break;
  }
}

// ---- Tools

sdk::ErrorCode KALEIDON4Plugin::OnToolTrackCursor(sdk::MessageHeader* message) {
  if (!ToolsReady() || kFeatureRoutines.setToolCursor == nullptr) return sdk::kNoError;
  return kFeatureRoutines.setToolCursor(*reinterpret_cast<sdk::ToolMessage*>(message));
}

sdk::ErrorCode KALEIDON4Plugin::OnToolMouseDown(sdk::MessageHeader* message) {
  if (!ToolsReady()) return sdk::kNoError;
  // Cleared first, so only a request made by this mouse down turns the annotator on.
  globals->annotationRequested = 0;
  if (kFeatureRoutines.toolMouseDown != nullptr) {
    if (const sdk::ErrorCode error = kFeatureRoutines.toolMouseDown(*reinterpret_cast<sdk::ToolMessage*>(message))) {
      return error;
    }
  }
  if (globals->annotationRequested != 0) sAnnotator->setAnnotatorActive(globals->annotator, true);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnToolMouseDrag(sdk::MessageHeader* message) {
  auto& tool = *reinterpret_cast<sdk::ToolMessage*>(message);
  // Read before the drag routine runs: an annotation already on moves to the cursor and its old
  // rectangle is invalidated, while one first requested by this drag is turned on at the end.
  const bool annotating = globals->annotationRequested != 0;
  if (!ToolsReady()) return sdk::kNoError;
  if (annotating) {
    annotationPoint = tool.cursor;
    sdk::check(InvalidateAnnotation());
  }
  if (kFeatureRoutines.setToolCursor != nullptr) kFeatureRoutines.setToolCursor(tool);
  const int16_t index = ToolIndexOf(tool.tool);
  const bool rotateDragging = kFeatureRoutines.rotateToolDragging != nullptr && kFeatureRoutines.rotateToolDragging();
  // The rotate tool's drag routine runs only while rotateToolDragging reports a drag; other tools'
  // routines run on every drag.
  if (index != kNoTool && (index != kTool3DRotate || rotateDragging) && kFeatureRoutines.toolDrag[index] != nullptr) {
    if (const sdk::ErrorCode error = kFeatureRoutines.toolDrag[index](tool)) return error;
  }
  if (globals->annotationRequested != 0 && !annotating) sAnnotator->setAnnotatorActive(globals->annotator, true);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnToolMouseUp(sdk::MessageHeader* message) {
  if (!ToolsReady()) return sdk::kNoError;
  // The last drawn rectangle is invalidated before the annotator goes off, and the flag is cleared
  // before the tool's own mouse-up routine runs.
  if (globals->annotationRequested != 0) {
    InvalidateAnnotation();
    sAnnotator->setAnnotatorActive(globals->annotator, false);
    globals->annotationRequested = 0;
  }
  if (kFeatureRoutines.toolMouseUp == nullptr) return sdk::kNoError;
  return kFeatureRoutines.toolMouseUp(*reinterpret_cast<sdk::ToolMessage*>(message));
}

sdk::ErrorCode KALEIDON4Plugin::OnToolSelect(sdk::MessageHeader* message) {
  const int16_t index = ToolIndexOf(reinterpret_cast<const sdk::ToolMessage*>(message)->tool);
  // The rotate tool is also selected from the 3D path panel, which needs no second stage.
  if (index != kTool3DRotate) {
    if (const sdk::ErrorCode error = RunSecondStageOnDemand()) return error;
  }
  if (index == kNoTool) return sdk::kNoError;
  // Every row for this tool is applied, in table order.
  for (const ToolCursor& cursor : kSelectCursors) {
    if (cursor.tool != index) continue;
    globals->dragState.cursorId = cursor.cursorId;
    if (cursor.clearsFeedback) globals->dragState.feedbackArt = nullptr;
  }
  // Any other case closes the old controller and makes a new one; CreateToolCtrlr gives null for a
  // tool that is not built, leaving toolCtrlr null.
  if (toolCtrlr != nullptr && toolCtrlr->PanelShown() && index == globals->currentTool) {
    // The tool whose options are shown keeps its controller and the values edited in it.
    toolCtrlr->EnableFlyoutItems(true);
  } else {
    CloseToolCtrlr();
    globals->currentTool = index;
    toolCtrlr = CreateToolCtrlr(index);
  }
  // The view is refreshed with kViewPrefsChanged whether the controller was kept or made anew.
  if (toolCtrlr != nullptr && toolCtrlr->view != nullptr && kFeatureRoutines.updateToolView != nullptr) {
    kFeatureRoutines.updateToolView(*toolCtrlr, kViewPrefsChanged);
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnToolDeselect(sdk::MessageHeader* message) {
  if (globals->initialised == 0) return sdk::kNoError;
  if (globals->annotationRequested != 0) {
    sAnnotator->setAnnotatorActive(globals->annotator, false);
    globals->annotationRequested = 0;
  }
  if (globals->currentTool == kNoTool) return sdk::kNoError;
  // The tool controller is closed unless it belongs to the rotate tool while the 3D path filter is
  // current; for example, deselecting the rotate tool with any other filter current closes it.
  if (globals->currentTool != kTool3DRotate || globals->currentPG != kPG3DPath) {
    CloseToolCtrlr();
  } else if (pgCtrlr != nullptr && pgCtrlr->PanelShown() && kFeatureRoutines.release3DRotateButton != nullptr) {
    // The rotate tool stays with the 3D path panel that selected it.
    kFeatureRoutines.release3DRotateButton();
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnToolEditOptions(sdk::MessageHeader* message) {
  if (!ToolsReady()) return sdk::kNoError;
  // Deselect then select keeps the controller when its panel is shown for the same tool, and makes
  // a new one otherwise; the tool panel then moves to the view's origin.
  if (const sdk::ErrorCode error = OnToolDeselect(message)) return error;
  if (const sdk::ErrorCode error = OnToolSelect(message)) return error;
  if (toolPanel.panel == nullptr) return sdk::kNoError;
  return sPanel->move(toolPanel.panel, sdk::IntPoint{0, 0});
}

// ---- The fractalize filter and the live effects

sdk::ErrorCode KALEIDON4Plugin::OnFilterGetParameters(sdk::MessageHeader* message) {
  auto& filter = *reinterpret_cast<sdk::FilterMessage*>(message);
  if (const sdk::ErrorCode error = RunSecondStageOnDemand()) return error;
  // Only the filter in slot 0 is served, by the effect controller in slot 0.
  if (filter.filter == nullptr || filter.filter != globals->filterHandles[0] || effectCtrlrs[0] == nullptr) {
    return sdk::kNoError;
  }
  return effectCtrlrs[0]->GetFilterParameters(filter);
}

sdk::ErrorCode KALEIDON4Plugin::OnFilterGo(sdk::MessageHeader* message) {
  auto& filter = *reinterpret_cast<sdk::FilterMessage*>(message);
  // No second stage is run here: the filter does nothing until some other message has completed
  // it.
  if (globals->initialised == 0 || filter.filter == nullptr || filter.filter != globals->filterHandles[0] ||
      effectCtrlrs[0] == nullptr) {
    return sdk::kNoError;
  }
  return EndFilterRun(effectCtrlrs[0]->GoFilter(filter));
}

sdk::ErrorCode KALEIDON4Plugin::OnLiveEffectEditParameters(sdk::MessageHeader* message) {
  auto& edit = *reinterpret_cast<sdk::LiveEffectEditMessage*>(message);
  if (const sdk::ErrorCode error = RunSecondStageOnDemand()) return error;
  const int16_t index = EffectIndexOf(edit.effect);
  if (index < 0 || effectCtrlrs[index] == nullptr) return sdk::kNoError;
  if (const sdk::ErrorCode error = effectCtrlrs[index]->EditParameters(edit)) return error;
  // After the parameters are edited, holding Alt may also expand the appearance of the result.
  return ConfirmExpandAppearance();
}

sdk::ErrorCode KALEIDON4Plugin::OnLiveEffectGoLive(sdk::MessageHeader* message) {
  auto& go = *reinterpret_cast<sdk::LiveEffectGoMessage*>(message);
  const int16_t index = EffectIndexOf(go.effect);
  if (globals->initialised == 0 || index < 0 || effectCtrlrs[index] == nullptr) return sdk::kNoError;
  // A failing live run shows its alert and returns the error; a successful one sets the undo text
  // of its own effect.
  if (const sdk::ErrorCode error = effectCtrlrs[index]->GoLive(go)) {
    ShowErrorAlert(error);
    return error;
  }
  SetUndoText(kEffectUndoTexts[index], true);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnLiveEffectInterpolate(sdk::MessageHeader* message) {
  auto& interpolate = *reinterpret_cast<sdk::LiveEffectInterpolateMessage*>(message);
  const int16_t index = EffectIndexOf(interpolate.effect);
  if (globals->initialised == 0 || index < 0 || effectCtrlrs[index] == nullptr) return sdk::kNoError;
  return effectCtrlrs[index]->InterpolateParameters(interpolate);
}

sdk::ErrorCode KALEIDON4Plugin::OnLiveEffectScaleParameters(sdk::MessageHeader* message) {
  auto& scale = *reinterpret_cast<sdk::LiveEffectScaleMessage*>(message);
  // Only the fractalize effect's parameters are scaled here.
  if (globals->initialised == 0 || EffectIndexOf(scale.effect) != kEffectFractalize) return sdk::kNoError;
  // Only a density the instance has is scaled, and only by a factor that gives a number.
  double density = 0;
  if (sDictionary->getReal(scale.parameters, "density", &density) != sdk::kNoError) return sdk::kNoError;
  if (!std::isfinite(scale.scaleFactor) || scale.scaleFactor == 0) return sdk::kNoError;
  // The density is divided by the factor: a density of 10 at a factor of 2 becomes 5.
  sdk::check(sDictionary->setReal(scale.parameters, "density", density / scale.scaleFactor));
  scale.scaled = true;
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::ConfirmExpandAppearance() {
  // The question is asked only while Alt is down; a host error or a cancel leaves the artwork as
  // it is and reports no error.
  if (!AltKeyDown()) return sdk::kNoError;
  const HostString question(kExpandAppearanceQuestion);
  bool confirmed = false;
  if (sUser->okCancelQuestionRemembered(question.handle(), true, kExpandAppearanceKey, &confirmed) != sdk::kNoError ||
      !confirmed) {
    return sdk::kNoError;
  }
  int32_t command = 0;
  if (const sdk::ErrorCode error = sCommandManager->getCommandIdFromName(kExpandStyleCommand, &command)) return error;
  return sMenu->invokeMenuCommand(command);
}

// ---- Recorded actions

sdk::ErrorCode KALEIDON4Plugin::OnDoAction(sdk::MessageHeader* message) {
  const auto& action = *reinterpret_cast<const sdk::DoActionMessage*>(message);
  // A user data that names no known action is ignored; the fractalize action ends through
  // EndFilterRun like a run from the menu, and every other action is replayed by
  // PlayRecordedAction.
  const std::optional<int16_t> id = ActionIdOf(action.userData);
  if (!id) return sdk::kNoError;
  if (const sdk::ErrorCode error = RunSecondStageOnDemand()) return error;
  if (*id != kActionFractalize) return PlayRecordedAction(*id, action);
  auto* fractalize = static_cast<FractalizeEffectCtrlr*>(effectCtrlrs[kEffectFractalize]);
  return fractalize != nullptr ? EndFilterRun(FractalizePlayAction(action, *fractalize)) : sdk::kNoError;
}

// ---- Annotation

sdk::ErrorCode KALEIDON4Plugin::DrawAnnotation(const sdk::AnnotatorMessage& message) {
  const bool rotateDragging = kFeatureRoutines.rotateToolDragging != nullptr && kFeatureRoutines.rotateToolDragging();
  // The outline is drawn only while the rotate tool is current and dragging; DrawRotateToolOutline
  // also draws the tool's text.
  if (globals->currentTool == kTool3DRotate && rotateDragging) return DrawRotateToolOutline(message);
  return DrawToolAnnotation(message);
}

sdk::ErrorCode KALEIDON4Plugin::DrawToolAnnotation(const sdk::AnnotatorMessage& message) {
  // Without a tool controller (or a tool that shows no text) there is nothing to draw.
  if (toolCtrlr == nullptr || kFeatureRoutines.toolAnnotationText == nullptr) return sdk::kNoError;
  sdk::HostStringHandle textHandle = nullptr;
  sdk::check(kFeatureRoutines.toolAnnotationText(*toolCtrlr, &textHandle));
  const OwnedHostString text(textHandle);
  // A tool that hands back no text draws nothing and leaves annotationRect as it was.
  if (!text) return sdk::kNoError;
  sdk::IntPoint at;
  // A cursor the view cannot show has no text beside it.
  if (!ToView(message, annotationPoint, at)) return sdk::kNoError;
  at.h += kAnnotationOffset;
  at.v += kAnnotationOffset;
  sdk::IntRect bounds;
  sdk::check(sAnnotatorDrawer->getTextBounds(message.drawer, text.get(), &at, &bounds));
  // The text box moves down by twice its height: bounds from 100 to 114 become 128 to 142.
  const int32_t height = bounds.bottom - bounds.top;
  bounds.top += 2 * height;
  bounds.bottom += 2 * height;
  SetDrawerColour(message.drawer, kAnnotationGrey, kAnnotationGrey, kAnnotationGrey);
  sdk::check(sAnnotatorDrawer->fillRect(message.drawer, &bounds));
  SetDrawerColour(message.drawer, 0, 0, 0);
  sdk::check(sAnnotatorDrawer->setTextStyle(message.drawer, 0));
  sdk::check(sAnnotatorDrawer->drawTextInRect(message.drawer, text.get(), &bounds));
  // Recorded so that the next invalidation erases this text.
  annotationRect = bounds;
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::DrawRotateToolOutline(const sdk::AnnotatorMessage& message) {
  const sdk::RGBColor16& colour = globals->dragState.rotateOutlineColour;
  SetDrawerColour(message.drawer, colour.red, colour.green, colour.blue);
  sdk::check(sAnnotatorDrawer->setLineWidth(message.drawer, kRotateOutlineWidth));
  const PathsInfo3D& paths = globals->paths3D;
  // The pixels the drawn pieces cover.
  PixelSpan outline;
  // The view's mapping, asked once for every point of the outline.
  const ArtworkToView toView(message.view);
  // The curves go to the host a batch at a time: one call for many, with no heap.
  constexpr int32_t kBatchCurves = 256;
  // 256 curves of four points each: 1024 points on the stack.
  sdk::IntPoint batch[4 * kBatchCurves];
  int32_t batched = 0;
  // Sends whatever is batched and starts the batch again; called when it fills and once after the
  // last path.
  const auto flush = [&] {
    if (batched > 0) sdk::check(sAnnotatorDrawer->drawBeziers(message.drawer, batch, batched));
    batched = 0;
  };
  // With no result paths nothing is drawn, but the tool text still is.
  for (int32_t i = 0; paths.resultPaths != nullptr && i < paths.pathCount; ++i) {
    const PathInfo3D& path = paths.resultPaths[i];
    // Each path's segments are a block of their own: the next path's are fetched while this one
    // is drawn.
    if (i + 1 < paths.pathCount) PrefetchSegments(paths.resultPaths[i + 1]);
    const int32_t count = std::min(path.segmentCount, kOutlineSegmentLimit);
    // A closed path's last piece wraps back to segment 0: four segments give four pieces if
    // closed, three if open; a one-segment open path gives none and is skipped.
    const int32_t pieces = path.closed != 0 ? count : count - 1;
    if (pieces <= 0) continue;
    // Each anchor goes to the view once: a piece's end is the next one's start. The points go
    // straight into the batch, and are read back a coordinate at a time: a point read whole right
    // after its coordinates were stored one by one waits for the stores.
    sdk::IntPoint first;
    ViewPosition firstAt{}, at0, at1 = firstAt, at2 = firstAt, at3 = firstAt;
    const bool firstShown = toView(path.segments[0].p, first, firstAt);
    sdk::IntPoint p0 = first;
    at0 = firstAt;
    bool p0Shown = firstShown;
    // Whether p0 is covered already, as the end of the piece drawn just before.
    bool p0Covered = false;
    for (int32_t s = 0; s < pieces; ++s) {
      const int32_t next = s + 1 == count ? 0 : s + 1;  // no division a curve
      const sdk::PathSegment& from = path.segments[s];
      const sdk::PathSegment& to = path.segments[next];
      sdk::IntPoint* curve = batch + 4 * batched;
      curve[0].h = p0.h;
      curve[0].v = p0.v;
      // The closing piece reuses the first point converted before the loop rather than converting
      // it again.
      if (next == 0) {
        curve[3].h = first.h;
        curve[3].v = first.v;
        at3 = firstAt;
      }
      const bool p3Shown = next == 0 ? firstShown : toView(to.p, curve[3], at3);
      const ViewPosition start = at0;
      // p0 moves on only when the end point was shown; otherwise p0Shown goes false and the next
      // piece is skipped anyway.
      if (p3Shown) {
        p0.h = curve[3].h;
        p0.v = curve[3].v;
        at0 = at3;
      }
      // A piece the view cannot show is left out.
      const bool shown = p0Shown && p3Shown && toView(from.out, curve[1], at1) && toView(to.in, curve[2], at2);
      p0Shown = p3Shown;
      if (!shown) {
        p0Covered = false;
        continue;
      }
      // The start is added only when the piece before was not drawn, since a drawn one already
      // added this point as its end.
      if (!p0Covered) outline.Add(start);
      outline.Add(at1);
      outline.Add(at2);
      outline.Add(at3);
      p0Covered = true;
      if (++batched == kBatchCurves) flush();
    }
  }
  flush();
  // The text is drawn after the outline and sets annotationRect to its box; the outline's covered
  // rectangle is then merged in with the margin, so an outline starting at 100 widens the left
  // edge to 76 at most.
  if (const sdk::ErrorCode error = DrawToolAnnotation(message)) return error;
  if (!outline.empty()) {
    const sdk::IntRect drawn = outline.Rect();
    annotationRect = {std::min(annotationRect.left, drawn.left - kOutlineMargin),
                      std::min(annotationRect.top, drawn.top - kOutlineMargin),
                      std::max(annotationRect.right, drawn.right + kOutlineMargin),
                      std::max(annotationRect.bottom, drawn.bottom + kOutlineMargin)};
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::InvalidateAnnotation() {
  // Invalidates the rectangle recorded by the last draw, whether text or outline.
  return sAnnotator->invalidAnnotationRect(nullptr, &annotationRect);
}

}  // namespace kaleidon
