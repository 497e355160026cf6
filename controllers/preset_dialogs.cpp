/*
 * Runs the two modal dialogs of the preset manager: the editor, which lists a controller's user
 * presets, and the import dialog, which lists the names found in an import file. The editor
 * registers itself and its owning controller in the PresetManager. Add, delete, export, import,
 * rename and move are handed to the manager, and after each successful change Refresh asks the
 * manager to fill the list again. Both dialogs save and restore modalDialogFlag and disable the
 * application and owner windows while they run. The import dialog is opened on top of the editor,
 * and only the editor is enabled again when it closes.
 */
#include "controllers/preset_dialogs.h"

#include <clocale>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "controllers/controllers.h"
#include "controllers/preset_manager.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/text_encoding.h"
#include "suites/host_suites.h"
#include "ui/host_ui.h"
#include "ui/ui_resources.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kCloseId = 1708;
constexpr int32_t kExportId = 1709;
constexpr int32_t kImportId = 1710;
constexpr int32_t kAddId = 1711;
constexpr int32_t kDeleteId = 1712;
constexpr int32_t kReorderId = 1713;
constexpr int32_t kDragListId = 1714;
constexpr int32_t kMultiListId = 1715;
constexpr int32_t kHintId = 1716;
constexpr int32_t kImportListId = 1059;

// A bitmap of -1 means the button has no separate image for its disabled state.
struct BitmapButtonSpec {
  int32_t bitmap;
  int32_t disabledBitmap;
  const char16_t* toolTip;
};
constexpr BitmapButtonSpec kExportSpec{648, 845, u"選択プリセットをエクスポート"};
constexpr BitmapButtonSpec kImportSpec{649, -1, u"外部プリセットからインポート"};
constexpr BitmapButtonSpec kAddSpec{650, -1, u"新規プリセットを追加"};
constexpr BitmapButtonSpec kDeleteSpec{651, 846, u"選択プリセットを削除"};

constexpr char16_t kCaptionSuffix[] = u" プリセット";
// Caps the editor's caption, in UTF-16 units.
constexpr size_t kMaxCaptionUnits = 128;
constexpr size_t kMaxRowNameBytes = 1021;

// The client size of the editor when it opened: where resizing starts from and the least size.
int32_t gEditorWidth = 0;
// Zero until the editor's OnInitDialog stores its size; OnSize does nothing while the width is
// zero. Because these are file-level values, every editor shares them.
int32_t gEditorHeight = 0;

// Null when the host UI suite, or its applicationWindow entry, is missing.
win::Window ApplicationWindow() { return sHostUi && sHostUi->applicationWindow ? sHostUi->applicationWindow() : nullptr; }

void EnableIfWindow(win::Window w, bool enable) {
  if (w != nullptr && win::isWindow(w)) win::enableWindow(w, enable);
}

// An aspect ratio of 0 is set on each button before it is redrawn with its new bitmaps.
void SetUpBitmapButton(ZBTBitmapButton& button, const BitmapButtonSpec& spec) {
  button.m_bitmapId = spec.bitmap;
  button.m_disabledBitmapId = spec.disabledBitmap;
  button.m_aspectRatio = 0;
  button.RedrawWindow();
}

std::u16string CutUnits(std::u16string text, size_t units) {
  if (text.size() > units) {
    // If the cut leaves a lone high surrogate at the end, it is dropped as well, so a cut at 128
    // units can give 127 units and never half a character.
    text.resize(units);
    if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  }
  return text;
}

void FillRows(mfc::CListBox& list, std::span<const std::string> names) {
  // Rows are deleted from the last one down, so the indices still to be deleted stay valid.
  for (int32_t row = list.GetCount() - 1; row >= 0; --row) list.DeleteString(row);
  for (const std::string& name : names) list.AddString(win::utf16(name));
}

}  // namespace

// For a panel controller this is the panel's native window; for any other controller it is its
// view's window. The result is null without an owner, window or panel, or when the host call
// fails.
win::Window PresetOwnerWindow(const KALEIDON4Ctrlr* owner) {
  if (owner == nullptr) return nullptr;
  if (const auto* panelOwner = dynamic_cast<const KALEIDON4PanelCtrlr*>(owner)) {
    win::Window window = nullptr;
    if (panelOwner->panel == nullptr || sPanel->getPlatformWindow(panelOwner->panel, &window) != sdk::kNoError) {
      return nullptr;
    }
    return window;
  }
  return owner->view != nullptr ? owner->view->m_hWnd : nullptr;
}

