/*
 * Each string lives on the heap, owned by a map keyed by its own address, which serves as its
 * handle until dispose erases it.
 */
#include "platform/host/host_strings.h"

namespace host {

sdk::HostStringHandle HostStrings::make(std::string text) {
  auto owned = std::make_unique<std::string>(std::move(text));
  auto handle = reinterpret_cast<sdk::HostStringHandle>(owned.get());
  strings_.emplace(handle, std::move(owned));
  return handle;
}

const std::string* HostStrings::find(sdk::HostStringHandle string) const {
  auto it = strings_.find(string);
  return it == strings_.end() ? nullptr : it->second.get();
}

// False for an unknown handle or one already disposed of.
bool HostStrings::dispose(sdk::HostStringHandle string) { return strings_.erase(string) == 1; }

}  // namespace host
