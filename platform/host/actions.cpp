/*
 * Keeps the actions plug-ins register and converts action parameter values to and from the text a
 * scenario writes. Parameter descriptions and parameter values reach plug-ins as handles, each the
 * address of an object owned through a map, so a handle stays valid until it is disposed of.
 * registerAction copies a description's keys into its record, so the description may be disposed
 * of afterwards. While recording, recordEvent stores events that recordedLines writes back as
 * "action" lines through actionValueText, whose output parseActionValue reads. During a replay,
 * beginReplay and endReplay bracket the played values so that findValue and noteMissedKey
 * recognise them beside the owned ones.
 */
#include "platform/host/actions.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/sdk/suites/action_manager.h"

namespace host {

// Most significant byte first, so 0x61626364 gives "abcd"; the bytes are not checked, so a code
// may yield unprintable characters.
std::string fourCharText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
  return text;
}

// The inverse of fourCharText: only exactly four bytes give a code, and they are read as unsigned
// so that bytes above 0x7F do not sign-extend.
std::optional<uint32_t> fourCharCode(const std::string& text) {
  if (text.size() != 4) return std::nullopt;
  uint32_t code = 0;
  for (char c : text) code = (code << 8) | static_cast<unsigned char>(c);
  return code;
}

namespace {

// The whole text must be the number: "12" parses, while "12x", " 12" and "" give nothing, since
// from_chars skips no blanks and its end must reach the last byte; a value out of range for Number
// also gives nothing.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The only unit codes a real may carry.
constexpr uint32_t kUnits[] = {sdk::kUnitPercent, sdk::kUnitAngle, sdk::kUnitPixels, sdk::kUnitResolution};

}  // namespace

std::optional<ActionValue> parseActionValue(uint32_t type, const std::string& text) {
  ActionValue value;
  value.type = type;
  if (type == sdk::kActionInteger) {
    auto number = parseNumber<int32_t>(text);
    if (!number) return std::nullopt;
    value.value = *number;
  } else if (type == sdk::kActionReal) {
    std::string_view number = text;
    // The unit includes its "#": for "12.5#Prc" the mark is at 4, so "#Prc" becomes the unit and
    // "12.5" the number; a suffix that is not exactly four bytes, or not one of kUnits, rejects
    // the whole text.
    if (const std::size_t mark = text.find('#'); mark != std::string::npos) {
      const std::optional<uint32_t> unit = fourCharCode(text.substr(mark));
      if (!unit || std::find(std::begin(kUnits), std::end(kUnits), *unit) == std::end(kUnits)) return std::nullopt;
      value.unit = *unit;
      number = number.substr(0, mark);
    }
    auto real = parseNumber<double>(number);
    if (!real) return std::nullopt;
    value.value = *real;
  } else if (type == sdk::kActionBoolean) {
    if (text == "1" || text == "true") {
      value.value = true;
    } else if (text == "0" || text == "false") {
      value.value = false;
    } else {
      return std::nullopt;
    }
  } else if (type == sdk::kActionEnumerated) {
    // Without a colon, substr takes the whole text, so "2" parses as 2 with no name; "2:NAME"
    // gives 2 and "NAME", and "2:" gives an empty name.
    const std::size_t colon = text.find(':');
    auto number = parseNumber<int32_t>(std::string_view(text).substr(0, colon));
    if (!number) return std::nullopt;
    value.value = *number;
    if (colon != std::string::npos) value.enumName = text.substr(colon + 1);
  } else if (type == sdk::kActionString) {
    // Any text, the empty one included, is a string.
    value.value = text;
  } else {
    return std::nullopt;
  }
  return value;
}

std::optional<ActionValue> parseWrittenActionValue(uint32_t registeredType, const std::string& text) {
  std::optional<ActionValue> value = parseActionValue(registeredType, text);
  // Each fallback is tried only while nothing has parsed, so the registered type wins and boolean
  // comes before integer: for a registered integer, "true" becomes a boolean, and for a type that
  // reads neither, "1" becomes true rather than 1 while "12.5" falls through to real.
  for (const uint32_t type : {sdk::kActionBoolean, sdk::kActionInteger, sdk::kActionReal, sdk::kActionEnumerated}) {
    if (!value) value = parseActionValue(type, text);
  }
  // Keeps the text as typed, so a reader of another type can parse it again as its own.
  if (value) value->written = text;
  return value;
}

std::string actionValueText(const ActionValue& value) {
  if (const auto* text = std::get_if<std::string>(&value.value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value.value)) return *flag ? "1" : "0";
  if (const auto* whole = std::get_if<int32_t>(&value.value))
    return std::to_string(*whole) + (value.enumName.empty() ? "" : ":" + value.enumName);
  // Without a format, to_chars gives the shortest text that reads back as the same double, and 32
  // bytes hold any double; the unit's text already starts with "#", so 12.5 with a unit reads back
  // as "12.5#Prc".
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, std::get<double>(value.value)).ptr;
  return std::string(digits, end) + (value.unit != 0 ? fourCharText(value.unit) : "");
}

