#include "tools/lens_tool_view_controller.h"

#include <iterator>

#include "geometry/lens_maps.h"
#include "tools/trace.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kPerGroupBox = 1066;
constexpr int32_t kTypeLabel = 1095;

// The labels of the edits: thickness, magnification, minimum h and v, interval, steps, twirl
// angle, cycle. The width and height rows' labels have no id.
constexpr int32_t kTypeButtons[kLensTypeCount] = {1062, 1063, 1064, 1065};
constexpr NumberField kNumbers[] = {
    {.edit = 1071, .label = 1089}, {.edit = 1072, .label = 1090}, {.edit = 1073, .label = 1091},
    {.edit = 1074, .label = 1092}, {.edit = 1075, .label = 1093}, {.edit = 1076, .label = 1094},
    {.edit = 1077, .label = 1096}, {.edit = 1078, .label = 1097},
};
// The edits of the amount rows and the lens type each shows with.
constexpr struct {
  int32_t edit;
  int16_t type;
} kAmountRows[] = {{1071, kLensFishEye}, {1072, kLensMagnify}, {1077, kLensTwirl},
                   {1078, kLensTwirl},   {1073, kLensTone},    {1074, kLensTone}};

const DeformToolTable kLensView{
    .dialogId = 650,
    .rows = LensToolParamKeys(),
    .styleButtons = kTypeButtons,
    .styleBitmap = [](int32_t type) { return 631 + type; },
    .numbers = kNumbers,
    .traceModes = kTraceModeTexts,
    .traceBox = 1067,
    .traceModeList = 1068,
    .intervalEdit = 1075,
    .stepsEdit = 1076,
};

}  // namespace

LensToolViewController::LensToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : DeformToolView(parent, controller, kLensView) {
  Create(kLensView.dialogId, parent);
}

void LensToolViewController::ShowStyle(int32_t type) {
  GuardedHandler([&] {
    const int32_t shown = type >= 0 && type < kLensTypeCount ? type : kLensFishEye;
    DeformToolView::ShowStyle(shown);
    SetWindowTextUtf8(GetDlgItem(kTypeLabel), kLensTypeLabels[shown]);
    for (const auto& row : kAmountRows) m_numbers->ShowField(*m_numbers->FieldOfEdit(row.edit), shown == row.type);
    GetDlgItem(kPerGroupBox)->ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
  });
}

}  // namespace kaleidon
