// Static texts, lines, frames, icons and owner-drawn statics.
#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// Per-window state made on Create; messages that arrive before it exists go to the default
// procedure.
struct StaticState : detail::WindowExtra {
  LParam icon = 0;
};

LResult staticProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<StaticState>();
    return 0;
  }
  auto s = detail::extraOf<StaticState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);
  switch (message) {
    case msg::GetDialogCode:
      return dialog_code::Static;
    // Stores the icon handle from wParam, repaints, and answers the handle it replaced.
    case static_control::SetIcon: {
      LParam previous = s->icon;
      s->icon = static_cast<LParam>(wp);
      invalidate(w, true);
      return previous;
    }
    case static_control::GetIcon:
      return s->icon;
    case msg::LButtonUp:
      // Clicks reach the parent only when the style asks for notification.
      if (windowStyle(w) & static_control::Notify) detail::notifyParent(w, static_control::Clicked);
      return 0;
    case msg::Paint: {
      PaintInfo paint;
      Dc dc = beginPaint(w, paint);
      // Only owner-drawn statics get drawn, and their parent draws them. The parent is told the
      // control is disabled when it is.
      if ((windowStyle(w) & static_control::KindMask) == static_control::OwnerDraw)
        detail::askParentToDraw(w, dc, OwnerDrawKind::Static, isWindowEnabled(w) ? 0 : item_state::Disabled);
      endPaint(w, paint);
      return 0;
    }
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void detail::registerStaticClass() { registerClass(WindowClass{kStaticClass, staticProc, 0, false}); }

}  // namespace win
