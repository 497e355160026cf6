// KALEIDON4Globals, the one record of state the whole plug-in shares: a host block named
// "KALEIDON4Globals" reached through gGlobals. A handler finds its target by comparing the handle
// in a host message with the handles kept here; there is no other registry.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/drag_state.h"
#include "geometry/paths_info_3d.h"
#include "platform/sdk/types.h"
#include "presets/records/fractalize.h"
#include "presets/records/lens_effect.h"
#include "presets/records/warp_effect.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

// A path-generator filter. It indexes the plug-in groups, the filter menu items, the controller
// factory and the live-art codecs.
enum PGIndex : int16_t {
  kNoPG = -1,
  kPG3DPath = 0,
  kPGExplosion = 1,
  kPGEmboss = 2,
  kPGCutout = 3,
  kPGGalaxy = 4,
  kPGCircle = 5,
  kPGGeneration = 6,
  kPGShadow = 7,
  kPGSymbolPath = 8,
  kPGTiling = 9,
  kPGTrail = 10,
  kPGNeon = 11,
  kPGFrame = 12,
  kPGBorder = 13,
  kPGReflections = 14,
};
constexpr int kPGCount = 15;

// A recordable feature: its slot of `actionIds`, whose address is the action's user data.
enum ActionId : int16_t {
  kActionFractalize = 0,
  kActionBorder = 2,
  kActionCircle = 3,
  kActionCutout = 4,
  kActionEmboss = 5,
  kActionExplosion = 6,
  kActionFrame = 7,
  kActionGalaxy = 8,
  kActionGeneration = 9,
  kActionNeon = 10,
  kActionReflections = 11,
  kActionShadow = 12,
};

constexpr int kFilterCount = 1;
constexpr int kEffectCount = 4;
constexpr int kToolHandleSlots = 11;
constexpr int kToolParamCount = 6;
constexpr int kLegacyGroupCount = 25;
constexpr int kActionIdCount = 13;
constexpr int kPresetFolderPathSize = 300;

struct KALEIDON4Globals {
  int32_t presetsUsable = 1;
  int32_t startupOverride = 0;  // Shift and Alt were held when the record was allocated
  int16_t current3DStyle = -1;
  PathsInfo3D paths3D;
  int32_t fractalizeReuseSeed = 1;
  int32_t fractalizeSeed = 0;
  int32_t hostMajorVersion = 0;
  int32_t hostMinorVersion = 0;
  int32_t hostRevision = 0;
  sdk::FilterHandle filterHandles[kFilterCount] = {};
  int32_t filterCount = 0;
  sdk::LiveEffectHandle effectHandles[kEffectCount] = {};  // by EffectIndex
  int32_t effectCount = 0;
  sdk::ToolHandle toolHandles[kToolHandleSlots] = {};  // by ToolIndex; slots 3, 7, 9 and 10 stay null
  int16_t currentTool = -1;
  int16_t previousTool = -1;
  sdk::CursorManagerHandle cursorManager = nullptr;
  int16_t rulerUnits = 0;  // of the current document; 0 without one
  ToolDragState dragState;
  sdk::NotifierHandle selectionNotifier = nullptr;
  int32_t helpRow = -1;
  sdk::PluginGroupHandle groupHandles[kPGCount] = {};  // by PGIndex
  sdk::PluginGroupHandle legacyGroupsMac[kLegacyGroupCount] = {};
  sdk::PluginGroupHandle legacyGroupsWin[kLegacyGroupCount] = {};
  int16_t currentPG = kNoPG;
  int16_t editPG = kNoPG;  // whose codec the live-art data functions use
  int16_t current3DStage = 0;
  sdk::MenuItemHandle pgMenuItems[kPGCount] = {};  // by PGIndex
  sdk::MenuItemHandle editLiveItem = nullptr;
  sdk::MenuItemHandle prefsItem = nullptr;
  sdk::MenuItemHandle helpItem = nullptr;
  int32_t initialised = 0;  // the second-stage initialisation succeeded
  int32_t annotationRequested = 0;
  sdk::AnnotatorHandle annotator = nullptr;
  FractalizeParams fractalizeParams = {};
  WarpEffectParams warpEffectParams = {};
  WaveEffectParams waveEffectParams = {};
  LensEffectParams lensEffectParams = {};
  int32_t effectDialogOpen = 0;
  ParamsHeader* toolParams[kToolParamCount] = {};  // warp, wave, lens, craft, rough, broom
  ParamsHeader* pgParams[kPGCount] = {};           // in alphabetical order of the records' block names
  int16_t* helpParams = nullptr;                   // the help row shown
  int16_t actionIds[kActionIdCount] = {};  // by ActionId
  char presetFolderPath[kPresetFolderPathSize] = {};  // UTF-8, ends with the separator
  sdk::FilePathHandle presetChooserFolder = nullptr;
  int32_t presetFileEncoding = 0;
  int32_t toolSwitching = 0;
  // Shared by every filter that draws random seeds for its live objects; each new seed adds to it.
  int32_t seedAccumulator = 0;
};
// The record lives in a host block and is given back without running a destructor.
static_assert(std::is_trivially_destructible_v<KALEIDON4Globals>);

constexpr char kGlobalsBlockName[] = "KALEIDON4Globals";

// The record, or null before start-up and after shut-down freed it.
extern KALEIDON4Globals* gGlobals;

// Allocates the record, sets every field to its initial value and stores it in gGlobals and in
// `*globals`. The only error is the allocation's.
sdk::ErrorCode AllocateGlobals(KALEIDON4Globals** globals);
// Frees the allocated path-generator parameter records and clears their slots.
sdk::ErrorCode FreePGParamBlocks();
// Frees the record itself; gGlobals is cleared when the host reports it freed.
sdk::ErrorCode FreeGlobals();

}  // namespace kaleidon
