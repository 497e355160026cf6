// The host's "AI Symbol Palette Suite", version 3: the selection of the host's Symbols panel.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct SymbolPaletteSuite {
  static constexpr char kName[] = "AI Symbol Palette Suite";
  static constexpr int32_t kVersion = 3;

  // How many symbols the Symbols panel has selected.
  ErrorCode (*countSelectedSymbols)(int32_t* count);
  ErrorCode (*isSymbolSelected)(SymbolHandle symbol, bool* selected);
};

}  // namespace sdk
