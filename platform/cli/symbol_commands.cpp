// The Symbols panel as a user works it (see the help lines).
#include <iostream>
#include <string>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/user_events.h"
#include "platform/sdk/messages.h"

namespace host::cli {

namespace {

// Searches the symbols in the document's order and answers the first whose name matches exactly,
// so of two symbols sharing a name only the earlier can be found; nullopt where none matches.
std::optional<sdk::SymbolHandle> findSymbol(const doc::Document& document, const std::string& name) {
  for (sdk::SymbolHandle symbol : document.symbols())
    if (document.symbolName(symbol) == name) return symbol;
  return std::nullopt;
}

void select(Session& session, const Arguments& args) {
  const doc::Document& document = session.document();
  std::vector<sdk::SymbolHandle> chosen;
  // A lone "none" clears the selection. Otherwise every name must match, and the first unknown one
  // throws before the selection is touched, so a failing line leaves the previous selection as it
  // was. A name given twice is selected twice.
  if (!(args.size() == 1 && args[0] == "none")) {
    for (const std::string& name : args) {
      const std::optional<sdk::SymbolHandle> symbol = findSymbol(document, name);
      if (!symbol) throw CommandError("no symbol named \"" + name + "\"");
      chosen.push_back(*symbol);
    }
  }
  session.app().symbolSelection() = std::move(chosen);
}

void list(Session& session) {
  const doc::Document& document = session.document();
  const std::vector<sdk::SymbolHandle>& selected = session.app().symbolSelection();
  // Prints in the document's symbol order, not the selection's, with a linear search of the
  // selection for each symbol.
  for (sdk::SymbolHandle symbol : document.symbols()) {
    const bool isSelected = std::find(selected.begin(), selected.end(), symbol) != selected.end();
    std::cout << (isSelected ? "* " : "  ") << document.symbolName(symbol) << '\n';
  }
  std::cout.flush();
}

void define(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  std::vector<doc::ArtHandle> art;
  // args[0] is "define" and args[1] the symbol's name, so the art names start at args[2]. All of
  // them are resolved before anything changes, and a name matching several pieces of art copies
  // each of them.
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::vector<doc::ArtHandle> found = document.findArtByName(args[i]);
    if (found.empty()) throw CommandError("no art named \"" + args[i] + "\"");
    art.insert(art.end(), found.begin(), found.end());
  }
  std::optional<sdk::SymbolHandle> symbol = findSymbol(document, args[1]);
  // Taken before the action can make the symbol, so only a symbol that already existed is
  // announced as changed, not a new one.
  const bool changed = symbol.has_value();
  session.app().userAction([&] {
    if (!symbol) symbol = document.newSymbol(args[1]);
    const doc::ArtHandle shown = document.symbolArt(*symbol);
    // The old contents are disposed first and the copies then go inside the symbol's art, so a
    // redefinition replaces the contents rather than adding to them.
    for (doc::ArtHandle child : document.children(shown)) document.dispose(child);
    for (doc::ArtHandle each : art) document.duplicate(each, doc::PaintOrder::kInsideOnBottom, shown);
    if (changed) notifySymbolsChanged(session.app(), sdk::kSymbolsChanged, {*symbol});
  });
}

void symbols(Session& session, const Arguments& args) {
  // A subcommand with the wrong word count, as "symbols list extra", falls through to the usage
  // error.
  if (args[0] == "list" && args.size() == 1) return list(session);
  if (args[0] == "select" && args.size() >= 2) return select(session, {args.begin() + 1, args.end()});
  if (args[0] == "define" && args.size() >= 3) return define(session, args);
  throw CommandError("usage: symbols select NAME...|none, symbols list, symbols define NAME ART...");
}

const CommandRegistration kSymbols{
    {"symbols", "symbols select NAME...|none, symbols list, symbols define NAME ART...", 1, kAnyCount, symbols,
     CommandGroup::kSymbols,
     {{"symbols select NAME...|none", "selects the symbols in the Symbols panel (an SVG <symbol>'s id)"},
      {"symbols list", "prints each symbol's name, \"*\" before the selected ones"},
      {"symbols define NAME ART...", "the symbol shows copies of the art from now on (new, or changed: the "
                                     "live objects using it are told)"}}}};

}  // namespace

}  // namespace host::cli
