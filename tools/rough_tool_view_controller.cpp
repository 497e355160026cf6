/*
 * Builds the rough tool's option page from dialog 652. The trace mode list is filled with six
 * fixed texts before the shared number and choice rows are made over the tool's record. Each later
 * window message is offered to those rows before the base view. The steps row, the trace list and
 * the random box follow the record's trace flag whenever the controls are shown again or the trace
 * box or mode changes.
 */
#include "tools/rough_tool_view_controller.h"

#include "platform/win/text.h"
#include "presets/record_table.h"
#include "tools/rough_tool.h"
#include "tools/trace.h"
#include "ui/view_controller.h"

namespace kaleidon {

constexpr int32_t kRoughDialogId = 652;

// Control ids of dialog 652.
enum RoughControl : int32_t {
  kTraceBox = 1269,
  kRandomBox = 1270,
  kTraceModeList = 1271,
  kStepsEdit = 1273,
  kStepsLabel = 1278,
};

namespace {

// The texts are inserted in this order, so list position i is stored trace mode i.
constexpr const char* kRoughTraceTexts[] = {"片道を等速で", "片道を加速して", "片道を減速して",
                                            "往復を等速で", "往復を加速して", "往復を減速して"};
constexpr int32_t kRoughTraceModeCount = 6;
// The steps edit is the only number row.
constexpr NumberField kStepsField[] = {{.edit = kStepsEdit, .label = kStepsLabel}};

}  // namespace

RoughToolViewController::RoughToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : ToolViewController(kRoughDialogId, parent, controller) {
  // The window is made here, after the base has stored the controller that Params reads through.
  Create(kRoughDialogId, parent);
}

RoughToolParams& RoughToolViewController::Params() const {
  return static_cast<RoughToolCtrlr*>(m_controller)->Params();
}

void RoughToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kTraceModeList, m_traceModeList);
}

bool RoughToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  // The rows reach the header through this getter on each use, so they read the record in place.
  const auto record = [this]() -> ParamsHeader& { return Params().header; };
  m_numbers.emplace(*this, record, RoughToolParamKeys(), kStepsField, NumberFields::Hooks{});
  m_choices.emplace(*this, record, RoughToolParamKeys(),
                    ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) { ChoiceStored(change); }});
  return true;
}

void RoughToolViewController::FillComboBox() {
  for (int32_t mode = 0; mode < kRoughTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kRoughTraceTexts[mode]));
}

void RoughToolViewController::UpdateTraceControls() {
  const bool on = Params().traceOn != 0;
  m_traceModeList.EnableWindow(on);
  // The steps edit is a row of kStepsField, so FieldOfEdit finds it.
  m_numbers->Enable(*m_numbers->FieldOfEdit(kStepsEdit), on);
  GetDlgItem(kRandomBox)->EnableWindow(on);
}

void RoughToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    m_numbers->ShowAll();
    m_choices->ShowAll();
    UpdateTraceControls();
  });
}

void RoughToolViewController::ChoiceStored(const ChoiceChange& change) {
  // The warning shows only when the trace box ends up ticked.
  if (change.row.control == kTraceBox && change.kept != 0) GuardedHandler([] { ShowTraceWarning(); });
  if (change.row.control == kTraceBox || change.row.control == kTraceModeList) UpdateTraceControls();
}

bool RoughToolViewController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // Number rows, then choice rows, then the base view get the message; the first that handles it
  // ends the chain.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         ToolViewController::OnWndMsg(message, wp, lp, result);
}

}  // namespace kaleidon
