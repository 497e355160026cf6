/*
 * Controller of the tiling filter. Apply, Release and Expand pass the tiling entry of the filter
 * table to the shared life cycle. LiveUpdate writes the panel's record onto each selected tiling
 * live object and names the undo step. ConvertTilingSpacing is called by the view when the spacing
 * mode changes, and rescales the gaps by the united bounds of the selection.
 */
#include "filters/tiling_pg_ctrlr.h"

#include <algorithm>

#include "core/alerts.h"
#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/tiling_generator.h"
#include "filters/tiling_pg_view_controller.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The table lookup is dereferenced directly, so kPGTiling must have an entry in the filter table.
const PGFilter& Tiling() { return *FindPGFilter(kPGTiling); }

// Any result other than kNoError, this one included, leaves the view's gaps unconverted.
constexpr sdk::ErrorCode kNotConverted = -1;

}  // namespace

sdk::ErrorCode TilingPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void TilingPGCtrlr::Apply() { ApplyPGFilter(Tiling()); }
void TilingPGCtrlr::Release() { ReleasePGFilter(Tiling()); }
void TilingPGCtrlr::Expand() { ExpandPGFilter(Tiling()); }

void TilingPGCtrlr::LiveUpdate() {
  FirstHostError([&] {
    const AppContext context;
    FirstHostError([&] {
      const SelectedArt selection;
      // Only plugin art of the tiling group gets the record; other selected art is passed over.
      const sdk::PluginGroupHandle group = gGlobals->groupHandles[kPGTiling];
      for (int32_t i = 1; i < selection.count(); ++i) {
        if (IsPluginArtOf(selection[i], group)) sdk::check(TilingStoreParamsInLiveArt(selection[i]));
      }
    });
    // The inner FirstHostError's result is dropped, so the undo title is set whether or not a
    // store failed.
    SetUndoText(PGIdentity(kPGTiling).title, true);
  });
}

sdk::ErrorCode ConvertTilingSpacing(int32_t newMode, double& h, double& v) {
  sdk::ErrorCode result = kNotConverted;
  const sdk::ErrorCode error = FirstHostError([&] {
    const AppContext context;
    const SelectedArt selection;
    if (selection.count() < 2) return;
    bool any = false;
    sdk::RealRect united{};
    for (int32_t i = 0; i < selection.count(); ++i) {
      const int16_t type = ArtTypeOf(selection[i]);
      // Groups and plugin objects are not measured; the united bounds come from the other entries
      // alone.
      if (type == sdk::kArtGroup || type == sdk::kArtPlugin) continue;
      sdk::RealRect bounds{};
      const sdk::ErrorCode boundsError =
          sArt->getArtTransformBounds(selection[i], nullptr, sdk::kBoundsWithoutStroke, &bounds);
      // Art the host finds no bounds for is skipped; any other bounds error ends the conversion.
      if (boundsError == sdk::kNotFound) continue;
      sdk::check(boundsError);
      if (!any) {
        united = bounds;
        any = true;
        continue;
      }
      united.left = std::min(united.left, bounds.left);
      // Bounds run upward, with top the larger y, so the union takes the smaller bottom and the
      // larger top, and the height is top - bottom.
      united.bottom = std::min(united.bottom, bounds.bottom);
      united.right = std::max(united.right, bounds.right);
      united.top = std::max(united.top, bounds.top);
    }
    const double width = united.right - united.left, height = united.top - united.bottom;
    // Nothing to measure by: the values stay, as with nothing selected.
    if (!any || !(width > 0) || !(height > 0)) return;
    // Mode 1 turns ratios into lengths, and any other mode turns lengths into ratios. For example,
    // h = 0.5 over a width of 200 becomes 100, and 100 over 200 goes back to 0.5.
    if (newMode == 1) {
      h *= width;
      v *= height;
    } else {
      h /= width;
      v /= height;
    }
    result = sdk::kNoError;
  });
  // A host error wins over kNotConverted, so a failure reads as the host's code rather than as
  // nothing to measure.
  return error != sdk::kNoError ? error : result;
}

PGCtrlr* CreateTilingPGCtrlr(PGIndex index) { return BuildPGCtrlr<TilingPGCtrlr, TilingPGViewController>(index); }

}  // namespace kaleidon
