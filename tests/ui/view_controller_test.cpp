// The panel view base inside a host panel window: its keys arrive through the shared keyboard
// hook while the host runs its own message loop.
#include "platform/win/dialog.h"
#include "tests/ui/ui_test_support.h"
#include "ui/view_controller.h"

namespace kaleidon::testing {
namespace {

constexpr int32_t kTestPanel = 8701;
constexpr std::string_view kPanelTemplate = R"(dialog 8701 150 90
style child control
edit    3001  10 10  60 12
push    3002  10 30  40 14 "適用"
autoradio 3003 10 50 40 10 "外側" group tabstop
autoradio 3004 60 50 40 10 "内側"
push    1055 120 10  14 14 "?"
)";

int gViewsDeleted = 0;

// A concrete panel view: counts its kill-focus checks and clicks, deletes itself after its window.
class TestPanelView : public KALEIDON4ViewController {
 public:
  explicit TestPanelView(mfc::CWnd* parent) : KALEIDON4ViewController(kTestPanel, parent) { Create(kTestPanel, parent); }
  ~TestPanelView() override { ++gViewsDeleted; }
  int killFocusChecks = 0;
  int applyClicks = 0;
  int helpClicks = 0;

 protected:
  void PostNcDestroy() override { delete this; }
  void OnFieldKillFocus() { ++killFocusChecks; }
  void OnApply() { ++applyClicks; }
  void OnHelp() { ++helpClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPanelView, KALEIDON4ViewController)
  ON_EN_KILLFOCUS(3001, &TestPanelView::OnFieldKillFocus)
  ON_BN_CLICKED(3002, &TestPanelView::OnApply)
  ON_BN_CLICKED(kHelpButtonId, &TestPanelView::OnHelp)
END_MESSAGE_MAP()

class ViewControllerTest : public UiTest {
 protected:
  ViewControllerTest() {
    addTemplate(kTestPanel, kPanelTemplate);
    gViewsDeleted = 0;
    host::ui::applicationWindow();
    panelWindow = win::createWindow({u"#Dialog", u"KALEIDON6: パネル", win::style::Popup | win::style::Caption | win::style::Visible,
                                     {300, 200, 600, 400}});
    panel.Attach(panelWindow);
    view = new TestPanelView(&panel);
    view->ShowWindow(win::Show::ShowNoActivate);
    InstallKeyboardHook();
    win::dispatchPending();
  }
  ~ViewControllerTest() override {
    ReleaseKeyboardHook();
    if (view) view->DestroyWindow();
    panel.Detach();
    win::destroyWindow(panelWindow);
  }
  win::Window item(int32_t id) { return win::dialogItem(view->m_hWnd, id); }
  // The user types a key; the host's own loop takes it (the hook sees it first).
  void press(uint32_t key) {
    win::user::pressKey(key);
    win::dispatchPending();
  }

  win::Window panelWindow = nullptr;
  mfc::CWnd panel;
  TestPanelView* view = nullptr;
};

TEST_F(ViewControllerTest, EnterHandsTheKeyboardToTheHostAndTheFieldChecksItsValueOnce) {
  win::user::typeText(item(3001), u"12");
  win::dispatchPending();
  ASSERT_EQ(win::focusWindow(), item(3001));
  press(win::key::Enter);
  EXPECT_EQ(win::focusWindow(), host::ui::applicationWindow());
  EXPECT_EQ(view->killFocusChecks, 1);
  EXPECT_EQ(view->applyClicks, 0) << "Enter presses no button of a panel";
  EXPECT_TRUE(view->IsWindowVisible());
}

TEST_F(ViewControllerTest, EscapeLeavesThePanelAsItIs) {
  win::setFocus(item(3001));
  press(win::key::Escape);
  EXPECT_TRUE(win::isWindow(view->m_hWnd));
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_EQ(win::focusWindow(), item(3001));
  EXPECT_FALSE(win::dialogEnded(view->m_hWnd));
}

TEST_F(ViewControllerTest, TabAndArrowsMoveBetweenTheControls) {
  win::setFocus(item(3001));
  press(win::key::Tab);
  EXPECT_EQ(win::focusWindow(), item(3002));
  EXPECT_EQ(view->killFocusChecks, 1);
  press(win::key::Tab);
  EXPECT_EQ(win::focusWindow(), item(3003));
  press(win::key::Right);
  EXPECT_EQ(win::focusWindow(), item(3004));
  EXPECT_EQ(win::sendMessage(item(3004), win::button::GetCheck), win::button::Checked);
}

TEST_F(ViewControllerTest, WithoutAnApplicationWindowEnterIsStillTakenAndTheFocusStays) {
  HostUiServices noWindow = kHostUi;
  noWindow.applicationWindow = [] { return win::Window{}; };
  sHostUi = &noWindow;
  auto* other = new TestPanelView(&panel);
  win::setFocus(win::dialogItem(other->m_hWnd, 3001));
  press(win::key::Enter);
  EXPECT_EQ(win::focusWindow(), win::dialogItem(other->m_hWnd, 3001));
  EXPECT_EQ(other->applyClicks, 0);
  other->DestroyWindow();
  sHostUi = &kHostUi;
}

TEST_F(ViewControllerTest, KeysAreLeftToAModalDialogsOwnLoop) {
  win::setFocus(item(3001));
  modalDialogFlag = 1;
  press(win::key::Enter);
  EXPECT_EQ(win::focusWindow(), item(3001)) << "the hook does not pre-translate while a plug-in dialog runs";
  EXPECT_EQ(view->applyClicks, 0);
}

TEST_F(ViewControllerTest, TheHelpButtonIsBoundAndItsClickReachesTheView) {
  win::user::click(item(kHelpButtonId));
  win::dispatchPending();
  EXPECT_EQ(view->helpClicks, 1);
  EXPECT_NE(mfc::CWnd::FromHandlePermanent(item(kHelpButtonId)), nullptr);
}

TEST_F(ViewControllerTest, DetachingTheViewDeletesItOnceAndLeavesNothing) {
  size_t panelWindows = win::liveWindowCount() - (1 + win::childrenOf(view->m_hWnd).size());
  // What a controller does when it detaches its view.
  ReleaseKeyboardHook();
  view->DestroyWindow();
  view = nullptr;
  EXPECT_EQ(gViewsDeleted, 1);
  expectNothingLeft(panelWindows);
}

}  // namespace
}  // namespace kaleidon::testing
