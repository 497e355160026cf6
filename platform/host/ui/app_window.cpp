/*
 * Keeps one lazily made, full-screen, captioned popup window for the host application, registering
 * its window class and creating the window again whenever the cached handle no longer names a live
 * window.
 */
#include "platform/host/ui/app_window.h"

#include "platform/win/machine.h"
#include "platform/win/window.h"

namespace host::ui {

namespace {

constexpr char16_t kClassName[] = u"KaleidonHostApplication";

}  // namespace

win::Window applicationWindow() {
  static win::Window window = nullptr;
  // isWindow is used rather than a null test, because the static handle can outlive the window it
  // named.
  if (!win::isWindow(window)) {
    win::registerClass({kClassName, win::defWindowProc, win::rgb(255, 255, 255), true});
    window = win::createWindow({kClassName, u"KALEIDON host", win::style::Popup | win::style::Caption | win::style::Visible,
                                {0, 0, win::systemMetric(win::Metric::FullScreenWidth),
                                 win::systemMetric(win::Metric::FullScreenHeight)}});
  }
  return window;
}

}  // namespace host::ui
