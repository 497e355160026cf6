/*
 * Runs the modal frame shared by every effect dialog and keeps an EffectCtrlr in step with it. On
 * opening it places the dialog, turns the preview on, loads the flyout menu and hands it to the
 * controller, and creates the help page view. The dialog has two widths: narrow, ending at the
 * separator, and full, showing the help pane. It can be resized only while wide, and OnSize then
 * grows the help view by each change of the client size. Every close goes through Finish, which
 * stores the dialog position in the controller and restores the edge display seen at opening.
 */
#include "effects/effect_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "effects/effect_ctrlr.h"
#include "core/app_context.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/menu.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "presets/preset_loading.h"
#include "suites/host_suites.h"
#include "ui/about_dialog.h"
#include "ui/ui_resources.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"
#include "controllers/preset_dialogs.h"
#include "core/globals.h"

namespace kaleidon {

namespace {

constexpr char16_t kHideEdges[] = u"境界線を隠す";
constexpr char16_t kShowEdges[] = u"境界線を表示";
constexpr char16_t kHint[] = u"* [OK] ボタンと同時に alt キープレスで結果に「アピアランスを分割」を適用します。";
constexpr int32_t kFlyoutBitmapId = 821;
constexpr int32_t kLastFlyoutCommand = 42035;

// Starts as true, so true is the result unless the view writes another value.
bool EdgesShown() {
  bool shown = true;
  sDocumentView->getShowEdges(nullptr, &shown);
  return shown;
}

}  // namespace

EffectDialogController::EffectDialogController(int32_t templateId, EffectCtrlr& controller)
    : mfc::CDialogEx(templateId, nullptr), m_controller(controller) {
  EnsureDialogTemplates();
}

// The controller's copy of the handle is cleared as well, so it never keeps a menu this dialog has
// destroyed.
EffectDialogController::~EffectDialogController() {
  if (m_flyoutMenu != nullptr) win::destroyMenu(m_flyoutMenu);
  m_controller.flyoutMenu = nullptr;
}

void EffectDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kEffectPreviewBox, m_previewBox);
  mfc::DDX_Control(dx, kEffectEdgeToggle, m_edgeToggle);
  mfc::DDX_Control(dx, kEffectResetButton, m_resetButton);
  mfc::DDX_Control(dx, win::kIdCancel, m_cancelButton);
  mfc::DDX_Control(dx, win::kIdOk, m_okButton);
  mfc::DDX_Control(dx, kEffectFlyoutButton, m_flyoutButton);
  mfc::DDX_Control(dx, kEffectHelpButton, m_helpButton);
  mfc::DDX_Control(dx, kEffectHintLine, m_hintLine);
  mfc::DDX_Control(dx, kEffectSeparator, m_separator);
  mfc::DDX_Control(dx, kEffectHelpFrame, m_helpFrame);
}

// The order matters: sizes are recorded before any move or narrowing, so m_minTrackSize and
// m_openClientSize describe the template's full window.
bool EffectDialogController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  // The process locale stays as it is: numbers are read and written with "." whatever it is.
  win::Rect window{}, client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  m_minTrackSize = {window.width(), window.height()};
  m_openClientSize = m_clientSize = {client.width(), client.height()};
  int16_t units = 0;
  gGlobals->rulerUnits = sDocument->getDocumentRulerUnits(&units) == sdk::kNoError ? units : 0;

  // A position never stored, or one off the screen, gives a centred dialog.
  const int32_t screenWidth = win::systemMetric(win::Metric::FullScreenWidth);
  const int32_t screenHeight = win::systemMetric(win::Metric::FullScreenHeight);
  int32_t left = m_controller.dialogLeft, top = m_controller.dialogTop;
  // A stored left of 1600 with a 1920-wide screen and a 400-wide window exceeds 1520, so the
  // dialog is centred at left 760. The top is checked only against the screen height.
  if (left < 0 || left > screenWidth - window.width() || top < 0 || top > screenHeight) {
    left = (screenWidth - window.width()) / 2;
    top = (screenHeight - window.height()) / 2;
  }
  // NoSize keeps the template size; only the position changes.
  SetWindowPos(nullptr, left, top, 0, 0, win::position::NoSize | win::position::NoZOrder);

  // The rect is read again because the move changed its left and top; only the width is kept.
  GetWindowRect(&window);
  m_fullWidth = window.width();
  win::Rect separator{};
  m_separator.GetWindowRect(&separator);
  ScreenToClient(&separator);
  // The narrow width ends just past the separator's left edge (client x plus 2), so everything to
  // its right is out of view until ShowHelpPane(true).
  m_narrowWidth = separator.left + 2;
  ShowHelpPane(false);

  m_previewBox.SetCheck(win::button::Checked);
  m_controller.previewOn = 1;
  // Filling in the checkbox and previewOn together keeps OnPreviewClicked and Preview consistent
  // from the first click.
  m_controller.UpdatePreview(true);

  m_flyoutButton.m_bitmapId = kFlyoutBitmapId;
  m_flyoutButton.m_disabledBitmapId = -1;
  m_flyoutButton.RedrawWindow();
  // The controller shares the handle but does not own it; the destructor destroys it.
  m_flyoutMenu = win::loadMenu(EnsureDialogTemplates(), kDialogFlyoutMenuId);
  m_controller.flyoutMenu = m_flyoutMenu;
  if (m_controller.presetManager != nullptr) {
    m_controller.presetManager->owner = &m_controller;
    m_controller.presetManager->RefreshPresetList();
  }

  // Kept so Finish can put the document's edge display back however the toggle was used.
  m_edgesShownAtOpen = EdgesShown();
  LabelEdgeToggle(m_edgesShownAtOpen);
  const bool live = m_controller.liveMode != 0;
  m_okButton.SetWindowText(live ? u"OK *" : u"OK");
  m_hintLine.SetWindowText(live ? kHint : u"");

  win::Rect frame{};
  m_helpFrame.GetWindowRect(&frame);
  ScreenToClient(&frame);
  auto view = std::make_unique<HelpHtmlView>();
  // If the view cannot be created, m_helpView stays null and every help method skips the view.
  if (view->Create(frame, this, kHelpHtmlViewId)) {
    view->OnInitialUpdate();
    m_helpView = std::move(view);
  }
  // The static frame only marks the view's place and size; it is hidden once the view covers it.
  m_helpFrame.ShowWindow(win::Show::Hide);
  return true;
}

