// The host's "AI Panel Suite", version 4: floating panels that hold a plug-in's views. A panel has a
// platform window (the parent of the views), a title, icons, an optional flyout menu and sizes in
// panel units; the host calls the plug-in back when a flyout item is chosen and when the user
// resizes the panel.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"
#include "platform/win/types.h"

namespace sdk {

struct PanelSize {
  Real width = 0;
  Real height = 0;
};

using PanelFlyoutMenuProc = void (*)(PanelHandle panel, int32_t itemId);
using PanelSizeChangedProc = void (*)(PanelHandle panel);

struct PanelSuite {
  static constexpr char kName[] = "AI Panel Suite";
  static constexpr int32_t kVersion = 4;

  // A hidden panel; `id` names it (one panel per id and plug-in), the flyout menu may be null.
  ErrorCode (*create)(PluginRef self, const char* id, HostStringHandle title, int32_t stateCount,
                      PanelSize minimumSize, bool resizable, FlyoutMenuHandle flyoutMenu, void* userData,
                      PanelHandle* panel);
  // Destroys the panel and its window (with the views in it); the flyout menu stays.
  ErrorCode (*destroy)(PanelHandle panel);
  ErrorCode (*show)(PanelHandle panel, bool show);
  ErrorCode (*isShown)(PanelHandle panel, bool* shown);
  ErrorCode (*getPlatformWindow)(PanelHandle panel, win::Window* window);
  ErrorCode (*setTitle)(PanelHandle panel, HostStringHandle title);
  // The icon resources of the plug-in shown on the panel's tab, for light and dark interfaces.
  ErrorCode (*setIcons)(PanelHandle panel, int32_t lightIconId, int32_t darkIconId);
  ErrorCode (*getSize)(PanelHandle panel, PanelSize* size);
  // Within the panel's minimum and maximum sizes.
  ErrorCode (*setSize)(PanelHandle panel, PanelSize size);
  ErrorCode (*setSizes)(PanelHandle panel, PanelSize minimum, PanelSize preferredUnconstrained,
                        PanelSize preferredConstrained, PanelSize maximum);
  // Places the panel at `position` of the host's workspace, whose (0, 0) is where new panels
  // appear; in pixels.
  ErrorCode (*move)(PanelHandle panel, IntPoint position);
  // A docked panel sits in the host's panel dock; a floating one where it was moved.
  ErrorCode (*setDocked)(PanelHandle panel, bool docked);
  // Dims the panel's flyout menu button; its items keep their own state.
  ErrorCode (*setFlyoutMenuDimmed)(PanelHandle panel, bool dimmed);
  ErrorCode (*setFlyoutMenuProc)(PanelHandle panel, PanelFlyoutMenuProc proc);
  ErrorCode (*setSizeChangedProc)(PanelHandle panel, PanelSizeChangedProc proc);
};

}  // namespace sdk
