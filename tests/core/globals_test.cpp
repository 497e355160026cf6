// Allocation of the global record: its block, its initial values and the start-up override that
// Shift and Alt held together give.
#include "core/globals.h"
#include "platform/win/machine.h"
#include "tests/core/core_test_support.h"

namespace kaleidon::testing {
namespace {

// Clears gGlobals on destruction so that a test which failed before FreeGlobals leaves no stale
// pointer for the next test.
class Globals : public HostSuitesTest {
 protected:
  ~Globals() override { gGlobals = nullptr; }

  // AllocateGlobals must succeed and must store in gGlobals the same record it returns through its
  // out-parameter.
  KALEIDON4Globals* allocate() {
    KALEIDON4Globals* record = nullptr;
    EXPECT_EQ(AllocateGlobals(&record), sdk::kNoError);
    EXPECT_EQ(record, gGlobals);
    return record;
  }
};

TEST_F(Globals, StartsWithItsInitialValues) {
  // The host version set here is copied into the record's three version fields.
  app.setHostVersion(31, 2, 7);
  const KALEIDON4Globals* record = allocate();
  EXPECT_EQ(app.blocks().allocatedNames(), std::vector<std::string>{"KALEIDON4Globals"});
  EXPECT_EQ(record->presetsUsable, 1);
  EXPECT_EQ(record->startupOverride, 0);
  EXPECT_EQ(record->hostMajorVersion, 31);
  EXPECT_EQ(record->hostMinorVersion, 2);
  EXPECT_EQ(record->hostRevision, 7);
  // Nothing is chosen yet: no path generator, tool, previous tool, help row or 3D style, each
  // marked with kNoPG or -1.
  EXPECT_EQ(record->currentPG, kNoPG);
  EXPECT_EQ(record->editPG, kNoPG);
  EXPECT_EQ(record->currentTool, -1);
  EXPECT_EQ(record->previousTool, -1);
  EXPECT_EQ(record->helpRow, -1);
  EXPECT_EQ(record->fractalizeReuseSeed, 1);
  EXPECT_EQ(record->seedAccumulator, 0);
  EXPECT_EQ(record->current3DStyle, -1);
  EXPECT_EQ(record->toolSwitching, 0);
  EXPECT_EQ(record->dragState.rotateOutlineColour.red, 0xFFFF);
  EXPECT_EQ(record->dragState.rotateOutlineColour.green, 0);
  EXPECT_EQ(record->rulerUnits, 0);
  EXPECT_EQ(record->initialised, 0);
  EXPECT_EQ(record->presetFolderPath[0], '\0');
  // Every parameter slot and every group handle starts null.
  for (const void* params : record->pgParams) EXPECT_EQ(params, nullptr);
  for (sdk::PluginGroupHandle group : record->groupHandles) EXPECT_EQ(group, nullptr);
  // Freeing clears gGlobals and returns the block, leaving the host with no named allocation.
  EXPECT_EQ(FreeGlobals(), sdk::kNoError);
  EXPECT_EQ(gGlobals, nullptr);
  EXPECT_EQ(app.blocks().allocatedNames(), std::vector<std::string>{});
}

TEST_F(Globals, ShiftAndAltTogetherSetTheStartupOverride) {
  struct Case {
    bool shift, alt;
    int32_t override;
  };
  // Only both keys held give an override of 1, while either key alone or neither gives 0. Each
  // case frees the record so that the next allocation reads the keys afresh.
  for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}, Case{false, false, 0}}) {
    win::setKeyDown(win::key::Shift, c.shift);
    win::setKeyDown(win::key::Alt, c.alt);
    EXPECT_EQ(allocate()->startupOverride, c.override) << c.shift << c.alt;
    EXPECT_EQ(FreeGlobals(), sdk::kNoError);
  }
}

// A host block placed in slot 1 is released by FreePGParamBlocks, which nulls the slot. Only the
// globals block itself stays allocated.
TEST_F(Globals, FreeingTheParameterRecordsClearsTheirSlots) {
  KALEIDON4Globals* record = allocate();
  void* block = nullptr;
  ASSERT_EQ(sBlocks->allocateBlock(16, "BorderPGParams", &block), sdk::kNoError);
  record->pgParams[1] = static_cast<ParamsHeader*>(block);
  EXPECT_EQ(FreePGParamBlocks(), sdk::kNoError);
  EXPECT_EQ(record->pgParams[1], nullptr);
  EXPECT_EQ(app.blocks().allocatedNames(), std::vector<std::string>{"KALEIDON4Globals"});
  EXPECT_EQ(FreeGlobals(), sdk::kNoError);
}

}  // namespace
}  // namespace kaleidon::testing
