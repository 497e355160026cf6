/*
 * Connects the frame filter's panel actions to the shared path-generator life cycle and converts
 * the two spacing steps between units. Each of Apply, Release, Expand and live update looks up the
 * frame entry of the filter table and passes it to the matching life-cycle call. Loading
 * parameters reads a live object's data into the record currently bound. The view calls
 * ConvertSpacing when the spacing unit changes, and keeps the steps it gets back only when the
 * answer is 0.
 */
#include "filters/frame_pg_ctrlr.h"

#include <cmath>
#include <optional>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "filters/frame_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// Looked up on every call and dereferenced without a check, so the table must hold a frame entry
// before any handler runs.
const PGFilter& Frame() { return *FindPGFilter(kPGFrame); }

// Returned when nothing was measured; the caller then keeps the steps as they were.
constexpr int32_t kNotConverted = -1;

}  // namespace

sdk::ErrorCode FramePGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void FramePGCtrlr::Apply() { ApplyPGFilter(Frame()); }
void FramePGCtrlr::Release() { ReleasePGFilter(Frame()); }
void FramePGCtrlr::Expand() { ExpandPGFilter(Frame()); }
void FramePGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Frame()); }

int32_t FramePGCtrlr::ConvertSpacing(bool toAbsolute, double steps[2]) {
  int32_t result = kNotConverted;
  // Host calls inside throw through sdk::check, and FirstHostError stops at the first one, so a
  // failed bounds query leaves the steps untouched.
  const sdk::ErrorCode error = FirstHostError([&] {
    const AppContext context;
    const SelectedArt selection;
    if (selection.count() < 2) return;
    std::optional<sdk::RealRect> united;
    for (int32_t i = 0; i < selection.count(); ++i) {
      const int16_t type = ArtTypeOf(selection[i]);
      // Skipped entries add nothing to the box; if every entry is a group or plugin art, united
      // stays empty and nothing is converted.
      if (type == sdk::kArtGroup || type == sdk::kArtPlugin) continue;
      sdk::RealRect bounds;
      sdk::check(sArt->getArtTransformBounds(selection[i], nullptr, sdk::kBoundsWithoutStroke, &bounds));
      united = united ? sRealMath->rectUnion(*united, bounds) : bounds;
    }
    if (!united) return;
    // For example, counter-clockwise with a united box 200 wide, relative steps {0.5, 0.25} become
    // {100, 50} toward absolute, and dividing brings them back.
    const double size = Params().direction == kFrameClockwise ? united->top - united->bottom
                                                             : united->right - united->left;
    // A size of nothing would make the steps infinite.
    if (!(size > 0) || !std::isfinite(size)) return;
    for (int i = 0; i < 2; ++i) steps[i] = toAbsolute ? steps[i] * size : steps[i] / size;
    result = 0;
  });
  // A host error is returned in place of the result; otherwise the answer is 0 or kNotConverted.
  return error != sdk::kNoError ? error : result;
}

PGCtrlr* CreateFramePGCtrlr(PGIndex index) { return BuildPGCtrlr<FramePGCtrlr, FramePGViewController>(index); }

}  // namespace kaleidon
