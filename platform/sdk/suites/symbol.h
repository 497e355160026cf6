// The host's "AI Symbol Suite", version 8: the document's symbols and their instances.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct SymbolSuite {
  static constexpr char kName[] = "AI Symbol Suite";
  static constexpr int32_t kVersion = 8;

  // The document's listed symbols, in the document's order.
  ErrorCode (*countSymbols)(int32_t* count);
  // kBadParameter for an index outside 0..count-1.
  ErrorCode (*getNthSymbol)(int32_t index, SymbolHandle* symbol);
  // Whether the symbol still exists in the current document.
  bool (*validateSymbol)(SymbolHandle symbol);
  // A new instance of the symbol placed by `matrix` (from the symbol's art to the document),
  // at `paintOrder` relative to `reference`.
  ErrorCode (*newInstanceWithTransform)(SymbolHandle symbol, const RealMatrix* matrix, int16_t paintOrder,
                                        ArtHandle reference, ArtHandle* instance);
  // The symbol an instance shows; kBadParameter for art that is no instance.
  ErrorCode (*getSymbolOfInstance)(ArtHandle instance, SymbolHandle* symbol);
  // A new group at `paintOrder` relative to `reference` holding copies of the symbol's own art, in
  // the symbol's coordinates.
  ErrorCode (*copySymbolArt)(SymbolHandle symbol, int16_t paintOrder, ArtHandle reference, ArtHandle* copy);
};

}  // namespace sdk
