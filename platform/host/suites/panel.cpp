/*
 * Implements the panel suite over the host's panel registry. create resolves the title string and
 * delegates to Panels::create. Every other entry goes through onPanel, which looks up the record
 * in the current host and returns kBadHandle when it is absent, so each lambda may assume a live
 * record. Some setters write fields straight onto the record (icons, size limits, docking, flyout
 * and size callbacks), while others call into Panels.
 */
#include "platform/host/suites/panel.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

// Runs `action` on the running host's live panel; kBadHandle for another handle.
template <class Action>
sdk::ErrorCode onPanel(sdk::PanelHandle panel, Action&& action) {
  // A missing host and an unknown handle both give kBadHandle. Otherwise the lambda's own error
  // code is returned unchanged.
  HostApp* app = HostApp::current();
  PanelRecord* record = app != nullptr ? app->panels().find(panel) : nullptr;
  if (record == nullptr) return sdk::kBadHandle;
  return action(app->panels(), *record);
}

sdk::ErrorCode create(sdk::PluginRef self, const char* id, sdk::HostStringHandle title, int32_t stateCount,
                      sdk::PanelSize minimumSize, bool resizable, sdk::FlyoutMenuHandle flyoutMenu, void* userData,
                      sdk::PanelHandle* panel) {
  // The host comes from the plug-in reference. A title handle the string table does not know gives
  // kBadHandle after the parameter checks pass.
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || id == nullptr || panel == nullptr) return sdk::kBadParameter;
  const std::string* text = app->strings().find(title);
  if (text == nullptr) return sdk::kBadHandle;
  return app->panels().create(id, *text, stateCount, minimumSize, resizable, flyoutMenu, userData, panel);
}

sdk::ErrorCode destroy(sdk::PanelHandle panel) {
  return onPanel(panel, [&](Panels& panels, PanelRecord&) {
    // The lambda ignores the record and passes the handle, and nothing touches the record after
    // destroy returns.
    panels.destroy(panel);
    return sdk::kNoError;
  });
}

sdk::ErrorCode show(sdk::PanelHandle panel, bool show) {
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    panels.show(record, show);
    return sdk::kNoError;
  });
}

sdk::ErrorCode isShown(sdk::PanelHandle panel, bool* shown) {
  // The output pointer is checked before the lookup, so a null output gives kBadParameter even for
  // an unknown handle.
  if (shown == nullptr) return sdk::kBadParameter;
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    *shown = panels.shown(record);
    return sdk::kNoError;
  });
}

sdk::ErrorCode getPlatformWindow(sdk::PanelHandle panel, win::Window* window) {
  if (window == nullptr) return sdk::kBadParameter;
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    *window = record.window;
    return sdk::kNoError;
  });
}

sdk::ErrorCode setTitle(sdk::PanelHandle panel, sdk::HostStringHandle title) {
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    // HostApp::current() is non-null here because onPanel runs the lambda only after finding the
    // host. An unknown title handle leaves the title unchanged and gives kBadHandle.
    const std::string* text = HostApp::current()->strings().find(title);
    if (text == nullptr) return sdk::kBadHandle;
    panels.setTitle(record, *text);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setIcons(sdk::PanelHandle panel, int32_t lightIconId, int32_t darkIconId) {
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    // The icon ids are only stored; this call neither checks nor loads them.
    record.lightIconId = lightIconId;
    record.darkIconId = darkIconId;
    return sdk::kNoError;
  });
}

sdk::ErrorCode getSize(sdk::PanelHandle panel, sdk::PanelSize* size) {
  if (size == nullptr) return sdk::kBadParameter;
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    *size = panels.size(record);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setSize(sdk::PanelHandle panel, sdk::PanelSize size) {
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    panels.setSize(record, size);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setSizes(sdk::PanelHandle panel, sdk::PanelSize minimum, sdk::PanelSize preferredUnconstrained,
                        sdk::PanelSize preferredConstrained, sdk::PanelSize maximum) {
  // Only minimum is compared against maximum, and this happens before the handle lookup. For
  // example, a minimum width of 300 with a maximum width of 200 is refused, while the preferred
  // sizes are not range-checked.
  if (minimum.width > maximum.width || minimum.height > maximum.height) return sdk::kBadParameter;
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    record.minimumSize = minimum;
    record.preferredUnconstrained = preferredUnconstrained;
    record.preferredConstrained = preferredConstrained;
    record.maximumSize = maximum;
    return sdk::kNoError;
  });
}

sdk::ErrorCode move(sdk::PanelHandle panel, sdk::IntPoint position) {
  return onPanel(panel, [&](Panels& panels, PanelRecord& record) {
    panels.move(record, position);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setDocked(sdk::PanelHandle panel, bool docked) {
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    // Docking is only recorded on the record; no Panels call is made.
    record.docked = docked;
    return sdk::kNoError;
  });
}

sdk::ErrorCode setFlyoutMenuDimmed(sdk::PanelHandle panel, bool dimmed) {
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    record.flyoutDimmed = dimmed;
    return sdk::kNoError;
  });
}

sdk::ErrorCode setFlyoutMenuProc(sdk::PanelHandle panel, sdk::PanelFlyoutMenuProc proc) {
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    // A null proc is stored as given.
    record.flyoutProc = proc;
    return sdk::kNoError;
  });
}

sdk::ErrorCode setSizeChangedProc(sdk::PanelHandle panel, sdk::PanelSizeChangedProc proc) {
  return onPanel(panel, [&](Panels&, PanelRecord& record) {
    record.sizeChangedProc = proc;
    return sdk::kNoError;
  });
}

// Aggregate initialization is positional, so this order must match the fields of sdk::PanelSuite.
constexpr sdk::PanelSuite kPanelSuite{create,   destroy,   show,     isShown,   getPlatformWindow, setTitle,
                                 setIcons, getSize,   setSize,  setSizes,  move,              setDocked,
                                 setFlyoutMenuDimmed, setFlyoutMenuProc, setSizeChangedProc};

}  // namespace

const sdk::PanelSuite& panelSuiteTable() { return kPanelSuite; }

}  // namespace host
