// The host's "AI Dictionary Suite", version 10: typed entries by key in a dictionary the host
// hands out (for example the parameters of a live effect's instance).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct DictionarySuite {
  static constexpr char kName[] = "AI Dictionary Suite";
  static constexpr int32_t kVersion = 10;

  // Whether the dictionary holds an entry under `key`, of any type.
  ErrorCode (*isKnown)(DictionaryHandle dictionary, const char* key, bool* known);
  // The readers answer kNotFound for a key the dictionary does not hold and kBadParameter for an
  // entry of another type; the writers replace an entry of any type.
  ErrorCode (*getReal)(DictionaryHandle dictionary, const char* key, double* value);
  ErrorCode (*setReal)(DictionaryHandle dictionary, const char* key, double value);
  ErrorCode (*getInteger)(DictionaryHandle dictionary, const char* key, int32_t* value);
  ErrorCode (*setInteger)(DictionaryHandle dictionary, const char* key, int32_t value);
  ErrorCode (*getBoolean)(DictionaryHandle dictionary, const char* key, bool* value);
  ErrorCode (*setBoolean)(DictionaryHandle dictionary, const char* key, bool value);

  // The dictionary that art carries (kept with the art in the document, so undone with it); the
  // handle stays good while the art exists.
  ErrorCode (*getArtDictionary)(ArtHandle art, DictionaryHandle* dictionary);
  // Removes the entry under `key`; kNotFound when there is none.
  ErrorCode (*deleteEntry)(DictionaryHandle dictionary, const char* key);
  // An entry that refers to one of the document's symbols; setting one refused (kBadParameter)
  // for a symbol the document does not hold, reading one whose symbol went answers kNotFound.
  ErrorCode (*getSymbolEntry)(DictionaryHandle dictionary, const char* key, SymbolHandle* symbol);
  ErrorCode (*setSymbolEntry)(DictionaryHandle dictionary, const char* key, SymbolHandle symbol);
};

}  // namespace sdk
