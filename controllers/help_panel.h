// The help panel: the third shared floating panel, showing the plug-in's local help pages (the
// folder "KALEIDON6_Help" beside the plug-in file, one page per topic) in an HTML view with index,
// back, forward, print and browser buttons. Every feature's "?" button picks its help row; the
// core keeps the row and asks the panel to show it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controllers/controllers.h"
#include "platform/mfc/mfc.h"

namespace kaleidon {

constexpr int32_t kHelpViewTemplateId = 648;
constexpr char kHelpFolderName[] = "KALEIDON6_Help";
constexpr int16_t kHelpIndexRow = 0;
constexpr int16_t kHelpBrowserRow = 43;

// The page of each help row (the file name without ".html"); null for a row without a page.
extern const std::array<const char*, 44> HelpRowTable;

class HelpCtrlr;

// The path of the page of `row` beside the plug-in, as UTF-8 and, for the browser, as a URL.
// False, having told the user when the file is missing, when the page cannot be shown.
bool HelpPagePath(int16_t row, std::string& path, std::u16string* url);

// The id of the embedded web view in the help panel and in the effect dialogs: one that no
// dialog template gives to a control of its own.
constexpr int32_t kHelpHtmlViewId = 1960;

// The embedded web view; it draws nothing of its own.
class HelpHtmlView : public mfc::CHtmlView {
 public:
  void OnDraw(mfc::CDC* dc) override {}
};

class HelpViewController : public mfc::CDialogEx {
 public:
  explicit HelpViewController(HelpCtrlr* controller);
  ~HelpViewController() override;

  // Shows the row the help parameters hold in the embedded view and gives the keyboard back to
  // the application window.
  void UpdateView(int32_t reason);
  // Shows the page of `row` in the embedded view, or with `external` in the user's web browser.
  // Nothing without the view or for a row without a page; a missing page file is reported.
  void ShowTopic(int16_t row, bool external);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  void PostNcDestroy() override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnIndex();
  void OnBack();
  void OnForward();
  void OnPrint();
  void OnBrowser();

  DECLARE_MESSAGE_MAP()

 private:
  void FocusApplication();

  HelpCtrlr* m_controller;
  win::Window m_applicationWindow = nullptr;
  mfc::CButton m_indexButton;
  mfc::CButton m_backButton;
  mfc::CButton m_forwardButton;
  mfc::CButton m_printButton;
  mfc::CButton m_browserButton;
  mfc::CStatic m_frame;
  std::unique_ptr<HelpHtmlView> m_htmlView;
};

class HelpCtrlr : public KALEIDON4PanelCtrlr {
 public:
  // Builds the controller, the help panel (on first use) and its view; the address of the help
  // parameters (the row shown, 0 at first) goes to *helpParams. Throws sdk::HostError when the
  // panel or the view cannot be made.
  explicit HelpCtrlr(int16_t** helpParams);
  ~HelpCtrlr() override;

  // The view and its web view grow with the panel.
  void ResizeViewBy(int32_t dx, int32_t dy) override;

  int16_t* helpParams = nullptr;
  int16_t** helpParamsHolder = nullptr;  // where the core keeps the address
};

// The browser the user chose for https addresses, from the registry: the program's path in
// `path`. 0, or -1 when it cannot be read or does not fit 303 UTF-16 units.
int32_t FindDefaultBrowser(std::u16string& path);

// The help controller's factory and the row its view shows, for the plug-in's factory table.
KALEIDON4PanelCtrlr* NewHelpCtrlr(int16_t** helpParams);
void ShowHelpCtrlrRow(KALEIDON4PanelCtrlr& helpCtrlr, int16_t row);

}  // namespace kaleidon