// ---- the preset editor ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(PresetDialogController, mfc::CDialogEx)
  ON_BN_CLICKED(kCloseId, &PresetDialogController::OnOK)
  ON_LBN_SELCHANGE(kDragListId, &PresetDialogController::OnSelectionChange)
  ON_LBN_SELCHANGE(kMultiListId, &PresetDialogController::OnSelectionChange)
  ON_LBN_DBLCLK(kDragListId, &PresetDialogController::OnDoubleClick)
  ON_LBN_DBLCLK(kMultiListId, &PresetDialogController::OnDoubleClick)
  ON_MESSAGE(kDragListDropMessage, &PresetDialogController::OnDrop)
  ON_BN_CLICKED(kReorderId, &PresetDialogController::OnReorder)
  ON_BN_CLICKED(kExportId, &PresetDialogController::OnExport)
  ON_BN_CLICKED(kImportId, &PresetDialogController::OnImport)
  ON_BN_CLICKED(kAddId, &PresetDialogController::OnAdd)
  ON_BN_CLICKED(kDeleteId, &PresetDialogController::OnDelete)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

PresetDialogController::PresetDialogController(PresetManager& manager, KALEIDON4Ctrlr* owner, mfc::CWnd* ownerWindow)
    : mfc::CDialogEx(kPresetEditorTemplateId, ownerWindow), m_manager(manager), m_owner(owner),
      m_ownerWindow(ownerWindow) {
  EnsureDialogTemplates();
}

void PresetDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kDragListId, m_dragList);
  mfc::DDX_Control(dx, kMultiListId, m_multiList);
  mfc::DDX_Control(dx, kReorderId, m_reorderBox);
  mfc::DDX_Control(dx, kHintId, m_hint);
  mfc::DDX_Control(dx, kExportId, m_exportButton);
  mfc::DDX_Control(dx, kImportId, m_importButton);
  mfc::DDX_Control(dx, kAddId, m_addButton);
  mfc::DDX_Control(dx, kDeleteId, m_deleteButton);
}

bool PresetDialogController::PreTranslateMessage(win::Msg* m) {
  // Mouse moves are forwarded to the tooltip control, which needs them to show the button tips.
  if (m->message == win::msg::MouseMove) m_toolTip.RelayEvent(m);
  return mfc::CDialogEx::PreTranslateMessage(m);
}

bool PresetDialogController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  std::setlocale(LC_ALL, "jpn");
  win::Rect client{};
  GetClientRect(&client);
  // The opening client size becomes both the starting point for resizing and the smallest size the
  // editor can be dragged to.
  gEditorWidth = client.width();
  gEditorHeight = client.height();

  SetUpBitmapButton(m_exportButton, kExportSpec);
  SetUpBitmapButton(m_importButton, kImportSpec);
  SetUpBitmapButton(m_addButton, kAddSpec);
  SetUpBitmapButton(m_deleteButton, kDeleteSpec);
  m_toolTip.Create(this);
  m_toolTip.AddTool(&m_exportButton, kExportSpec.toolTip);
  m_toolTip.AddTool(&m_importButton, kImportSpec.toolTip);
  m_toolTip.AddTool(&m_addButton, kAddSpec.toolTip);
  m_toolTip.AddTool(&m_deleteButton, kDeleteSpec.toolTip);
  m_toolTip.Activate(true);

  // The editor always opens in multi-select mode, with the drag list hidden and the multi-select
  // list current.
  m_reorderBox.SetCheck(win::button::Unchecked);
  m_dragList.ShowWindow(win::Show::Hide);
  m_multiList.ShowWindow(win::Show::Show);
  m_currentList = &m_multiList;

  if (dynamic_cast<KALEIDON4PanelCtrlr*>(m_owner) != nullptr) {
    if (const win::Window panelWindow = PresetOwnerWindow(m_owner)) {
      // A panel owner's title with the " プリセット" suffix becomes the editor's caption, cut to 128
      // units.
      SetWindowText(CutUnits(win::windowText(panelWindow) + kCaptionSuffix, kMaxCaptionUnits));
    }
  }
  // The manager learns which editor and which controller are current, so that its list refresh and
  // the import dialog can reach them.
  m_manager.editor = m_hWnd;
  m_manager.owner = m_owner;
  // Without an owner the list is only cleared, and the export and delete buttons are disabled.
  if (m_owner != nullptr) {
    m_manager.RefreshPresetList(false, true);
  } else {
    FillList({});
  }
  return true;
}