void EffectDialogController::LabelEdgeToggle(bool edgesShown) {
  m_edgeToggle.SetWindowText(edgesShown ? kHideEdges : kShowEdges);
}

void EffectDialogController::ShowHelpPane(bool show) {
  win::Rect window{};
  GetWindowRect(&window);
  int32_t width = m_narrowWidth, height = window.height();
  if (show) {
    width = m_fullWidth;
    // Only the wide dialog is resizable; OnSize ignores sizes while the Resizable style is absent.
    ModifyStyle(win::dialog_style::ModalFrame, win::style::Resizable);
  } else {
    if (m_helpView != nullptr) {
      win::Rect frame{};
      m_helpFrame.GetWindowRect(&frame);
      // Narrowing puts the view back to the frame's size and resets m_clientSize, so the next
      // widening measures its size changes from the opening client size again.
      m_helpView->SetWindowPos(nullptr, 0, 0, frame.width(), frame.height(), win::position::NoMove | win::position::NoZOrder);
      m_clientSize = m_openClientSize;
    }
    // The height returns to the opening window height, undoing any vertical resizing done while
    // wide.
    height = m_minTrackSize.cy;
    ModifyStyle(win::style::Resizable, win::dialog_style::ModalFrame);
  }
  SetWindowPos(nullptr, 0, 0, width, height, win::position::NoMove | win::position::NoZOrder);
}

void EffectDialogController::ShowHelpTopic(int16_t row) {
  // A row out of range, or one whose table entry is null, shows nothing; so does a missing view or
  // a path HelpPagePath cannot build.
  if (m_helpView == nullptr || row < 0 || static_cast<std::size_t>(row) >= HelpRowTable.size() ||
      HelpRowTable[static_cast<std::size_t>(row)] == nullptr) {
    return;
  }
  std::string path;
  if (HelpPagePath(row, path, nullptr)) m_helpView->Navigate2(path);
}

void EffectDialogController::OnHelpClicked(int16_t row) {
  win::Rect window{};
  GetWindowRect(&window);
  // Any width below the full one counts as narrow, so the click opens the topic and widens; at
  // full width it narrows.
  if (window.width() < m_fullWidth) {
    ShowHelpTopic(row);
    ShowHelpPane(true);
  } else {
    ShowHelpPane(false);
  }
}

void EffectDialogController::Preview() {
  if (m_controller.previewOn) m_controller.UpdatePreview(true);
}

void EffectDialogController::SetTitle(const std::string& title) {
  constexpr std::size_t kMaxTitleUnits = 127;
  std::u16string units = win::utf16(title);
  // A 200-unit title becomes its first 127 units.
  if (units.size() > kMaxTitleUnits) units.resize(kMaxTitleUnits);
  SetWindowText(units);
}

void EffectDialogController::OnResetClicked() { m_controller.ApplyPreset(kDefaultSetting); }

void EffectDialogController::OnPreviewClicked() {
  // The flag follows the box. Unticking only stops later previews and does not undo the current
  // one.
  m_controller.previewOn = m_previewBox.GetCheck() == win::button::Checked ? 1 : 0;
  if (m_controller.previewOn) m_controller.UpdatePreview(true);
}

void EffectDialogController::OnEdgesClicked() {
  GuardedHandler([&] {
    // The state is read from the view on each click, so the toggle always flips the document's
    // actual setting.
    const bool shown = !EdgesShown();
    sdk::check(sDocumentView->setShowEdges(nullptr, shown));
    LabelEdgeToggle(shown);
    sdk::check(sDocumentView->redrawDocument());
  });
}

