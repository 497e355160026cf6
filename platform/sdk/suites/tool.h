// The host's "AI Tool Suite", version 19: the plug-in's tools in the host's tool palette. The
// palette keeps tools in groups (one palette slot) and, inside a group, in toolsets.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// The icons and cursors of tools are SVG resources of the plug-in (icon and cursor resources by id).
// Its text resource "IDTOFILE", of this id, names the SVG file of each of those ids, one
// "ID FILE" a line.
constexpr int32_t kIdToFileResourceId = 1;

// `sameGroupAs` and `sameToolsetAs` name a tool by its number, or open a new group or toolset.
constexpr int32_t kNewToolGroup = -2;
constexpr int32_t kNewToolset = -2;

struct ToolData {
  HostStringHandle title = nullptr;
  HostStringHandle tooltip = nullptr;
  int32_t lightIconId = 0;  // SVG resources of the plug-in
  int32_t darkIconId = 0;
  int32_t sameGroupAs = kNewToolGroup;
  int32_t sameToolsetAs = kNewToolset;
  int32_t trailingFlag = 0;
};

struct ToolSuite {
  static constexpr char kName[] = "AI Tool Suite";
  static constexpr int32_t kVersion = 19;

  // `name` is in the platform encoding. kNotFound for a group or toolset number no tool has.
  ErrorCode (*addTool)(PluginRef self, const char* name, const ToolData* data, int32_t options, ToolHandle* tool);
  // kNotFound for a name no tool has.
  ErrorCode (*getToolNumberFromName)(const char* name, int32_t* number);
  // The tool the user works with; null while it is one of the host's own.
  ErrorCode (*getSelectedTool)(ToolHandle* tool);
  // Makes the tool current as a click in the palette does: "AI Deselect" to the plug-in's current
  // tool, then "AI Select" to this one, both before it returns; the plug-in's first error is the
  // answer. kBadParameter for a handle of no tool.
  ErrorCode (*setSelectedTool)(ToolHandle tool);
};

}  // namespace sdk
