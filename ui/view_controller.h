// The base of every option view inside a shared floating host panel: a modeless dialog made from a
// template as a child of the panel's window. It binds the help button "?" (1055), remembers the
// host application's window, keeps Enter and Escape from closing the panel (Enter hands the
// keyboard back to the document window), and ends with Cancel the way every dialog here does.
// Concrete views delete themselves once their window is gone (PostNcDestroy: delete this).
// Its length fields keep lengths in points and show them in the document's ruler unit.
#pragma once

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/mfc/mfc.h"

namespace kaleidon {

constexpr int32_t kHelpButtonId = 1055;

// What every view and dialog of the plug-in does on OK and on Cancel.
void EndDialogWithOk(mfc::CDialog& dialog);
void EndDialogWithCancel(mfc::CDialog& dialog);

class KALEIDON4ViewController : public mfc::CDialogEx {
 public:
  KALEIDON4ViewController(int32_t templateId, mfc::CWnd* parent);
  ~KALEIDON4ViewController() override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool PreTranslateMessage(win::Msg* m) override;
  bool OnInitDialog() override;
  void OnCancel() override;

  // The host application's window, by handle (no object is kept for a window the plug-in does
  // not own); null until the dialog is initialised or when the host gives none.
  win::Window m_applicationWindow = nullptr;
  mfc::CButton m_helpButton;

  DECLARE_MESSAGE_MAP()
};

// The views' length fields, which keep lengths in points.
// Reads the length in a field, typed in the unit it names or else in the document's ruler unit,
// holds it to min..max points and shows it again in the ruler unit (the old value when the text
// is no length). Answers whether *points took a value read; a text left as the field showed it
// keeps a value in range as it is, so passing through a field never rounds it to the decimals
// shown.
bool ReadLength(mfc::CWnd& edit, double min, double max, int32_t precision, double* points);
// A click of a length field's spin: `amount` is added to the number the field starts with (with
// `wholePart`, to its whole-number part), in the unit it is shown in (the text after the number
// stays). The caller then reads the field.
void StepLength(mfc::CWnd& edit, double amount, int32_t precision, bool wholePart = false);

// Moves a slider or dial as its scroll message says.
void ScrollSlider(mfc::CSliderCtrl& slider, uint32_t code, uint32_t position);

// Handlers of views and dialogs run in window procedures: a host error ends the handler with its
// alert.
template <class Body>
void GuardedHandler(Body&& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

}  // namespace kaleidon
