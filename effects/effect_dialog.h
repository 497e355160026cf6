// EffectDialogController: the frame every effect's modal dialog shares: the preview box, the
// edge toggle, reset, the flyout button with the preset menu, OK and Cancel, the Alt hint line and
// the "?" help pane, an embedded page view the dialog shows by widening itself. Each effect's
// dialog derives from it, binds its own controls and calls its controller for every change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controllers/help_panel.h"
#include "platform/mfc/mfc.h"
#include "ui/owner_drawn_controls.h"
#include "ui/view_controller.h"

namespace kaleidon {

class EffectCtrlr;

// Reasons for UpdateControls.
constexpr int32_t kEffectDialogOpened = 1;
constexpr int32_t kEffectPresetChosen = 2;
constexpr int32_t kEffectPresetApplied = 4;

// Control ids every effect dialog template has.
enum EffectDialogControl : int32_t {
  kEffectHelpButton = 1055,
  kEffectPreviewBox = 1432,
  kEffectFlyoutButton = 1433,
  kEffectResetButton = 1821,
  kEffectSeparator = 1909,
  kEffectHelpFrame = 1920,
  kEffectHintLine = 1942,
  kEffectEdgeToggle = 1947,
};

class EffectDialogController : public mfc::CDialogEx {
 public:
  EffectDialogController(int32_t templateId, EffectCtrlr& controller);
  ~EffectDialogController() override;

  // Refreshes every control of the effect from the working record.
  virtual void UpdateControls(int32_t reason) {}
  // Widens the dialog to the help pane, or narrows it back.
  void ShowHelpPane(bool show);
  // Shows the page of the help row in the help view.
  void ShowHelpTopic(int16_t row);
  // "?": the effect's page and the wide dialog, or the narrow one again.
  void OnHelpClicked(int16_t row);

  // The menu of the flyout button (its popup holds the presets); null before the dialog opened.
  win::Menu flyoutMenu() const { return m_flyoutMenu; }

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  // When the preview box is ticked: the controller's preview.
  void Preview();
  // The dialog's title from UTF-8, cut to the 127 units a title holds.
  void SetTitle(const std::string& title);
  EffectCtrlr& m_controller;

  void OnResetClicked();
  void OnPreviewClicked();
  void OnEdgesClicked();
  void OnFlyoutClicked();
  void OnOKClicked();
  void OnCancelClicked();
  void OnFlyoutCommand(int32_t item);
  void OnSize(uint32_t type, int32_t cx, int32_t cy);
  void OnGetMinMaxInfo(win::MinMaxInfo* info);

  DECLARE_MESSAGE_MAP()

 private:
  // Ends the dialog: its position goes to the controller and the edge display back as it was.
  void Finish(intptr_t result);
  void LabelEdgeToggle(bool edgesShown);
  // Loads preset `index` into the controller's record for the flyout menu, refreshes the controls
  // and previews.
  void LoadFlyoutPreset(int16_t index);

  mfc::CButton m_previewBox;
  mfc::CButton m_edgeToggle;
  mfc::CButton m_resetButton;
  mfc::CButton m_cancelButton;
  mfc::CButton m_okButton;
  ZBTBitmapButton m_flyoutButton;
  mfc::CButton m_helpButton;
  mfc::CStatic m_hintLine;
  mfc::CStatic m_separator;
  mfc::CStatic m_helpFrame;
  std::unique_ptr<HelpHtmlView> m_helpView;
  win::Menu m_flyoutMenu = nullptr;
  int32_t m_fullWidth = 0;
  int32_t m_narrowWidth = 0;
  bool m_edgesShownAtOpen = true;
  // Sizes recorded when the dialog opened: the window (the smallest it may be made) and the
  // client area; the current client size, for the help view's resizing.
  win::Size m_minTrackSize{};
  win::Size m_openClientSize{};
  win::Size m_clientSize{};
};

}  // namespace kaleidon
