// Recordable actions: the actions plug-ins registered with the description of their parameters,
// and the parameter values of an action being played.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/types.h"

namespace host {

struct ActionParamKey {
  uint32_t key = 0;
  std::string label;  // UTF-8
  uint32_t type = 0;  // sdk::kActionInteger, ...
  bool shown = true;
};

struct ActionRecord {
  std::string name;
  std::string localizedName;
  int32_t version = 0;
  int32_t callbackFlags = 0;
  void* userData = nullptr;
  std::vector<ActionParamKey> keys;
};

// One recorded parameter: its type and value; reals carry a unit, enumerations a name.
struct ActionValue {
  uint32_t type = 0;
  std::variant<int32_t, double, bool, std::string> value;
  uint32_t unit = 0;
  std::string enumName;
};
using ActionParams = std::map<uint32_t, ActionValue>;

// "abcd" for a four-character code.
std::string fourCharText(uint32_t code);
// The code of a four-character text, or nothing.
std::optional<uint32_t> fourCharCode(const std::string& text);

// A parameter value of `type` from text: an integer ("long"); a number with an optional unit
// suffix "#Prc", "#Ang" or "#Pxl" ("real"); 1, 0, true or false ("bool"); an integer with an
// optional ":NAME" ("enum"); any text ("strn"). Nothing for text that is none of these.
std::optional<ActionValue> parseActionValue(uint32_t type, const std::string& text);

class Actions {
 public:
  sdk::ActionParamTypeHandle newParamType();
  sdk::ErrorCode setParamTypeKey(sdk::ActionParamTypeHandle type, ActionParamKey key);
  sdk::ErrorCode disposeParamType(sdk::ActionParamTypeHandle type);
  // Parameter descriptions made and not disposed of.
  std::size_t liveParamTypes() const { return types_.size(); }

  sdk::ErrorCode registerAction(ActionRecord record, sdk::ActionParamTypeHandle type);
  const ActionRecord* find(const std::string& name) const;

  // --- Recording: while on, plug-ins record their actions' events.
  void setRecording(bool recording) { recording_ = recording; }
  bool recording() const { return recording_; }
  // Parameter values made by plug-ins (kept until disposed of) and the values of a replay; a
  // handle is the address of its ActionParams.
  sdk::ActionParamsHandle newValue();
  sdk::ErrorCode disposeValue(sdk::ActionParamsHandle value);
  std::size_t liveValues() const { return values_.size(); }
  // A value of either kind, or null for a handle that is neither.
  ActionParams* findValue(sdk::ActionParamsHandle value);
  // The value of a message being played, known to the readers while the message runs.
  void beginReplay(ActionParams& value) { replaying_.push_back(&value); }
  void endReplay() { replaying_.pop_back(); }
  // Appends an event of a registered action while recording (kBadParameter for an unknown action,
  // kNotFound while not recording).
  sdk::ErrorCode recordEvent(const std::string& name, int32_t dialogState, const ActionParams& value);
  struct RecordedEvent {
    std::string name;
    int32_t dialogState = 0;
    ActionParams parameters;
  };
  const std::vector<RecordedEvent>& recordedEvents() const { return recorded_; }

  // Every action in the order of registration, with its keys.
  nlohmann::json toJson() const;

 private:
  using ParamType = std::vector<ActionParamKey>;
  std::map<sdk::ActionParamTypeHandle, std::unique_ptr<ParamType>> types_;
  std::deque<ActionRecord> actions_;
  bool recording_ = false;
  std::map<sdk::ActionParamsHandle, std::unique_ptr<ActionParams>> values_;
  std::vector<ActionParams*> replaying_;
  std::vector<RecordedEvent> recorded_;
};

}  // namespace host
