#include "ui/view_controller.h"

#include <clocale>

#include "ui/host_ui.h"
#include "ui/ui_resources.h"

namespace kaleidon {

void EndDialogWithOk(mfc::CDialog& dialog) { dialog.EndDialog(win::kIdOk); }

void EndDialogWithCancel(mfc::CDialog& dialog) { dialog.EndDialog(win::kIdCancel); }

KALEIDON4ViewController::KALEIDON4ViewController(int32_t templateId, mfc::CWnd* parent)
    : mfc::CDialogEx(templateId, parent) {
  EnsureDialogTemplates();
}

KALEIDON4ViewController::~KALEIDON4ViewController() = default;

void KALEIDON4ViewController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kHelpButtonId, m_helpButton);
}

bool KALEIDON4ViewController::PreTranslateMessage(win::Msg* m) {
  if (m->message == win::msg::KeyDown && m->wParam == win::key::Enter) {
    // Enter never presses a button of a panel: the field loses the focus (and checks its value)
    // and typing goes back to the document.
    if (win::isWindow(m_applicationWindow)) win::setFocus(m_applicationWindow);
    return true;
  }
  if (m->message == win::msg::KeyDown && m->wParam == win::key::Escape) return true;
  return mfc::CDialogEx::PreTranslateMessage(m);
}

bool KALEIDON4ViewController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  std::setlocale(LC_ALL, "jpn");
  if (sHostUi && sHostUi->applicationWindow) m_applicationWindow = sHostUi->applicationWindow();
  return true;
}

void KALEIDON4ViewController::OnCancel() { EndDialogWithCancel(*this); }

BEGIN_MESSAGE_MAP(KALEIDON4ViewController, mfc::CDialogEx)
END_MESSAGE_MAP()

}  // namespace kaleidon
