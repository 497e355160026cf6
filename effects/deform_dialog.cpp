#include "effects/deform_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/effect_ctrlr.h"
#include "platform/win/text.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

DeformDialogController::DeformDialogController(EffectCtrlr& controller, const DeformDialogTable& table)
    : EffectDialogController(controller.row().dialogId, controller),
      m_table(table),
      m_styleButtons(std::make_unique<ZBTBitmapButton[]>(table.styleCount)),
      m_sliders(std::make_unique<mfc::CSliderCtrl[]>(table.followers.size())) {}

ParamsHeader& DeformDialogController::Record() const { return *m_controller.workingRecord; }

void DeformDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  for (int32_t style = 0; style < m_table.styleCount; ++style)
    mfc::DDX_Control(dx, m_table.firstStyleButton + style, m_styleButtons[style]);
  for (std::size_t k = 0; k < m_table.followers.size(); ++k) mfc::DDX_Control(dx, m_table.followers[k].slider, m_sliders[k]);
}

bool DeformDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  SetTitle(std::string("KALEIDON6: ") + m_controller.row().effectTitle);
  m_numbers.emplace(*this, [this]() -> ParamsHeader& { return Record(); }, m_controller.rows(), m_table.numbers,
                    NumberFields::Hooks{.changed = [this](const NumberChange& change) {
                      NumberStored(change.field, change.shown);
                      Preview();
                    }});
  for (std::size_t k = 0; k < m_table.followers.size(); ++k) {
    m_sliders[k].SetRange(m_table.followers[k].low, m_table.followers[k].high);
    m_sliders[k].SetPageSize(m_table.followers[k].page);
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
    if (row.control == 0 || m_numbers->FieldOfEdit(row.control) != nullptr) continue;
    const double value = LoadField(record, row);
    if (row.type == RecordBool) {
      CheckDlgButton(row.control, value != 0 ? win::button::Checked : win::button::Unchecked);
    } else if (row.choice) {
      const double shown = value >= row.low && value <= row.high ? value : row.otherReadsAs.value_or(row.low);
      CheckRadioButton(row.control, row.control + static_cast<int32_t>(row.high - row.low),
                       row.control + static_cast<int32_t>(shown - row.low));
    }
  }
  m_numbers->ShowAll();
}

void DeformDialogController::OnStyleButton(int32_t style) {
  ShowStyle(style);
  StoreField(Record(), m_controller.rows().front(), style);
  Preview();
}

bool DeformDialogController::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  const auto code = static_cast<int32_t>(win::highWord(wp));
  if (m_numbers && m_numbers->OnCommand(wp)) return true;
  if (code == static_cast<int32_t>(win::button::Clicked)) {
    if (id >= m_table.firstStyleButton && id < m_table.firstStyleButton + m_table.styleCount) {
      OnStyleButton(id - m_table.firstStyleButton);
      return true;
    }
    for (const RecordKey& row : m_controller.rows()) {
      if (row.control == 0 || m_numbers->FieldOfEdit(row.control) != nullptr) continue;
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
  return (m_numbers && m_numbers->OnNotify(lp, result)) || EffectDialogController::OnNotify(wp, lp, result);
}

void DeformDialogController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  if (m_numbers) m_numbers->OnHScroll(code, position, control);
  EffectDialogController::OnHScroll(code, position, control);
}

void DeformDialogController::OnHelp() { OnHelpClicked(m_controller.row().helpRow); }

BEGIN_MESSAGE_MAP(DeformDialogController, EffectDialogController)
ON_BN_CLICKED(kEffectHelpButton, &DeformDialogController::OnHelp)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
