// The spin button (up-down control): two arrows that step a position. Before each step the parent
// is asked with Notify (DeltaPosition); afterwards it hears VScroll (HScroll when horizontal).
// It never takes the focus: its buddy keeps it. With the arrow-key style it also steps when the
// buddy gets Up or Down.
#include <algorithm>
#include <map>
#include <string>

#include "platform/win/controls.h"
#include "platform/win/internal.h"
#include "platform/win/text.h"

namespace win {

namespace {

struct UpDownState : detail::WindowExtra {
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t position = 0;
  std::vector<Acceleration> acceleration{{0, 1}};
  Window buddy = nullptr;
};

// Buddies whose arrow keys step an up-down: the buddy's own procedure and its up-down.
struct BuddyLink {
  WindowProc previous = nullptr;
  Window upDown = nullptr;
};
std::map<Window, BuddyLink>& buddyLinks() {
  static auto& links = *new std::map<Window, BuddyLink>;
  return links;
}

bool horizontal(Window w) { return windowStyle(w) & up_down::Horizontal; }

void step(Window w, UpDownState& s, int32_t direction) {
  int32_t delta = direction * static_cast<int32_t>(s.acceleration.empty() ? 1 : s.acceleration.front().increment);
  UpDownNotify note{{w, static_cast<uintptr_t>(controlId(w)), up_down::DeltaPosition}, s.position, delta};
  Window parent = parentOf(w);
  if (sendMessage(parent, msg::Notify, static_cast<WParam>(controlId(w)), reinterpret_cast<LParam>(&note)) == 0 &&
      isWindow(w)) {
    int64_t next = static_cast<int64_t>(s.position) + note.delta;
    if (windowStyle(w) & up_down::Wrap) {
      if (next > s.maximum) next = s.minimum;
      if (next < s.minimum) next = s.maximum;
    }
    s.position = static_cast<int32_t>(std::clamp<int64_t>(next, s.minimum, s.maximum));
    if ((windowStyle(w) & up_down::SetBuddyInt) && isWindow(s.buddy))
      setWindowText(s.buddy, utf16(std::to_string(s.position)));
  }
  if (isWindow(w))
    sendMessage(parent, horizontal(w) ? msg::HScroll : msg::VScroll,
                makeWParam(scroll::ThumbPosition, static_cast<uint32_t>(s.position)), handleParam(w));
}

LResult buddyProc(Window buddy, uint32_t message, WParam wp, LParam lp) {
  auto it = buddyLinks().find(buddy);
  if (it == buddyLinks().end()) return defWindowProc(buddy, message, wp, lp);
  BuddyLink link = it->second;
  if (message == msg::KeyDown && (wp == key::Up || wp == key::Down))
    if (auto s = detail::extraOf<UpDownState>(link.upDown)) {
      step(link.upDown, *s, wp == key::Up ? 1 : -1);
      return 0;
    }
  if (message == msg::NcDestroy) buddyLinks().erase(buddy);
  return callWindowProc(link.previous, buddy, message, wp, lp);
}

void attachBuddy(Window w, UpDownState& s, Window buddy) {
  s.buddy = buddy;
  if (!isWindow(buddy)) return;
  uint32_t st = windowStyle(w);
  if (st & (up_down::AlignRight | up_down::AlignLeft)) {
    Rect b = rectInParent(buddy);
    int32_t width = rectInParent(w).width();
    bool right = st & up_down::AlignRight;
    setWindowPosition(buddy, right ? b.left : b.left + width, b.top, b.width() - width, b.height(), position::NoZOrder);
    setWindowPosition(w, right ? b.right - width : b.left, b.top, width, b.height(), position::NoZOrder);
  }
  if ((st & up_down::ArrowKeys) && !buddyLinks().contains(buddy)) {
    WindowProc previous = setWindowProc(buddy, buddyProc);
    buddyLinks()[buddy] = {previous, w};
  } else if (auto it = buddyLinks().find(buddy); it != buddyLinks().end()) {
    it->second.upDown = w;
  }
}

LResult upDownProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    auto state = std::make_shared<UpDownState>();
    detail::record(w)->extra = state;
    if (windowStyle(w) & up_down::AutoBuddy) {
      std::vector<Window> siblings = childrenOf(parentOf(w));
      auto at = std::find(siblings.begin(), siblings.end(), w);
      if (at != siblings.begin() && at != siblings.end()) attachBuddy(w, *state, *(at - 1));
    }
    return 0;
  }
  auto s = detail::extraOf<UpDownState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);
  switch (message) {
    case up_down::SetRange:
      s->minimum = static_cast<int32_t>(static_cast<intptr_t>(wp));
      s->maximum = static_cast<int32_t>(lp);
      return 0;
    case up_down::GetRange:
      if (auto low = reinterpret_cast<int32_t*>(wp)) *low = s->minimum;
      if (auto high = reinterpret_cast<int32_t*>(lp)) *high = s->maximum;
      return 0;
    case up_down::SetPosition: {
      int32_t previous = s->position;
      s->position = std::clamp(static_cast<int32_t>(lp), std::min(s->minimum, s->maximum), std::max(s->minimum, s->maximum));
      return previous;
    }
    case up_down::GetPosition:
      return s->position;
    case up_down::SetAcceleration: {
      auto table = reinterpret_cast<const Acceleration*>(lp);
      if (!table || wp == 0) return 0;
      s->acceleration.assign(table, table + wp);
      return 1;
    }
    case up_down::GetAcceleration:
      if (auto out = reinterpret_cast<Acceleration*>(lp))
        std::copy_n(s->acceleration.begin(), std::min<size_t>(wp, s->acceleration.size()), out);
      return static_cast<LResult>(s->acceleration.size());
    case up_down::SetBuddy: {
      Window previous = s->buddy;
      attachBuddy(w, *s, reinterpret_cast<Window>(wp));
      return handleParam(previous);
    }
    case up_down::GetBuddy:
      return handleParam(s->buddy);
    case msg::LButtonDown:
    case msg::LButtonDoubleClick: {
      Point p = pointFromParam(lp);
      Rect r = clientRect(w);
      bool increase = horizontal(w) ? p.x >= r.width() / 2 : p.y < r.height() / 2;
      setCapture(w);
      step(w, *s, increase ? 1 : -1);
      return 0;
    }
    case msg::LButtonUp:
      if (captureWindow() == w) {
        releaseCapture();
        sendMessage(parentOf(w), horizontal(w) ? msg::HScroll : msg::VScroll,
                    makeWParam(scroll::EndScroll, static_cast<uint32_t>(s->position)), handleParam(w));
      }
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void detail::registerUpDownClass() { registerClass(WindowClass{kUpDownClass, upDownProc, 0, false}); }

}  // namespace win
