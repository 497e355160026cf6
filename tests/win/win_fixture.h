// A fresh window system per test, and a parent window that records what its controls tell it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/machine.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace wintest {

// The messages the parent received, in order (Command, Notify, scrolls, drags, focus of itself).
struct Heard {
  uint32_t message = 0;
  int32_t id = 0;
  uint32_t code = 0;
  // The scroll position taken from the high word, or the up-down delta cast to unsigned, so a
  // delta of -1 is stored as 0xFFFFFFFF.
  uint32_t position = 0;
  win::Window control = nullptr;
};

inline std::vector<Heard>& heard() {
  // A function-local static, so the free window procedure can reach it; it outlives each test,
  // which is why SetUp clears it.
  static std::vector<Heard> log;
  return log;
}

// Answer for the next DragList Begin and for Notify (0 lets a spin move).
inline win::LResult& notifyAnswer() {
  // Returned from every Notify message and set back to 0 in each SetUp.
  static win::LResult answer = 0;
  return answer;
}

inline win::LResult recordingProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp) {
  using namespace win;
  switch (message) {
    case msg::Command:
      // Command packs the control id in the low word and the notification code in the high word;
      // lParam holds the control.
      heard().push_back({message, static_cast<int32_t>(lowWord(wp)), highWord(wp), 0, windowFromParam(lp)});
      return 0;
    case msg::HScroll:
    case msg::VScroll:
      // Scroll messages carry no id, so it is looked up from the control in lParam; the low word
      // is the scroll code and the high word the position.
      heard().push_back({message, controlId(windowFromParam(lp)), lowWord(wp), highWord(wp), windowFromParam(lp)});
      return 0;
    case msg::Notify: {
      auto h = reinterpret_cast<NotifyHeader*>(lp);
      // The same lParam is read both as a plain header and as an up-down note, so the delta field
      // is read from every notification.
      auto note = reinterpret_cast<UpDownNotify*>(lp);
      heard().push_back({message, static_cast<int32_t>(h->id), static_cast<uint32_t>(h->code),
                         static_cast<uint32_t>(note->delta), h->from});
      return notifyAnswer();
    }
    case msg::DragList: {
      auto info = reinterpret_cast<DragListInfo*>(lp);
      heard().push_back({message, static_cast<int32_t>(wp), info->notification, 0, info->list});
      // A drag beginning is answered 1 and every later drag note is answered drag_list::Move.
      return info->notification == drag_list::Begin ? 1 : drag_list::Move;
    }
    case msg::DrawItem: {
      auto info = reinterpret_cast<DrawItemInfo*>(lp);
      // The item state goes in the code field; returning 1 reports that the item was drawn.
      heard().push_back({message, info->controlId, info->itemState, 0, info->window});
      return 1;
    }
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes first so that the class registration and the parent window start from an empty
    // system.
    win::resetSystem();
    heard().clear();
    notifyAnswer() = 0;
    win::registerClass({u"TestParent", recordingProc, 0, false});
    parent = win::createWindow({u"TestParent", u"parent", win::style::Popup | win::style::Visible, {100, 100, 500, 400}});
  }
  void TearDown() override { win::resetSystem(); }

  // Every control is made a visible child of the fixture's parent, whatever style is passed.
  win::Window control(const char16_t* cls, int32_t id, win::Rect r, uint32_t style = 0, const char16_t* text = u"") {
    return win::createWindow({cls, text, style | win::style::Child | win::style::Visible, r, parent, id});
  }

  // Returns a copy of the log and empties it, so each call yields only what was heard since the
  // last one.
  std::vector<Heard> take() {
    auto log = heard();
    heard().clear();
    return log;
  }

  win::Window parent = nullptr;
};

}  // namespace wintest
