/*
 * Creates dialogs from templates in the resource module and binds each new window to its CDialog
 * through dialogCreationProc, which gets the object as the creation parameter. DoModal runs a
 * modal loop that offers each message to the application's PreTranslateMessage, then destroys the
 * window. OnInitDialog loads and OnOK saves data through DoDataExchange, where DDX_Control binds
 * each control once.
 */
#include "platform/mfc/dialog.h"

#include <stdexcept>
#include <string>

#include "platform/mfc/app.h"
#include "platform/win/dialog.h"

namespace mfc {

// The procedure a dialog starts with: at its first message it binds the window to the object that
// asked for it, then it is the standard procedure.
win::LResult dialogCreationProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp) {
  // The FromHandlePermanent check makes the binding happen once; after it the window gets
  // standardWindowProc directly, with the dialog layer's default procedure kept in m_superProc.
  if (message == win::msg::Create && !CWnd::FromHandlePermanent(w)) {
    auto info = reinterpret_cast<const win::CreateInfo*>(lp);
    auto dialog = reinterpret_cast<CDialog*>(info->param);
    dialog->Attach(w);
    dialog->m_superProc = win::defDialogProc;
    win::setWindowProc(w, standardWindowProc);
  }
  return standardWindowProc(w, message, wp, lp);
}

void DDX_Control(CDataExchange* dx, int32_t id, CWnd& control) {
  // A control already bound keeps its window, so repeated UpdateData calls never subclass it
  // again.
  if (control.m_hWnd) return;
  win::Window item = win::dialogItem(dx->m_pDlgWnd->m_hWnd, id);
  if (!item || !control.SubclassWindow(item))
    throw std::logic_error("dialog " + std::to_string(win::dialogTemplateId(dx->m_pDlgWnd->m_hWnd)) +
                           " has no control " + std::to_string(id) + " to bind");
}

CDialog::CDialog(int32_t templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

bool CDialog::Create(int32_t templateId, CWnd* parent) {
  m_templateId = templateId;
  m_pParentWnd = parent;
  m_modal = false;
  win::Window w = win::createDialog(AfxGetResourceHandle(), templateId, parent ? parent->m_hWnd : nullptr,
                                    dialogCreationProc, reinterpret_cast<win::LParam>(this));
  return w != nullptr;
}

intptr_t CDialog::DoModal() {
  // Without a parent the active window is the owner, and the owner is always raised to its
  // top-level window.
  win::Window owner = m_pParentWnd ? m_pParentWnd->m_hWnd : win::activeWindow();
  owner = win::topLevelOf(owner);
  m_modal = true;
  win::Window w = win::createDialog(AfxGetResourceHandle(), m_templateId, owner, dialogCreationProc,
                                    reinterpret_cast<win::LParam>(this));
  if (!w) {
    m_modal = false;
    return -1;
  }
  intptr_t result = win::runModalLoop(w, owner, [](win::Msg& m) { return AfxGetApp()->PreTranslateMessage(&m); });
  // The window is destroyed here only if it still exists when the loop ends.
  if (win::isWindow(w)) win::destroyWindow(w);
  m_modal = false;
  return result;
}

void CDialog::EndDialog(intptr_t result) { win::endDialog(m_hWnd, result); }

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return true;
}

bool CDialog::OnInitDialog() { return UpdateData(false); }

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(win::kIdOk);
}

void CDialog::OnCancel() { EndDialog(win::kIdCancel); }

bool CDialog::PreTranslateMessage(win::Msg* m) {
  // Only keyboard and mouse messages in these ranges, aimed at the dialog or one of its children,
  // go to dialog-message processing.
  bool input = (m->message >= win::msg::KeyDown && m->message <= win::msg::SysKeyUp) ||
               (m->message >= win::msg::MouseMove && m->message <= win::msg::LButtonDoubleClick);
  if (!input || !m_hWnd) return false;
  if (m->window != m_hWnd && !win::isChildOf(m_hWnd, m->window)) return false;
  return win::isDialogMessage(m_hWnd, *m);
}

bool CDialog::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  if (message == win::msg::InitDialog) {
    *result = OnInitDialog() ? 1 : 0;
    return true;
  }
  return CWnd::OnWndMsg(message, wp, lp, result);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(win::kIdOk, &CDialog::OnOK)
  ON_COMMAND(win::kIdCancel, &CDialog::OnCancel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

}  // namespace mfc
