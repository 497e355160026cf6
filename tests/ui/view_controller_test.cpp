// The panel view base inside a host panel window: its keys arrive through the shared keyboard
// hook while the host runs its own message loop; its length fields in every ruler unit.
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/text.h"
#include "tests/ui/ui_test_support.h"
#include "ui/view_controller.h"

namespace kaleidon::testing {
namespace {

// The template's id is also the view's id; the child dialog holds a plain edit whose kill-focus is
// counted, an apply button, two grouped radios, a "?" button, and a length edit with its spin as
// buddy.
constexpr int32_t kTestPanel = 8701;
constexpr std::string_view kPanelTemplate = R"(dialog 8701 150 90
style child control
edit    3001  10 10  60 12
push    3002  10 30  40 14 "適用"
autoradio 3003 10 50 40 10 "外側" group tabstop
autoradio 3004 60 50 40 10 "内側"
push    1055 120 10  14 14 "?"
edit    3005  10 70  42 13 autohscroll
spin    3006  52 70  10 13 autobuddy alignright arrowkeys
)";

constexpr int32_t kLengthField = 3005;
constexpr int32_t kLengthSpin = 3006;

// Kept outside the view because the view deletes itself in PostNcDestroy; the fixture's
// constructor sets it back to 0.
int gViewsDeleted = 0;

// A concrete panel view: counts its kill-focus checks and clicks, deletes itself after its window.
class TestPanelView : public KALEIDON4ViewController {
 public:
  // Creates the dialog window from the template at once, as a child of parent.
  explicit TestPanelView(mfc::CWnd* parent) : KALEIDON4ViewController(kTestPanel, parent) { Create(kTestPanel, parent); }
  ~TestPanelView() override { ++gViewsDeleted; }
  int killFocusChecks = 0;
  int applyClicks = 0;
  int helpClicks = 0;
  double length = 1.0;  // in points, 0..20000
  int lengthsRead = 0;

