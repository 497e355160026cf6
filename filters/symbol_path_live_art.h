// The symbol path's live objects: the symbols each keeps in its art dictionary, the symbols the
// Symbols panel has selected, the panel's Apply with its replace question, and the rebuild the
// host asks for (for a selected object, or for every object that uses a changed symbol).
#pragma once

#include <vector>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/types.h"
#include "presets/records/symbol_path.h"

namespace kaleidon {

constexpr char kSymbolCountKey[] = "MbrPG_SymbolCount";
constexpr char kSymbolEntryKey[] = "MbrPG_SymbolEntry_%d";

using SymbolList = std::vector<sdk::SymbolHandle>;  // at most 16

// The symbols the Symbols panel has selected, in the document's order: none shows the alert that
// asks for one, more than 16 the alert of the limit and then the first 16.
SymbolList MetaBrushCollectPanelSymbols();
// Replaces the live object's symbol list by `list` (nothing when it is empty).
sdk::ErrorCode MetaBrushWriteSymbolList(sdk::ArtHandle liveObject, const SymbolList& list);
// The live object's symbols that the document still holds; a count that cannot be read gives none,
// and a count above 16 reads 16.
SymbolList MetaBrushReadSymbolList(sdk::ArtHandle liveObject);

// Rebuilds one live object; with `changedSymbol`, only when the object uses that symbol. The
// record's instance count of the build is written back onto the object when it changed.
sdk::ErrorCode MetaBrushRegenerateLiveArt(sdk::ArtHandle liveObject, sdk::SymbolHandle changedSymbol);

// The generator the life cycle calls, within MetaBrushRegenerateLiveArt.
sdk::ErrorCode MetaBrushGenerateArt(const GenerationTarget& target, MetaBrushPGParams& record);
// The symbol list goes onto each live object Apply makes.
sdk::ErrorCode MetaBrushMadeLiveObject(sdk::ArtHandle liveObject);
// The next build that meets a pattern in an expanded symbol shows the pattern warning.
void MetaBrushArmPatternWarning();
// A new seed for a record stored while the panel asks for new random numbers.
void SeedMetaBrushRecord(MetaBrushPGParams& record);

// The panel's Apply: the panel's symbols, the replace question when the selection holds symbol
// path objects, then new live objects of the selection.
void MetaBrushApply(const PGFilter& filter);

}  // namespace kaleidon