void PresetDialogController::OnOK() { EndDialogWithOk(*this); }

void PresetDialogController::OnCancel() { EndDialogWithCancel(*this); }

std::vector<int16_t> PresetDialogController::GetSelection() const {
  std::vector<int16_t> rows;
  // In reorder mode the drag list allows a single row, so the result has at most one row.
  if (Reordering()) {
    const int32_t row = m_dragList.GetCurSel();
    if (row >= 0) rows.push_back(static_cast<int16_t>(row));
    return rows;
  }
  // In multi-select mode up to kMaxSelection selected rows are read into a buffer of
  // kSelectionCapacity entries. Each row is narrowed to int16_t.
  std::vector<int32_t> selected(kSelectionCapacity);
  const int32_t count = m_multiList.GetSelItems(kMaxSelection, selected.data());
  for (int32_t i = 0; i < count; ++i) rows.push_back(static_cast<int16_t>(selected[static_cast<size_t>(i)]));
  return rows;
}

void PresetDialogController::ClearList(mfc::CListBox& list) {
  for (int32_t row = list.GetCount() - 1; row >= 0; --row) list.DeleteString(row);
}

void PresetDialogController::FillList(std::span<const std::string> names) {
  ClearList(*m_currentList);
  FillRows(*m_currentList, names);
  // The drag list takes a single selection and the multi-select list takes SetSel(-1, false), so
  // either list ends up with nothing selected.
  if (Reordering()) {
    m_currentList->SetCurSel(-1);
  } else {
    m_currentList->SetSel(-1, false);
  }
  // A freshly filled list has no selection, so export and delete start disabled; UpdateButtons
  // enables them when rows are chosen.
  m_exportButton.EnableWindow(false);
  m_deleteButton.EnableWindow(false);
}

bool PresetDialogController::Reordering() const { return m_reorderBox.GetCheck() == win::button::Checked; }

void PresetDialogController::Refresh() { m_manager.RefreshPresetList(true, true); }

void PresetDialogController::UpdateButtons() {
  const bool chosen = Reordering() ? m_currentList->GetCurSel() >= 0 : m_currentList->GetSelCount() > 0;
  m_exportButton.EnableWindow(chosen);
  m_deleteButton.EnableWindow(chosen);
}

void PresetDialogController::OnSelectionChange() {
  const int32_t row = m_currentList->GetCurSel();
  // Holding Alt while a row is selected sends that row's current text, cut to 1021 UTF-8 bytes on
  // a character boundary, to UpdatePreset for that row. The list is refreshed only if that
  // succeeds.
  if (row >= 0 && win::keyState(win::key::Alt) < 0) {
    std::u16string text;
    m_currentList->GetText(row, text);
    std::string name = win::utf8(text);
    name.resize(Utf8PrefixLength(name, kMaxRowNameBytes));
    if (m_manager.UpdatePreset(name, row) == sdk::kNoError) Refresh();
  }
  UpdateButtons();
}

void PresetDialogController::OnDoubleClick() {
  const int32_t row = m_currentList->GetCurSel();
  // The row number is passed as the preset index, since user presets start at 0.
  if (row >= 0 && m_owner != nullptr) m_owner->ApplyPreset(static_cast<PresetIndex>(row));
}

win::LResult PresetDialogController::OnDrop(win::WParam, win::LParam lp) {
  const auto* drop = reinterpret_cast<const DragListDrop*>(lp);
  // A drop that has no data, uses a negative index or lands where it started is ignored. Otherwise
  // the manager moves the preset and the list is filled again.
  if (drop != nullptr && drop->source >= 0 && drop->destination >= 0 && drop->source != drop->destination &&
      m_manager.MovePreset(drop->source, drop->destination) == sdk::kNoError) {
    Refresh();
  }
  return 0;
}

