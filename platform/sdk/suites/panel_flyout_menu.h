// The host's "AI Panel Flyout Menu Suite", version 2: the menu behind a panel's flyout button.
// Items and separators are known by the ids the plug-in gives them.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct PanelFlyoutMenuSuite {
  static constexpr char kName[] = "AI Panel Flyout Menu Suite";
  static constexpr int32_t kVersion = 2;

  ErrorCode (*create)(FlyoutMenuHandle* menu);
  ErrorCode (*destroy)(FlyoutMenuHandle menu);
  // kBadParameter for an id the menu holds already.
  ErrorCode (*appendItem)(FlyoutMenuHandle menu, int32_t id, HostStringHandle text);
  ErrorCode (*appendSeparator)(FlyoutMenuHandle menu, int32_t id);
  // Inserts the item before item `beforeId`; kNotFound when there is none.
  ErrorCode (*insertItem)(FlyoutMenuHandle menu, int32_t beforeId, int32_t id, HostStringHandle text);
  ErrorCode (*removeItem)(FlyoutMenuHandle menu, int32_t id);
  // Items and separators.
  ErrorCode (*countItems)(FlyoutMenuHandle menu, int32_t* count);
  ErrorCode (*enableItem)(FlyoutMenuHandle menu, int32_t id, bool enable);
};

}  // namespace sdk
