#include "platform/host/effects.h"

#include <nlohmann/json.hpp>

#include "platform/host/menus.h"
#include "platform/host/utf.h"

namespace host {

sdk::FilterHandle Effects::filterNamed(const std::string& name) const {
  for (const FilterRecord& filter : filters_)
    if (filter.name == name) return filters_.handleOf(filter);
  return nullptr;
}

sdk::LiveEffectHandle Effects::liveEffectNamed(const std::string& name) const {
  for (const LiveEffectRecord& effect : liveEffects_)
    if (effect.name == name) return liveEffects_.handleOf(effect);
  return nullptr;
}

sdk::DictionaryHandle Effects::newDictionary() { return dictionaries_.add({}); }

doc::Dictionary* Effects::findDictionary(sdk::DictionaryHandle dictionary) { return dictionaries_.find(dictionary); }

nlohmann::json Effects::filtersJson(const Menus& menus) const {
  nlohmann::json filters = nlohmann::json::array();
  for (const FilterRecord& filter : filters_) {
    filters.push_back({{"name", filter.name},
                       {"category", platformTextForDisplay(filter.category)},
                       {"title", platformTextForDisplay(filter.title)},
                       {"options", filter.options},
                       {"menuItem", menus.itemJson(*menus.findItem(filter.menuItem))}});
  }
  return filters;
}

nlohmann::json Effects::liveEffectsJson() const {
  nlohmann::json effects = nlohmann::json::array();
  for (const LiveEffectRecord& effect : liveEffects_) {
    nlohmann::json items = nlohmann::json::array();
    for (const LiveEffectMenuRecord& item : effect.menuItems) {
      items.push_back({{"name", item.name},
                       {"category", platformTextForDisplay(item.category)},
                       {"title", platformTextForDisplay(item.title)},
                       {"options", item.options}});
    }
    effects.push_back({{"name", effect.name},
                       {"title", platformTextForDisplay(effect.title)},
                       {"version", std::to_string(effect.major) + "." + std::to_string(effect.minor)},
                       {"preferredInput", effect.preferredInput},
                       {"styleFilterFlags", effect.styleFilterFlags},
                       {"menuItems", items}});
  }
  return effects;
}

}  // namespace host
