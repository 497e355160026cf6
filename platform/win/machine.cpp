/*
 * Simulated machine state that the window layer reads: keys held, a tick counter, the calendar
 * clock, system metrics, cursor handles and the cursor position, all kept in one Machine made on
 * first use. Keys are tracked twice: keysDown follows input as it is posted and queuedKeysDown as
 * it leaves the queue. keyState thus answers as the message being handled saw it, while
 * asyncKeyState answers for this moment. setKeyDown changes both sets at once. resetMachine
 * restores the defaults but keeps the cursor handles already made.
 */
#include "platform/win/machine.h"

#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "platform/win/internal.h"
#include "platform/win/resources.h"

namespace win {

namespace {

struct Machine {
  std::set<uint32_t> queuedKeysDown;  // as the messages taken so far say
  std::set<uint32_t> keysDown;        // at this moment
  // Each tickCount call returns `tick` and then adds `tickStep`, so calls give 1000000, 1000001,
  // and so on.
  uint32_t tick = 1000000;
  uint32_t tickStep = 1;
  std::optional<int64_t> calendar;
  std::map<Metric, int32_t> metrics;
  std::map<std::pair<Module, int32_t>, Cursor> cursors;
  std::map<Cursor, int32_t> cursorIds;
  uintptr_t nextCursor = 1;
  Cursor current = nullptr;
  Point cursor{};
};

Machine& machine() {
  // Made on first use and never deleted.
  static Machine& m = *new Machine;
  return m;
}

Cursor cursorFor(Module module, int32_t id) {
  auto& m = machine();
  // The nullptr placeholder is replaced only for a new pair, so the same module and id always give
  // the same handle. Handles are the counter cast to a pointer, numbered from 1.
  auto [it, added] = m.cursors.try_emplace({module, id}, nullptr);
  if (added) {
    it->second = reinterpret_cast<Cursor>(m.nextCursor++);
    m.cursorIds[it->second] = id;
  }
  return it->second;
}

}  // namespace

int16_t keyState(uint32_t virtualKey) {
  // A key that is down has only its high bit set, so the value is negative.
  return machine().queuedKeysDown.contains(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
}

int16_t asyncKeyState(uint32_t virtualKey) {
  return machine().keysDown.contains(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
}

void setKeyDown(uint32_t virtualKey, bool down) {
  auto& m = machine();
  // Both sets change together, without going through the queue.
  if (down) {
    m.keysDown.insert(virtualKey);
    m.queuedKeysDown.insert(virtualKey);
  } else {
    m.keysDown.erase(virtualKey);
    m.queuedKeysDown.erase(virtualKey);
  }
}

bool isKeyDown(uint32_t virtualKey) { return asyncKeyState(virtualKey) != 0; }

uint32_t tickCount() {
  auto& m = machine();
  uint32_t now = m.tick;
  // Unsigned arithmetic lets the counter wrap at 2^32.
  m.tick += m.tickStep;
  return now;
}

void setTickCount(uint32_t next, uint32_t step) {
  machine().tick = next;
  machine().tickStep = step;
}

int64_t calendarTime() {
  auto& m = machine();
  // Unless a time was set, this is the real wall-clock time in seconds.
  return m.calendar ? *m.calendar : static_cast<int64_t>(std::time(nullptr));
}

void setCalendarTime(int64_t seconds) { machine().calendar = seconds; }

int32_t systemMetric(Metric metric) {
  auto& metrics = machine().metrics;
  // A value that was set wins over the defaults below; any other metric reads 0.
  if (auto it = metrics.find(metric); it != metrics.end()) return it->second;
  switch (metric) {
    case Metric::ScreenWidth: return 1920;
    case Metric::ScreenHeight: return 1080;
    case Metric::FullScreenWidth: return 1920;
    case Metric::FullScreenHeight: return 1040;
  }
  return 0;
}

void setSystemMetric(Metric metric, int32_t value) { machine().metrics[metric] = value; }

// Standard cursors are keyed by a null module, with the enum value as the id.
Cursor standardCursor(StandardCursor which) { return cursorFor(nullptr, static_cast<int32_t>(which)); }

Cursor loadCursor(Module module, int32_t id) {
  // Without a cursor resource, no handle is made.
  if (!findResource(module, ResourceKind::Cursor, id)) return nullptr;
  return cursorFor(module, id);
}

Cursor setCursor(Cursor cursor) {
  Cursor previous = machine().current;
  machine().current = cursor;
  return previous;
}

Cursor currentCursor() { return machine().current; }

int32_t cursorId(Cursor cursor) {
  auto& ids = machine().cursorIds;
  auto it = ids.find(cursor);
  // A handle that cursorFor did not make reads as 0.
  return it == ids.end() ? 0 : it->second;
}

Point cursorPos() { return machine().cursor; }

void setCursorPos(Point screen) { machine().cursor = screen; }

namespace detail {

Point cursorPosition() { return machine().cursor; }

namespace {

void followKeys(std::set<uint32_t>& keys, const Msg& m) {
  // Only key messages and left-button messages change the set. The virtual key comes from wParam,
  // and the left button is tracked as key::LeftButton.
  switch (m.message) {
    case msg::KeyDown:
    case msg::SysKeyDown: keys.insert(static_cast<uint32_t>(m.wParam)); break;
    case msg::KeyUp:
    case msg::SysKeyUp: keys.erase(static_cast<uint32_t>(m.wParam)); break;
    case msg::LButtonDown: keys.insert(key::LeftButton); break;
    case msg::LButtonUp: keys.erase(key::LeftButton); break;
    default: break;
  }
}

}  // namespace

void noteInputPosted(const Msg& m) { followKeys(machine().keysDown, m); }

void noteInputTaken(const Msg& m) { followKeys(machine().queuedKeysDown, m); }

void resetMachine() {
  // The cursor maps and their counter are kept, so handles given out earlier keep their ids.
  auto& m = machine();
  m.keysDown.clear();
  m.queuedKeysDown.clear();
  m.tick = 1000000;
  m.tickStep = 1;
  m.calendar.reset();
  m.metrics.clear();
  m.current = nullptr;
  m.cursor = {};
}

}  // namespace detail

}  // namespace win
