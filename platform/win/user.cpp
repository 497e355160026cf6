/*
 * Turns simulated mouse and keyboard actions into input messages posted on the system queue, and
 * keeps the user's pending steps and a count of abandoned dialogs. The mouse helpers first check
 * that the window can be reached, then move the cursor so that each posted message records the
 * matching screen position. Nothing is dispatched here: the messages wait until a loop takes them.
 * detail::runNextUserStep runs the queued steps one at a time, and resetUser clears both the steps
 * and the count.
 */
#include "platform/win/user.h"

#include <deque>

#include "platform/win/controls.h"
#include "platform/win/internal.h"
#include "platform/win/machine.h"

namespace win::user {

namespace {

// steps is first in, first out. abandoned is raised only by noteAbandonedDialog and cleared only
// by resetUser.
struct User {
  std::deque<std::function<void()>> steps;
  size_t abandoned = 0;
};

User& state() {
  static User& u = *new User;
  return u;
}

Point centreOf(Window w) {
  Rect r = clientRect(w);
  return {r.width() / 2, r.height() / 2};
}

// The cursor moves before posting, so postInput stamps the message with this screen point. The
// Shift and Control bits come from the key state at posting time. The left-button bit is set for
// LButtonDown, and for MouseMove while the button is down; it is not set for LButtonUp.
void postMouse(Window w, uint32_t message, Point client) {
  setCursorPos(clientToScreen(w, client));
  WParam keys = (isKeyDown(key::Shift) ? mouse_keys::Shift : 0) | (isKeyDown(key::Control) ? mouse_keys::Control : 0);
  bool buttonHeld = message == msg::LButtonDown || (message == msg::MouseMove && isKeyDown(key::LeftButton));
  if (buttonHeld) keys |= mouse_keys::LeftButton;
  postInput(w, message, keys, pointParam(client));
}

// Moving first means the window sees the pointer arrive before the press, in the order a real hand
// would produce.
void pressAndRelease(Window w, Point at) {
  postMouse(w, msg::MouseMove, at);
  postMouse(w, msg::LButtonDown, at);
  postMouse(w, msg::LButtonUp, at);
}

bool isCombo(Window w) { return className(w) == kComboBoxClass; }

}  // namespace

void queueStep(std::function<void()> step) { state().steps.push_back(std::move(step)); }

size_t queuedSteps() { return state().steps.size(); }

size_t abandonedDialogs() { return state().abandoned; }

// isWindowVisible already walks the ancestors for visibility; this loop does the same for the
// enabled state, starting with the window itself.
bool canReach(Window w) {
  if (!isWindowVisible(w)) return false;
  for (Window p = w; p; p = parentOf(p))
    if (!isWindowEnabled(p)) return false;
  return true;
}

bool click(Window w, std::optional<Point> at) {
  if (!canReach(w)) return false;
  pressAndRelease(w, at.value_or(centreOf(w)));
  return true;
}

bool doubleClick(Window w, std::optional<Point> at) {
  if (!canReach(w)) return false;
  Point p = at.value_or(centreOf(w));
  pressAndRelease(w, p);
  // The second press is reported as LButtonDoubleClick rather than LButtonDown, so the sequence is
  // down, up, double-click, up.
  postMouse(w, msg::LButtonDoubleClick, p);
  postMouse(w, msg::LButtonUp, p);
  return true;
}

bool drag(Window w, Point from, Point to, int32_t steps) {
  if (!canReach(w)) return false;
  postMouse(w, msg::MouseMove, from);
  postMouse(w, msg::LButtonDown, from);
  // A steps value of 0 or less is treated as 1. Example: from (0,0) to (10,4) in 4 steps posts
  // moves at (2,1), (5,2), (7,3) and (10,4), because the integer division truncates each
  // intermediate point.
  steps = std::max(1, steps);
  for (int32_t i = 1; i <= steps; ++i)
    postMouse(w, msg::MouseMove, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  postMouse(w, msg::LButtonUp, to);
  return true;
}

bool wheel(Window w, int32_t notches) {
  if (!canReach(w)) return false;
  const Point at = centreOf(w);
  postMouse(w, msg::MouseMove, at);
  // Negative notches stay negative through the two's-complement cast. For example, -1 notch gives
  // a wParam whose signed value is -120.
  postInput(w, kMouseWheelMessage, static_cast<WParam>(static_cast<int64_t>(notches) * kWheelNotch), pointParam(at));
  return true;
}

void pressKey(uint32_t virtualKey) {
  bool alt = isKeyDown(key::Alt);
  // The window is null, so routeInput sends each key to whichever window has the focus, or to the
  // active window, at the moment the key is taken.
  postInput(nullptr, alt ? msg::SysKeyDown : msg::KeyDown, virtualKey, 1);
  postInput(nullptr, alt ? msg::SysKeyUp : msg::KeyUp, virtualKey, 1);
}

void holdKey(uint32_t virtualKey, bool down) {
  bool system = virtualKey == key::Alt || isKeyDown(key::Alt);
  postInput(nullptr, down ? (system ? msg::SysKeyDown : msg::KeyDown) : (system ? msg::SysKeyUp : msg::KeyUp),
            virtualKey, 1);
}

bool typeText(Window edit, std::u16string_view text) {
  if (!click(edit)) return false;
  // This is posted after the click's button messages, so the edit handles it only once the click
  // has been taken.
  postInput(edit, edit::SetSelection, 0, -1);
  for (char16_t c : text) postInput(nullptr, msg::Char, c, 1);
  // Empty text is typed as a single Backspace Char, which removes the selection made just above.
  if (text.empty()) postInput(nullptr, msg::Char, key::Backspace, 1);
  return true;
}

bool chooseItem(Window w, int32_t index) {
  if (!canReach(w) || index < 0) return false;
  if (isCombo(w)) {
    // Both clicks are posted at once. The row's y position is worked out from the closed combo's
    // geometry: with a row height of 16 and index 2, y is kComboFieldHeight + 40.
    if (index >= sendMessage(w, combo_box::GetCount)) return false;
    pressAndRelease(w, centreOf(w));
    const auto rowHeight = static_cast<int32_t>(sendMessage(w, combo_box::GetItemHeight));
    pressAndRelease(w, {clientRect(w).width() / 2, kComboFieldHeight + index * rowHeight + rowHeight / 2});
    return true;
  }
  Rect item{};
  // Any window that is not a combo is treated as a list box. An index the list rejects with
  // kListError posts nothing.
  if (sendMessage(w, list_box::GetItemRect, static_cast<WParam>(index), reinterpret_cast<LParam>(&item)) == kListError)
    return false;
  pressAndRelease(w, {item.left + item.width() / 2, item.top + item.height() / 2});
  return true;
}

}  // namespace win::user

namespace win::detail {

// Runs the simulated user's next step; false when there is none.
bool runNextUserStep() {
  auto& u = user::state();
  if (u.steps.empty()) return false;
  // The step is moved out and popped before it runs, so it can safely queue further steps or reach
  // this function again.
  auto step = std::move(u.steps.front());
  u.steps.pop_front();
  step();
  return true;
}

void noteAbandonedDialog() { ++user::state().abandoned; }

void resetUser() {
  user::state().steps.clear();
  user::state().abandoned = 0;
}

}  // namespace win::detail
