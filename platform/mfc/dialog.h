// Dialogs of the class library: made from a template of the plug-in's resources, modeless (Create)
// or modal (DoModal), with data exchange binding controls to objects.
#pragma once

#include "platform/mfc/wnd.h"

namespace mfc {

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  bool m_bSaveAndValidate;
};

// Binds the control of the dialog to the object (subclassing it) the first time. A missing
// control is a fault of the template or the code: std::logic_error.
void DDX_Control(CDataExchange* dx, int32_t id, CWnd& control);

class CDialog : public CWnd {
 public:
  CDialog(int32_t templateId, CWnd* parent);
  ~CDialog() override;

  // Makes the dialog modeless as a child (or owned pop-up) of the parent.
  bool Create(int32_t templateId, CWnd* parent);
  // Runs the dialog modally over the parent (or the active window) and answers how it ended;
  // -1 when it could not be made.
  virtual intptr_t DoModal();
  void EndDialog(intptr_t result);
  bool UpdateData(bool saveAndValidate = true);

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx) {}
  // Keyboard and mouse messages for the dialog get the dialog keys (Tab, arrows, Enter, Escape).
  bool PreTranslateMessage(win::Msg* m) override;
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

  int32_t m_nIDHelp = 0;

 protected:
  int32_t m_templateId;
  CWnd* m_pParentWnd;
  bool m_modal = false;

  DECLARE_MESSAGE_MAP()

 private:
  friend win::LResult dialogCreationProc(win::Window, uint32_t, win::WParam, win::LParam);
};

class CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;

  DECLARE_MESSAGE_MAP()
};

}  // namespace mfc
