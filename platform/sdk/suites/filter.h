// The host's "AI Filter Suite", version 4: one-shot filters in the host's filter menu.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// A text of at most 255 bytes after its length byte.
using LengthPrefixedString = unsigned char[256];

struct FilterData {
  LengthPrefixedString category;  // platform encoding
  LengthPrefixedString title;     // platform encoding
};

struct FilterSuite {
  static constexpr char kName[] = "AI Filter Suite";
  static constexpr int32_t kVersion = 4;

  ErrorCode (*addFilter)(PluginRef self, const char* name, const FilterData* data, int32_t options,
                         FilterHandle* filter);
  // The menu item the host made for the filter.
  ErrorCode (*getFilterMenuItem)(FilterHandle filter, MenuItemHandle* item);
};

}  // namespace sdk
