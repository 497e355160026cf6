// ToolCtrlr: the base of every tool's controller, and ToolViewController, the base of every tool's
// option view. All tools share one floating host panel: the one controller that exists binds its
// tool's record and puts its view into the panel, with the tool's title, the preset items of the
// flyout menu and the panel sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controllers/controllers.h"
#include "core/globals.h"
#include "platform/sdk/types.h"
#include "presets/preset_files.h"
#include "presets/records/tools.h"
#include "ui/number_fields.h"
#include "ui/view_controller.h"

namespace mfc {
class CWnd;
}

namespace kaleidon {

// Why a tool's view is told to show its controller's record again.
enum ToolUpdateReason : int32_t {
  kToolUpdateSelected = 1,
  kToolUpdateFlyoutPreset = 2,
  kToolUpdateAppliedPreset = 4,
  kToolUpdateRulerUnits = 16,
  kToolUpdateToolSendData = 64,
};

class ToolViewController;

class ToolCtrlr : public KALEIDON4PanelCtrlr {
 public:
  // Makes the shared tool panel when the plug-in has none yet (an exception passes on) and takes
  // its handles.
  ToolCtrlr();
  // Detaches the view and, when the controller owns a record, saves it as "Last Setting" and
  // frees it.
  ~ToolCtrlr() override;

  // While the panel is shown: loads the preset into the record (the preset-file alert on failure)
  // and shows it.
  void ApplyPreset(PresetIndex presetIndex) override;
  // The text shown beside the cursor while the tool asks for the annotation, as a new host string;
  // the base has none (null).
  virtual sdk::ErrorCode GetAnnotationText(sdk::HostStringHandle* text) {
    *text = nullptr;
    return sdk::kNoError;
  }

  // Puts the view into the panel under the current tool's title (see
  // KALEIDON4PanelCtrlr::AttachView); the current tool becomes the previous one.
  void AttachView();
  void ShowFlyoutPreset() override;
  void ResizeViewBy(int32_t dx, int32_t dy) override;

  ToolViewController* View() const;

  int recordSlot = -1;  // the global record's slot of the owned record; -1 without one
};

// What the core asks of the open tool controller (any ToolCtrlr): its view shows the record again
// for `reason`; the text beside the cursor.
void UpdateToolView(KALEIDON4PanelCtrlr& toolCtrlr, int32_t reason);
sdk::ErrorCode ToolAnnotationText(KALEIDON4PanelCtrlr& toolCtrlr, sdk::HostStringHandle* text);

// The tool panel's window object, the parent of every tool view.
mfc::CWnd* ToolPanelWindow();

class ToolViewController : public KALEIDON4ViewController {
 public:
  // The tool's view constructor then makes the window as a child of the tool panel.
  ToolViewController(int32_t dialogId, mfc::CWnd* parent, ToolCtrlr* controller);
  ~ToolViewController() override;

  // Shows the controller's record in the controls.
  virtual void UpdateControls(int32_t reason) {}
  // Grows the view by (dx, dy) pixels inside the panel.
  virtual void ResizeBy(int32_t dx, int32_t dy);
  // Fills the view's combo boxes when the dialog is made.
  virtual void FillComboBox() {}

 protected:
  // Shows the help page of the current tool.
  void OnHelp();
  void PostNcDestroy() override;

  ToolCtrlr* m_controller;

  DECLARE_MESSAGE_MAP()
};

// The trace rows of a tool view (the number fields of the interval's and the steps' edits, with
// their labels): the interval row shows when `intervalRow`, else the steps row; the row shown is
// usable only while `on`.
void ShowTraceRow(NumberFields& numbers, bool intervalRow, bool on, int32_t intervalEdit, int32_t stepsEdit);

// The tool's record: a named host memory block of `size` bytes, zeroed, owned by the controller
// and published in the global record's slot `slot` of the tool kind, with the preset file's name;
// its "Last Setting" loaded. Answers false when that could not be loaded. Throws sdk::HostError
// when the block cannot be made.
bool MakeToolRecord(ToolCtrlr& controller, std::size_t size, const char* blockName, int slot,
                    const char* presetFileName);

// The global record's slot of each tool's record type: a record is reached by its type alone.
template <class Record>
inline constexpr int kToolParamSlotOf = -1;
template <> inline constexpr int kToolParamSlotOf<WarpToolParams> = 0;
template <> inline constexpr int kToolParamSlotOf<WaveToolParams> = 1;
template <> inline constexpr int kToolParamSlotOf<LensToolParams> = 2;
template <> inline constexpr int kToolParamSlotOf<CraftToolParams> = 3;
template <> inline constexpr int kToolParamSlotOf<RoughToolParams> = 4;
template <> inline constexpr int kToolParamSlotOf<BroomToolParams> = 5;

// The tool's record while its controller owns one, else null.
template <class Record>
Record* ToolParamsAs() {
  static_assert(kToolParamSlotOf<Record> >= 0, "not a tool's record");
  ParamsHeader* header = gGlobals->toolParams[kToolParamSlotOf<Record>];
  return header == nullptr ? nullptr : &RecordOf<Record>(*header);
}

// The record of `Record` bound to the controller: "Last Setting", else the tool's defaults written
// to a new preset file.
template <class Record>
void BindToolRecord(ToolCtrlr& controller, const char* blockName, const char* presetFileName,
                    void (*setDefaults)(Record& record)) {
  if (MakeToolRecord(controller, sizeof(Record), blockName, kToolParamSlotOf<Record>, presetFileName)) return;
  setDefaults(RecordOf<Record>(*controller.currentRecord));
  CreatePresetFile(*controller.currentRecord);
}

}  // namespace kaleidon
