// An in-memory registry: keys by path under a few roots, string and number values. Tests and the
// host fill it; nothing of the real machine is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

enum class RegistryRoot { CurrentUser, ClassesRoot, LocalMachine };
enum class RegistryType { String, ExpandString, Number };

struct RegistryValue {
  RegistryType type = RegistryType::String;
  std::u16string text;
  uint32_t number = 0;
};

// Null when the key does not exist. Paths use '\' between their parts, in any case.
WIN_API RegistryKey openRegistryKey(RegistryRoot root, std::u16string_view path);
WIN_API bool closeRegistryKey(RegistryKey key);
WIN_API size_t openRegistryKeyCount();
// The key's default value has the empty name.
WIN_API std::optional<RegistryValue> registryValue(RegistryKey key, std::u16string_view name);
// Creates the key when needed.
WIN_API void setRegistryValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                              const RegistryValue& value);

}  // namespace win
