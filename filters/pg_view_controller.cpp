/*
 * Implements the base of every path-generator panel view. It binds the shared live-update box and
 * the Expand, Release and Apply buttons to the PGCtrlr. It keeps the shared lastScrollCode
 * current, and the life cycle's StoreParamsInLiveArt reads that code to decide how to mark art.
 * The view registers with the controller, so its destructor unregisters it.
 */
#include "filters/pg_view_controller.h"

#include "core/app_context.h"
#include "controllers/controllers.h"
#include "core/globals.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "platform/win/machine.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t k3DPathHelpRow = 13;
constexpr int32_t kFirstFilterHelpRow = 14;  // plus the PGIndex
constexpr int32_t kScrollEnd = 8;

}  // namespace

PGViewController::PGViewController(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller)
    : KALEIDON4ViewController(dialogId, parent), m_controller(controller) {}

PGViewController::~PGViewController() {
  // The controller drops its pointer to this view, which matters because the view can delete
  // itself.
  if (m_controller != nullptr) m_controller->ForgetView(this);
}

void PGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  KALEIDON4ViewController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kLiveUpdateBoxId, m_liveUpdateBox);
  mfc::DDX_Control(dx, kExpandButtonId, m_expandButton);
  mfc::DDX_Control(dx, kReleaseButtonId, m_releaseButton);
  mfc::DDX_Control(dx, kApplyButtonId, m_applyButton);
}

bool PGViewController::OnInitDialog() {
  if (!KALEIDON4ViewController::OnInitDialog()) return false;
  // With no controller, the box starts ticked.
  if (m_controller == nullptr || m_controller->liveUpdate != 0) m_liveUpdateBox.SetCheck(win::button::Checked);
  // A live update made before any slider moves is then taken as the end of a scroll, not as a
  // tracked thumb.
  lastScrollCode = kScrollEnd;
  return true;
}

void PGViewController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  // The code is stored before the base handler runs, so a live update that follows from this
  // scroll finds it.
  lastScrollCode = static_cast<int32_t>(code);
  KALEIDON4ViewController::OnHScroll(code, position, control);
}

void PGViewController::EnableButtons(int32_t canExpand, int32_t canRelease, int32_t canApply) {
  m_expandButton.EnableWindow(canExpand != 0);
  m_releaseButton.EnableWindow(canRelease != 0);
  m_applyButton.EnableWindow(canApply != 0);
}

void PGViewController::ResizeBy(int32_t dx, int32_t dy) { ResizeWindowBy(GetParent(), this, dx, dy); }

void PGViewController::OnHelp() {
  ControllerOwner& owner = *CurrentControllerOwner();
  if (win::isKeyDown(win::key::Alt)) {
    // The application context is held only while the selected live object's panel is shown.
    const AppContext context;
    owner.ShowSelectedLiveObjectPanel();
    return;
  }
  const int16_t current = gGlobals->currentPG;
  // For example, currentPG 3 gives help row 17, while the 3D path always uses row 13.
  gGlobals->helpRow = current == kPG3DPath ? k3DPathHelpRow : kFirstFilterHelpRow + current;
  owner.ShowHelpPanel(false);
}

void PGViewController::OnLiveUpdate() {
  const bool ticked = m_liveUpdateBox.GetCheck() == win::button::Checked;
  // The controller gets the box's state before any update, so unticking only stops the later live
  // updates.
  m_controller->liveUpdate = ticked ? 1 : 0;
  if (ticked) m_controller->LiveUpdate();
}

void PGViewController::OnExpand() { m_controller->Expand(); }
void PGViewController::OnRelease() { m_controller->Release(); }
void PGViewController::OnApply() { m_controller->Apply(); }

BEGIN_MESSAGE_MAP(PGViewController, KALEIDON4ViewController)
ON_BN_CLICKED(kHelpButtonId, &PGViewController::OnHelp)
ON_BN_CLICKED(kLiveUpdateBoxId, &PGViewController::OnLiveUpdate)
ON_BN_CLICKED(kExpandButtonId, &PGViewController::OnExpand)
ON_BN_CLICKED(kReleaseButtonId, &PGViewController::OnRelease)
ON_BN_CLICKED(kApplyButtonId, &PGViewController::OnApply)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
