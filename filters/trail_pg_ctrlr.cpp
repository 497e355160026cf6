/*
 * Controller of the trail filter. Before Apply and LiveUpdate it refreshes the trail vectors from
 * the panel, and SetTargetColor carries out the panel's colour commands on the fill and stroke
 * targets. Each target is a HostColor paired with a mode: 2 goes with a set colour, 3 with none,
 * and the own-colour commands set 0 for fill and 1 for stroke. Colours come from the selection's
 * style, the document's colour model or the host picker.
 */
#include "filters/trail_pg_ctrlr.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/trail_pg_view_controller.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

const PGFilter& Trail() { return *FindPGFilter(kPGTrail); }

// Builds a colour of the given kind from up to four components, with unused ones left at 0.
HostColor Process(int32_t kind, double c0, double c1 = 0, double c2 = 0, double c3 = 0) {
  return HostColor{kind, {c0, c1, c2, c3}, nullptr, 0};
}

std::optional<int16_t> ColorModel() {
  int16_t model = 0;
  // A failed read gives no model, and callers then leave their target colour unchanged.
  if (sDocument->getDocumentColorModel(&model) != sdk::kNoError) return std::nullopt;
  return model;
}

// White (or black) of the document's colour model; none when the model cannot be read.
std::optional<HostColor> ModelColor(bool black) {
  const auto model = ColorModel();
  if (!model) return std::nullopt;
  const double ink = black ? 1 : 0;
  switch (*model) {
    case sdk::kDocumentGray: return Process(kColorGray, ink);
    // Three-colour components run inverted: white is (1, 1, 1) and black is (0, 0, 0). Gray and
    // the four-colour default put the ink into a single component, 1 for black.
    case sdk::kDocumentThree: return Process(kColorThreeColor, 1 - ink, 1 - ink, 1 - ink);
    default: return Process(kColorFourColor, 0, 0, 0, ink);
  }
}

// The style the selection paints with: that of its first path, else the document's current one.
sdk::ErrorCode SelectionStyle(sdk::PathStyle& style) {
  return FirstHostError([&] {
    const SelectedArt selected;
    sdk::ArtHandle path = nullptr;
    // Scanning starts at index 1 and stops at the first path found.
    for (int32_t i = 1; i < selected.count() && path == nullptr; ++i) {
      int16_t type = 0;
      if (sArt->getArtType(selected[i], &type) == sdk::kNoError && type == sdk::kArtPath) path = selected[i];
    }
    sdk::check(path != nullptr ? sPathStyle->getPathStyle(path, &style) : sPathStyle->getCurrentPathStyle(&style));
  });
}

// Takes the selection's fill (or stroke) colour as the target.
void TakeColor(bool fill, HostColor& target, int32_t& mode) {
  sdk::PathStyle style;
  // Without a style, the target falls back to a four-colour colour with all components 0 and mode
  // 2.
  if (SelectionStyle(style) != sdk::kNoError) {
    target = Process(kColorFourColor, 0);
    mode = 2;
    return;
  }
  const bool painted = fill ? style.fillPaint : style.strokePaint;
  const sdk::Color color = fill ? style.fill.color : style.stroke.color;
  // Mode is set to 2 before the colour is read. So a pattern, a failed custom conversion or a
  // rejected colour still leaves mode 2 with the old target.
  mode = 2;
  if (!painted) {
    // An unpainted fill or stroke becomes kind -1 with mode 3.
    target = Process(-1, 0);
    mode = 3;
    return;
  }
  HostColor taken{};
  switch (color.kind) {
    case sdk::kColorGray: taken = Process(kColorGray, color.c[0]); break;
    case sdk::kColorFour: taken = Process(kColorFourColor, color.c[0], color.c[1], color.c[2], color.c[3]); break;
    case sdk::kColorThree: taken = Process(kColorThreeColor, color.c[0], color.c[1], color.c[2]); break;
    case sdk::kColorCustom: {
      // The host's conversion applies the tint (toward white of the colour's model) once.
      sdk::Color process;
      if (sCustomColor->customColorToProcess(color.object, color.tint, &process) != sdk::kNoError) return;
      taken = Process(process.kind, process.c[0], process.c[1], process.c[2], process.c[3]);
      break;
    }
    default: return;  // patterns, gradients: the target stays
  }
  // Any negative or NaN component keeps the old target, since the comparison fails for NaN.
  if (std::any_of(std::begin(taken.c), std::end(taken.c), [](double c) { return !(c >= 0); })) return;
  target = taken;
}

}  // namespace

sdk::ErrorCode TrailPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void TrailPGCtrlr::Apply() {
  UpdateTrailVectors(Params());
  ApplyPGFilter(Trail());
}
void TrailPGCtrlr::Release() { ReleasePGFilter(Trail()); }
void TrailPGCtrlr::Expand() { ExpandPGFilter(Trail()); }
void TrailPGCtrlr::LiveUpdate() {
  // The vectors follow their directions and offsets whatever the panel changed.
  UpdateTrailVectors(Params());
  LiveUpdatePGFilter(Trail());
}

bool TrailPGCtrlr::SetTargetColor(int16_t command, bool pick) {
  const AppContext context;
  TrailPGParams& p = Params();
  // Target and mode are chosen by this comparison, so every fill command must be numbered at or
  // below kFillNone and every stroke command above it.
  const bool fill = command <= kFillNone;
  HostColor& target = fill ? p.fillTargetColor : p.strokeTargetColor;
  int32_t& mode = fill ? p.fillTargetMode : p.strokeTargetMode;
  switch (command) {
    case kTakeFillColor:
    case kTakeStrokeColor:
      if (!pick) {
        TakeColor(fill, target, mode);
        return true;
      }
      // A failed pick returns false with target and mode unchanged; only a successful one sets
      // mode 2.
      if (!PickHostColor(target, mode == 2)) return false;
      mode = 2;
      return true;
    case kFillOwnColor:
      // Own colour uses mode 0 for the fill but mode 1 for the stroke, and both set the colour's
      // kind to -1.
      p.fillTargetMode = 0;
      p.fillTargetColor.kind = -1;
      return true;
    case kStrokeOwnColor:
      p.strokeTargetMode = 1;
      p.strokeTargetColor.kind = -1;
      return true;
    case kFillWhite:
    case kStrokeWhite:
    case kFillBlack:
    case kStrokeBlack:
      // When the colour model cannot be read, the old colour stays but mode still becomes 2.
      if (const auto color = ModelColor(command == kFillBlack || command == kStrokeBlack)) target = *color;
      mode = 2;
      return true;
    case kFillNone:
    case kStrokeNone:
      target.kind = kColorNone;
      mode = 3;
      return true;
    case kSwapTargets:
      // Colours and modes are swapped together, so each colour keeps its own mode.
      std::swap(p.fillTargetColor, p.strokeTargetColor);
      std::swap(p.fillTargetMode, p.strokeTargetMode);
      return true;
    default:
      // Unknown commands change nothing and return false.
      return false;
  }
}

PGCtrlr* CreateTrailPGCtrlr(PGIndex index) { return BuildPGCtrlr<TrailPGCtrlr, TrailPGViewController>(index); }

}  // namespace kaleidon
