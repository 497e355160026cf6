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

// One recorded parameter: its type and value; reals carry a unit, enumerations a name. A value
// written by hand (a scenario's KEY=VALUE) keeps its text as well: it has no recording to say its
// type, so each reader takes the text as its own type, the type a recording of the action writes
// and its replay reads, which need not be the registered one.
struct ActionValue {
  uint32_t type = 0;
  std::variant<int32_t, double, bool, std::string> value;
  uint32_t unit = 0;
  std::string enumName;
  std::optional<std::string> written;
};
using ActionParams = std::map<uint32_t, ActionValue>;

// "abcd" for a four-character code.
std::string fourCharText(uint32_t code);
// The code of a four-character text, or nothing.
std::optional<uint32_t> fourCharCode(const std::string& text);

// A parameter value of `type` from text: an integer ("long"); a number with an optional unit
// suffix "#Prc", "#Ang", "#Pxl" or "#Rsl" ("real"); 1, 0, true or false ("bool"); an integer with an
// optional ":NAME" ("enum"); any text ("strn"). Nothing for text that is none of these.
std::optional<ActionValue> parseActionValue(uint32_t type, const std::string& text);

// A value written by hand for a key registered with `registeredType`: of that type when the text
// is one, else of the first of boolean, integer, real and enumerated that it is (a recording may
// write another type than the registration names); any text for a registered text. The value
// keeps its text for readers of another type. Nothing for text that is no value a key can hold.
std::optional<ActionValue> parseWrittenActionValue(uint32_t registeredType, const std::string& text);

// A value as parseActionValue reads it back: "12", "12.5#Prc", "1", "2:NAME", the text.
std::string actionValueText(const ActionValue& value);

class Actions {
 public:
  sdk::ActionParamTypeHandle newParamType();
  sdk::ErrorCode setParamTypeKey(sdk::ActionParamTypeHandle type, ActionParamKey key);
  sdk::ErrorCode disposeParamType(sdk::ActionParamTypeHandle type);
  // Parameter descriptions made and not disposed of.
  std::size_t liveParamTypes() const { return types_.size(); }

  sdk::ErrorCode registerAction(ActionRecord record, sdk::ActionParamTypeHandle type);
  const ActionRecord* find(const std::string& name) const;
  // The names of the registered actions, in the order of registration.
  std::vector<std::string> names() const;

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
  void beginReplay(ActionParams& value) {
    if (replaying_.empty()) missedKey_ = 0;
    replaying_.push_back(&value);
  }
  void endReplay() { replaying_.pop_back(); }
  // A reader asked a value for a key it lacks; for a played value, the key is kept as the last one
  // its replay missed (missedKey(), 0 for none), to name where a replay that failed fell short.
  void noteMissedKey(const ActionParams& value, uint32_t key) {
    for (const ActionParams* played : replaying_)
      if (played == &value) missedKey_ = key;
  }
  uint32_t missedKey() const { return missedKey_; }
  // Appends an event of a registered action while recording (kBadParameter for an unknown action,
  // kNotFound while not recording).
  sdk::ErrorCode recordEvent(const std::string& name, int32_t dialogState, const ActionParams& value);
  struct RecordedEvent {
    std::string name;
    int32_t dialogState = 0;
    ActionParams parameters;
  };
  const std::vector<RecordedEvent>& recordedEvents() const { return recorded_; }
  // Each recorded event as the scenario line that replays it: "action NAME KEY=VALUE...".
  std::vector<std::string> recordedLines() const;

  // Every action in the order of registration, with its keys.
  nlohmann::json toJson() const;

 private:
  using ParamType = std::vector<ActionParamKey>;
  std::map<sdk::ActionParamTypeHandle, std::unique_ptr<ParamType>> types_;
  std::deque<ActionRecord> actions_;
  bool recording_ = false;
  std::map<sdk::ActionParamsHandle, std::unique_ptr<ActionParams>> values_;
  std::vector<ActionParams*> replaying_;
  uint32_t missedKey_ = 0;
  std::vector<RecordedEvent> recorded_;
};

}  // namespace host
