// The edit control: one line (or several) of text with a selection. A click puts the caret at the
// end (there is no font to find the character under the mouse); typing replaces the selection.
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// Per-window state of an edit. selStart is where the selection began and selEnd is the caret, so
// either one may be the greater. Text may not grow past limit. modified is set by every change and
// cleared by SetText and SetModify.
struct EditState : detail::WindowExtra {
  size_t selStart = 0;
  size_t selEnd = 0;
  size_t limit = 30000;
  bool modified = false;
};

std::u16string& textOf(Window w) { return detail::record(w)->text; }

// Update goes out before Change. Change is skipped when the parent destroyed the edit while it
// handled Update.
void changed(Window w, EditState& s) {
  s.modified = true;
  invalidate(w, true);
  detail::notifyParent(w, edit::Update);
  if (isWindow(w)) detail::notifyParent(w, edit::Change);
}

// Replaces the selection; false when the text would grow past the limit.
bool replaceSelection(Window w, EditState& s, std::u16string_view with) {
  std::u16string& text = textOf(w);
  // The ends are put in order first, so a selection made leftward replaces the same span. For
  // example, with text of 10 characters, a selection of 3 and one character typed, the new length
  // is 8, which is checked against limit.
  size_t from = std::min(s.selStart, s.selEnd), to = std::max(s.selStart, s.selEnd);
  if (text.size() - (to - from) + with.size() > s.limit) {
    detail::notifyParent(w, edit::MaxText);
    return false;
  }
  text.replace(from, to - from, with);
  s.selStart = s.selEnd = from + with.size();
  return true;
}

// A negative start drops the selection and puts the caret at the end, without a repaint. A
// negative end selects to the end. Both ends are clamped to the text, so start 2 and end -1 on 5
// characters select 2..5.
void setSelection(Window w, EditState& s, intptr_t start, intptr_t end) {
  size_t size = textOf(w).size();
  if (start < 0) {
    s.selStart = s.selEnd = size;
    return;
  }
  s.selStart = std::min(static_cast<size_t>(start), size);
  s.selEnd = end < 0 ? size : std::min(static_cast<size_t>(end), size);
  invalidate(w, true);
}

bool typed(Window w, EditState& s, char16_t c) {
  uint32_t st = windowStyle(w);
  if (st & edit::ReadOnly) return false;
  // Backspace with no selection widens it one character back and deletes it. At position 0 nothing
  // changes and no notification goes out.
  if (c == key::Backspace) {
    if (s.selStart == s.selEnd) {
      if (s.selStart == 0) return false;
      s.selStart = std::min(s.selStart, s.selEnd) - 1;
    }
    return replaceSelection(w, s, u"");
  }
  // Other control characters are dropped. The number style takes ASCII digits only.
  if (c < 0x20) return false;
  if ((st & edit::Number) && (c < u'0' || c > u'9')) return false;
  return replaceSelection(w, s, std::u16string_view(&c, 1));
}

LResult editProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<EditState>();
    return 0;
  }
  auto s = detail::extraOf<EditState>(w);
  // Messages that come before Create made the state go to the default procedure.
  if (!s) return defWindowProc(w, message, wp, lp);
  switch (message) {
    case msg::GetDialogCode:
      // A multi-line edit asks for all keys, so that Enter and Tab reach it rather than the
      // dialog.
      return dialog_code::WantChars | dialog_code::WantArrows | dialog_code::HasSetSel |
             ((windowStyle(w) & edit::Multiline) ? dialog_code::WantAllKeys : 0);
    case msg::SetText: {
      defWindowProc(w, message, wp, lp);
      // The selection is reset only after the default procedure has stored the new text.
      s->selStart = s->selEnd = 0;
      s->modified = false;
      // A multi-line edit does not report text set by its owner.
      if (!(windowStyle(w) & edit::Multiline)) {
        detail::notifyParent(w, edit::Update);
        if (isWindow(w)) detail::notifyParent(w, edit::Change);
      }
      return 1;
    }
    case msg::Char:
      if (typed(w, *s, static_cast<char16_t>(wp))) changed(w, *s);
      return 0;
    case msg::KeyDown: {
      size_t size = textOf(w).size();
      // Movement starts from the caret and collapses the selection there. Keys other than those
      // shown do nothing.
      size_t caret = s->selEnd;
      switch (wp) {
        case key::Left: caret = caret > 0 ? caret - 1 : 0; break;
        case key::Right: caret = std::min(caret + 1, size); break;
        case key::Home: caret = 0; break;
        case key::End: caret = size; break;
        case key::Delete:
          if (windowStyle(w) & edit::ReadOnly) return 0;
          // Delete with no selection takes the character after the caret. At the end of the text
          // nothing happens.
          if (s->selStart == s->selEnd && s->selEnd < size) ++s->selEnd;
          if (s->selStart != s->selEnd && replaceSelection(w, *s, u"")) changed(w, *s);
          return 0;
        default: return 0;
      }
      s->selStart = s->selEnd = caret;
      return 0;
    }
    case edit::GetSelection:
      // Either pointer may be null. The result also packs both ends through makeWParam.
      if (auto start = reinterpret_cast<int32_t*>(wp)) *start = static_cast<int32_t>(std::min(s->selStart, s->selEnd));
      if (auto end = reinterpret_cast<int32_t*>(lp)) *end = static_cast<int32_t>(std::max(s->selStart, s->selEnd));
      return static_cast<LResult>(makeWParam(static_cast<uint32_t>(std::min(s->selStart, s->selEnd)),
                                             static_cast<uint32_t>(std::max(s->selStart, s->selEnd))));
    case edit::SetSelection:
      setSelection(w, *s, static_cast<intptr_t>(wp), lp);
      return 0;
    case edit::ReplaceSelection: {
      auto with = reinterpret_cast<const char16_t*>(lp);
      if (replaceSelection(w, *s, with ? with : u"")) changed(w, *s);
      return 0;
    }
    case edit::LimitText:
      // A limit of 0 means the largest limit.
      s->limit = wp == 0 ? 0x7FFFFFFE : static_cast<size_t>(wp);
      return 0;
    case edit::GetLimit:
      return static_cast<LResult>(s->limit);
    case edit::SetReadOnly:
      setWindowStyle(w, wp ? (windowStyle(w) | edit::ReadOnly) : (windowStyle(w) & ~edit::ReadOnly));
      return 1;
    case edit::GetModify:
      return s->modified ? 1 : 0;
    case edit::SetModify:
      s->modified = wp != 0;
      return 0;
    case msg::LButtonDown:
    case msg::LButtonDoubleClick:
      setFocus(w);
      // setFocus can run parent notifications that destroy the edit, so its text is read only
      // while the window still exists.
      if (isWindow(w)) s->selStart = s->selEnd = textOf(w).size();
      return 0;
    case msg::SetFocus:
      invalidate(w, true);
      detail::notifyParent(w, edit::SetFocus);
      return 0;
    case msg::KillFocus:
      invalidate(w, true);
      detail::notifyParent(w, edit::KillFocus);
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void detail::registerEditClass() { registerClass(WindowClass{kEditClass, editProc, rgb(255, 255, 255), true}); }

}  // namespace win
