#include "tools/tool_ctrlr.h"

#include <cstring>

#include "controllers/shared_panels.h"
#include "core/app_context.h"
#include "core/globals.h"
#include "core/host_string.h"
#include "platform/mfc/wnd.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"
#include "tools/tool_registration.h"
#include "ui/about_dialog.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// What the panel's callbacks act on: the controller and view attached last, and the panel sizes
// in pixels.
struct ToolPanelState {
  ToolCtrlr* controller = nullptr;
  PresetManager* presetManager = nullptr;
  ToolViewController* view = nullptr;
  PanelPixelSizes sizes;
};
ToolPanelState gToolPanelState;

// The help rows of the tools by ToolIndex.
constexpr int32_t kToolHelpRows[] = {31, 32, 33, -1, 34, 35, 36, 0};

// The panel's callbacks come from the host outside any message: nothing may escape them.
template <class Body>
void InCallback(Body&& body) {
  try {
    body();
  } catch (...) {
  }
}

const char* ToolTitle(int16_t index) {
  for (const ToolDescription& tool : kTools)
    if (tool.index == index) return tool.title;
  return nullptr;
}

}  // namespace

ToolCtrlr::ToolCtrlr() {
  ControllerOwner& owner = *CurrentControllerOwner();
  presetManager = owner.presetManager.get();
  if (owner.toolPanel.panel == nullptr) {
    const sdk::ErrorCode error =
        CreateSharedPanel(owner.toolPanel.panel, owner.toolPanel.flyoutMenu, true, kToolPanelKey);
    if (error != sdk::kNoError) {
      DestroySharedPanel(owner.toolPanel.panel, owner.toolPanel.flyoutMenu, kToolPanelKey);
      throw sdk::HostError(error);
    }
  }
  panel = owner.toolPanel.panel;
  flyoutMenu = owner.toolPanel.flyoutMenu;
}

ToolCtrlr::~ToolCtrlr() {
  DetachView();
  if (gToolPanelState.controller == this) gToolPanelState = {};
  if (currentRecord == nullptr) return;
  SavePresetOrAlert(*currentRecord, kLastSetting);
  if (recordSlot >= 0) gGlobals->toolParams[recordSlot] = nullptr;
  sBlocks->freeBlock(currentRecord);
}

ToolViewController* ToolCtrlr::View() const { return static_cast<ToolViewController*>(view); }

void ToolCtrlr::AttachView() {
  ToolViewController* v = View();
  if (v == nullptr) return;
  gGlobals->previousTool = gGlobals->currentTool;
  if (const char* title = ToolTitle(gGlobals->currentTool)) {
    const HostString text(title);
    sPanel->setTitle(panel, text.handle());
  }

  presetManager->owner = this;
  presetManager->RefreshPresetList();
  gToolPanelState.controller = this;
  gToolPanelState.presetManager = presetManager;
  sPanel->setFlyoutMenuProc(panel, ToolPanelFlyoutMenuProc);

  SizePanelToView(*this, v);
  gToolPanelState.view = v;
  ShowPanelAtViewSize(*this, gToolPanelState.sizes, ToolPanelSizeChangedProc);

  InstallKeyboardHook();
}

void ToolCtrlr::DetachView() {
  mfc::CWnd* const detached = view;
  if (detached == nullptr) return;
  view = nullptr;
  gToolPanelState.view = nullptr;
  // No flyout choice may reach a controller that is going.
  if (gToolPanelState.controller == this) gToolPanelState.controller = nullptr;
  ReleaseKeyboardHook();
  // The view deletes itself once its window is gone.
  detached->DestroyWindow();
}

void ToolCtrlr::ForgetView(ToolViewController* gone) {
  if (view == nullptr || view != gone) return;
  view = nullptr;
  if (gToolPanelState.view == gone) gToolPanelState.view = nullptr;
  ReleaseKeyboardHook();
}

void ToolCtrlr::ApplyPreset(PresetIndex presetIndex) {
  if (!PanelShown() || currentRecord == nullptr) return;
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (ToolViewController* v = View()) v->UpdateControls(kToolUpdateAppliedPreset);
}

void ToolPanelFlyoutMenuProc(sdk::PanelHandle panel, int32_t itemId) {
  ToolCtrlr* controller = gToolPanelState.controller;
  if (panel == nullptr) return;
  InCallback([&] {
    if (itemId == kFlyoutAbout) {
      ShowAboutBox();
      return;
    }
    // The separators do nothing; the preset editor comes with the editor's own code.
    if (controller == nullptr || controller->currentRecord == nullptr) return;
    PresetIndex presetIndex;
    if (itemId == kFlyoutDefaultSetting) {
      presetIndex = kDefaultSetting;
    } else if (itemId >= kFlyoutFirstPreset) {
      presetIndex = static_cast<PresetIndex>(itemId - kFlyoutFirstPreset);
    } else {
      return;
    }
    PresetManager& manager = *gToolPanelState.presetManager;
    manager.owner = controller;
    LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *controller->currentRecord);
    if (ToolViewController* v = controller->View()) v->UpdateControls(kToolUpdateFlyoutPreset);
    manager.owner = nullptr;
  });
}

void ToolPanelSizeChangedProc(sdk::PanelHandle panel) {
  ToolViewController* v = gToolPanelState.view;
  if (v == nullptr) return;
  InCallback([&] {
    FollowPanelSize(panel, gToolPanelState.sizes, [&](int32_t dx, int32_t dy) { v->ResizeBy(dx, dy); });
  });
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
  std::memset(block, 0, size);
  auto& record = *static_cast<ParamsHeader*>(block);
  controller.currentRecord = &record;
  controller.recordSlot = slot;
  gGlobals->toolParams[slot] = &record;
  SetPresetFileName(record, presetFileName);
  return LoadPreset(record, kLastSetting) == sdk::kNoError;
}

ToolViewController::ToolViewController(int32_t dialogId, mfc::CWnd* parent, ToolCtrlr* controller)
    : KALEIDON4ViewController(dialogId, parent), m_controller(controller) {}

ToolViewController::~ToolViewController() {
  if (m_controller != nullptr) m_controller->ForgetView(this);
}

void ToolViewController::ResizeBy(int32_t dx, int32_t dy) { ResizeWindowBy(GetParent(), this, dx, dy); }

void ToolViewController::PostNcDestroy() { delete this; }

void ToolViewController::OnHelp() {
  const int16_t tool = gGlobals->currentTool;
  if (tool < 0 || tool >= static_cast<int16_t>(std::size(kToolHelpRows))) return;
  gGlobals->helpRow = kToolHelpRows[tool];
  CurrentControllerOwner()->ShowHelpPanel(false);
}

BEGIN_MESSAGE_MAP(ToolViewController, KALEIDON4ViewController)
ON_BN_CLICKED(kHelpButtonId, &ToolViewController::OnHelp)
END_MESSAGE_MAP()

void ShowTraceRow(bool intervalRow, bool on, mfc::CWnd* const (&interval)[3], mfc::CWnd* const (&steps)[3]) {
  for (mfc::CWnd* control : interval) control->ShowWindow(intervalRow ? win::Show::Show : win::Show::Hide);
  for (mfc::CWnd* control : steps) control->ShowWindow(intervalRow ? win::Show::Hide : win::Show::Show);
  for (mfc::CWnd* control : intervalRow ? interval : steps) control->EnableWindow(on);
}

}  // namespace kaleidon
