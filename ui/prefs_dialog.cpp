/*
 * Drives the preferences dialog over a caller's working copy of the preferences record.
 * RunPrefsDialog raises modalDialogFlag, runs the controller modally and copies the working copy
 * over the target only when the dialog ends with OK. While the dialog is open, each option check
 * box writes its state into the working copy as soon as it is clicked. Restore asks the user
 * first, then loads the default setting into the copy's header and sets the boxes again. OK and
 * Cancel end the dialog through the shared helpers, so after Cancel the target is untouched but
 * the working copy keeps any edits.
 */
#include "ui/prefs_dialog.h"

#include <clocale>
#include <cstring>

#include "core/app_context.h"
#include "core/host_string.h"
#include "presets/preset_loading.h"
#include "suites/host_suites.h"
#include "ui/ui_resources.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kOptionAId = 40040;
constexpr int32_t kOptionBId = 40041;
constexpr int32_t kOptionCId = 40042;
constexpr int32_t kRestoreId = 40048;
constexpr char kCaption[] = "KALEIDON6: 環境設定";
constexpr char kRestoreQuestion[] = "環境設定を既定値に戻してもよろしいですか？";

// Any state other than checked, an indeterminate box included, counts as 0.
int32_t Checked(const mfc::CButton& box) { return box.GetCheck() == win::button::Checked ? 1 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(PrefsDialogController, mfc::CDialogEx)
  ON_BN_CLICKED(kOptionAId, &PrefsDialogController::OnPlaceholder1)
  ON_BN_CLICKED(kOptionBId, &PrefsDialogController::OnPlaceholder2)
  ON_BN_CLICKED(kOptionCId, &PrefsDialogController::OnPlaceholder3)
  ON_BN_CLICKED(kRestoreId, &PrefsDialogController::OnRestoreDefaults)
END_MESSAGE_MAP()

PrefsDialogController::PrefsDialogController(PrefsData& workingCopy, const char* caption)
    : mfc::CDialogEx(kPrefsTemplateId, nullptr), m_workingCopy(workingCopy), m_caption(caption) {
  // The templates must be registered before CDialogEx makes its window from kPrefsTemplateId;
  // repeated calls do the registration only once.
  EnsureDialogTemplates();
}

void PrefsDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kOptionAId, m_optionA);
  mfc::DDX_Control(dx, kOptionBId, m_optionB);
  mfc::DDX_Control(dx, kOptionCId, m_optionC);
  mfc::DDX_Control(dx, kRestoreId, m_restoreButton);
  mfc::DDX_Control(dx, win::kIdCancel, m_cancelButton);
  mfc::DDX_Control(dx, win::kIdOk, m_okButton);
}

bool PrefsDialogController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  std::setlocale(LC_ALL, "jpn");
  SetWindowTextUtf8(this, m_caption);
  RefreshControls();
  return true;
}

void PrefsDialogController::RefreshControls() {
  const struct {
    mfc::CButton& box;
    int32_t option;
  } rows[] = {{m_optionA, m_workingCopy.optionA}, {m_optionB, m_workingCopy.optionB}, {m_optionC, m_workingCopy.optionC}};
  for (const auto& row : rows) {
    row.box.SetCheck(row.option != 0 ? win::button::Checked : win::button::Unchecked);
    row.box.ShowWindow(win::Show::Hide);
  }
}

void PrefsDialogController::OnPlaceholder1() { m_workingCopy.optionA = Checked(m_optionA); }
void PrefsDialogController::OnPlaceholder2() { m_workingCopy.optionB = Checked(m_optionB); }
void PrefsDialogController::OnPlaceholder3() { m_workingCopy.optionC = Checked(m_optionC); }

void PrefsDialogController::OnRestoreDefaults() {
  const HostString question(kRestoreQuestion);
  bool ok = false;
  // If the host question fails or the user answers Cancel, the working copy is left as it was.
  if (sUser->okCancelQuestion(question.handle(), true, &ok) != sdk::kNoError || !ok) return;
  LoadPresetOrAlert(CurrentPluginRef(), kDefaultSetting, m_workingCopy.header);
  // The header was just replaced, so the boxes are set again from the working copy.
  RefreshControls();
}

void PrefsDialogController::OnOK() { EndDialogWithOk(*this); }

void PrefsDialogController::OnCancel() { EndDialogWithCancel(*this); }

int32_t RunPrefsDialog(PrefsData& target, PrefsData& workingCopy) {
  // The flag stays raised for the whole modal run and is lowered after DoModal returns, whatever
  // it returns.
  modalDialogFlag = 1;
  PrefsDialogController controller(workingCopy, kCaption);
  const intptr_t ended = controller.DoModal();
  modalDialogFlag = 0;
  // OK gives 0, Cancel gives 1, and any other end code gives -1.
  const int32_t result = ended == win::kIdOk ? 0 : ended == win::kIdCancel ? 1 : -1;
  // Only after OK is the working copy written byte for byte over the target, header included.
  if (result == 0) std::memcpy(&target, &workingCopy, sizeof target);
  return result;
}

}  // namespace kaleidon
