// The machine around the windows: the keyboard state, the millisecond tick count, the calendar
// clock, the screen metrics and the mouse cursor. Tests set them; nothing is read from the real
// machine but the calendar clock when no test has set it.
#pragma once

#include <cstdint>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

// Key state: bit 15 set while the key is down (as read by the window procedures: the state that
// follows the messages taken from the queue so far).
WIN_API int16_t keyState(uint32_t virtualKey);
// The state of the key at this moment.
WIN_API int16_t asyncKeyState(uint32_t virtualKey);
WIN_API void setKeyDown(uint32_t virtualKey, bool down);
WIN_API bool isKeyDown(uint32_t virtualKey);

// Each read advances the tick count by its step.
WIN_API uint32_t tickCount();
WIN_API void setTickCount(uint32_t next, uint32_t step = 1);

// Seconds since 1970; the real clock until a test sets it.
WIN_API int64_t calendarTime();
WIN_API void setCalendarTime(int64_t seconds);

enum class Metric { ScreenWidth, ScreenHeight, FullScreenWidth, FullScreenHeight };
WIN_API int32_t systemMetric(Metric metric);
WIN_API void setSystemMetric(Metric metric, int32_t value);

WIN_API Cursor standardCursor(StandardCursor which);
// A cursor resource of the module; null when there is none.
WIN_API Cursor loadCursor(Module module, int32_t id);
// Answers the previous cursor.
WIN_API Cursor setCursor(Cursor cursor);
WIN_API Cursor currentCursor();
// The module and resource id (or standard cursor number) of a cursor.
WIN_API int32_t cursorId(Cursor cursor);

WIN_API Point cursorPos();
WIN_API void setCursorPos(Point screen);

}  // namespace win
