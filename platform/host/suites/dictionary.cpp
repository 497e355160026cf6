#include "platform/host/suites/dictionary.h"

#include <cmath>
#include <deque>
#include <type_traits>
#include <unordered_map>

#include "platform/host/app.h"
#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The dictionaries art carries are reached through one handle per art, handed out on first ask;
// their entries stay in the document, so that undo restores them with the art. A handle is the
// address of its art's place in `arts`, which a deque keeps stable. Both ways are hashed: a
// regeneration asks for the dictionary of every live object, and a document holds 100,000 of them.
struct ArtDictionaries {
  std::deque<sdk::ArtHandle> arts;
  std::unordered_map<sdk::DictionaryHandle, sdk::ArtHandle> byHandle;
  std::unordered_map<sdk::ArtHandle, sdk::DictionaryHandle> byArt;
};
ArtDictionaries& artDictionaries() {
  static ArtDictionaries dictionaries;
  return dictionaries;
}

// What a handle names: a live effect's parameter dictionary, or the dictionary of an art.
struct Target {
  doc::Dictionary* effect = nullptr;
  sdk::ArtHandle art = nullptr;
  bool found() const { return effect != nullptr || art != nullptr; }
};

Target find(sdk::DictionaryHandle dictionary) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return {};
  if (doc::Dictionary* effect = app->effects().findDictionary(dictionary)) return {effect, nullptr};
  const ArtDictionaries& all = artDictionaries();
  if (const auto it = all.byHandle.find(dictionary); it != all.byHandle.end()) return {nullptr, it->second};
  return {};
}

// Runs `operation` on the dictionary's entries (a doc::Dictionary& for an effect's, the document
// and the art for an art's).
template <class EffectOp, class ArtOp>
sdk::ErrorCode onEntries(sdk::DictionaryHandle dictionary, EffectOp&& effectOp, ArtOp&& artOp) {
  const Target target = find(dictionary);
  if (!target.found()) return sdk::kBadHandle;
  if (target.effect != nullptr) return effectOp(*target.effect);
  return withDocument([&](doc::Document& d) { return artOp(d, target.art); });
}

std::optional<doc::DictionaryValue> readEntry(sdk::DictionaryHandle dictionary, const char* key, sdk::ErrorCode& error) {
  std::optional<doc::DictionaryValue> value;
  error = onEntries(
      dictionary,
      [&](doc::Dictionary& entries) {
        if (const doc::DictionaryValue* v = entries.find(key)) value = *v;
        return sdk::kNoError;
      },
      [&](doc::Document& d, sdk::ArtHandle art) {
        value = d.dictionaryEntry(art, key);
        return sdk::kNoError;
      });
  return value;
}

sdk::ErrorCode writeEntry(sdk::DictionaryHandle dictionary, const char* key, doc::DictionaryValue value) {
  return onEntries(
      dictionary,
      [&](doc::Dictionary& entries) {
        entries.set(key, value);
        return sdk::kNoError;
      },
      [&](doc::Document& d, sdk::ArtHandle art) {
        d.setDictionaryEntry(art, key, value);
        return sdk::kNoError;
      });
}

sdk::ErrorCode isKnown(sdk::DictionaryHandle dictionary, const char* key, bool* known) {
  if (!find(dictionary).found()) return sdk::kBadHandle;
  if (key == nullptr || known == nullptr) return sdk::kBadParameter;
  sdk::ErrorCode error = sdk::kNoError;
  *known = readEntry(dictionary, key, error).has_value();
  return error;
}

template <class T>
sdk::ErrorCode get(sdk::DictionaryHandle dictionary, const char* key, T* value) {
  if (!find(dictionary).found()) return sdk::kBadHandle;
  if (key == nullptr || value == nullptr) return sdk::kBadParameter;
  sdk::ErrorCode error = sdk::kNoError;
  const std::optional<doc::DictionaryValue> entry = readEntry(dictionary, key, error);
  if (error != sdk::kNoError) return error;
  if (!entry) return sdk::kNotFound;
  if (!std::holds_alternative<T>(*entry)) return sdk::kBadParameter;
  *value = std::get<T>(*entry);
  return sdk::kNoError;
}

template <class T>
sdk::ErrorCode set(sdk::DictionaryHandle dictionary, const char* key, T value) {
  if (!find(dictionary).found()) return sdk::kBadHandle;
  if (key == nullptr || *key == '\0') return sdk::kBadParameter;
  // Parameters end up in the document, which holds only finite numbers.
  if constexpr (std::is_same_v<T, double>) {
    if (!std::isfinite(value)) return sdk::kBadParameter;
  }
  return writeEntry(dictionary, key, value);
}

sdk::ErrorCode getArtDictionary(sdk::ArtHandle art, sdk::DictionaryHandle* dictionary) {
  if (dictionary == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    (void)d.type(art);  // a handle the document does not hold fails here
    ArtDictionaries& all = artDictionaries();
    auto it = all.byArt.find(art);
    if (it == all.byArt.end()) {
      const auto handle = reinterpret_cast<sdk::DictionaryHandle>(&all.arts.emplace_back(art));
      all.byHandle.emplace(handle, art);
      it = all.byArt.emplace(art, handle).first;
    }
    *dictionary = it->second;
  });
}

sdk::ErrorCode deleteEntry(sdk::DictionaryHandle dictionary, const char* key) {
  if (!find(dictionary).found()) return sdk::kBadHandle;
  if (key == nullptr) return sdk::kBadParameter;
  return onEntries(
      dictionary, [&](doc::Dictionary& entries) { return entries.erase(key) ? sdk::kNoError : sdk::kNotFound; },
      [&](doc::Document& d, sdk::ArtHandle art) {
        return d.eraseDictionaryEntry(art, key) ? sdk::kNoError : sdk::kNotFound;
      });
}

sdk::ErrorCode getSymbolEntry(sdk::DictionaryHandle dictionary, const char* key, sdk::SymbolHandle* symbol) {
  doc::SymbolEntry entry;
  if (symbol == nullptr) return sdk::kBadParameter;
  if (const sdk::ErrorCode error = get(dictionary, key, &entry)) return error;
  const auto handle = reinterpret_cast<sdk::SymbolHandle>(static_cast<uintptr_t>(entry.symbol));
  return withDocument([&](doc::Document& d) {
    if (!d.isValidSymbol(handle)) return sdk::kNotFound;
    *symbol = handle;
    return sdk::kNoError;
  });
}

sdk::ErrorCode setSymbolEntry(sdk::DictionaryHandle dictionary, const char* key, sdk::SymbolHandle symbol) {
  const sdk::ErrorCode valid =
      withDocument([&](doc::Document& d) { return d.isValidSymbol(symbol) ? sdk::kNoError : sdk::kBadParameter; });
  if (valid != sdk::kNoError) return valid;
  return set(dictionary, key, doc::SymbolEntry{reinterpret_cast<uintptr_t>(symbol)});
}

constexpr sdk::DictionarySuite kDictionarySuite{isKnown,          get<double>,  set<double>,    get<int32_t>,
                                      set<int32_t>,     get<bool>,    set<bool>,      getArtDictionary,
                                      deleteEntry,      getSymbolEntry, setSymbolEntry};

}  // namespace

const sdk::DictionarySuite& dictionarySuiteTable() { return kDictionarySuite; }

}  // namespace host
