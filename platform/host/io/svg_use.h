// The reading of <use> elements and of the <symbol>s they show, with the bound on what they draw
// again. Its state is its own: the rest of the reader reaches it through the calls below, and it
// reads what a <use> shows through the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

// A <symbol> read for one style that its <use> passes on to it.
struct SymbolVariant {
  Inherited style;
  bool fontSized = false;  // whether the art read lengths in em or ex, which the font size changes
  sdk::SymbolHandle symbol = nullptr;
  std::optional<std::size_t> place;  // among the reserved symbols; none for one made after them
  uint64_t anchors = 0;                 // the anchor points an instance draws
};

class UseReader {
 public:
  explicit UseReader(SvgReader& reader) : reader_(reader) {}
  UseReader(const UseReader&) = delete;
  UseReader& operator=(const UseReader&) = delete;

  // Before the art: the file's <symbol> elements found, and the document's symbols reserved in
  // their order. After it: the symbols no <use> showed.
  void collectSymbols(Node root);
  void reserveSymbols();
  void readUnusedSymbols(const Inherited& rootStyle);

  ArtHandle readUse(Node node, const Context& context, ArtHandle container, int level);
  // The element a <use> shows, in its file or another; none where it shows nothing. `what`, unless
  // empty, is noted as left out for a reference to another file that reads nothing.
  Node usedElement(Node use, std::string_view what);

  // The levels the symbols being read lie below, in all.
  int levelsAbove() const { return levelsAbove_; }
  // Whether the art being read repeats art read already (a copy, or a symbol's art in a further
  // style): it takes no names, as the elements it repeats have them.
  bool repeating() const { return repeating_ != 0; }
  // A path's anchor points made: counted as drawn, and against the expansion allowed where they
  // repeat art.
  void drew(uint64_t anchors);

 private:
  // An element's marks while symbols are reserved.
  static constexpr uint8_t kListed = 1;  // one of the file's <symbol> elements
  static constexpr uint8_t kWalked = 2;
  void reserve(Node symbol, std::vector<uint8_t>& marks);
  Node useTarget(Node use) const;
  const SymbolVariant* symbolVariant(Node use, Node node, const Inherited& style, int level);
  const SymbolVariant& readSymbol(Node node, const Inherited& style, Node from, int level);

  // While an element is read again through a <use> (a copy, or a symbol's art in a further style):
  // what it draws counts against the expansion allowed, and a <use> of an element being read so
  // would show itself without end (see readUse).
  class Showing {
   public:
    Showing(UseReader& uses, Node use, Node shown, bool repeat) : uses_(uses), repeat_(repeat) {
      uses.showing_.push_back(shown);
      if (repeat && uses.repeating_++ == 0) uses.expanding_ = use;
    }
    ~Showing() {
      uses_.showing_.pop_back();
      if (repeat_) --uses_.repeating_;
    }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

   private:
    UseReader& uses_;
    bool repeat_;
  };

  void expand(Node node, uint64_t anchors);
  uint64_t anchorsOf(Node node, int depth);
  ArtHandle placeSymbol(Node use, Node symbol, const Context& context, ArtHandle container, int level);

  SvgReader& reader_;
  std::unordered_map<uintptr_t, uint64_t> anchors_;  // what reading an element would draw, by key
  // The file's <symbol> elements in its order (those within a <symbol> are not among them), then
  // those within them that the reservations reached.
  std::vector<Node> symbolNodes_;
  std::unordered_map<uintptr_t, std::vector<SymbolVariant>> variants_;  // by <symbol> element's key
  struct Reserved {
    sdk::SymbolHandle symbol;
    std::size_t place;  // among the reserved symbols, in the document's order
  };
  std::unordered_map<uintptr_t, Reserved> reserved_;  // each <symbol>'s first symbol, by key
  std::optional<std::size_t> filling_;  // the place of the innermost reserved symbol being read
  std::vector<Node> showing_;  // the elements being read through a <use>, outermost first
  int levelsAbove_ = 0;     // the levels the symbols being read lie below, in all
  int symbolsReading_ = 0;  // the symbols being read, one within another
  int repeating_ = 0;       // how many of them repeat art
  Node expanding_;          // the outermost <use> that repeats art
  uint64_t expanded_ = 0;   // anchor points drawn again through <use>
  uint64_t drawn_ = 0;      // anchor points drawn, since the symbol being read began
};

}  // namespace host::io::svgreader
