// The filters and live effects plug-ins added to the host's menus. Texts are kept as given, in the
// platform encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/doc/dictionary.h"
#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

class Menus;

struct FilterRecord {
  std::string name;
  std::string category;
  std::string title;
  int32_t options = 0;
  sdk::MenuItemHandle menuItem = nullptr;  // made by the host, in Menus
};

struct LiveEffectMenuRecord {
  std::string name;
  std::string category;
  std::string title;
  int32_t options = 0;
};

struct LiveEffectRecord {
  std::string name;
  std::string title;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t preferredInput = 0;
  int32_t styleFilterFlags = 0;
  std::vector<LiveEffectMenuRecord> menuItems;
};

// An effect applied to art: the art keeps the effect live with these parameters.
struct LiveEffectInstance {
  sdk::LiveEffectHandle effect = nullptr;
  sdk::DictionaryHandle parameters = nullptr;
  sdk::ArtHandle art = nullptr;
};

class Effects {
 public:
  sdk::FilterHandle addFilter(FilterRecord record) { return filters_.add(std::move(record)); }
  FilterRecord* findFilter(sdk::FilterHandle filter) { return filters_.find(filter); }
  // The filter or live effect of that name, or null.
  sdk::FilterHandle filterNamed(const std::string& name) const;
  sdk::LiveEffectHandle addLiveEffect(LiveEffectRecord record) { return liveEffects_.add(std::move(record)); }
  LiveEffectRecord* findLiveEffect(sdk::LiveEffectHandle effect) { return liveEffects_.find(effect); }
  sdk::LiveEffectHandle liveEffectNamed(const std::string& name) const;

  // Parameter dictionaries handed out to plug-ins; they live as long as the host.
  sdk::DictionaryHandle newDictionary();
  doc::Dictionary* findDictionary(sdk::DictionaryHandle dictionary);
  std::vector<LiveEffectInstance>& instances() { return instances_; }

  nlohmann::json filtersJson(const Menus& menus) const;
  nlohmann::json liveEffectsJson() const;

 private:
  HandleRecords<FilterRecord, sdk::FilterHandle> filters_;
  HandleRecords<LiveEffectRecord, sdk::LiveEffectHandle> liveEffects_;
  HandleRecords<doc::Dictionary, sdk::DictionaryHandle> dictionaries_;
  std::vector<LiveEffectInstance> instances_;
};

}  // namespace host