 protected:
  // Once DestroyWindow has run, the object is gone, so whoever destroys the view must drop its
  // pointer, as the detach test does with view = nullptr.
  void PostNcDestroy() override { delete this; }
  void OnLengthKillFocus() {
    // Reads the field into length, held to 0..20000 points with 4 decimals; lengthsRead counts
    // only reads that ReadLength reports true, and for a text that is no length, length stays as
    // it was.
    if (ReadLength(*GetDlgItem(kLengthField), 0, 20000, 4, &length)) ++lengthsRead;
  }
  void OnLengthSpin(win::NotifyHeader* header, win::LResult* result) {
    // A delta of 1 steps a tenth of the unit the field shows; the field is read again at once, so
    // the stored points follow the stepped text.
    StepLength(*GetDlgItem(kLengthField), 0.1 * reinterpret_cast<const win::UpDownNotify*>(header)->delta, 4);
    OnLengthKillFocus();
    *result = 0;
  }
  void OnFieldKillFocus() { ++killFocusChecks; }
  void OnApply() { ++applyClicks; }
  void OnHelp() { ++helpClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPanelView, KALEIDON4ViewController)
  ON_EN_KILLFOCUS(3001, &TestPanelView::OnFieldKillFocus)
  ON_BN_CLICKED(3002, &TestPanelView::OnApply)
  ON_BN_CLICKED(kHelpButtonId, &TestPanelView::OnHelp)
  ON_EN_KILLFOCUS(kLengthField, &TestPanelView::OnLengthKillFocus)
  ON_NOTIFY(win::up_down::DeltaPosition, kLengthSpin, &TestPanelView::OnLengthSpin)
END_MESSAGE_MAP()

class ViewControllerTest : public UiTest {
 protected:
  // The template must be added before the view is created from it, and the panel window is
  // attached to a CWnd so the view has an MFC parent; the hook comes last, and pending messages
  // are handled before a test starts.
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
  // view is null once a test has destroyed it itself; the CWnd lets go of the panel window before
  // that window is destroyed.
  ~ViewControllerTest() override {
    ReleaseKeyboardHook();
    if (view) view->DestroyWindow();
    panel.Detach();
    win::destroyWindow(panelWindow);
  }
  win::Window item(int32_t id) { return win::dialogItem(view->m_hWnd, id); }
  std::string text(int32_t id) { return win::utf8(win::windowText(item(id))); }
  // The user types a key; the host's own loop takes it (the hook sees it first).
  void press(uint32_t key) {
    win::user::pressKey(key);
    // Makes the key pass through the hook and the window layer before the test looks at the
    // result.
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
  // The move to the application window is the field's one kill-focus, so killFocusChecks is 1.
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
  // noWindow lives on this test's stack, so sHostUi is pointed back at kHostUi before the test
  // returns.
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
  // The UiTest destructor sets modalDialogFlag back to 0.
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
  // The windows that stay once the view is gone: every live window less the view and its child
  // controls.
  size_t panelWindows = win::liveWindowCount() - (1 + win::childrenOf(view->m_hWnd).size());
  // What a controller does when it detaches its view.
  ReleaseKeyboardHook();
  view->DestroyWindow();
  view = nullptr;
  EXPECT_EQ(gViewsDeleted, 1);
  expectNothingLeft(panelWindows);
}

class PanelLengthField : public ViewControllerTest {
 protected:
  // What a view's UpdateControls shows for the stored length.
  void show(double points) {
    view->length = points;
    // Writes the points in the current ruler unit with 4 decimals without reading the field back,
    // so view->length keeps the unrounded value.
    SetEditTextRealUnits(mfc::CWnd::FromHandle(item(kLengthField)), points, 4);
  }
  // The user types into the field and leaves it with Tab.
  void type(std::u16string_view typed) {
    win::user::typeText(item(kLengthField), typed);
    // Tab takes the focus off the field, and its kill-focus handler reads the typed length.
    press(win::key::Tab);
  }
  void clickSpinUp() {
    win::user::click(item(kLengthSpin), win::Point{1, 1});
    win::dispatchPending();
  }
};

// One point in each ruler unit, and where a click up of the spin takes it.
struct UnitCase {
  int16_t code;
  double pointsPerUnit;
  const char* onePoint;
  double stepped;  // in the unit
  const char* steppedText;
  const char* twoUnits;
};
// Code 0 means no document and shows points, as code 3 does.
const UnitCase kUnitCases[] = {
    {0, 1, "1.0000 pt", 1.1, "1.1000 pt", "2.0000 pt"},  // no document
    {1, 72, "0.0139 in", 0.1139, "0.1139 in", "2.0000 in"},
    {2, 72 / 2.54, "0.0353 cm", 0.1353, "0.1353 cm", "2.0000 cm"},
    {3, 1, "1.0000 pt", 1.1, "1.1000 pt", "2.0000 pt"},
    {4, 12, "0.0833 pc", 0.1833, "0.1833 pc", "2.0000 pc"},
    {5, 72 / 25.4, "0.3528 mm", 0.4528, "0.4528 mm", "2.0000 mm"},
    {6, 1, "1.0000 px", 1.1, "1.1000 px", "2.0000 px"},
    {7, 18 / 25.4, "1.4111 Q", 1.5111, "1.5111 Q", "2.0000 Q"},
    {8, 864, "0.0012 ft", 0.1012, "0.1012 ft", "2.0000 ft"},
    {9, 2592, "0.0004 yd", 0.1004, "0.1004 yd", "2.0000 yd"},
    {10, 72000 / 25.4, "0.0004 m", 0.1004, "0.1004 m", "2.0000 m"},
    {11, 18 / 25.4, "1.4111 H", 1.5111, "1.5111 H", "2.0000 H"},
};

TEST_F(PanelLengthField, EachRulerUnitShowsStepsAndReadsItsOwnLengthsAndStoresPoints) {
  for (const UnitCase& u : kUnitCases) {
    SCOPED_TRACE(u.onePoint);
    setRulerUnit(u.code);
    show(1.0);
    EXPECT_EQ(text(kLengthField), u.onePoint);

    // Passing through the field leaves the length as it was, not as rounded for showing.
    win::setFocus(item(kLengthField));
    press(win::key::Tab);
    EXPECT_EQ(view->length, 1.0);
    EXPECT_EQ(text(kLengthField), u.onePoint);

    clickSpinUp();
    EXPECT_EQ(text(kLengthField), u.steppedText) << "a tenth of the unit shown";
    EXPECT_NEAR(view->length, u.stepped * u.pointsPerUnit, 1e-9);

    type(u"2");
    EXPECT_EQ(text(kLengthField), u.twoUnits) << "a bare number is in the ruler unit";
    EXPECT_NEAR(view->length, 2 * u.pointsPerUnit, 1e-9);

    // How far a stored length may stray once it has passed through 4 shown decimals of the ruler
    // unit: half the last decimal, in points, plus slack; for inches, 0.5e-4 × 72 = 0.0036 pt.
    const double shownStep = 0.5e-4 * u.pointsPerUnit + 1e-9;
    type(u"72pt");
    EXPECT_NEAR(view->length, 72, shownStep) << "a named unit wins over the ruler's";
    type(u"1in+1in");
    EXPECT_NEAR(view->length, 144, shownStep);

    type(u"99999in");
    EXPECT_NEAR(view->length, 20000, shownStep) << "held to the range in points";
    EXPECT_LE(view->length, 20000);

    // 30000 points is shown as it is; passing through the field must hold it to 20000.
    show(30000.0);
    win::setFocus(item(kLengthField));
    press(win::key::Tab);
    EXPECT_NEAR(view->length, 20000, shownStep) << "a length out of range is held to it on the way through";

    show(5.0);
    // The text for 5 points depends on the unit, so it is taken from the field.
    const std::string five = text(kLengthField);
    type(u"abc");
    EXPECT_EQ(view->length, 5.0) << "a text that is no length keeps the value";
    EXPECT_EQ(text(kLengthField), five) << "and shows it again";
  }
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(PanelLengthField, TheSpinStepsTheUnitTheFieldShowsNotAnotherOne) {
  // Millimetre rulers: "1in" steps to 1.1 in = 79.2 pt, which the field shows as 79.2 × 25.4/72 =
  // 27.94 mm.
  setRulerUnit(5);
  // Typed in inches and not yet left: the arrow key steps inches.
  win::user::typeText(item(kLengthField), u"1in");
  press(win::key::Up);
  EXPECT_NEAR(view->length, 1.1 * 72, 1e-9);
  EXPECT_EQ(text(kLengthField), "27.9400 mm");

  // A field left showing millimetres while the rulers went to inches.
  show(1.0);
  // The field still shows 0.3528 mm; a click makes 0.4528 mm, which inch rulers show as
  // 0.4528/25.4 ≈ 0.0178 in, and the stored points come from that shown text.
  setRulerUnit(1);
  clickSpinUp();
  EXPECT_EQ(text(kLengthField), "0.0178 in");
  EXPECT_NEAR(view->length, 0.0178 * 72, 1e-9);

  // Text that starts with no number steps from 0.
  win::user::typeText(item(kLengthField), u"abc");
  win::dispatchPending();
  // Stepping from 0 gives 0.1 in, that is 7.2 points.
  clickSpinUp();
  EXPECT_EQ(text(kLengthField), "0.1000 in");
  EXPECT_NEAR(view->length, 0.1 * 72, 1e-9);
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
