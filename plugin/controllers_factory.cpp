#include "plugin/controllers_factory.h"

#include <array>

#include "controllers/help_panel.h"
#include "core/globals.h"
#include "filters/border_pg_ctrlr.h"
#include "filters/circle_pg_ctrlr.h"
#include "filters/cutout_pg_ctrlr.h"
#include "filters/emboss_pg_ctrlr.h"
#include "filters/explosion_pg_ctrlr.h"
#include "filters/frame_pg_ctrlr.h"
#include "filters/galaxy_pg_ctrlr.h"
#include "filters/generation_pg_ctrlr.h"
#include "filters/neon_pg_ctrlr.h"
#include "filters/path3d_pg_ctrlr.h"
#include "filters/pg_ctrlr.h"
#include "filters/reflections_pg_ctrlr.h"
#include "filters/shadow_pg_ctrlr.h"
#include "filters/symbol_path_pg_ctrlr.h"
#include "filters/tiling_pg_ctrlr.h"
#include "filters/trail_pg_ctrlr.h"
#include "tools/broom_tool.h"
#include "tools/craft_tool.h"
#include "tools/lens_tool.h"
#include "tools/rotate3d_tool.h"
#include "tools/rough_tool.h"
#include "tools/warp_tool.h"
#include "tools/wave_tool.h"

namespace kaleidon {
namespace {

// Builds a filter's controller with its record and view (BuildPGCtrlr, or the feature's own
// constructor); null while the filter is not built.
using PGCtrlrFactory = PGCtrlr* (*)(PGIndex index);
constexpr std::array<PGCtrlrFactory, kPGCount> kPGCtrlrFactories = {
    Create3DTransPGCtrlr,  // 3D path
    CreateExplosionPGCtrlr,  // explosion
    CreateEmbossPGCtrlr,  // emboss
    CreateCutoutPGCtrlr,  // cut-out
    CreateGalaxyPGCtrlr,  // galaxy
    CreateCirclePGCtrlr,  // circle
    CreateGenerationPGCtrlr,  // generation
    CreateShadowPGCtrlr,  // shadow
    CreateMetaBrushPGCtrlr,  // symbol path
    CreateTilingPGCtrlr,  // tiling
    CreateTrailPGCtrlr,  // trail
    CreateNeonPGCtrlr,  // neon
    CreateFramePGCtrlr,  // frame
    CreateBorderPGCtrlr,  // border
    CreateReflectionsPGCtrlr,  // reflections
};

// Builds a tool's controller with its record and option view; null while the tool is not built.
using ToolCtrlrFactory = KALEIDON4PanelCtrlr* (*)();
constexpr std::array<ToolCtrlrFactory, kToolHandleSlots> kToolCtrlrFactories = {
    CreateWarpToolCtrlr,  // 0 perspective warp
    CreateWaveToolCtrlr,  // 1 multi-wave
    CreateLensToolCtrlr,  // 2 lens
    nullptr,  // 3 (no tool)
    CreateCraftToolCtrlr,  // 4 craft
    CreateRoughToolCtrlr,  // 5 rough
    CreateBroomToolCtrlr,  // 6 broom
    nullptr,  // 7 (no tool)
    Create3DRotateToolCtrlr,  // 8 live 3D rotate
    nullptr,  // 9 (no tool)
    nullptr,  // 10 (no tool)
};

// The help controller's constructor and the row its view shows.
struct HelpCtrlrFactory {
  KALEIDON4PanelCtrlr* (*create)(int16_t** helpParams);
  void (*showRow)(KALEIDON4PanelCtrlr& helpCtrlr, int16_t row);
};
constexpr HelpCtrlrFactory kHelpCtrlrFactory{NewHelpCtrlr, ShowHelpCtrlrRow};

template <class Table>
auto FactoryAt(const Table& table, int16_t index) -> typename Table::value_type {
  return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : nullptr;
}

}  // namespace

KALEIDON4PanelCtrlr* CreateToolCtrlr(int16_t toolIndex) {
  const ToolCtrlrFactory factory = FactoryAt(kToolCtrlrFactories, toolIndex);
  return factory != nullptr ? factory() : nullptr;
}

PGCtrlr* CreatePGCtrlr(int16_t pgIndex) {
  const PGCtrlrFactory factory = FactoryAt(kPGCtrlrFactories, pgIndex);
  return factory != nullptr ? factory(static_cast<PGIndex>(pgIndex)) : nullptr;
}

KALEIDON4PanelCtrlr* CreateHelpCtrlr(int16_t** helpParams) {
  return kHelpCtrlrFactory.create(helpParams);
}

void ShowHelpRow(KALEIDON4PanelCtrlr& helpCtrlr, int16_t row) {
  kHelpCtrlrFactory.showRow(helpCtrlr, row);
}

}  // namespace kaleidon
