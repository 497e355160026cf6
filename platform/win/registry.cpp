/*
 * Holds registry keys as maps of values, keyed by root and case-folded path, with a second table
 * of open handles that each name one key. setRegistryValue creates keys and values.
 * openRegistryKey gives a handle only for a key that already exists, and registryValue reads
 * through that handle.
 */
#include "platform/win/registry.h"

#include <map>

#include "platform/win/internal.h"

namespace win {

namespace {

// Names compare without regard to ASCII case, as the registry's do.
std::u16string folded(std::u16string_view text) {
  // Only A–Z are folded: "Software\App" and "SOFTWARE\app" name the same key, while non-ASCII
  // letters stay distinct.
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

using KeyName = std::pair<RegistryRoot, std::u16string>;

struct Registry {
  std::map<KeyName, std::map<std::u16string, RegistryValue>> keys;
  std::map<uintptr_t, KeyName> open;
  uintptr_t next = 1;
};

Registry& registry() {
  // Allocated and never freed, so the table stays usable during static destruction.
  static Registry& r = *new Registry;
  return r;
}

}  // namespace

RegistryKey openRegistryKey(RegistryRoot root, std::u16string_view path) {
  auto& r = registry();
  KeyName name{root, folded(path)};
  if (!r.keys.contains(name)) return nullptr;
  // Each open gives a new handle that is never reused, so opening the same key twice gives two
  // handles to close.
  auto handle = r.next++;
  r.open.emplace(handle, name);
  return reinterpret_cast<RegistryKey>(handle);
}

// True only for a handle still open, so a second close of the same handle answers false.
bool closeRegistryKey(RegistryKey key) { return registry().open.erase(reinterpret_cast<uintptr_t>(key)) > 0; }

size_t openRegistryKeyCount() { return registry().open.size(); }

std::optional<RegistryValue> registryValue(RegistryKey key, std::u16string_view name) {
  auto& r = registry();
  auto open = r.open.find(reinterpret_cast<uintptr_t>(key));
  if (open == r.open.end()) return std::nullopt;
  const auto& values = r.keys[open->second];
  auto it = values.find(folded(name));
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void setRegistryValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                      const RegistryValue& value) {
  registry().keys[{root, folded(path)}][folded(name)] = value;
}

void detail::resetRegistry() {
  registry().keys.clear();
  registry().open.clear();
}

}  // namespace win