void PresetDialogController::OnReorder() {
  // The checkbox has already changed state when this runs, so the list that has just gone out of
  // use is hidden and emptied.
  mfc::CListBox& hidden = Reordering() ? static_cast<mfc::CListBox&>(m_multiList) : m_dragList;
  hidden.ShowWindow(win::Show::Hide);
  ClearList(hidden);
  m_currentList = Reordering() ? static_cast<mfc::CListBox*>(&m_dragList) : &m_multiList;
  m_currentList->ShowWindow(win::Show::Show);
  // The newly shown list starts empty and is filled again through the manager.
  Refresh();
}

void PresetDialogController::OnExport() {
  const std::vector<int16_t> rows = GetSelection();
  if (rows.empty()) return;
  // The editor is disabled while the manager works, and EndOperation turns it back on.
  EnableWindow(false);
  m_manager.ExportPresets(rows);
  EndOperation();
}

void PresetDialogController::OnImport() {
  EnableWindow(false);
  // The manager may open the import dialog from here, which is why the editor is registered in the
  // manager.
  const sdk::ErrorCode error = m_manager.ImportPresets();
  EndOperation();
  if (error == sdk::kNoError) Refresh();
}

void PresetDialogController::OnAdd() {
  // The current row count is passed to the manager as the position of the new preset.
  const int32_t count = m_currentList->GetCount();
  EnableWindow(false);
  std::string name;
  const sdk::ErrorCode error = m_manager.AddPreset(name, count);
  EndOperation();
  if (error == sdk::kNoError) Refresh();
}

void PresetDialogController::OnDelete() {
  const std::vector<int16_t> rows = GetSelection();
  if (rows.empty()) return;
  EnableWindow(false);
  const sdk::ErrorCode error = m_manager.DeletePresets(rows);
  EndOperation();
  if (error == sdk::kNoError) Refresh();
}

// The application and owner windows are disabled again, because the editor is still modal over
// them; then the editor itself is enabled.
void PresetDialogController::EndOperation() {
  EnableIfWindow(ApplicationWindow(), false);
  if (m_ownerWindow != nullptr) EnableIfWindow(m_ownerWindow->m_hWnd, false);
  EnableWindow(true);
}

void PresetDialogController::OnSize(uint32_t type, int32_t cx, int32_t cy) {
  mfc::CDialogEx::OnSize(type, cx, cy);
  // Nothing happens before OnInitDialog has stored a size, or while the window is hidden.
  if (gEditorWidth == 0 || !IsWindowVisible()) return;
  win::Rect client{};
  GetClientRect(&client);
  // Only the change since the last size is applied. Growing from 400×300 to 450×320 widens both
  // lists by 50 and lengthens them by 20, moves the bottom controls down by 20, and stores
  // 450×320.
  const int32_t dx = client.width() - gEditorWidth;
  const int32_t dy = client.height() - gEditorHeight;
  gEditorWidth = client.width();
  gEditorHeight = client.height();
  // Both lists are resized, the hidden one included, so that switching modes shows a list that
  // fits.
  ResizeWindowBy(this, &m_dragList, dx, dy);
  ResizeWindowBy(this, &m_multiList, dx, dy);
  for (mfc::CWnd* below : std::initializer_list<mfc::CWnd*>{&m_hint, &m_reorderBox, &m_exportButton, &m_importButton,
                                                            &m_addButton, &m_deleteButton}) {
    // The hint, the checkbox and the buttons sit below the lists, so they only move vertically.
    MoveWindowBy(this, below, dy);
  }
}

void PresetDialogController::OnGetMinMaxInfo(win::MinMaxInfo* info) {
  // While the editor is visible, its smallest tracking size is the size last stored.
  if (IsWindowVisible()) info->minTrackSize = {gEditorWidth, gEditorHeight};
  mfc::CDialogEx::OnGetMinMaxInfo(info);
}

