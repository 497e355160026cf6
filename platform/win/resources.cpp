/*
 * Keeps each module as a record of its name and its resources, keyed by kind and id, in a
 * process-wide list whose positions give the handles. moduleNamed finds or appends a module,
 * addResources copies bytes into it, and findResource and resourceIds read them back.
 */
#include "platform/win/resources.h"

#include <map>
#include <memory>

namespace win {

namespace {

struct ModuleRecord {
  std::string name;
  std::map<std::pair<ResourceKind, int32_t>, std::vector<unsigned char>> resources;
};

// Modules live as long as the process: a handle given out stays valid.
std::vector<std::unique_ptr<ModuleRecord>>& modules() {
  // Never freed and never shrunk, so handle i+1 always names the i-th record.
  static auto& all = *new std::vector<std::unique_ptr<ModuleRecord>>;
  return all;
}

ModuleRecord* recordOf(Module module) {
  auto index = reinterpret_cast<uintptr_t>(module);
  // Handles are one-based indices, so null (0) and any number past the list fail.
  return index >= 1 && index <= modules().size() ? modules()[index - 1].get() : nullptr;
}

}  // namespace

Module moduleNamed(std::string_view name) {
  auto& all = modules();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->name == name) return reinterpret_cast<Module>(i + 1);
  all.push_back(std::make_unique<ModuleRecord>(ModuleRecord{std::string(name), {}}));
  return reinterpret_cast<Module>(all.size());
}

std::string moduleName(Module module) {
  ModuleRecord* m = recordOf(module);
  return m ? m->name : std::string();
}

void addResources(Module module, std::span<const ResourceEntry> entries) {
  ModuleRecord* m = recordOf(module);
  if (!m) return;
  for (const ResourceEntry& e : entries)
    m->resources[{e.kind, e.id}] = std::vector<unsigned char>(e.data, e.data + e.size);
}

std::optional<std::span<const unsigned char>> findResource(Module module, ResourceKind kind, int32_t id) {
  ModuleRecord* m = recordOf(module);
  if (!m) return std::nullopt;
  auto it = m->resources.find({kind, id});
  if (it == m->resources.end()) return std::nullopt;
  // The span views the stored copy and lasts until the same kind and id are added again.
  return std::span<const unsigned char>(it->second);
}

std::vector<int32_t> resourceIds(Module module, ResourceKind kind) {
  std::vector<int32_t> ids;
  if (ModuleRecord* m = recordOf(module))
    for (const auto& [key, data] : m->resources)
      if (key.first == kind) ids.push_back(key.second);
  return ids;
}

}  // namespace win
