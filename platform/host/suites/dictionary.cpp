#include "platform/host/suites/dictionary.h"

#include <cmath>
#include <type_traits>

#include "platform/host/app.h"

namespace host {
namespace {

doc::Dictionary* find(sdk::DictionaryHandle dictionary) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->effects().findDictionary(dictionary);
}

sdk::ErrorCode isKnown(sdk::DictionaryHandle dictionary, const char* key, bool* known) {
  doc::Dictionary* entries = find(dictionary);
  if (entries == nullptr) return sdk::kBadHandle;
  if (key == nullptr || known == nullptr) return sdk::kBadParameter;
  *known = entries->contains(key);
  return sdk::kNoError;
}

template <class T>
sdk::ErrorCode get(sdk::DictionaryHandle dictionary, const char* key, T* value) {
  doc::Dictionary* entries = find(dictionary);
  if (entries == nullptr) return sdk::kBadHandle;
  if (key == nullptr || value == nullptr) return sdk::kBadParameter;
  if (!entries->contains(key)) return sdk::kNotFound;
  const std::optional<T> entry = entries->get<T>(key);
  if (!entry) return sdk::kBadParameter;
  *value = *entry;
  return sdk::kNoError;
}

template <class T>
sdk::ErrorCode set(sdk::DictionaryHandle dictionary, const char* key, T value) {
  doc::Dictionary* entries = find(dictionary);
  if (entries == nullptr) return sdk::kBadHandle;
  if (key == nullptr || *key == '\0') return sdk::kBadParameter;
  // Parameters end up in the document, which holds only finite numbers.
  if constexpr (std::is_same_v<T, double>) {
    if (!std::isfinite(value)) return sdk::kBadParameter;
  }
  entries->set(key, value);
  return sdk::kNoError;
}

constexpr sdk::DictionarySuite kTable{isKnown,         get<double>, set<double>, get<int32_t>,
                                      set<int32_t>, get<bool>,   set<bool>};

}  // namespace

const sdk::DictionarySuite& dictionarySuiteTable() { return kTable; }

}  // namespace host