PresetDialog::PresetDialog(PresetManager& manager, KALEIDON4Ctrlr* owner) {
  // Opened from an effect dialog, the flag is already set and stays so for it.
  const int32_t outerFlag = modalDialogFlag;
  // The outer value is restored when the editor closes, so an effect dialog's flag outlives the
  // editor.
  modalDialogFlag = 1;
  const win::Window ownerWindow = PresetOwnerWindow(owner);
  const win::Window application = ApplicationWindow();
  {
    // The owner's native window, when there is one, becomes the editor's parent.
    PresetDialogController editor(manager, owner, ownerWindow != nullptr ? mfc::CWnd::FromHandle(ownerWindow) : nullptr);
    EnableIfWindow(application, false);
    EnableIfWindow(ownerWindow, false);
    // The application and owner windows stay disabled for the whole modal run.
    editor.DoModal();
    EnableIfWindow(ownerWindow, true);
    // An effect dialog runs modally itself: the application stays disabled under it.
    if (dynamic_cast<KALEIDON4PanelCtrlr*>(owner) != nullptr) EnableIfWindow(application, true);
    // The manager stops pointing at the editor once it has closed; its owner field is left as it
    // was.
    manager.editor = nullptr;
  }
  modalDialogFlag = outerFlag;
}

// ---- the import dialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ImportPresetDialogController, mfc::CDialogEx)
  ON_LBN_SELCHANGE(kImportListId, &ImportPresetDialogController::OnSelectionChange)
END_MESSAGE_MAP()

ImportPresetDialogController::ImportPresetDialogController(PresetManager& manager)
    : mfc::CDialogEx(kPresetImportTemplateId, nullptr), m_manager(manager) {
  EnsureDialogTemplates();
}

void ImportPresetDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kImportListId, m_list);
  mfc::DDX_Control(dx, win::kIdOk, m_okButton);
  mfc::DDX_Control(dx, win::kIdCancel, m_cancelButton);
}

bool ImportPresetDialogController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  std::setlocale(LC_ALL, "jpn");
  std::vector<std::string> names;
  // The import path is read only up to kImportPathSize bytes, or up to its first null.
  const std::string source(m_manager.importSource, strnlen(m_manager.importSource, PresetManager::kImportPathSize));
  // An unreadable file is reported to the user, and the dialog then opens with an empty list.
  if (ReadPresetNames(source, names) != sdk::kNoError) {
    ShowPresetFileAlert(source);
    names.clear();
  }
  // Names are converted for display before they are listed; the rows keep the order of the file.
  for (std::string& name : names) name = PresetNameForDisplay(name);
  FillRows(m_list, names);
  m_list.SetSel(-1, false);
  // OK starts disabled because nothing is selected yet; OnSelectionChange enables it only while a
  // row is selected.
  m_okButton.EnableWindow(false);
  return true;
}

void ImportPresetDialogController::OnSelectionChange() { m_okButton.EnableWindow(m_list.GetSelCount() > 0); }

void ImportPresetDialogController::OnOK() {
  // Up to kSelectionCapacity selected rows are read. An empty selection closes the dialog without
  // importing anything.
  std::vector<int32_t> selected(PresetDialogController::kSelectionCapacity);
  const int32_t count = m_list.GetSelItems(PresetDialogController::kSelectionCapacity, selected.data());
  std::vector<int16_t> rows;
  for (int32_t i = 0; i < count; ++i) rows.push_back(static_cast<int16_t>(selected[static_cast<size_t>(i)]));
  if (!rows.empty()) m_manager.ImportSelected(rows);
  EndDialogWithOk(*this);
}

void ImportPresetDialogController::OnCancel() { EndDialogWithCancel(*this); }

ImportPresetDialog::ImportPresetDialog(PresetManager& manager, int32_t& result) {
  const int32_t outerFlag = modalDialogFlag;
  modalDialogFlag = 1;
  const win::Window application = ApplicationWindow();
  EnableIfWindow(application, false);
  // The editor and the owner window are disabled as well as the application, so only the import
  // dialog takes input.
  EnableIfWindow(manager.editor, false);
  EnableIfWindow(PresetOwnerWindow(manager.owner), false);
  ImportPresetDialogController dialog(manager);
  const intptr_t ended = dialog.DoModal();
  // Only the editor is enabled again; the application and owner windows stay disabled, as they are
  // under the editor.
  EnableIfWindow(manager.editor, true);
  // The result is 0 for OK, 1 for Cancel and -1 for any other way of ending the dialog.
  result = ended == win::kIdOk ? 0 : ended == win::kIdCancel ? 1 : -1;
  modalDialogFlag = outerFlag;
}

}  // namespace kaleidon
