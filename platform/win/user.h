// The simulated user: mouse and keyboard input posted to the queue as a person would make it, and
// the steps the user takes while a modal dialog waits. The input is taken by whichever loop runs:
// a modal loop, or the host's loop (dispatchPending) outside one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win::user {

// A step runs each time a modal loop finds the queue empty, in the order queued.
WIN_API void queueStep(std::function<void()> step);
WIN_API size_t queuedSteps();
// Modal dialogs that ended with Cancel because no step was left.
WIN_API size_t abandonedDialogs();

// Whether the user can reach the window with the mouse: visible, enabled, in an enabled window.
WIN_API bool canReach(Window w);
// Moves the mouse to the point (client coordinates; the centre when not given), then presses
// and releases the left button. False when the window cannot be reached.
WIN_API bool click(Window w, std::optional<Point> at = std::nullopt);
WIN_API bool doubleClick(Window w, std::optional<Point> at = std::nullopt);
// Presses at one client point, moves in steps and releases at the other.
WIN_API bool drag(Window w, Point from, Point to, int32_t steps = 4);
// What the wheel sends the window under the mouse: wParam the signed distance turned, kWheelNotch a
// notch, > 0 away from the user; lParam the client point.
inline constexpr uint32_t kMouseWheelMessage = 39;
inline constexpr int32_t kWheelNotch = 120;
// Turns the mouse wheel over the window's centre by whole notches: > 0 away from the user (up).
WIN_API bool wheel(Window w, int32_t notches);
// Presses and releases a key; the window that has the focus when the key is taken gets it (the
// active window when none has the focus).
WIN_API void pressKey(uint32_t virtualKey);
// Holds a key down, or lets it go (Alt as a system key).
WIN_API void holdKey(uint32_t virtualKey, bool down);
// Clicks into the edit, selects its text and types the new text over it; no text: Backspace
// empties it.
WIN_API bool typeText(Window edit, std::u16string_view text);
// The item the next popup menu shown picks, by its text (a popup whose items have no such text,
// or shown with no pick waiting, is dismissed).
WIN_API void pickMenuItem(std::u16string text);
// Picks a row of a list box (a click on it) or of a combo box (open the list, click the row).
WIN_API bool chooseItem(Window listOrCombo, int32_t index);

}  // namespace win::user