// The object is owned by types_ through a unique_ptr, so its address, which is the handle, stays
// fixed as the map grows.
sdk::ActionParamTypeHandle Actions::newParamType() {
  auto type = std::make_unique<ParamType>();
  auto handle = reinterpret_cast<sdk::ActionParamTypeHandle>(type.get());
  types_.emplace(handle, std::move(type));
  return handle;
}

// A key already set is replaced in place and keeps its position; a new key is appended, so keys
// stay in the order they were first set.
sdk::ErrorCode Actions::setParamTypeKey(sdk::ActionParamTypeHandle type, ActionParamKey key) {
  auto it = types_.find(type);
  if (it == types_.end()) return sdk::kBadHandle;
  ParamType& keys = *it->second;
  for (ActionParamKey& existing : keys) {
    if (existing.key == key.key) {
      existing = std::move(key);
      return sdk::kNoError;
    }
  }
  keys.push_back(std::move(key));
  return sdk::kNoError;
}

sdk::ErrorCode Actions::disposeParamType(sdk::ActionParamTypeHandle type) {
  return types_.erase(type) == 1 ? sdk::kNoError : sdk::kBadHandle;
}

sdk::ErrorCode Actions::registerAction(ActionRecord record, sdk::ActionParamTypeHandle type) {
  auto it = types_.find(type);
  if (it == types_.end()) return sdk::kBadHandle;
  // Names must be nonempty and unique; both are checked before anything is stored, so a rejected
  // record leaves no trace.
  if (record.name.empty() || find(record.name) != nullptr) return sdk::kBadParameter;
  // A copy, so later changes to the description, or its disposal, do not touch the registered
  // action.
  record.keys = *it->second;
  // A deque keeps earlier records at their addresses on push_back, so the pointers find returns
  // stay valid as more actions register.
  actions_.push_back(std::move(record));
  return sdk::kNoError;
}

// A linear search in the order of registration.
const ActionRecord* Actions::find(const std::string& name) const {
  for (const ActionRecord& record : actions_)
    if (record.name == name) return &record;
  return nullptr;
}

std::vector<std::string> Actions::names() const {
  std::vector<std::string> names;
  for (const ActionRecord& record : actions_) names.push_back(record.name);
  return names;
}

sdk::ActionParamsHandle Actions::newValue() {
  auto value = std::make_unique<ActionParams>();
  auto handle = reinterpret_cast<sdk::ActionParamsHandle>(value.get());
  values_.emplace(handle, std::move(value));
  return handle;
}

sdk::ErrorCode Actions::disposeValue(sdk::ActionParamsHandle value) {
  return values_.erase(value) == 1 ? sdk::kNoError : sdk::kBadHandle;
}

// Owned values come first, then the values of the replays under way, matched by address; a handle
// that disposeValue already freed gives null unless it matches a played value.
ActionParams* Actions::findValue(sdk::ActionParamsHandle value) {
  if (auto it = values_.find(value); it != values_.end()) return it->second.get();
  for (ActionParams* played : replaying_)
    if (reinterpret_cast<sdk::ActionParamsHandle>(played) == value) return played;
  return nullptr;
}

sdk::ErrorCode Actions::recordEvent(const std::string& name, int32_t dialogState, const ActionParams& value) {
  // The action is checked before the recording state, so an unknown action gets kBadParameter even
  // while not recording.
  if (find(name) == nullptr) return sdk::kBadParameter;
  if (!recording_) return sdk::kNotFound;
  // The parameters are copied, so the plug-in may dispose of its value afterwards.
  recorded_.push_back({name, dialogState, value});
  return sdk::kNoError;
}

std::vector<std::string> Actions::recordedLines() const {
  std::vector<std::string> lines;
  for (const RecordedEvent& event : recorded_) {
    std::string line = "action " + event.name;
    // Keys come out in the map's ascending order of codes, not in the order they were set.
    for (const auto& [key, value] : event.parameters) {
      const std::string text = actionValueText(value);
      // The scenario reads a value with a space as one word in quotes.
      line.append(" ").append(fourCharText(key)).append("=");
      // A value such as "red car" is written as 'red car'.
      if (text.find(' ') == std::string::npos) line.append(text);
      else line.append("'").append(text).append("'");
    }
    lines.push_back(line);
  }
  return lines;
}

// Each action becomes its name, title, version and keys, with every code written as four-character
// text.
nlohmann::json Actions::toJson() const {
  nlohmann::json actions = nlohmann::json::array();
  for (const ActionRecord& record : actions_) {
    nlohmann::json keys = nlohmann::json::array();
    for (const ActionParamKey& key : record.keys) {
      keys.push_back({{"key", fourCharText(key.key)},
                      {"type", fourCharText(key.type)},
                      {"label", key.label},
                      {"shown", key.shown}});
    }
    actions.push_back({{"name", record.name},
                       {"title", record.localizedName},
                       {"version", record.version},
                       {"keys", keys}});
  }
  return actions;
}

}  // namespace host
