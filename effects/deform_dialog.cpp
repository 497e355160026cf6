#include "effects/deform_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/effect_ctrlr.h"
#include "platform/win/text.h"
#include "ui/record_fields.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

std::vector<DeformNumberField> FieldsOf(const DeformDialogTable& table, std::span<const RecordKey> rows) {
  std::vector<DeformNumberField> fields(table.numbers.begin(), table.numbers.end());
  const auto listed = [&](int32_t edit) {
    return std::any_of(fields.begin(), fields.end(), [&](const DeformNumberField& f) { return f.edit == edit; });
  };
  for (const RecordKey& row : rows) {
    if (row.type == RecordBool || row.choice) continue;
    for (const int32_t edit : {row.control, row.controlV})
      if (edit != 0 && !listed(edit)) fields.push_back({.edit = edit, .spin = edit + 1});
  }
  return fields;
}

}  // namespace

DeformDialogController::DeformDialogController(EffectCtrlr& controller, const DeformDialogTable& table)
    : EffectDialogController(controller.row().dialogId, controller),
      m_table(table),
      m_fields(FieldsOf(table, controller.rows())),
      m_styleButtons(std::make_unique<ZBTBitmapButton[]>(table.styleCount)),
      m_spins(std::make_unique<mfc::CSpinButtonCtrl[]>(m_fields.size())),
      m_sliders(std::make_unique<mfc::CSliderCtrl[]>(m_fields.size())) {}

ParamsHeader& DeformDialogController::Record() const { return *m_controller.workingRecord; }

const DeformNumberField* DeformDialogController::FieldOfEdit(int32_t edit) const {
  for (const DeformNumberField& field : m_fields)
    if (field.edit == edit) return &field;
  return nullptr;
}

const DeformNumberField* DeformDialogController::FieldOfSlider(int32_t slider) const {
  for (const DeformNumberField& field : m_fields)
    if (field.slider != 0 && field.slider == slider) return &field;
  return nullptr;
}

const RecordKey& DeformDialogController::RowOf(const DeformNumberField& field, int* part) const {
  const RecordKey& row = *RowOfControl(m_controller.rows(), field.edit);
  if (part != nullptr) *part = row.controlV == field.edit ? 1 : 0;
  return row;
}

mfc::CSliderCtrl& DeformDialogController::SliderOf(const DeformNumberField& field) {
  return m_sliders[&field - m_fields.data()];
}

double DeformDialogController::ShowNumber(const DeformNumberField& field) {
  int part = 0;
  const RecordKey& row = RowOf(field, &part);
  return ShowFieldNumber(*GetDlgItem(field.edit), row, part, Record());
}

void DeformDialogController::ShowField(const DeformNumberField& field, bool show) {
  const win::Show how = show ? win::Show::Show : win::Show::Hide;
  for (const int32_t id : {field.label, field.edit, field.spin, field.slider})
    if (id != 0) GetDlgItem(id)->ShowWindow(how);
}

void DeformDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  for (int32_t style = 0; style < m_table.styleCount; ++style)
    mfc::DDX_Control(dx, m_table.firstStyleButton + style, m_styleButtons[style]);
  for (std::size_t k = 0; k < m_fields.size(); ++k) {
    mfc::DDX_Control(dx, m_fields[k].spin, m_spins[k]);
    if (m_fields[k].slider != 0) mfc::DDX_Control(dx, m_fields[k].slider, m_sliders[k]);
  }
}

bool DeformDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  SetTitle(std::string("KALEIDON6: ") + m_controller.row().effectTitle);
  for (std::size_t k = 0; k < m_fields.size(); ++k) {
    const DeformNumberField& field = m_fields[k];
    if (field.stepSpin) MakeStepSpin(&m_spins[k]);
    if (field.slider == 0) continue;
    m_sliders[k].SetRange(field.sliderLow, field.sliderHigh);
    m_sliders[k].SetPageSize(field.sliderPage);
  }
  for (int32_t style = 0; style < m_table.styleCount; ++style)
    ShowButtonPicture(m_styleButtons[style], m_table.styleBitmap(style));
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(m_controller.row().helpRow);
  return true;
}

void DeformDialogController::ShowStyle(int32_t style) {
  for (int32_t s = 0; s < m_table.styleCount; ++s) m_styleButtons[s].SetState(s == style);
  if (m_table.styleBoundBox != 0) GetDlgItem(m_table.styleBoundBox)->EnableWindow(m_table.boxUsable(style));
}

