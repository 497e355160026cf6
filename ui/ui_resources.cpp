/*
 * Registers the generated dialog, menu and bitmap resources with MFC's resource module. A
 * function-local static makes the registration run on the first call only; later calls answer the
 * same module.
 */
#include "ui/ui_resources.h"

#include "platform/mfc/app.h"

namespace kaleidon {

win::Module EnsureDialogTemplates() {
  static const win::Module module = [] {
    win::Module m = mfc::AfxGetResourceHandle();
    win::addResources(m, DialogTemplateResources());
    win::addResources(m, MenuResources());
    win::addResources(m, BitmapResources());
    return m;
  }();
  return module;
}

}  // namespace kaleidon
