// The tools plug-ins added to the tool palette: each with its number, the palette slot (group) and
// the toolset inside the group it went to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

struct ToolRecord {
  std::string name;  // platform encoding
  std::string title;  // UTF-8
  std::string tooltip;
  int32_t lightIconId = 0;
  int32_t darkIconId = 0;
  int32_t options = 0;
  int32_t trailingFlag = 0;
  int32_t number = 0;
  int32_t group = 0;
  int32_t toolset = 0;
};

class Tools {
 public:
  // Numbers the tool and puts it into a new group or toolset, or into the group or toolset of the
  // tool numbered `sameGroupAs` / `sameToolsetAs` (sdk::kNewToolGroup, sdk::kNewToolset for new
  // ones). kNotFound for a number no tool has; kBadParameter for a toolset of another group.
  sdk::ErrorCode add(ToolRecord record, int32_t sameGroupAs, int32_t sameToolsetAs, sdk::ToolHandle* tool);
  // The first tool with `name` (platform encoding), or null.
  const ToolRecord* byName(const std::string& name) const;
  // The handle of a registered tool whose name or title is `text` (UTF-8), or null.
  sdk::ToolHandle handleNamed(const std::string& text) const;
  // The titles of the registered tools (UTF-8), in the order of registration.
  std::vector<std::string> titles() const;

  // Whether a registered tool has this handle.
  bool contains(sdk::ToolHandle tool) const { return tool != nullptr && records_.find(tool) != nullptr; }

  // The tool the user works with (null: one of the host's own tools).
  sdk::ToolHandle current() const { return current_; }
  void setCurrent(sdk::ToolHandle tool) { current_ = tool; }

  // The cursor the plug-in set last: a cursor resource id of its own, 0 for none yet.
  int32_t cursor() const { return cursor_; }
  void setCursor(int32_t id) { cursor_ = id; }
  // Where the mouse was at the last tool event (artwork coordinates).
  sdk::RealPoint pointer() const { return pointer_; }
  void setPointer(sdk::RealPoint point) { pointer_ = point; }

  // Every tool in the order of registration, the palette's groups with their toolsets (tool names
  // in UTF-8) and the current tool's name (null for none of the plug-in's); icons with the SVG file
  // of their id in `iconFiles`, or null.
  nlohmann::json toJson(const std::map<int32_t, std::string>& iconFiles) const;

 private:
  const ToolRecord* byNumber(int32_t number) const;

  HandleRecords<ToolRecord, sdk::ToolHandle> records_;
  int32_t groupCount_ = 0;
  int32_t toolsetCount_ = 0;
  sdk::ToolHandle current_ = nullptr;
  int32_t cursor_ = 0;
  sdk::RealPoint pointer_;
};

}  // namespace host
