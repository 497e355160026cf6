// Modules and their resources. A module (the plug-in, the host) registers the resources compiled
// into it; the window layer keeps its own copy, so they outlive an unloaded library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

enum class ResourceKind : uint16_t { DialogTemplate = 1, Bitmap = 2, Icon = 3, Cursor = 4, Menu = 5, Text = 6 };

struct ResourceEntry {
  ResourceKind kind;
  int32_t id;
  const unsigned char* data;
  size_t size;
};

// The module of that name, made on first use.
WIN_API Module moduleNamed(std::string_view name);
WIN_API std::string moduleName(Module module);
// Adds (or replaces, by kind and id) resources of the module.
WIN_API void addResources(Module module, std::span<const ResourceEntry> entries);
WIN_API std::optional<std::span<const unsigned char>> findResource(Module module, ResourceKind kind, int32_t id);
WIN_API std::vector<int32_t> resourceIds(Module module, ResourceKind kind);

}  // namespace win
