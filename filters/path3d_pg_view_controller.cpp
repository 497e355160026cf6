/*
 * Drives the 3D path panel. OnInitDialog fills the style list and builds number and choice fields
 * over the record; their edits run the controller's live update when it is on. A style change,
 * from the list or from a record arriving with another style, reconfigures the panel in a fixed
 * order: rotation group and stage, sliders and labels, then the record's preset file through the
 * controller. The globals `current3DStyle` and `current3DStage` mirror what the panel shows. The
 * rotate-tool button's pressed look follows whether the host's current tool is the 3D rotate tool.
 */
#include "filters/path3d_pg_view_controller.h"

#include <algorithm>
#include <string>

#include "core/alerts.h"
#include "core/art_access.h"
#include "core/globals.h"
#include "core/host_call.h"
#include "filters/path3d_pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "platform/win/text.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t k3DPathDialogId = 658;

// Control ids of dialog 658.
enum Path3DControl : int32_t {
  kBeforeRadio = 1434,
  kAfterRadio = 1435,
  kStyleList = 1832,
  kRotateToolButton = 1861,
  kFirstAfterControl = 1465,  // the X, Y and Z rows
  kLastAfterControl = 1473,
};
constexpr int32_t kParamLabels[4] = {1440, 1444, 1448, 1452};
constexpr int32_t kRotateToolImage = 824;

namespace {

// The four style parameters and the perspective, with their sliders; the other fields (x, y, z, X,
// Y, Z and the centre's h and v) are their rows'.
constexpr NumberField kFollowed[] = {{1441, 0, 1439}, {1445, 0, 1443}, {1449, 0, 1447}, {1453, 0, 1451}, {1457, 0, 1455}};
// The first four entries of kFollowed are the style parameters; entry 4 is the perspective.
constexpr int kStyleParamCount = 4;
constexpr int kPerspective = 4;  // the perspective's slider follows the parameters'
constexpr int32_t kSliderPageSize = 5;

// Whether the selection holds a live 3D path object.
bool Selects3DObjects() {
  const SelectedArt selection;
  // Starts at entry 1 like the live-object walks, so entry 0 is never tested.
  for (int32_t i = 1; i < selection.count(); ++i)
    if (IsPluginArtOf(selection[i], gGlobals->groupHandles[kPG3DPath])) return true;
  return false;
}

}  // namespace

_3DTransPGViewController::_3DTransPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(k3DPathDialogId, parent, controller) {
  Create(k3DPathDialogId, parent);
}

_3DTransPGCtrlr& _3DTransPGViewController::Controller() const { return *static_cast<_3DTransPGCtrlr*>(m_controller); }
_3DTFilterParams& _3DTransPGViewController::Params() const { return Controller().Params(); }

void _3DTransPGViewController::Update() {
  // With live update off, an edit changes only the record; the selected live objects keep theirs.
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

void _3DTransPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kStyleList, m_styleList);
  mfc::DDX_Control(dx, kRotateToolButton, m_rotateToolButton);
  // m_sliders[i] pairs with kFollowed[i], so the slider array follows kFollowed's order.
  for (std::size_t i = 0; i < std::size(kFollowed); ++i) mfc::DDX_Control(dx, kFollowed[i].follower, m_sliders[i]);
}

FieldNumber _3DTransPGViewController::NumberOf(const NumberField& field) const {
  // Every field starts from its row's number; only the four style parameters then take their range
  // from the record's style, e.g. the field of kFollowed[2].edit gets the low and high of
  // Style3D(style).params[2].
  FieldNumber number = m_numbers->RowNumberOf(field);
  for (int i = 0; i < kStyleParamCount; ++i) {
    if (kFollowed[i].edit != field.edit) continue;
    const Style3DParam& p = Style3D(Params().style).params[i];
    number.low = p.low;
    number.high = p.high;
  }
  return number;
}

bool _3DTransPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  gGlobals->annotationRequested = 0;
  // A list index equals a style number, which OnStyle and UpdateControls rely on when they read
  // and set the selection.
  for (int style = 0; style < k3DStyleCount; ++style) m_styleList.InsertString(style, win::utf16(Style3D(style).name));
  // The fields reach the record through this accessor on each use, so they follow whatever record
  // the controller currently holds.
  const auto record = [this]() -> ParamsHeader& { return Params().header; };
  m_numbers.emplace(*this, record, Path3DParamKeys(), kFollowed,
                    NumberFields::Hooks{.number = [this](const NumberField& field) { return NumberOf(field); },
                                        .changed = [this](const NumberChange&) { Update(); }});
  // The stage the rotate tool turns.
  m_choices.emplace(*this, record, Path3DParamKeys(), ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) {
                      gGlobals->current3DStage = static_cast<int16_t>(change.kept);
                      Update();
                    }});
  m_rotateToolButton.m_bitmapId = kRotateToolImage;
  m_rotateToolButton.RedrawWindow();
  // The button starts pressed when the rotate tool is already current as the panel opens.
  ShowRotateToolPressed(Is3DRotateToolCurrent());
  return true;
}

void _3DTransPGViewController::PostNcDestroy() { delete this; }

void _3DTransPGViewController::EnableRotationGroup(int style) {
  const bool stages = Style3D(style).hasStages;
  for (const int32_t id : {static_cast<int32_t>(kBeforeRadio), static_cast<int32_t>(kAfterRadio)})
    GetDlgItem(id)->EnableWindow(stages);
  for (int32_t id = kFirstAfterControl; id <= kLastAfterControl; ++id) GetDlgItem(id)->EnableWindow(stages);
  // The stage choice admits 1 for a style with stages and 0 for one without, and is redrawn after.
  StoreAdmitted(Params().header, *m_choices->RowOf(kBeforeRadio), stages ? 1 : 0);
  m_choices->Show(kBeforeRadio);
  // The global stage is taken from the record after the choice has been updated.
  gGlobals->current3DStage = Params().stage;
}