void EffectDialogController::OnFlyoutClicked() {
  const win::Menu popup = win::subMenu(m_flyoutMenu, 0);
  if (popup == nullptr) return;
  win::Rect button{};
  m_flyoutButton.GetWindowRect(&button);
  // The popup opens at the button's top-left corner in screen coordinates, and its commands come
  // back through OnFlyoutCommand.
  win::trackPopupMenu(popup, {button.left, button.top}, m_hWnd);
}

void EffectDialogController::Finish(intptr_t result) {
  win::Rect window{};
  GetWindowRect(&window);
  // Stored before EndDialog while the window still exists; OnInitDialog reuses it next time if it
  // is on screen.
  m_controller.dialogLeft = window.left;
  m_controller.dialogTop = window.top;
  sDocumentView->setShowEdges(nullptr, m_edgesShownAtOpen);
  EndDialog(result);
}

void EffectDialogController::OnOKClicked() {
  // A last live result that failed ends the edit as a Cancel, which takes it back.
  Finish(m_controller.lastLiveResult != sdk::kNoError ? win::kIdCancel : win::kIdOk);
}

void EffectDialogController::OnCancelClicked() { Finish(win::kIdCancel); }

void EffectDialogController::OnOK() { OnOKClicked(); }

void EffectDialogController::OnCancel() { OnCancelClicked(); }

void EffectDialogController::LoadFlyoutPreset(int16_t index) {
  LoadPresetOrAlert(CurrentPluginRef(), index, *m_controller.currentRecord);
  UpdateControls(kEffectPresetChosen);
  Preview();
}

void EffectDialogController::OnFlyoutCommand(int32_t item) {
  // The range handler hands the id over as a control id, sign-extended from 16 bits.
  const int32_t id = static_cast<uint16_t>(item);
  if (id == kCommandDefaultSetting) {
    LoadFlyoutPreset(kDefaultSetting);
  } else if (id == kCommandEditPresets) {
    if (m_controller.presetManager == nullptr) return;
    // The editor runs as a local object; afterwards the manager is bound to this controller again
    // and the flyout list is rebuilt from any edits.
    PresetDialog editor(*m_controller.presetManager, &m_controller);
    m_controller.presetManager->owner = &m_controller;
    m_controller.presetManager->RefreshPresetList();
  } else if (id == kCommandAbout) {
    ShowAboutBox();
  } else if (id >= kCommandFirstPreset) {
    // The preset items stand at positions 4 .. n - 3 (two items follow them); a command past them
    // names no preset.
    const win::Menu popup = win::subMenu(m_flyoutMenu, 0);
    const int32_t count = popup != nullptr ? win::menuItemCount(popup) : 0;
    // The first preset command maps to position 4 and preset index 0. With 9 menu items, positions
    // 4 to 6 are accepted (presets 0 to 2), and position 7 returns.
    const int32_t position = id - (kCommandFirstPreset - 4);
    if (position > count - 3) return;
    LoadFlyoutPreset(static_cast<int16_t>(position - 4));
  }
}

void EffectDialogController::OnSize(uint32_t type, int32_t cx, int32_t cy) {
  mfc::CDialogEx::OnSize(type, cx, cy);
  // Sizes arriving before opening, while hidden or while narrow are not tracked, so the view
  // changes only with user resizing of the wide dialog.
  if (m_clientSize.cx == 0 || !IsWindowVisible() || !(GetStyle() & win::style::Resizable)) return;
  if (m_helpView != nullptr) {
    win::Rect view{};
    m_helpView->GetWindowRect(&view);
    // The view takes the client-size change: growing from 600×400 to 700×450 makes it 100 wider
    // and 50 taller.
    m_helpView->SetWindowPos(nullptr, 0, 0, view.width() + cx - m_clientSize.cx, view.height() + cy - m_clientSize.cy,
                             win::position::NoMove | win::position::NoZOrder);
  }
  m_clientSize = {cx, cy};
}

void EffectDialogController::OnGetMinMaxInfo(win::MinMaxInfo* info) {
  // The opening window size is the smallest allowed while visible; before that the system default
  // applies.
  if (IsWindowVisible()) info->minTrackSize = {m_minTrackSize.cx, m_minTrackSize.cy};
}

BEGIN_MESSAGE_MAP(EffectDialogController, mfc::CDialogEx)
ON_BN_CLICKED(kEffectResetButton, &EffectDialogController::OnResetClicked)
ON_BN_CLICKED(kEffectPreviewBox, &EffectDialogController::OnPreviewClicked)
ON_BN_CLICKED(kEffectEdgeToggle, &EffectDialogController::OnEdgesClicked)
ON_BN_CLICKED(kEffectFlyoutButton, &EffectDialogController::OnFlyoutClicked)
ON_BN_CLICKED(win::kIdOk, &EffectDialogController::OnOKClicked)
ON_BN_CLICKED(win::kIdCancel, &EffectDialogController::OnCancelClicked)
ON_CONTROL_RANGE(0, kCommandDefaultSetting, kLastFlyoutCommand, &EffectDialogController::OnFlyoutCommand)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

}  // namespace kaleidon
