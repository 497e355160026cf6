// The trackbar: a thumb on a channel between a minimum and a maximum. It tells its parent with
// HScroll (VScroll when vertical): thumb-track while dragged, thumb-position when let go, line
// and page steps from the keyboard and the channel, and end-scroll when the action is over.
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// The defaults are range 0..100, position 0, and steps of 1 and 20. The two flags say whether the
// current left-button press drags the thumb or pages along the channel.
struct TrackbarState : detail::WindowExtra {
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t position = 0;
  int32_t line = 1;
  int32_t page = 20;
  bool draggingThumb = false;
  bool paging = false;
};

bool vertical(Window w) { return windowStyle(w) & trackbar::Vertical; }

// The channel along the long side, inset by half a thumb at each end.
std::pair<int32_t, int32_t> channel(Window w) {
  Rect r = clientRect(w);
  int32_t length = vertical(w) ? r.height() : r.width();
  // The end is kept at least one past the start, so positionAt never divides by zero on a tiny
  // window. If the thumb were 10 wide in a 200-wide client, the channel would run from 5 to 195.
  return {kTrackbarThumbWidth / 2, std::max(kTrackbarThumbWidth / 2 + 1, length - kTrackbarThumbWidth / 2)};
}

int32_t offsetOf(Window w, const TrackbarState& s) {
  auto [from, to] = channel(w);
  // A range of at least 1 avoids dividing by zero when minimum equals maximum, and the 64-bit
  // product cannot overflow. Example: range 0..100 at position 50 on channel 5..195 gives 5 +
  // 50*190/100 = 100.
  int64_t range = std::max(1, s.maximum - s.minimum);
  return from + static_cast<int32_t>(static_cast<int64_t>(s.position - s.minimum) * (to - from) / range);
}

int32_t positionAt(Window w, const TrackbarState& s, Point p) {
  auto [from, to] = channel(w);
  int32_t along = vertical(w) ? p.y : p.x;
  double fraction = static_cast<double>(along - from) / (to - from);
  // Rounds half away from zero and then clamps, so a point beyond either end of the channel gives
  // that end's value. Example: x = 100 on channel 5..195 gives fraction 0.5 and position 50.
  auto pos = static_cast<int32_t>(s.minimum + fraction * (s.maximum - s.minimum) + (fraction >= 0 ? 0.5 : -0.5));
  return std::clamp(pos, s.minimum, s.maximum);
}

Rect thumbRect(Window w, const TrackbarState& s) {
  Rect r = clientRect(w);
  int32_t at = offsetOf(w, s);
  // The thumb is centred on its offset along the channel and spans the whole client across it.
  return vertical(w) ? Rect{0, at - kTrackbarThumbWidth / 2, r.width(), at + kTrackbarThumbWidth / 2}
                     : Rect{at - kTrackbarThumbWidth / 2, 0, at + kTrackbarThumbWidth / 2, r.height()};
}

void tell(Window w, const TrackbarState& s, uint32_t code) {
  // The code goes in wParam, and the position joins it only for the two thumb codes; lParam names
  // the trackbar.
  bool withPosition = code == scroll::ThumbTrack || code == scroll::ThumbPosition;
  sendMessage(parentOf(w), vertical(w) ? msg::VScroll : msg::HScroll,
              makeWParam(code, withPosition ? static_cast<uint32_t>(s.position) : 0), handleParam(w));
}

void moveTo(Window w, TrackbarState& s, int32_t position) {
  position = std::clamp(position, s.minimum, s.maximum);
  // Repaints only when the clamped position changes.
  if (position != s.position) invalidate(w, true);
  s.position = position;
}

