// The host side of the symbol suite and of the Symbols panel's selection.
#pragma once

#include "platform/sdk/suites/symbol.h"
#include "platform/sdk/suites/symbol_palette.h"

namespace host {

const sdk::SymbolSuite& symbolSuiteTable();
const sdk::SymbolPaletteSuite& symbolPaletteSuiteTable();

}  // namespace host