void _3DTransPGViewController::SetSliderRanges(int style) {
  const Style3DInfo& info = Style3D(style);
  for (int i = 0; i < 4; ++i) {
    const Style3DParam& p = info.params[i];
    m_sliders[i].SetRange(static_cast<int32_t>(p.sliderLow), static_cast<int32_t>(p.sliderHigh));
    m_sliders[i].SetPageSize(kSliderPageSize);
    // Each slider starts at its high end whatever the record holds.
    m_sliders[i].SetPos(static_cast<int32_t>(p.sliderHigh));
  }
  m_sliders[kPerspective].SetRange(0, static_cast<int32_t>(kMaxPerspective));
  m_sliders[kPerspective].SetPageSize(kSliderPageSize);
  m_sliders[kPerspective].SetPos(static_cast<int32_t>(kMaxPerspective));
  SetParamLabels(style);
}

void _3DTransPGViewController::SetParamLabels(int style) {
  const Style3DInfo& info = Style3D(style);
  for (int i = 0; i < 4; ++i) {
    const Style3DParam& p = info.params[i];
    std::string label = p.label;
    // A label with a unit loses its last character and gains the unit in parentheses and a colon,
    // e.g. label "Radius:" with unit "pt" gives "Radius(pt):"; labels of one character stay as
    // they are.
    if (*p.unit != '\0' && label.size() > 1) label = label.substr(0, label.size() - 1) + "(" + p.unit + "):";
    SetWindowTextUtf8(GetDlgItem(kParamLabels[i]), label.c_str());
    // An empty label marks an unused parameter, whose field is disabled.
    const bool used = !label.empty();
    m_numbers->Enable(*m_numbers->FieldOfEdit(kFollowed[i].edit), used);
  }
}

void _3DTransPGViewController::UpdateControls(int32_t reason) {
  GuardedHandler([&] {
    _3DTFilterParams& b = Params();
    // Compared before current3DStyle is overwritten below, which is what lets the style's file be
    // loaded only on a real change.
    const bool otherStyle = b.style != gGlobals->current3DStyle;
    // The kUpdatePrefsChanged bit forces the full reconfiguration even when the style is
    // unchanged.
    if ((reason & kUpdatePrefsChanged) != 0 || otherStyle) {
      gGlobals->current3DStyle = b.style;
      m_styleList.SetCurSel(b.style);
      SetSliderRanges(b.style);
      EnableRotationGroup(b.style);
      // The values shown are this style's already unless another style's record came in.
      sdk::check(Controller().SelectStyle(b.style, otherStyle && (reason & kUpdateLoadedFromArt) == 0));
    }
    // Numbers are redrawn on every update, whether or not the style changed.
    m_numbers->ShowAll();
  });
}

bool _3DTransPGViewController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         PGViewController::OnWndMsg(message, wp, lp, result);
}

void _3DTransPGViewController::OnStyle() {
  const int32_t style = m_styleList.GetCurSel();
  // Reselecting the current style returns before anything is saved, so its "Last Setting" is not
  // rewritten.
  if (style < 0 || style >= k3DStyleCount || style == gGlobals->current3DStyle) return;
  GuardedHandler([&] {
    _3DTFilterParams& b = Params();
    // The outgoing style's values are kept as its "Last Setting" before the record moves to the
    // new style's file.
    SavePresetOrAlert(b.header, kLastSetting);
    gGlobals->current3DStyle = static_cast<int16_t>(style);
    EnableRotationGroup(style);
    SetSliderRanges(style);
    // The record names the new style before its file is read: the file takes no other style's.
    b.style = static_cast<int16_t>(style);
    sdk::check(Controller().SelectStyle(b.style, true));
    // kUpdatePrefsChanged makes UpdateControls reconfigure the panel even though current3DStyle
    // already matches.
    UpdateControls(kUpdatePrefsChanged);
    // Each selected live 3D path object takes the new style, and stays one object.
    if (Selects3DObjects()) m_controller->LiveUpdate();
  });
}

void _3DTransPGViewController::ShowRotateToolPressed(bool pressed) { m_rotateToolButton.SetState(pressed); }

void _3DTransPGViewController::OnRotateTool() {
  // Drawn pressed before the host switch, so the press shows at once.
  ShowRotateToolPressed(true);
  GuardedHandler([&] { sdk::check(Controller().SelectRotateTool()); });
  // A switch that failed leaves the button as the tool is.
  if (!Is3DRotateToolCurrent()) ShowRotateToolPressed(false);
}

void Release3DRotateToolButton() {
  const ControllerOwner* owner = CurrentControllerOwner();
  // Acts only when a controller is open and the current path generator is the 3D path; the cast
  // below covers any other view.
  if (owner == nullptr || owner->pgCtrlr == nullptr || gGlobals->currentPG != kPG3DPath) return;
  if (auto* view = dynamic_cast<_3DTransPGViewController*>(owner->pgCtrlr->View())) view->ShowRotateToolPressed(false);
}

BEGIN_MESSAGE_MAP(_3DTransPGViewController, PGViewController)
ON_CBN_SELCHANGE(kStyleList, &_3DTransPGViewController::OnStyle)
ON_BN_CLICKED(kRotateToolButton, &_3DTransPGViewController::OnRotateTool)
END_MESSAGE_MAP()

}  // namespace kaleidon
