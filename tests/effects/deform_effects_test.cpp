// The deforming live effects' walk over an art's paths (perspective warp, multi-wave, lens), on the
// plug-in's libraries run by the host library: every path of a group deformed with one output
// buffer from the host for the whole walk, given back at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/lens_effect.h"
#include "effects/warp_effect.h"
#include "effects/wave_effect.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

// The name under which the host's block list records the walk's output buffer; the checks below
// count entries with this name among freed and still-held blocks.
constexpr char kSegmentBuffer[] = "g buffer for segments";

// Compares anchor positions only, not the in and out handles; lists of different lengths compare
// unequal because the four-iterator std::equal checks both ends.
bool SameAnchors(const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sdk::PathSegment& s, const sdk::PathSegment& t) {
    return s.p.h == t.p.h && s.p.v == t.p.v;
  });
}

using DeformEffectWalk = RunningPlugin;

TEST_F(DeformEffectWalk, OneSegmentBufferServesEveryPathOfAGroup) {
  WarpEffectParams warp{};
  SetDefaultWarpEffectParams(warp);
  WaveEffectParams wave{};
  SetDefaultWaveEffectParams(wave);
  LensEffectParams lens{};
  SetDefaultLensEffectParams(lens);
  lens.lensStyle = 1;  // the circle round the bounds' diagonal: every path is inside
  struct Case {
    const char* effect;
    std::function<sdk::ErrorCode(sdk::ArtHandle)> goLive;
  };
  const Case cases[] = {
      {"warp",
       [&](sdk::ArtHandle art) {
         // A failed drag setup is returned before the effect is applied.
         if (const sdk::ErrorCode error = WarpEffectSetupDrag(warp, art, gGlobals->dragState)) return error;
         return WarpEffectApplyToArt(warp, art);
       }},
      {"wave",
       [&](sdk::ArtHandle art) {
         if (const sdk::ErrorCode error = WaveEffectSetupDrag(wave, art, gGlobals->dragState)) return error;
         return WaveEffectApplyToArt(wave, art);
       }},
      {"lens",
       [&](sdk::ArtHandle art) {
         const EffectLens area = LensOverBounds(lens, *document().bounds(art));
         gGlobals->dragState.toolCentre = area.centre;
         // One corner of the lens area: for a centre of (50, 50) and a size of (100, 80), the
         // point is (100, 10).
         gGlobals->dragState.currentPoint = {area.centre.h + area.size.h / 2, area.centre.v - area.size.v / 2};
         return LensEffectApplyToArt(lens, art, area.size);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    const sdk::ArtHandle art = group(c.effect);
    std::vector<sdk::ArtHandle> paths;
    // Four squares offset by 0, 20, 40 and 60, each named after the effect plus its index.
    for (int k = 0; k < 4; ++k) paths.push_back(square(c.effect + std::to_string(k), 20.0 * k, art));
    std::vector<std::vector<sdk::PathSegment>> before;
    for (const sdk::ArtHandle path : paths) before.push_back(document().segments(path));
    // A snapshot of the count, so that only the frees made during this effect's walk are examined.
    const unsigned long long freedBefore = app.blocks().freedCount();
    {
      const EffectDragState own;
      ASSERT_EQ(c.goLive(art), sdk::kNoError);
    }
    // Every path's anchors must have moved, which shows the walk reached all four members.
    for (std::size_t k = 0; k < paths.size(); ++k)
      EXPECT_FALSE(SameAnchors(document().segments(paths[k]), before[k])) << "path " << k;
    const std::vector<std::string> recent = app.blocks().recentlyFreed();
    const auto freed = static_cast<std::ptrdiff_t>(app.blocks().freedCount() - freedBefore);
    ASSERT_LE(freed, static_cast<std::ptrdiff_t>(recent.size()));
    // The last `freed` names are this walk's frees. The assert above keeps `recent.end() - freed`
    // inside the list. Exactly one segment buffer among them means one buffer served all four
    // paths.
    EXPECT_EQ(std::count(recent.end() - freed, recent.end(), kSegmentBuffer), 1);
    const std::vector<std::string> held = app.blocks().allocatedNames();
    // Nothing under the buffer's name is still held, so it was given back at the walk's end.
    EXPECT_EQ(std::count(held.begin(), held.end(), kSegmentBuffer), 0);
  }
}

}  // namespace
}  // namespace kaleidon::testing