LResult trackbarProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<TrackbarState>();
    return 0;
  }
  auto s = detail::extraOf<TrackbarState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);
  auto swap = [&](int32_t& field) {
    int32_t previous = field;
    // The set messages read the new value from lParam and answer the old one.
    field = static_cast<int32_t>(lp);
    return static_cast<LResult>(previous);
  };
  switch (message) {
    case msg::GetDialogCode:
      // Asks the dialog to pass arrow keys to the trackbar rather than use them to move the focus.
      return dialog_code::WantArrows;
    case trackbar::GetPosition:
      return s->position;
    case trackbar::SetPosition:
      moveTo(w, *s, static_cast<int32_t>(lp));
      return 0;
    case trackbar::GetRangeMinimum:
      return s->minimum;
    case trackbar::GetRangeMaximum:
      return s->maximum;
    case trackbar::SetRangeMinimum:
      s->minimum = static_cast<int32_t>(lp);
      // Raising the minimum past the maximum pulls the maximum up with it, and the position is
      // clamped again. Example: range 0..100 at 30, with the minimum set to 50, becomes 50..100 at
      // 50.
      s->maximum = std::max(s->maximum, s->minimum);
      moveTo(w, *s, s->position);
      return 0;
    case trackbar::SetRangeMaximum:
      s->maximum = static_cast<int32_t>(lp);
      // Lowering the maximum below the minimum pulls the minimum down with it.
      s->minimum = std::min(s->maximum, s->minimum);
      moveTo(w, *s, s->position);
      return 0;
    case trackbar::GetLineSize:
      return s->line;
    case trackbar::SetLineSize:
      return swap(s->line);
    case trackbar::GetPageSize:
      return s->page;
    case trackbar::SetPageSize:
      return swap(s->page);
    case trackbar::GetThumbRect:
      *reinterpret_cast<Rect*>(lp) = thumbRect(w, *s);
      return 0;
    case msg::LButtonDown: {
      setFocus(w);
      // The window is checked again because it may be gone after setFocus.
      if (!isWindow(w)) return 0;
      setCapture(w);
      Point p = pointFromParam(lp);
      if (thumbRect(w, *s).contains(p)) {
        s->draggingThumb = true;
        return 0;
      }
      // A click off the thumb moves one page toward the click, once per press.
      s->paging = true;
      bool before = (vertical(w) ? p.y : p.x) < offsetOf(w, *s);
      moveTo(w, *s, s->position + (before ? -s->page : s->page));
      tell(w, *s, before ? scroll::PageUp : scroll::PageDown);
      return 0;
    }
    case msg::MouseMove:
      if (s->draggingThumb) {
        int32_t position = positionAt(w, *s, pointFromParam(lp));
        // Only changes are reported, so moves within one position step stay silent.
        if (position != s->position) {
          moveTo(w, *s, position);
          tell(w, *s, scroll::ThumbTrack);
        }
      }
      return 0;
    case msg::LButtonUp:
      if (s->draggingThumb || s->paging) {
        // The drag flag is saved before the flags are cleared, so ThumbPosition is still told
        // after the capture is released.
        bool thumb = s->draggingThumb;
        s->draggingThumb = s->paging = false;
        if (captureWindow() == w) releaseCapture();
        if (thumb) tell(w, *s, scroll::ThumbPosition);
        // The window may be gone once the parent has handled ThumbPosition.
        if (isWindow(w)) tell(w, *s, scroll::EndScroll);
      }
      return 0;
    case msg::CaptureChanged:
      // Losing capture ends a drag or paging without telling ThumbPosition or EndScroll.
      s->draggingThumb = s->paging = false;
      return 0;
    case msg::KeyDown: {
      struct KeyStep {
        uint32_t key;
        uint32_t code;
      };
      // Left and Up lower the position and Right and Down raise it, while Home and End jump to the
      // ends.
      static constexpr KeyStep kSteps[] = {
          {key::Left, scroll::LineUp},     {key::Up, scroll::LineUp},         {key::Right, scroll::LineDown},
          {key::Down, scroll::LineDown},   {key::PageUp, scroll::PageUp},     {key::PageDown, scroll::PageDown},
          {key::Home, scroll::Top},        {key::End, scroll::Bottom},
      };
      for (const KeyStep& step : kSteps)
        if (step.key == wp) {
          switch (step.code) {
            case scroll::LineUp: moveTo(w, *s, s->position - s->line); break;
            case scroll::LineDown: moveTo(w, *s, s->position + s->line); break;
            case scroll::PageUp: moveTo(w, *s, s->position - s->page); break;
            case scroll::PageDown: moveTo(w, *s, s->position + s->page); break;
            case scroll::Top: moveTo(w, *s, s->minimum); break;
            // Only End reaches this branch.
            default: moveTo(w, *s, s->maximum); break;
          }
          tell(w, *s, step.code);
        }
      return 0;
    }
    case msg::KeyUp:
      for (uint32_t k : {key::Left, key::Up, key::Right, key::Down, key::PageUp, key::PageDown, key::Home, key::End})
        if (k == wp) tell(w, *s, scroll::EndScroll);
      return 0;
    case msg::SetFocus:
    case msg::KillFocus:
      invalidate(w, true);
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void detail::registerTrackbarClass() { registerClass(WindowClass{kTrackbarClass, trackbarProc, 0, false}); }

}  // namespace win
