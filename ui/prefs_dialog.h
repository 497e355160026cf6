// The preferences dialog (template 847), reached from the menu item "環境設定...": it shows a
// working copy of the preferences record and hands it back only on OK. Its three options are
// placeholders whose check boxes stay hidden.
#pragma once

#include <cstdint>

#include "platform/mfc/mfc.h"
#include "presets/records/prefs.h"

namespace kaleidon {

constexpr int32_t kPrefsTemplateId = 847;

class PrefsDialogController : public mfc::CDialogEx {
 public:
  PrefsDialogController(PrefsData& workingCopy, const char* caption);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPlaceholder1();
  void OnPlaceholder2();
  void OnPlaceholder3();
  void OnRestoreDefaults();

  DECLARE_MESSAGE_MAP()

 private:
  void RefreshControls();

  PrefsData& m_workingCopy;
  mfc::CButton m_optionA;
  mfc::CButton m_optionB;
  mfc::CButton m_optionC;
  mfc::CButton m_restoreButton;
  mfc::CButton m_cancelButton;
  mfc::CButton m_okButton;
  const char* m_caption;
};

// A holder whose only virtual operation is its destructor.
class PrefsDialog {
 public:
  virtual ~PrefsDialog() = default;
};

// Runs the dialog modally on the working copy; after OK the copy replaces the target. 0 after OK,
// 1 after Cancel, -1 when the dialog did not run.
int32_t RunPrefsDialog(PrefsData& target, PrefsData& workingCopy);

}  // namespace kaleidon
