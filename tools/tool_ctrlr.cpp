/*
 * Holds what every tool controller and option view share. A controller takes the single host tool
 * panel and owns its tool's record in a host memory block. That record is published in a global
 * slot, where ToolParamsAs finds it by type. MakeToolRecord makes the record, and the destructor
 * saves it as the last setting, clears the slot and frees it. Views tell their controller when
 * they are destroyed and delete themselves once their window is gone.
 */
#include "tools/tool_ctrlr.h"

#include <cstring>

#include "controllers/shared_panels.h"
#include "core/app_context.h"
#include "core/globals.h"
#include "platform/mfc/wnd.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"
#include "tools/tool_registration.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// The help rows of the tools by ToolIndex.
constexpr int32_t kToolHelpRows[] = {31, 32, 33, -1, 34, 35, 36, 0};

// The title of the tool listed in kTools under this index, or null for an unlisted index.
const char* ToolTitle(int16_t index) {
  for (const ToolDescription& tool : kTools)
    if (tool.index == index) return tool.title;
  return nullptr;
}

}  // namespace

ToolCtrlr::ToolCtrlr() {
  // The owner's preset manager is borrowed; a failing panel take throws through sdk::check.
  ControllerOwner& owner = *CurrentControllerOwner();
  presetManager = owner.presetManager.get();
  sdk::check(TakeSharedPanel(owner.toolPanel, true, kToolPanelKey));
}

ToolCtrlr::~ToolCtrlr() {
  DetachView();
  // A controller whose record was never made has nothing to save or free.
  if (currentRecord == nullptr) return;
  SavePresetOrAlert(*currentRecord, kLastSetting);
  // The slot is cleared before the block is freed, so ToolParamsAs answers null instead of the
  // freed block.
  if (recordSlot >= 0) gGlobals->toolParams[recordSlot] = nullptr;
  sBlocks->freeBlock(currentRecord);
}

ToolViewController* ToolCtrlr::View() const { return static_cast<ToolViewController*>(view); }

void ToolCtrlr::AttachView() {
  if (view == nullptr) return;
  gGlobals->previousTool = gGlobals->currentTool;
  KALEIDON4PanelCtrlr::AttachView(ToolTitle(gGlobals->currentTool));
}

void ToolCtrlr::ShowFlyoutPreset() {
  if (ToolViewController* v = View()) v->UpdateControls(kToolUpdateFlyoutPreset);
}

void ToolCtrlr::ResizeViewBy(int32_t dx, int32_t dy) {
  if (ToolViewController* v = View()) v->ResizeBy(dx, dy);
}

void ToolCtrlr::ApplyPreset(PresetIndex presetIndex) {
  // A hidden panel or a missing record ignores the preset; a failing load leaves the view as it
  // was.
  if (!PanelShown() || currentRecord == nullptr) return;
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (ToolViewController* v = View()) v->UpdateControls(kToolUpdateAppliedPreset);
}

void UpdateToolView(KALEIDON4PanelCtrlr& toolCtrlr, int32_t reason) {
  if (ToolViewController* v = static_cast<ToolCtrlr&>(toolCtrlr).View()) v->UpdateControls(reason);
}

sdk::ErrorCode ToolAnnotationText(KALEIDON4PanelCtrlr& toolCtrlr, sdk::HostStringHandle* text) {
  return static_cast<ToolCtrlr&>(toolCtrlr).GetAnnotationText(text);
}

mfc::CWnd* ToolPanelWindow() {
  win::Window window = nullptr;
  sdk::check(sPanel->getPlatformWindow(CurrentControllerOwner()->toolPanel.panel, &window));
  return mfc::CWnd::FromHandle(window);
}

bool MakeToolRecord(ToolCtrlr& controller, std::size_t size, const char* blockName, int slot,
                    const char* presetFileName) {
  void* block = nullptr;
  sdk::check(sBlocks->allocateBlock(size, blockName, &block));
  // Zeroed before loading, so after a failed load BindToolRecord writes its defaults over zeros.
  std::memset(block, 0, size);
  auto& record = *static_cast<ParamsHeader*>(block);
  controller.currentRecord = &record;
  controller.recordSlot = slot;
  // Published before the load, so the record is reachable by type as soon as it exists.
  gGlobals->toolParams[slot] = &record;
  SetPresetFileName(record, presetFileName);
  // True only when the last setting loaded; the record stays bound either way.
  return LoadPreset(record, kLastSetting) == sdk::kNoError;
}

ToolViewController::ToolViewController(int32_t dialogId, mfc::CWnd* parent, ToolCtrlr* controller)
    : KALEIDON4ViewController(dialogId, parent), m_controller(controller) {}

ToolViewController::~ToolViewController() {
  // Lets the controller drop its pointer to this view.
  if (m_controller != nullptr) m_controller->ForgetView(this);
}

void ToolViewController::ResizeBy(int32_t dx, int32_t dy) { ResizeWindowBy(GetParent(), this, dx, dy); }

// The view deletes itself after its window is destroyed, so no other code may delete it.
void ToolViewController::PostNcDestroy() { delete this; }

void ToolViewController::OnHelp() {
  const int16_t tool = gGlobals->currentTool;
  // A tool index outside the help table shows no help.
  if (tool < 0 || tool >= static_cast<int16_t>(std::size(kToolHelpRows))) return;
  gGlobals->helpRow = kToolHelpRows[tool];
  CurrentControllerOwner()->ShowHelpPanel(false);
}

BEGIN_MESSAGE_MAP(ToolViewController, KALEIDON4ViewController)
ON_BN_CLICKED(kHelpButtonId, &ToolViewController::OnHelp)
END_MESSAGE_MAP()

void ShowTraceRow(NumberFields& numbers, bool intervalRow, bool on, int32_t intervalEdit, int32_t stepsEdit) {
  // Both edits must be rows of `numbers`, as both fields are dereferenced.
  const NumberField& interval = *numbers.FieldOfEdit(intervalEdit);
  const NumberField& steps = *numbers.FieldOfEdit(stepsEdit);
  numbers.ShowField(interval, intervalRow);
  numbers.ShowField(steps, !intervalRow);
  numbers.Enable(intervalRow ? interval : steps, on);
}

}  // namespace kaleidon
