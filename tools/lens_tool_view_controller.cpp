#include "tools/lens_tool_view_controller.h"

#include <iterator>

#include "geometry/lens_maps.h"
#include "tools/trace.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kPerGroupBox = 1066;
constexpr int32_t kTypeLabel = 1095;

// Edits 1069 + k and spins 1079 + k: width, height, thickness, magnification, minimum h and v,
// interval, steps, twirl angle, cycle. The width and height rows' labels have no id.
constexpr int32_t kTypeButtons[kLensTypeCount] = {1062, 1063, 1064, 1065};
constexpr NumberField kNumbers[] = {
    {1069, 1079},       {1070, 1080},       {1071, 1081, 0, 1089}, {1072, 1082, 0, 1090}, {1073, 1083, 0, 1091},
    {1074, 1084, 0, 1092}, {1075, 1085, 0, 1093}, {1076, 1086, 0, 1094}, {1077, 1087, 0, 1096}, {1078, 1088, 0, 1097},
};
// The amount rows and the lens type each shows with.
constexpr struct {
  int field;
  int16_t type;
} kAmountRows[] = {{2, kLensFishEye}, {3, kLensMagnify}, {8, kLensTwirl}, {9, kLensTwirl}, {4, kLensTone}, {5, kLensTone}};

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
    for (const auto& row : kAmountRows) ShowField(kNumbers[row.field], shown == row.type);
    GetDlgItem(kPerGroupBox)->ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
  });
}

}  // namespace kaleidon
