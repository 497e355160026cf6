/*
 * Implements the live effect suite: it registers an effect record built from the plug-in's data,
 * attaches menu items to a registered effect, and forwards parameter updates to the running host.
 * Each entry returns kBadParameter when no host is found.
 */
#include "platform/host/suites/live_effect.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

// The host comes from the plug-in reference inside data rather than HostApp::current(). An empty
// name is refused, while an empty title is accepted.
sdk::ErrorCode addLiveEffect(const sdk::LiveEffectData* data, sdk::LiveEffectHandle* effect) {
  HostApp* app = data == nullptr ? nullptr : hostOfPlugin(data->self);
  if (app == nullptr || data->name == nullptr || *data->name == '\0' || data->title == nullptr || effect == nullptr) {
    return sdk::kBadParameter;
  }
  LiveEffectRecord record;
  record.name = data->name;
  record.title = data->title;
  record.major = data->major;
  record.minor = data->minor;
  record.preferredInput = data->preferredInput;
  record.styleFilterFlags = data->styleFilterFlags;
  *effect = app->effects().addLiveEffect(std::move(record));
  return sdk::kNoError;
}

sdk::ErrorCode addLiveEffectMenuItem(sdk::LiveEffectHandle effect, const char* name,
                                     const sdk::LiveEffectMenuData* data, int32_t options) {
  HostApp* app = HostApp::current();
  if (app == nullptr || name == nullptr || data == nullptr || data->category == nullptr || data->title == nullptr) {
    return sdk::kBadParameter;
  }
  // An unknown effect handle gives kBadHandle, which is distinct from the parameter errors above.
  LiveEffectRecord* record = app->effects().findLiveEffect(effect);
  if (record == nullptr) return sdk::kBadHandle;
  // Items are appended in call order, and duplicate names are not checked here.
  record->menuItems.push_back({name, data->category, data->title, options});
  return sdk::kNoError;
}

sdk::ErrorCode updateParameters(void* context) {
  HostApp* app = HostApp::current();
  return app == nullptr ? sdk::kBadParameter : updateLiveEffectParameters(*app, context);
}

// Aggregate initialization is positional, so the order here must match the field order of
// sdk::LiveEffectSuite.
constexpr sdk::LiveEffectSuite kLiveEffectSuite{addLiveEffect, addLiveEffectMenuItem, updateParameters};

}  // namespace

const sdk::LiveEffectSuite& liveEffectSuiteTable() { return kLiveEffectSuite; }

}  // namespace host