void DeformDialogController::UpdateControls(int32_t) {
  const ParamsHeader& record = Record();
  const std::span<const RecordKey> rows = m_controller.rows();
  ShowStyle(static_cast<int32_t>(LoadField(record, rows.front())));
  for (const RecordKey& row : rows) {
    if (row.control == 0 || FieldOfEdit(row.control) != nullptr) continue;
    const double value = LoadField(record, row);
    if (row.type == RecordBool) {
      CheckDlgButton(row.control, value != 0 ? win::button::Checked : win::button::Unchecked);
    } else if (row.choice) {
      const double shown = value >= row.low && value <= row.high ? value : row.otherReadsAs.value_or(row.low);
      CheckRadioButton(row.control, row.control + static_cast<int32_t>(row.high - row.low),
                       row.control + static_cast<int32_t>(shown - row.low));
    }
  }
  for (const DeformNumberField& field : m_fields) {
    const double shown = ShowNumber(field);
    if (field.slider != 0) SliderOf(field).SetPos(SliderPosition(SliderOf(field), shown));
  }
}

void DeformDialogController::ReadNumber(const DeformNumberField& field) {
  int part = 0;
  const RecordKey& row = RowOf(field, &part);
  const std::optional<double> shown = ReadFieldNumber(*GetDlgItem(field.edit), row, part, Record());
  if (!shown) return;
  NumberStored(field, *shown);
  Preview();
  if (field.slider != 0 && field.sliderFollowsTyping) SliderOf(field).SetPos(SliderPosition(SliderOf(field), *shown));
}

void DeformDialogController::OnStyleButton(int32_t style) {
  ShowStyle(style);
  StoreField(Record(), m_controller.rows().front(), style);
  Preview();
}

bool DeformDialogController::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  const auto code = static_cast<int32_t>(win::highWord(wp));
  if (code == static_cast<int32_t>(win::edit::KillFocus)) {
    if (const DeformNumberField* field = FieldOfEdit(id)) {
      ReadNumber(*field);
      return true;
    }
  } else if (code == static_cast<int32_t>(win::button::Clicked)) {
    if (id >= m_table.firstStyleButton && id < m_table.firstStyleButton + m_table.styleCount) {
      OnStyleButton(id - m_table.firstStyleButton);
      return true;
    }
    for (const RecordKey& row : m_controller.rows()) {
      if (row.control == 0 || FieldOfEdit(row.control) != nullptr) continue;
      const int32_t last = row.choice ? row.control + static_cast<int32_t>(row.high - row.low) : row.control;
      if (id < row.control || id > last) continue;
      if (row.type == RecordBool) {
        StoreField(Record(), row, IsDlgButtonChecked(id) == win::button::Checked ? 1 : 0);
      } else {
        const int32_t checked = GetCheckedRadioButton(row.control, last);
        StoreField(Record(), row, row.low + (checked >= row.control ? checked - row.control : 0));
      }
      Preview();
      return true;
    }
  }
  return EffectDialogController::OnCommand(wp, lp);
}

bool DeformDialogController::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  const auto* header = reinterpret_cast<const win::NotifyHeader*>(lp);
  if (header != nullptr && header->code == win::up_down::DeltaPosition) {
    for (const DeformNumberField& field : m_fields) {
      if (field.spin != static_cast<int32_t>(header->id)) continue;
      const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
      StepFieldNumber(*GetDlgItem(field.edit), RowOf(field), delta);
      ReadNumber(field);
      *result = 0;
      return true;
    }
  }
  return EffectDialogController::OnNotify(wp, lp, result);
}

void DeformDialogController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  if (const DeformNumberField* field = FieldOfSlider(control != nullptr ? control->GetDlgCtrlID() : 0)) {
    mfc::CSliderCtrl& slider = SliderOf(*field);
    ScrollSlider(slider, code, position);
    SetWindowTextReal(GetDlgItem(field->edit), slider.GetPos(), RowOf(*field).digits);
    ReadNumber(*field);
  }
  EffectDialogController::OnHScroll(code, position, control);
}

void DeformDialogController::OnHelp() { OnHelpClicked(m_controller.row().helpRow); }

BEGIN_MESSAGE_MAP(DeformDialogController, EffectDialogController)
ON_BN_CLICKED(kEffectHelpButton, &DeformDialogController::OnHelp)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
