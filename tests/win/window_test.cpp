// Windows: life and death, focus and activation, geometry, the queue and its hook.
#include <string>

#include "tests/win/win_fixture.h"

namespace {

using namespace win;
using wintest::WinTest;

// Every message a "Probe" window gets, with the window, in order.
std::vector<std::pair<Window, uint32_t>>& probeLog() {
  static std::vector<std::pair<Window, uint32_t>> log;
  return log;
}

// Logs first and then passes to the default procedure, so the probe behaves like a plain window.
LResult probeProc(Window w, uint32_t message, WParam wp, LParam lp) {
  probeLog().emplace_back(w, message);
  return defWindowProc(w, message, wp, lp);
}

class WindowTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    registerClass({u"Probe", probeProc, 0, false});
    probeLog().clear();
  }
  // A visible child of 10 by 10 at the parent's origin.
  Window probe(Window parentWindow, int32_t id) {
    return createWindow({u"Probe", u"", style::Child | style::Visible, {0, 0, 10, 10}, parentWindow, id});
  }
  std::vector<uint32_t> messagesOf(Window w) {
    std::vector<uint32_t> out;
    for (auto [target, message] : probeLog())
      if (target == w) out.push_back(message);
    return out;
  }
};

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  Window outer = probe(parent, 1);
  Window inner = probe(outer, 2);
  // Creation messages are cleared so that only the destruction order is compared.
  probeLog().clear();
  ASSERT_TRUE(destroyWindow(outer));
  std::vector<std::pair<Window, uint32_t>> expected = {
      {outer, msg::Destroy}, {inner, msg::Destroy}, {inner, msg::NcDestroy}, {outer, msg::NcDestroy}};
  std::vector<std::pair<Window, uint32_t>> got;
  for (auto entry : probeLog())
    if (entry.second == msg::Destroy || entry.second == msg::NcDestroy) got.push_back(entry);
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(isWindow(outer));
  EXPECT_FALSE(isWindow(inner));
  EXPECT_FALSE(destroyWindow(outer)) << "a stale handle is refused, never followed";
  EXPECT_TRUE(childrenOf(parent).empty());
}

TEST_F(WindowTest, CreationSendsCreateThenSizeAndInheritsNothingButTheParent) {
  Window w = createWindow({u"Probe", u"t", style::Child, {5, 6, 25, 46}, parent, 7});
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{msg::Create, msg::Size}));
  EXPECT_EQ(parentOf(w), parent);
  EXPECT_EQ(controlId(w), 7);
  // The parent sits at screen (100, 100), so the rect {5, 6, 25, 46} lands at {105, 106, 125,
  // 146}, and its client area is 20 by 40.
  EXPECT_EQ(windowRect(w), (Rect{105, 106, 125, 146}));
  EXPECT_EQ(clientRect(w), (Rect{0, 0, 20, 40}));
  // The style leaves out Visible, and nothing is taken from the parent except the parent itself.
  EXPECT_FALSE(isWindowVisible(w));
  EXPECT_EQ(createWindow({u"NoSuchClass", u"", 0, {}}), nullptr);
}

TEST_F(WindowTest, ObserversHearOfEveryDeathUntilRemoved) {
  std::vector<Window> died;
  int32_t id = addDestroyObserver([&](Window w) { died.push_back(w); });
  Window a = probe(parent, 1);
  destroyWindow(a);
  // After removal the observer must not hear the second window's death.
  removeDestroyObserver(id);
  destroyWindow(probe(parent, 2));
  EXPECT_EQ(died, std::vector<Window>{a});
}

// A focused edit hears its kill-focus before another control's click, when it is hidden, when
// it is disabled and when the focus goes elsewhere.
TEST_F(WindowTest, TheFocusedEditLosesTheFocusBeforeAClickIsReported) {
  Window edit = control(kEditClass, 10, {0, 0, 80, 20});
  Window button = control(kButtonClass, 11, {0, 30, 80, 50}, button::Push);
  setFocus(edit);
  wintest::heard().clear();
  // The button's click is reported only after the edit's kill-focus notification.
  user::click(button);
  // Delivers anything the click queued, so the log holds both notifications.
  dispatchPending();
  auto log = take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].id, 10);
  EXPECT_EQ(log[0].code, edit::KillFocus);
  EXPECT_EQ(log[1].id, 11);
  EXPECT_EQ(log[1].code, button::Clicked);
  EXPECT_EQ(focusWindow(), button);
}

