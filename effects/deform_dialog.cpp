/*
 * A dialog controller laid out by a DeformDialogTable. It binds a row of style bitmap buttons and
 * a set of sliders from the table's control ids, and it adds number and choice fields that edit
 * the effect controller's working record. Every edit stores its value into the record and then
 * calls Preview. The style is the value of the controller's first row. UpdateControls reads that
 * value back to press the matching button and then refreshes every field. Window messages go to
 * the fields first and then to the base dialog, and OnCommand routes clicks on the style buttons.
 */
#include "effects/deform_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/effect_ctrlr.h"
#include "platform/win/text.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// The button and slider arrays are sized from the table, and every later loop keeps to those
// counts.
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
  // The fields reach the record through a lambda, so they always use the controller's current
  // working record.
  m_numbers.emplace(*this, [this]() -> ParamsHeader& { return Record(); }, m_controller.rows(), m_table.numbers,
                    NumberFields::Hooks{.changed = [this](const NumberChange& change) {
                      NumberStored(change.field, change.shown);
                      Preview();
                    }});
  m_choices.emplace(*this, [this]() -> ParamsHeader& { return Record(); }, m_controller.rows(),
                    ChoiceFields::Hooks{.changed = [this](const ChoiceChange&) { Preview(); }});
  for (std::size_t k = 0; k < m_table.followers.size(); ++k) {
    // Each slider's range and page size come from its follower row in the table.
    m_sliders[k].SetRange(m_table.followers[k].low, m_table.followers[k].high);
    m_sliders[k].SetPageSize(m_table.followers[k].page);
  }
  for (int32_t style = 0; style < m_table.styleCount; ++style)
    ShowButtonPicture(m_styleButtons[style], m_table.styleBitmap(style));
  // This must come after the fields are created, because UpdateControls uses both of them.
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(m_controller.row().helpRow);
  return true;
}

void DeformDialogController::ShowStyle(int32_t style) {
  // Only the matching button is pressed. A style outside 0 to styleCount - 1 leaves every button
  // released.
  for (int32_t s = 0; s < m_table.styleCount; ++s) m_styleButtons[s].SetState(s == style);
  // A box id of 0 means the table has no bounding-box control.
  if (m_table.styleBoundBox != 0) GetDlgItem(m_table.styleBoundBox)->EnableWindow(m_table.boxUsable(style));
}

void DeformDialogController::UpdateControls(int32_t) {
  ShowStyle(static_cast<int32_t>(LoadField(Record(), m_controller.rows().front())));
  m_choices->ShowAll();
  m_numbers->ShowAll();
}

void DeformDialogController::OnStyleButton(int32_t style) {
  ShowStyle(style);
  // The buttons are updated before the value is stored, and the preview follows the store.
  StoreAdmitted(Record(), m_controller.rows().front(), style);
  Preview();
}

bool DeformDialogController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // The fields see each message first. The base dialog gets only the messages they decline.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         EffectDialogController::OnWndMsg(message, wp, lp, result);
}

bool DeformDialogController::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  if (win::highWord(wp) == win::button::Clicked && id >= m_table.firstStyleButton &&
      id < m_table.firstStyleButton + m_table.styleCount) {
    // The style is the button's offset from the first style button. For example, with a first id
    // of 1200 and four styles, id 1202 selects style 2.
    OnStyleButton(id - m_table.firstStyleButton);
    return true;
  }
  return EffectDialogController::OnCommand(wp, lp);
}

void DeformDialogController::OnHelp() { OnHelpClicked(m_controller.row().helpRow); }

BEGIN_MESSAGE_MAP(DeformDialogController, EffectDialogController)
ON_BN_CLICKED(kEffectHelpButton, &DeformDialogController::OnHelp)
END_MESSAGE_MAP()

}  // namespace kaleidon
