/*
 * Sends a plug-in group update to the regeneration routine of the matching filter through a fixed
 * table, after first offering to convert live art of the previous format. Each row pairs a filter
 * index with its routine and a flag that limits regeneration to selected art. The first row whose
 * group handle matches is used, and its index becomes the globals' editPG.
 */
#include "plugin/live_art_dispatch.h"

#include "core/globals.h"
#include "suites/host_suites.h"
#include "core/live_art.h"
#include "filters/path3d_live_art.h"
#include "filters/pg_filter_table.h"
#include "plugin/handlers.h"

namespace kaleidon {
namespace {

using RegenerateFn = sdk::ErrorCode (*)(sdk::ArtHandle art);

template <PGIndex index>
sdk::ErrorCode RegenerateByLifeCycle(sdk::ArtHandle art) {
  return RegenerateLiveArt(*FindPGFilter(index), art);
}

// The same routine serves the symbol-set notification; the generator reads the drag-pending flag
// as its first-instance flag.
sdk::ErrorCode RegenerateSymbolPath(sdk::ArtHandle art) {
  if (kFeatureRoutines.regenerateSymbolPath == nullptr) return sdk::kNoError;
  // The flag is raised only when the feature routine exists. The update passes the art with no
  // symbol.
  gGlobals->dragState.dragPending = 1;
  return kFeatureRoutines.regenerateSymbolPath(art, nullptr);
}

struct DispatchRow {
  PGIndex index;
  // true: the routine runs only when IsSelected holds for the art; other art answers 0 but still
  // sets editPG.
  bool onlySelected;
  RegenerateFn regenerate;  // null: nothing is regenerated
};

// In the order the groups are compared.
constexpr DispatchRow kDispatch[] = {
    {kPGBorder, false, RegenerateByLifeCycle<kPGBorder>},
    {kPGCircle, false, RegenerateByLifeCycle<kPGCircle>},
    {kPGCutout, false, RegenerateByLifeCycle<kPGCutout>},
    {kPGEmboss, false, RegenerateByLifeCycle<kPGEmboss>},
    {kPGExplosion, false, RegenerateByLifeCycle<kPGExplosion>},
    {kPGFrame, false, RegenerateByLifeCycle<kPGFrame>},
    {kPGGalaxy, false, RegenerateByLifeCycle<kPGGalaxy>},
    {kPGGeneration, false, RegenerateByLifeCycle<kPGGeneration>},
    {kPGSymbolPath, true, RegenerateSymbolPath},
    {kPGNeon, false, RegenerateByLifeCycle<kPGNeon>},
    {kPGReflections, false, RegenerateByLifeCycle<kPGReflections>},
    {kPGShadow, false, RegenerateByLifeCycle<kPGShadow>},
    {kPGTiling, false, RegenerateByLifeCycle<kPGTiling>},
    {kPGTrail, true, RegenerateByLifeCycle<kPGTrail>},
    {kPG3DPath, false, _3DTransRegenerateLiveArt},
};

// A live object counts as selected when it is, or when the art it was made from (its edit group's
// art, which the host selects in its place) is.
bool IsSelected(sdk::ArtHandle art) {
  uint32_t attributes = 0;
  sdk::check(sArt->getArtUserAttributes(art, sdk::kArtSelected, &attributes));
  if (attributes != 0) return true;
  sdk::ArtHandle edit = nullptr;
  sdk::ArtHandle source = nullptr;
  sdk::check(sPluginGroup->getEditArt(art, &edit));
  sdk::check(sArt->getArtFirstChild(edit, &source));
  // An edit group with no first child counts as not selected.
  if (source == nullptr) return false;
  sdk::check(sArt->getArtUserAttributes(source, sdk::kArtSelected, &attributes));
  return attributes != 0;
}

}  // namespace

sdk::ErrorCode DispatchLiveArtUpdate(const sdk::PluginGroupMessage& message) {
  sdk::PluginGroupHandle group = message.group;
  switch (ConfirmConvertLegacyLiveArt(message.art, group)) {
    case kConversionDeclined:
      return sdk::kNoError;
    case kConverted:
      // The converted art can belong to another group, so the group is read again; a read error is
      // answered as is.
      if (const sdk::ErrorCode error = sPluginGroup->getArtPluginGroup(message.art, &group)) return error;
      break;
    case kNotLegacy:
      break;
  }
  // The conversion offer comes before this check, so it can run before the second stage has
  // succeeded. Until then, editPG keeps its value.
  if (gGlobals->initialised == 0) return sdk::kNoError;
  for (const DispatchRow& row : kDispatch) {
    if (group == nullptr || group != gGlobals->groupHandles[row.index]) continue;
    // editPG is set before the selection and routine checks, so it names the filter even when
    // nothing is regenerated.
    gGlobals->editPG = row.index;
    if (row.regenerate == nullptr || (row.onlySelected && !IsSelected(message.art))) return sdk::kNoError;
    return row.regenerate(message.art);
  }
  gGlobals->editPG = kNoPG;
  return sdk::kNoError;
}

}  // namespace kaleidon