TEST_F(WindowTest, HidingOrDisablingTheFocusedControlTakesTheFocusAway) {
  Window edit = control(kEditClass, 10, {0, 0, 80, 20});
  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has a single element type to loop over.
  for (auto takeAway : {+[](Window w) { showWindow(w, Show::Hide); }, +[](Window w) { enableWindow(w, false); }}) {
    // Each pass first makes the edit visible, enabled and focused again, so the second pass starts
    // from the same state as the first.
    showWindow(edit, Show::ShowNoActivate);
    enableWindow(edit, true);
    setFocus(edit);
    wintest::heard().clear();
    takeAway(edit);
    auto log = take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, edit::KillFocus);
    EXPECT_EQ(focusWindow(), nullptr);
  }
}

TEST_F(WindowTest, FocusInAnotherTopLevelWindowActivatesIt) {
  Window other = createWindow({u"Probe", u"other", style::Popup | style::Visible, {0, 0, 50, 50}});
  // A visible top-level window becomes active when it is created.
  EXPECT_EQ(activeWindow(), other);
  Window child = probe(parent, 3);
  probeLog().clear();
  // Focusing a child of the other top-level window moves activation to that window, and the old
  // active window hears only Activate.
  setFocus(child);
  EXPECT_EQ(activeWindow(), parent);
  EXPECT_EQ(messagesOf(other), (std::vector<uint32_t>{msg::Activate}));
  EXPECT_EQ(messagesOf(child), (std::vector<uint32_t>{msg::SetFocus}));
}

TEST_F(WindowTest, SetWindowPositionMovesAndSizesInTheParent) {
  Window w = probe(parent, 1);
  probeLog().clear();
  // NoMove keeps the origin at (0, 0) and sets the size to 30 by 12; the next call moves to (4, 9)
  // and keeps that size, giving {4, 9, 34, 21}.
  setWindowPosition(w, 0, 0, 30, 12, position::NoMove | position::NoZOrder);
  setWindowPosition(w, 4, 9, 0, 0, position::NoSize | position::NoZOrder);
  EXPECT_EQ(rectInParent(w), (Rect{4, 9, 34, 21}));
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{msg::Size, msg::Move}));
  // The child's client origin is at screen (104, 109), so (110, 110) maps to (6, 1).
  EXPECT_EQ(screenToClient(w, {110, 110}), (Point{6, 1}));
}

TEST_F(WindowTest, CaptureChangesAreReported) {
  Window a = probe(parent, 1);
  Window b = probe(parent, 2);
  setCapture(a);
  // Taking the capture from a sends a its CaptureChanged; releasing it later sends b its own.
  setCapture(b);
  releaseCapture();
  EXPECT_EQ(messagesOf(a).back(), msg::CaptureChanged);
  EXPECT_EQ(messagesOf(b).back(), msg::CaptureChanged);
  EXPECT_EQ(captureWindow(), nullptr);
}

// ---- the queue and the get-message hook --------------------------------------------------------

std::vector<Msg>& hooked() {
  static std::vector<Msg> seen;
  return seen;
}
// Kept global because the hook procedure needs its own handle to pass the message down the chain.
Hook gFirst = nullptr;

LResult swallowKeys(int32_t code, WParam wp, LParam lp) {
  auto m = reinterpret_cast<Msg*>(lp);
  hooked().push_back(*m);
  // Only a KeyDown that is being removed from the queue, at an action code, is blanked to a zeroed
  // message, which the next hook then sees as Null.
  if (code >= kHookAction && wp == kHookRemoved && m->message == msg::KeyDown) *m = Msg{};
  return callNextHook(gFirst, code, wp, lp);
}

LResult watchOnly(int32_t code, WParam wp, LParam lp) {
  hooked().push_back(*reinterpret_cast<Msg*>(lp));
  // Returns without calling the next hook, so this hook ends the chain.
  return 0;
}

