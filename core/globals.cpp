/*
 * Allocates the plug-in's shared globals record in a named host block, builds it there, fills in
 * the host version and the start-up override, and binds the preset fields to the preset code. The
 * other functions free the path-generator parameter blocks and then the record itself.
 */
#include "core/globals.h"

#include <new>

#include "suites/host_suites.h"
#include "platform/win/machine.h"
#include "presets/preset_globals.h"

namespace kaleidon {

KALEIDON4Globals* gGlobals = nullptr;

namespace {

static_assert(kPresetFolderPathSize == PresetGlobals::kFolderPathBytes);

bool KeyDown(uint32_t virtualKey) { return win::asyncKeyState(virtualKey) < 0; }

}  // namespace

sdk::ErrorCode AllocateGlobals(KALEIDON4Globals** globals) {
  // Cleared first, so a failed allocation leaves gGlobals null and `*globals` unchanged.
  gGlobals = nullptr;
  void* block = nullptr;
  if (const sdk::ErrorCode error = sBlocks->allocateBlock(sizeof(KALEIDON4Globals), kGlobalsBlockName, &block)) {
    return error;
  }
  // Placement new runs the field initialisers; no destructor ever runs, because the block is freed
  // directly.
  auto* record = new (block) KALEIDON4Globals{};
  sRuntime->getHostVersion(&record->hostMajorVersion, &record->hostMinorVersion, &record->hostRevision);
  // A negative key state means the key is down now; the override needs Shift and Alt together.
  record->startupOverride = KeyDown(win::key::Shift) && KeyDown(win::key::Alt) ? 1 : 0;
  // The preset code receives pointers into the record, so its writes land in the globals directly.
  BindPresetGlobals({&record->presetsUsable, &record->startupOverride, &record->current3DStyle,
                     &record->fractalizeSeed, record->presetFolderPath, &record->presetChooserFolder,
                     &record->presetFileEncoding});
  gGlobals = record;
  *globals = record;
  return sdk::kNoError;
}

// Needs gGlobals set. Each non-null slot is freed and cleared, freeBlock errors are ignored, and a
// second call does nothing.
sdk::ErrorCode FreePGParamBlocks() {
  for (ParamsHeader*& record : gGlobals->pgParams) {
    if (record == nullptr) continue;
    sBlocks->freeBlock(record);
    record = nullptr;
  }
  return sdk::kNoError;
}

sdk::ErrorCode FreeGlobals() {
  const sdk::ErrorCode error = sBlocks->freeBlock(gGlobals);
  // On failure gGlobals still points at the record.
  if (error == sdk::kNoError) gGlobals = nullptr;
  return error;
}

}  // namespace kaleidon
