/*
 * Keeps the application object and the resource module in function-local statics, so both exist on
 * first use whatever the order of static initialization. The first CWinApp constructed becomes the
 * current one, and AfxGetApp falls back to a plain object when none was made. The resource module
 * is the one set with AfxSetResourceHandle, else the module named after this code's file.
 */
#include "platform/mfc/app.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/mfc/wnd.h"
#include "platform/win/resources.h"

namespace mfc {

namespace {

CWinApp*& currentApp() {
  static CWinApp* app = nullptr;
  return app;
}

win::Module& resourceModule() {
  static win::Module module = nullptr;
  return module;
}

}  // namespace

CWinApp::CWinApp() {
  // A second application object constructed while one is current is never registered.
  if (!currentApp()) currentApp() = this;
}

CWinApp::~CWinApp() {
  if (currentApp() == this) currentApp() = nullptr;
}

bool CWinApp::PreTranslateMessage(win::Msg* m) {
  for (win::Window w = m->window; w; w = win::parentOf(w))
    if (CWnd* object = CWnd::FromHandlePermanent(w); object && object->PreTranslateMessage(m)) return true;
  return false;
}

CWinApp* AfxGetApp() {
  if (!currentApp()) {
    static CWinApp plain;
    return &plain;
  }
  return currentApp();
}

win::Module AfxGetInstanceHandle() {
  static win::Module module = [] {
    Dl_info info{};
    std::string name = "module";
    // dladdr on a function of this code finds the file of the library holding it; the name stays
    // "module" when that lookup fails.
    if (dladdr(reinterpret_cast<void*>(&AfxGetInstanceHandle), &info) && info.dli_fname)
      name = std::filesystem::path(info.dli_fname).filename().string();
    return win::moduleNamed(name);
  }();
  return module;
}

win::Module AfxGetResourceHandle() { return resourceModule() ? resourceModule() : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(win::Module module) { resourceModule() = module; }

}  // namespace mfc
