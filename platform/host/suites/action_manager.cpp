/*
 * Implements the action manager suite over the host's action store: parameter types with keyed
 * entries, registered events, and parameter values that plug-ins fill with the set functions and
 * read back with the get functions. Each function reaches the host through HostApp::current(), or
 * through the plug-in reference when registering, and answers kBadParameter when there is no host.
 * Values are looked up by handle, and an unknown handle gives kBadHandle. All setters go through
 * put. All getters go through entryOf, which also converts an entry that carries written text to
 * the type asked for.
 */
#include "platform/host/suites/action_manager.h"

#include <optional>
#include <variant>

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode newActionParamType(sdk::ActionParamTypeHandle* type) {
  HostApp* app = HostApp::current();
  if (app == nullptr || type == nullptr) return sdk::kBadParameter;
  *type = app->actions().newParamType();
  return sdk::kNoError;
}

sdk::ErrorCode actionParamTypeSetKey(sdk::ActionParamTypeHandle type, uint32_t key, sdk::HostStringHandle label,
                                     uint32_t typeCode, bool shown) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  const std::string* text = app->strings().find(label);
  if (text == nullptr) return sdk::kBadHandle;
  // An unknown label handle is kBadHandle; what the type handle is worth is left to
  // setParamTypeKey to judge.
  return app->actions().setParamTypeKey(type, {key, *text, typeCode, shown});
}

sdk::ErrorCode disposeActionParamType(sdk::ActionParamTypeHandle type) {
  HostApp* app = HostApp::current();
  return app == nullptr ? sdk::kBadParameter : app->actions().disposeParamType(type);
}

sdk::ErrorCode registerActionEvent(const char* name, const char* localizedName, int32_t version,
                                   int32_t callbackFlags, sdk::PluginRef self, void* userData,
                                   sdk::ActionParamTypeHandle type) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || localizedName == nullptr) return sdk::kBadParameter;
  // The action's callback list starts empty; name and localized name must be non-null, while user
  // data and the type handle are passed on as given.
  return app->actions().registerAction({name, localizedName, version, callbackFlags, userData, {}}, type);
}

sdk::ErrorCode inRecordMode(bool* recording) {
  HostApp* app = HostApp::current();
  if (app == nullptr || recording == nullptr) return sdk::kBadParameter;
  *recording = app->actions().recording();
  return sdk::kNoError;
}

sdk::ErrorCode newActionParamValue(sdk::ActionParamsHandle* value) {
  HostApp* app = HostApp::current();
  if (app == nullptr || value == nullptr) return sdk::kBadParameter;
  *value = app->actions().newValue();
  return sdk::kNoError;
}

sdk::ErrorCode disposeActionParamValue(sdk::ActionParamsHandle value) {
  HostApp* app = HostApp::current();
  return app == nullptr ? sdk::kBadParameter : app->actions().disposeValue(value);
}

// Stores one entry of a value being built.
sdk::ErrorCode put(sdk::ActionParamsHandle value, uint32_t key, uint32_t type,
                   std::variant<int32_t, double, bool, std::string> number, uint32_t unit = 0,
                   std::string enumName = {}) {
  HostApp* app = HostApp::current();
  ActionParams* params = app == nullptr ? nullptr : app->actions().findValue(value);
  if (params == nullptr) return sdk::kBadHandle;
  (*params)[key] = ActionValue{type, std::move(number), unit, std::move(enumName), std::nullopt};
  return sdk::kNoError;
}

sdk::ErrorCode setInteger(sdk::ActionParamsHandle value, uint32_t key, int32_t number) {
  // The type code stored here decides how the entry reads back: an integer set here and asked for
  // with getReal fails the type check in entryOf and gives kBadParameter.
  return put(value, key, sdk::kActionInteger, number);
}

sdk::ErrorCode setReal(sdk::ActionParamsHandle value, uint32_t key, double number) {
  return put(value, key, sdk::kActionReal, number);
}

sdk::ErrorCode setUnitReal(sdk::ActionParamsHandle value, uint32_t key, uint32_t unit, double number) {
  // The type is the same real as setReal, with a unit added, so getReal reads this entry and
  // getUnitReal reads a plain real with unit 0.
  return put(value, key, sdk::kActionReal, number, unit);
}

sdk::ErrorCode setBoolean(sdk::ActionParamsHandle value, uint32_t key, bool flag) {
  return put(value, key, sdk::kActionBoolean, flag);
}

sdk::ErrorCode setEnumerated(sdk::ActionParamsHandle value, uint32_t key, const char* name, int32_t number) {
  if (name == nullptr) return sdk::kBadParameter;
  // An enumerated entry keeps both its number and its name; its unit stays 0.
  return put(value, key, sdk::kActionEnumerated, number, 0, name);
}

sdk::ErrorCode setString(sdk::ActionParamsHandle value, uint32_t key, const char* text) {
  if (text == nullptr) return sdk::kBadParameter;
  return put(value, key, sdk::kActionString, std::string(text));
}

