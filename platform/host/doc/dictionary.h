// A dictionary of typed entries by key, as art carries it (and as live-effect parameters travel).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host::doc {

// A dictionary entry that refers to one of the document's symbols.
struct SymbolEntry {
  uint64_t symbol = 0;
  bool operator==(const SymbolEntry&) const = default;
};

using Binary = std::vector<uint8_t>;
using DictionaryValue = std::variant<bool, int32_t, double, std::string, Binary, SymbolEntry>;

enum class EntryType { kBoolean, kInteger, kReal, kString, kBinary, kSymbol };
inline EntryType entryType(const DictionaryValue& value) { return static_cast<EntryType>(value.index()); }

class Dictionary {
 public:
  bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  const DictionaryValue* find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  // The entry when it exists with type T.
  template <typename T>
  std::optional<T> get(std::string_view key) const {
    const DictionaryValue* value = find(key);
    if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
    return std::get<T>(*value);
  }
  void set(std::string key, DictionaryValue value) { entries_.insert_or_assign(std::move(key), std::move(value)); }
  bool erase(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const Dictionary&) const = default;

 private:
  std::map<std::string, DictionaryValue, std::less<>> entries_;
};

// A tag on art: a name with a type word ("string" for the tags the plug-in writes) and a value.
struct Tag {
  std::string type;
  std::string value;
  bool operator==(const Tag&) const = default;
};

}  // namespace host::doc