TEST_F(WindowTest, TheGetMessageHookSeesRemovedMessagesAndCanMakeThemNull) {
  Window w = probe(parent, 1);
  hooked().clear();
  // Installed first, so it runs after the newer hook installed on the next line.
  Hook second = installHook(HookKind::GetMessage, watchOnly, nullptr, currentThreadId());
  gFirst = installHook(HookKind::GetMessage, swallowKeys, nullptr, currentThreadId());
  ASSERT_TRUE(gFirst && second);
  // A hook for any thread other than the current one is refused.
  EXPECT_EQ(installHook(HookKind::GetMessage, watchOnly, nullptr, currentThreadId() + 1), nullptr);
  // Messages left over from creation are drained so the counts below cover only the two posted
  // ones.
  dispatchPending();
  probeLog().clear();
  hooked().clear();
  postMessage(w, msg::KeyDown, key::Enter);
  postMessage(w, msg::User, 5);
  dispatchPending();
  // The newest hook sees each message first and calls the next one, which sees the null message.
  ASSERT_EQ(hooked().size(), 4u);
  EXPECT_EQ(hooked()[0].message, msg::KeyDown);
  EXPECT_EQ(hooked()[1].message, msg::Null);
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{msg::User}));
  EXPECT_TRUE(removeHook(gFirst));
  EXPECT_FALSE(removeHook(gFirst));
  EXPECT_TRUE(removeHook(second));
  EXPECT_EQ(hookCount(), 0u);
}

TEST_F(WindowTest, InvalidWindowsArePaintedWhenTheQueueIsEmpty) {
  Window w = probe(parent, 1);
  dispatchPending();
  probeLog().clear();
  invalidate(w, true);
  postMessage(w, msg::User);
  dispatchPending();
  // Painting waits until the queue is empty: the posted User message comes first, then Paint and
  // EraseBackground.
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{msg::User, msg::Paint, msg::EraseBackground}));
  EXPECT_FALSE(needsPaint(w));
  showWindow(parent, Show::Hide);
  invalidate(w, true);
  // With the parent hidden nothing is dispatched, so the count is zero.
  EXPECT_EQ(dispatchPending(), 0u) << "hidden windows are not painted";
}

TEST_F(WindowTest, KeyStateFollowsTheMessagesTakenFromTheQueue) {
  Window w = probe(parent, 1);
  postInput(w, msg::SysKeyDown, key::Alt, 0);
  // Posting input changes the asynchronous key state at once.
  EXPECT_TRUE(isKeyDown(key::Alt));
  // The queue-synchronised key state changes only when the message is taken from the queue.
  EXPECT_EQ(keyState(key::Alt), 0) << "not yet taken from the queue";
  dispatchPending();
  EXPECT_NE(keyState(key::Alt), 0);
  postInput(w, msg::SysKeyUp, key::Alt, 0);
  dispatchPending();
  EXPECT_EQ(keyState(key::Alt), 0);
}

TEST_F(WindowTest, TheTickCountAdvancesAtEachRead) {
  // Each read returns the current count and then adds 3: after 0x7FFFFFFE the next read gives
  // 0x80000001, past the signed 32-bit limit.
  setTickCount(0x7FFFFFFE, 3);
  EXPECT_EQ(tickCount(), 0x7FFFFFFEu);
  EXPECT_EQ(tickCount(), 0x80000001u);
  EXPECT_EQ(systemMetric(Metric::FullScreenWidth), 1920);
  EXPECT_EQ(systemMetric(Metric::FullScreenHeight), 1040);
}

TEST_F(WindowTest, ResetLeavesNothingBehind) {
  // Leaves a window, a brush and an installed hook behind, so the reset has one of each kind to
  // clear.
  probe(parent, 1);
  createSolidBrush(0);
  installHook(HookKind::GetMessage, watchOnly, nullptr, currentThreadId());
  resetSystem();
  EXPECT_EQ(liveWindowCount(), 0u);
  EXPECT_EQ(hookCount(), 0u);
  EXPECT_EQ(liveObjectCount(), 0u);
  EXPECT_EQ(liveDcCount(), 0u);
}

}  // namespace