sdk::ErrorCode recordActionEvent(const char* name, int32_t dialogState, sdk::ActionParamsHandle value) {
  HostApp* app = HostApp::current();
  ActionParams* params = app == nullptr ? nullptr : app->actions().findValue(value);
  // Here a missing name or an unknown value handle both give kBadParameter, unlike put, which
  // answers kBadHandle.
  if (name == nullptr || params == nullptr) return sdk::kBadParameter;
  return app->actions().recordEvent(name, dialogState, *params);
}

// The entry of a played value under `key` as `type`: a recorded entry only of that type, one
// written by hand whenever its text is a value of that type.
template <class T>
sdk::ErrorCode entryOf(sdk::ActionParamsHandle value, uint32_t key, uint32_t type, ActionValue* entry) {
  HostApp* app = HostApp::current();
  ActionParams* params = app == nullptr ? nullptr : app->actions().findValue(value);
  if (params == nullptr) return sdk::kBadHandle;
  auto it = params->find(key);
  if (it == params->end()) {
    // The missed key is reported to the store before kNotFound is returned.
    app->actions().noteMissedKey(*params, key);
    return sdk::kNotFound;
  }
  std::optional<ActionValue> found = it->second;
  // Only an entry of another type that carries written text is re-parsed; text that
  // parseActionValue cannot read as the asked type yields an empty optional and so kBadParameter.
  if (found->type != type && found->written) found = parseActionValue(type, *found->written);
  // Checking the variant's alternative as well as the type code is what lets the callers use
  // std::get without it throwing.
  if (!found || found->type != type || !std::holds_alternative<T>(found->value)) return sdk::kBadParameter;
  *entry = std::move(*found);
  return sdk::kNoError;
}

template <class T>
sdk::ErrorCode read(sdk::ActionParamsHandle value, uint32_t key, uint32_t type, T* out) {
  // The out pointer is checked before the lookup, so a null out never reaches noteMissedKey.
  if (out == nullptr) return sdk::kBadParameter;
  ActionValue entry;
  if (const sdk::ErrorCode error = entryOf<T>(value, key, type, &entry)) return error;
  *out = std::get<T>(entry.value);
  return sdk::kNoError;
}

sdk::ErrorCode getInteger(sdk::ActionParamsHandle value, uint32_t key, int32_t* number) {
  return read(value, key, sdk::kActionInteger, number);
}

sdk::ErrorCode getReal(sdk::ActionParamsHandle value, uint32_t key, double* number) {
  return read(value, key, sdk::kActionReal, number);
}

sdk::ErrorCode getUnitReal(sdk::ActionParamsHandle value, uint32_t key, uint32_t* unit, double* number) {
  ActionValue entry;
  // Both out pointers are checked before the lookup, so a null one never counts as a missed key.
  if (unit == nullptr || number == nullptr) return sdk::kBadParameter;
  if (const sdk::ErrorCode error = entryOf<double>(value, key, sdk::kActionReal, &entry)) return error;
  *unit = entry.unit;
  *number = std::get<double>(entry.value);
  return sdk::kNoError;
}

sdk::ErrorCode getBoolean(sdk::ActionParamsHandle value, uint32_t key, bool* flag) {
  return read(value, key, sdk::kActionBoolean, flag);
}

sdk::ErrorCode getEnumerated(sdk::ActionParamsHandle value, uint32_t key, sdk::HostStringHandle* name,
                             int32_t* number) {
  ActionValue entry;
  // name may be null: then only the number is returned and no host string is made.
  if (number == nullptr) return sdk::kBadParameter;
  if (const sdk::ErrorCode error = entryOf<int32_t>(value, key, sdk::kActionEnumerated, &entry)) return error;
  *number = std::get<int32_t>(entry.value);
  // Each call makes a new host string; HostApp::current() cannot be null here, because entryOf
  // already found the value through it.
  if (name != nullptr) *name = HostApp::current()->strings().make(entry.enumName);
  return sdk::kNoError;
}

sdk::ErrorCode getString(sdk::ActionParamsHandle value, uint32_t key, sdk::HostStringHandle* text) {
  ActionValue entry;
  if (text == nullptr) return sdk::kBadParameter;
  if (const sdk::ErrorCode error = entryOf<std::string>(value, key, sdk::kActionString, &entry)) return error;
  *text = HostApp::current()->strings().make(std::get<std::string>(entry.value));
  return sdk::kNoError;
}

// Aggregate initialisation is positional, so this order must match the member order of
// sdk::ActionManagerSuite.
constexpr sdk::ActionManagerSuite kActionManagerSuite{
    newActionParamType, actionParamTypeSetKey, disposeActionParamType, registerActionEvent,
    inRecordMode,       newActionParamValue,   disposeActionParamValue, setInteger,
    setReal,            setUnitReal,           setBoolean,              setEnumerated,
    setString,          recordActionEvent,     getInteger,              getReal,
    getUnitReal,        getBoolean,            getEnumerated,           getString,
};

}  // namespace

const sdk::ActionManagerSuite& actionManagerSuiteTable() { return kActionManagerSuite; }

}  // namespace host
