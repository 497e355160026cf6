// The About box: the product name, its version and two buttons that open the product's web pages
// (each button carries its address as its caption). Modal; it ends with OK, Escape or its close
// box.
#pragma once

#include "platform/mfc/mfc.h"

namespace kaleidon {

constexpr int32_t kAboutTemplateId = 645;
constexpr int32_t kAboutVersionId = 1281;
constexpr int32_t kAboutProductLinkId = 1039;
constexpr int32_t kAboutSupportLinkId = 1040;

class AboutDialogController : public mfc::CDialogEx {
 public:
  AboutDialogController();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnProductLink();
  void OnSupportLink();

  DECLARE_MESSAGE_MAP()
};

// Builds the About box, runs it modally and destroys it, all in its constructor.
class AboutDialog {
 public:
  AboutDialog();
  virtual ~AboutDialog() = default;
};

// The flyout item "このプラグインについて..." of every shared panel and effect dialog: the About box,
// modal, gone when it returns.
void ShowAboutBox();

// Asks the host to open the address written on the button, when the host can open web addresses.
void OpenLinkFromButton(mfc::CWnd* dialog, int32_t buttonId);
// Sets the control's text from UTF-8, or from the platform code page when the bytes are not
// UTF-8; at most 127 UTF-16 units (a UTF-8 text longer than that leaves the control empty).
void SetDlgItemTextUtf8(mfc::CWnd* dialog, const char* text, int32_t controlId);

}  // namespace kaleidon
