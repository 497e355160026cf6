/*
 * Implements the symbol suite and the Symbols panel's selection suite as constant function tables.
 * Each entry does its work inside withDocument against the current document. Null outputs,
 * out-of-range indices and paint orders outside kPlaceAbove..kPlaceBelowAll are rejected with
 * kBadParameter. The palette entries go through withSelection, which drops stale handles from the
 * host's stored selection before reading it, so their answers only reflect symbols the document
 * still holds.
 */
#include "platform/host/suites/symbol.h"

#include <algorithm>

#include "platform/host/suites/document_access.h"
#include "platform/sdk/suites/art.h"

namespace host {
namespace {

using doc::Document;

sdk::ErrorCode countSymbols(int32_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  return withDocument([&](Document& d) { *count = static_cast<int32_t>(d.symbols().size()); });
}

sdk::ErrorCode getNthSymbol(int32_t index, sdk::SymbolHandle* symbol) {
  if (symbol == nullptr) return sdk::kBadParameter;
  return withDocument([&](Document& d) {
    // The list is held by value and the index is checked against it: with 3 symbols, 0..2 are
    // accepted and -1 or 3 give kBadParameter.
    const std::vector<sdk::SymbolHandle> symbols = d.symbols();
    if (index < 0 || static_cast<std::size_t>(index) >= symbols.size()) return sdk::kBadParameter;
    *symbol = symbols[static_cast<std::size_t>(index)];
    return sdk::kNoError;
  });
}

bool validateSymbol(sdk::SymbolHandle symbol) {
  bool valid = false;
  // valid starts false, so a lambda that never runs yields false; the error code from withDocument
  // is dropped.
  withDocument([&](Document& d) { valid = d.isValidSymbol(symbol); });
  return valid;
}

sdk::ErrorCode newInstanceWithTransform(sdk::SymbolHandle symbol, const sdk::RealMatrix* matrix, int16_t paintOrder,
                                        sdk::ArtHandle reference, sdk::ArtHandle* instance) {
  // The range test keeps the cast to doc::PaintOrder below within the values bounded by
  // kPlaceAbove and kPlaceBelowAll.
  if (matrix == nullptr || instance == nullptr || paintOrder < sdk::kPlaceAbove || paintOrder > sdk::kPlaceBelowAll)
    return sdk::kBadParameter;
  return withDocument([&](Document& d) {
    *instance = d.newSymbolInstance(symbol, *matrix, static_cast<doc::PaintOrder>(paintOrder), reference);
  });
}

sdk::ErrorCode getSymbolOfInstance(sdk::ArtHandle instance, sdk::SymbolHandle* symbol) {
  if (symbol == nullptr) return sdk::kBadParameter;
  return withDocument([&](Document& d) {
    if (d.type(instance) != doc::ArtType::kSymbolInstance) return sdk::kBadParameter;
    *symbol = d.instanceSymbol(instance);
    return sdk::kNoError;
  });
}

sdk::ErrorCode copySymbolArt(sdk::SymbolHandle symbol, int16_t paintOrder, sdk::ArtHandle reference,
                             sdk::ArtHandle* copy) {
  if (copy == nullptr || paintOrder < sdk::kPlaceAbove || paintOrder > sdk::kPlaceBelowAll) return sdk::kBadParameter;
  return withDocument([&](Document& d) {
    const doc::ArtHandle shown = d.symbolArt(symbol);
    // The empty group is placed first at the requested order. Each child of the symbol's art is
    // then duplicated into it.
    const doc::ArtHandle group = d.newArt(doc::ArtType::kGroup, static_cast<doc::PaintOrder>(paintOrder), reference);
    try {
      for (const doc::ArtHandle child : d.children(shown)) d.duplicate(child, doc::PaintOrder::kInsideOnBottom, group);
    } catch (...) {
      d.dispose(group);
      throw;
    }
    *copy = group;
  });
}

// Aggregate initialisation is positional, so these entries must follow the field order of
// sdk::SymbolSuite.
constexpr sdk::SymbolSuite kSymbolSuite{countSymbols,        getNthSymbol, validateSymbol, newInstanceWithTransform,
                                  getSymbolOfInstance, copySymbolArt};

// The panel's selection as the current document holds it.
template <class Operation>
sdk::ErrorCode withSelection(Operation&& operation) {
  return withDocument([&](Document& d) {
    std::vector<sdk::SymbolHandle>& selection = HostApp::current()->symbolSelection();
    // Pruning edits the host's stored selection in place, so stale handles are removed for good,
    // not just skipped for this call.
    std::erase_if(selection, [&](sdk::SymbolHandle s) { return !d.isValidSymbol(s); });
    operation(selection);
  });
}

sdk::ErrorCode countSelectedSymbols(int32_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  return withSelection([&](const std::vector<sdk::SymbolHandle>& s) { *count = static_cast<int32_t>(s.size()); });
}

sdk::ErrorCode isSymbolSelected(sdk::SymbolHandle symbol, bool* selected) {
  if (selected == nullptr) return sdk::kBadParameter;
  // A handle that was pruned as invalid, or never selected, reports false.
  return withSelection([&](const std::vector<sdk::SymbolHandle>& s) {
    *selected = std::find(s.begin(), s.end(), symbol) != s.end();
  });
}

constexpr sdk::SymbolPaletteSuite kPaletteTable{countSelectedSymbols, isSymbolSelected};

}  // namespace

const sdk::SymbolSuite& symbolSuiteTable() { return kSymbolSuite; }
const sdk::SymbolPaletteSuite& symbolPaletteSuiteTable() { return kPaletteTable; }

}  // namespace host
