// The preset editor (template 647) and the preset import dialog (template 646): modal dialogs that
// show preset names and collect the user's choices. Every file operation is the PresetManager's;
// applying a preset is the owner controller's ApplyPreset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class KALEIDON4Ctrlr;
struct PresetManager;

constexpr int32_t kPresetEditorTemplateId = 647;
constexpr int32_t kPresetImportTemplateId = 646;

class PresetDialogController : public mfc::CDialogEx {
 public:
  static constexpr int kSelectionCapacity = 1032;
  static constexpr int kMaxSelection = 1024;

  PresetDialogController(PresetManager& manager, KALEIDON4Ctrlr* owner, mfc::CWnd* ownerWindow);

  // The rows chosen: in reorder mode the drag list's current row (none without one), otherwise
  // the selected rows of the multi-select list in ascending order (at most kMaxSelection).
  std::vector<int16_t> GetSelection() const;
  void ClearList(mfc::CListBox& list);
  // Replaces the current list's rows by the names (UTF-8), none selected; export and delete are
  // disabled until rows are chosen.
  void FillList(std::span<const std::string> names);
  // The text the tooltip shows now (empty when none).
  std::u16string ToolTipText() const { return m_toolTip.ShownText(); }

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool PreTranslateMessage(win::Msg* m) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnSelectionChange();
  void OnDoubleClick();
  win::LResult OnDrop(win::WParam wp, win::LParam lp);
  void OnReorder();
  void OnExport();
  void OnImport();
  void OnAdd();
  void OnDelete();
  void OnSize(uint32_t type, int32_t cx, int32_t cy);
  void OnGetMinMaxInfo(win::MinMaxInfo* info);

  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();
  void UpdateButtons();
  // After an operation that ran host dialogs: the application and owner windows disabled again,
  // the editor enabled.
  void EndOperation();
  bool Reordering() const;

  PresetManager& m_manager;
  KALEIDON4Ctrlr* m_owner;
  mfc::CWnd* m_ownerWindow;
  CZBTDragListBox m_dragList;
  mfc::CListBox m_multiList;
  mfc::CListBox* m_currentList = &m_multiList;
  mfc::CButton m_reorderBox;
  mfc::CStatic m_hint;
  ZBTBitmapButton m_exportButton;
  ZBTBitmapButton m_importButton;
  ZBTBitmapButton m_addButton;
  ZBTBitmapButton m_deleteButton;
  mfc::CToolTipCtrl m_toolTip;
};

// Runs the preset editor for the owner, modally, in its constructor.
class PresetDialog {
 public:
  PresetDialog(PresetManager& manager, KALEIDON4Ctrlr* owner);
  virtual ~PresetDialog() = default;
};

class ImportPresetDialogController : public mfc::CDialogEx {
 public:
  explicit ImportPresetDialogController(PresetManager& manager);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelectionChange();

  DECLARE_MESSAGE_MAP()

 private:
  PresetManager& m_manager;
  mfc::CListBox m_list;
  mfc::CButton m_okButton;
  mfc::CButton m_cancelButton;
};

// Runs the import dialog over the editor, modally, in its constructor; `result` is 0 after OK, 1
// after Cancel and -1 when it did not run.
class ImportPresetDialog {
 public:
  ImportPresetDialog(PresetManager& manager, int32_t& result);
  virtual ~ImportPresetDialog() = default;
};

// The window a preset editor opened for the owner stands on: a panel controller's panel window,
// another controller's view (an effect dialog); null without an owner.
win::Window PresetOwnerWindow(const KALEIDON4Ctrlr* owner);

}  // namespace kaleidon
