/*
 * Builds the emboss view from dialog 667. The shared number-field view handles the parameter rows
 * and the light-angle edit with its dial. This class adds the style list, which it binds to its
 * control and fills when the dialog starts.
 */
#include "filters/emboss_pg_view_controller.h"

#include <array>

#include "platform/win/text.h"
#include "presets/records/emboss.h"

namespace kaleidon {
namespace {

constexpr int32_t kEmbossDialogId = 667;

// The ids of dialog 667 the view names itself (the rows and the template give the other fields).
enum EmbossControl : int32_t {
  kLightDial = 1655,
  kLightAngleEdit = 1656,
  kStyleList = 1660,
};

// Pairs the light-angle edit with the dial as its follower.
constexpr NumberField kExtras[] = {{.edit = kLightAngleEdit, .follower = kLightDial}};

constexpr std::array<const char*, 3> kStyleNames = {"通常", "明部のみ", "暗部のみ"};

}  // namespace

EmbossPGViewController::EmbossPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kEmbossDialogId, parent, controller, EmbossParamKeys(), kExtras, kLightDial) {
  Create(kEmbossDialogId, parent);
}

void EmbossPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kStyleList, m_styleList);
}

bool EmbossPGViewController::OnInitDialog() {
  // A failed base initialisation stops here, before the list is filled.
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  return true;
}

void EmbossPGViewController::FillComboBox() {
  // Entry i is inserted at position i, so the list shows the names in the same order as the style
  // names the controller records.
  for (std::size_t i = 0; i < kStyleNames.size(); ++i)
    m_styleList.InsertString(static_cast<int32_t>(i), win::utf16(kStyleNames[i]));
}

}  // namespace kaleidon
