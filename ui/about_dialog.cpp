/*
 * Runs the About box and holds two text helpers. ShowAboutBox makes a temporary AboutDialog, whose
 * constructor runs an AboutDialogController modally. OnInitDialog writes the version line through
 * SetDlgItemTextUtf8. Each link button hands its own caption to OpenLinkFromButton, which passes
 * it to the host's sUrl suite once it converts to the platform code page and fits the address
 * limit.
 */
#include "ui/about_dialog.h"

#include <clocale>
#include <cstring>

#include "suites/host_suites.h"
#include "core/text_helpers.h"
#include "platform/win/text.h"
#include "ui/ui_resources.h"
#include "ui/view_controller.h"

namespace kaleidon {

namespace {

constexpr size_t kTextUnits = 127;  // a buffer of 128 units with its terminator
// The longest address, in platform code page bytes, that OpenLinkFromButton passes on.
constexpr size_t kAddressBytes = 127;
constexpr char kVersionLine[] = "Version " KALEIDON_VERSION;

}  // namespace

BEGIN_MESSAGE_MAP(AboutDialogController, mfc::CDialogEx)
  ON_BN_CLICKED(win::kIdOk, &AboutDialogController::OnOK)
  ON_BN_CLICKED(kAboutProductLinkId, &AboutDialogController::OnProductLink)
  ON_BN_CLICKED(kAboutSupportLinkId, &AboutDialogController::OnSupportLink)
END_MESSAGE_MAP()

AboutDialogController::AboutDialogController() : mfc::CDialogEx(kAboutTemplateId, nullptr) { EnsureDialogTemplates(); }

bool AboutDialogController::OnInitDialog() {
  mfc::CDialogEx::OnInitDialog();
  // Sets the C library's locale for the whole process, not only for this dialog.
  std::setlocale(LC_ALL, "jpn");
  SetDlgItemTextUtf8(this, kVersionLine, kAboutVersionId);
  return true;
}

void AboutDialogController::OnOK() { EndDialogWithOk(*this); }

void AboutDialogController::OnCancel() { EndDialogWithCancel(*this); }

void AboutDialogController::OnProductLink() { OpenLinkFromButton(this, kAboutProductLinkId); }

void AboutDialogController::OnSupportLink() { OpenLinkFromButton(this, kAboutSupportLinkId); }

// The controller lives on this stack frame, so it is gone as soon as DoModal returns.
AboutDialog::AboutDialog() {
  AboutDialogController controller;
  controller.DoModal();
}

void ShowAboutBox() { AboutDialog{}; }

void OpenLinkFromButton(mfc::CWnd* dialog, int32_t buttonId) {
  // All three checks must pass: the suite exists, it has the query, and the query answers yes.
  if (!sUrl || !sUrl->canOpenWebAddresses || !sUrl->canOpenWebAddresses()) return;
  std::u16string caption = dialog->GetDlgItemText(buttonId);
  if (caption.size() > kTextUnits) caption.resize(kTextUnits);
  // An address that has no form in the platform code page, or does not fit, is not opened cut.
  auto address = win::fromUtf16(win::kPlatformCodePage, caption);
  if (!address || address->empty() || address->size() > kAddressBytes) return;
  sUrl->openWebAddress(address->c_str());
}

void SetDlgItemTextUtf8(mfc::CWnd* dialog, const char* text, int32_t controlId) {
  std::u16string units;
  if (IsUtf8(text)) {
    units = win::utf16(text);
    if (units.size() > kTextUnits) units.clear();
  } else {
    std::string_view bytes(text);
    // The longest start of the bytes that reads as the platform code page, cut to the buffer.
    std::optional<std::u16string> converted;
    // Tries the whole bytes, then one byte fewer each time, and keeps the first start that
    // converts; when none does, the control gets empty text.
    for (size_t n = bytes.size(); !converted && n > 0; --n) converted = win::toUtf16(win::kPlatformCodePage, bytes.substr(0, n));
    if (converted) units = std::move(*converted);
    if (units.size() > kTextUnits) units.resize(kTextUnits);
  }
  dialog->SetDlgItemText(controlId, units);
}

}  // namespace kaleidon
