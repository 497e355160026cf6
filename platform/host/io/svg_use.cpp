#include "platform/host/io/svg_use.h"

#include <algorithm>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/svg_format.h"

namespace host::io::svgreader {

// The <symbol> elements of the file, in its order; a second one with an id is refused, as a <use>
// could show only the first.
void UseReader::collectSymbols(Node root) {
  std::unordered_map<std::string_view, Node> byId;
  for (Node node = root.firstChild(); node && node != root;) {
    const bool isSymbol = node.name() == "symbol";
    if (isSymbol) {
      const std::string_view id = node.attribute("id").value();
      if (!id.empty() && !byId.emplace(id, node).second)
        reader_.error(node, "a second <symbol> with the id \"" + std::string(id) + "\"");
      symbolNodes_.push_back(node);
    }
    if (node.firstChild() && !isSymbol) {
      node = node.firstChild();
      continue;
    }
    while (node != root && !node.nextSibling()) node = node.parent();
    if (node != root) node = node.nextSibling();
  }
}

// The document's symbols follow the file's <symbol> elements: each one's first symbol is made,
// empty, before any art is read, after those its content shows (a symbol shows only symbols
// before it); the art comes with its first use. Further symbols for other styles come as needed.
void UseReader::reserveSymbols() {
  std::vector<uint8_t> marks(reader_.xml_.elements.size());
  for (Node node : symbolNodes_) marks[node.index()] = kListed;
  const std::size_t listed = symbolNodes_.size();
  for (std::size_t i = 0; i < listed; ++i) reserve(symbolNodes_[i], marks);
}

// Reserves the symbol after the symbols it shows, through <use> elements of any depth and the
// elements they show, in one walk depth first: an element is walked once, and a symbol reserved
// when all it shows are, but those that show it in turn (cut where the reading meets them).
void UseReader::reserve(Node symbol, std::vector<uint8_t>& marks) {
  if (marks[symbol.index()] & kWalked) return;
  marks[symbol.index()] |= kWalked;
  // What an element draws, as the reading draws it: the element a <use> shows, the child a
  // <switch> chooses, the children of a symbol, group, link or viewport; of those, a <symbol> draws
  // only where a <use> shows it.
  const auto drawn = [](Node node) {
    while (node && same(node.name(), "symbol")) node = node.nextSibling();
    return node;
  };
  const auto single = [](Node node) { return isOneOf(node.name(), {"use", "switch"}); };
  const auto first = [&](Node node) {
    if (same(node.name(), "use")) return useTarget(node);
    if (same(node.name(), "switch")) {
      const Node chosen = chosenChild(node);
      return chosen && !same(chosen.name(), "symbol") ? chosen : Node();
    }
    return isOneOf(node.name(), {"symbol", "g", "a", "svg"}) ? drawn(node.firstChild()) : Node();
  };
  struct Step {
    Node node, next;  // an element being walked, and the next one it draws
  };
  std::vector<Step> walk{{symbol, first(symbol)}};
  while (!walk.empty()) {
    Step& step = walk.back();
    const Node next = step.next;
    if (!next) {
      if (same(step.node.name(), "symbol")) {
        const std::string name(step.node.attribute("id").value());
        reserved_.emplace(step.node.key(), Reserved{reader_.document_->newSymbol(name), reserved_.size()});
        // One within a <symbol>: read as the file's are where no <use> reads it.
        if (!(marks[step.node.index()] & kListed)) symbolNodes_.push_back(step.node);
      }
      walk.pop_back();
      continue;
    }
    step.next = single(step.node) ? Node() : drawn(next.nextSibling());
    if (marks[next.index()] & kWalked) continue;
    marks[next.index()] |= kWalked;
    walk.push_back({next, first(next)});
  }
}

// The element a <use> shows in its own file; none for another file or an id the file lacks.
Node UseReader::useTarget(Node use) const {
  const std::string_view href = hrefOf(use);
  if (!href.starts_with("#")) return {};
  return reader_.byId(use, href.substr(1));
}

// The element a <use> shows, in its file or another; none where it shows nothing. `what`, unless
// empty, is noted as left out for a reference to another file that reads nothing.
Node UseReader::usedElement(Node use, std::string_view what) {
  const std::string_view href = hrefOf(use);
  return href.empty() || href.starts_with("#") ? useTarget(use) : reader_.otherFileTarget(use, href, what);
}

// The symbols no <use> showed are kept too, with the style the file gives them.
void UseReader::readUnusedSymbols(const Inherited& rootStyle) {
  for (Node node : symbolNodes_)
    if (variants_[node.key()].empty()) readSymbol(node, rootStyle, node, 0);
}

// The document's symbol for a <symbol> whose content inherits `style` from its <use>: one symbol
// for each style the file shows the element with, named by its id (with a number after the first).
// None where the symbol would not come before the reserved one being read, which could not show
// it: one made after the reserved ones (for a further style, or for a <symbol> no reservation
// reached), made already or not, or a reserved one after it (symbols that show each other are cut
// where the reservations put the later one, whatever the reading meets first).
const SymbolVariant* UseReader::symbolVariant(Node use, Node node, const Inherited& style, int level) {
  const auto before = [&](std::optional<std::size_t> place) { return !filling_ || (place && *place < *filling_); };
  const std::vector<SymbolVariant>& known = variants_[node.key()];
  for (const SymbolVariant& variant : known) {
    Inherited same = style;
    if (!variant.fontSized) same.fontSize = variant.style.fontSize;  // the art does not depend on it
    if (variant.style != same) continue;
    if (!before(variant.place)) return nullptr;
    reader_.fontSizedLengths_ += variant.fontSized;  // art that shows it depends on the font size as it does
    return &variant;
  }
  if (filling_) {
    const auto slot = reserved_.find(node.key());
    if (!known.empty() || slot == reserved_.end() || !before(slot->second.place)) return nullptr;
  }
  return &readSymbol(node, style, use, level);
}

// A symbol's art is its own, from level 1, but is read below the <use> at `level` that shows it
// first, within the symbols being read: the reading's depth counts the levels above it, and at most
// kMaxSymbolNesting symbols are read one within another, each of which costs the reading more than
// a level does (a chain of symbols each showing the next, written last first, is read at once).
const SymbolVariant& UseReader::readSymbol(Node node, const Inherited& style, Node from, int level) {
  if (symbolsReading_ >= kMaxSymbolNesting)
    reader_.error(node, "symbols shown within symbols more than " + std::to_string(kMaxSymbolNesting) + " deep");
  const int outerLevels = levelsAbove_;
  levelsAbove_ += level;
  ++symbolsReading_;
  std::vector<SymbolVariant>& known = variants_[node.key()];
  const bool repeat = !known.empty();  // a further variant repeats the symbol's art
  Showing showing(*this, from, node, repeat);
  if (repeat && anchorsOf(node, 0) > kMaxExpandedAnchors - expanded_) expand(from, anchorsOf(node, 0));
  // Read into a scratch group first, so that the symbols its art shows come before it.
  doc::Document& document = *reader_.document_;
  const ArtHandle scratch = document.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, document.layers().front());
  const uint64_t drawnBefore = drawn_, fontSizedBefore = reader_.fontSizedLengths_;
  Context context;
  context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
  context.style = reader_.inherit(node, style);
  Derived siblings;
  const auto slot = repeat ? reserved_.end() : reserved_.find(node.key());
  const bool filling = slot != reserved_.end();
  const std::optional<std::size_t> outerFilling = filling_;
  if (filling) filling_ = slot->second.place;
  const sdk::RealPoint outer = reader_.viewport_;
  if (auto box = reader_.viewBox(node)) reader_.viewport_ = {(*box)[2], (*box)[3]};
  for (Node child : node.children()) reader_.readElement(child, context, scratch, 1, siblings);
  reader_.viewport_ = outer;
  filling_ = outerFilling;
  levelsAbove_ = outerLevels;
  --symbolsReading_;
  std::string name(node.attribute("id").value());
  if (repeat) (name += '-') += std::to_string(known.size() + 1);
  const sdk::SymbolHandle symbol = filling ? slot->second.symbol : document.newSymbol(std::move(name));
  const ArtHandle art = document.symbolArt(symbol);
  while (ArtHandle child = document.firstChild(scratch)) document.reorder(child, PaintOrder::kInsideOnBottom, art);
  document.dispose(scratch);
  SymbolVariant& variant = known.emplace_back();
  variant.style = style;
  variant.symbol = symbol;
  if (filling) variant.place = slot->second.place;
  variant.anchors = drawn_ - drawnBefore;
  variant.fontSized = reader_.fontSizedLengths_ != fontSizedBefore;
  // The art is drawn by the instances.
  drawn_ = drawnBefore;
  return variant;
}

// Anchor points drawn again through <use>; refused past kMaxExpandedAnchors, so that a small file
// cannot make the drawing, the bounds or the saving of its art run for ever.
void UseReader::expand(Node node, uint64_t anchors) {
  if (anchors > kMaxExpandedAnchors - expanded_)
    reader_.error(node, "the file draws more than " + std::to_string(kMaxExpandedAnchors) +
                            " anchor points through <use> elements");
  expanded_ += anchors;
}

void UseReader::drew(uint64_t anchors) {
  drawn_ += anchors;
  if (repeating_) expand(expanding_, anchors);
}

// The anchor points that reading an element would draw, found before it is read so that an
// expansion past the limit is refused before it is made. Counted once for each element; what the
// reading would refuse counts nothing.
uint64_t UseReader::anchorsOf(Node node, int depth) {
  if (depth > kMaxNestingDepth) return 0;
  if (auto known = anchors_.find(node.key()); known != anchors_.end()) return known->second;
  anchors_[node.key()] = 0;  // while it is counted: a <use> of it shows itself
  uint64_t count = 0;
  auto add = [&](uint64_t n) { count = n > UINT64_MAX - count ? UINT64_MAX : count + n; };
  const std::string_view name = node.name();
  try {
    if (name == "path") {
      for (const svg::Subpath& subpath : svg::parsePathData(node.attribute("d").value())) add(subpath.curves.size() + 1);
    } else if (name == "polyline" || name == "polygon") {
      add(svg::parsePoints(node.attribute("points").value()).size());
    } else if (isOneOf(node.name(), kShapeElements)) {
      add(9);  // a rounded rectangle's, at most
    } else if (name == "use") {
      if (const Node shown = usedElement(node, {})) add(anchorsOf(shown, depth + 1));
    } else if (name == "switch") {
      if (const Node chosen = chosenChild(node)) add(anchorsOf(chosen, depth + 1));
    } else if (name == "g" || name == "a" || name == "symbol" || name == "svg") {
      for (Node child : node.children()) add(anchorsOf(child, depth + 1));
    }
  } catch (const svg::GeometryError&) {
    count = 0;
  }
  anchors_[node.key()] = count;
  return count;
}

// A <use>: an instance of a <symbol>, or a group holding a copy of another element of the file,
// placed where the file draws it. The content inherits the <use>'s style.
ArtHandle UseReader::readUse(Node node, const Context& context, ArtHandle container, int level) {
  const std::string_view href = hrefOf(node);
  if (href.empty()) return nullptr;  // it shows nothing
  const Node target = usedElement(node, "<use>");
  if (!target) {
    if (href.starts_with("#")) ++reader_.leftOut_["<use> of ids the file lacks"];
    return nullptr;
  }
  // A <use> within what it shows would show itself without end: the copy goes without it.
  if (std::find(showing_.begin(), showing_.end(), target) != showing_.end()) {
    ++reader_.leftOut_["<use> of elements that hold it"];
    return nullptr;
  }
  const double fontSize = context.style.fontSize;
  const RealMatrix offset{1, 0, 0, 1, reader_.lengthAttribute(node, "x", fontSize),
                          reader_.lengthAttribute(node, "y", fontSize)};
  const Context placed{reader_.combined(node, offset, context.ctm), context.style};
  if (target.name() == "symbol") return placeSymbol(node, target, placed, container, level);
  const ArtHandle group = reader_.document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
  Showing showing(*this, node, target, true);
  if (anchorsOf(target, 0) > kMaxExpandedAnchors - expanded_) expand(node, anchorsOf(target, 0));
  Derived copy;
  reader_.readElement(target, placed, group, level + 1, copy);
  return group;
}

// An instance of the symbol in its viewport: the <use>'s width and height (else the symbol's,
// else the whole image's), into which its viewBox is fitted. Art reaching out of the viewport
// is drawn, as common renderers draw it.
ArtHandle UseReader::placeSymbol(Node use, Node symbol, const Context& context, ArtHandle container, int level) {
  const double symbolFontSize = reader_.ownFontSize(reader_.declared(symbol), context.style.fontSize);
  auto size = [&](const char* name, double whole) {
    if (use.attribute(name)) return reader_.lengthAttribute(use, name, context.style.fontSize, 0, whole);
    return reader_.lengthAttribute(symbol, name, symbolFontSize, whole, whole);
  };
  const double width = size("width", reader_.viewport_.h), height = size("height", reader_.viewport_.v);
  const auto box = reader_.viewBox(symbol);
  // A viewport of no area shows nothing where it is given, or where a viewBox is fitted into it;
  // one taken from the whole image only clips, and art reaching out of it is drawn.
  const bool given = use.attribute("width") || use.attribute("height") || symbol.attribute("width") ||
                     symbol.attribute("height");
  if ((given || box) && !(width > 0 && height > 0)) return nullptr;
  RealMatrix view;  // the symbol's user space to the viewport's
  if (box) {
    if (!((*box)[2] > 0 && (*box)[3] > 0)) return nullptr;
    view = reader_.fitted(symbol, *box, width, height);
  }
  const SymbolVariant* variant = symbolVariant(use, symbol, context.style, level);
  if (!variant) {
    // A copy of the art in a group, as for a <use> of another element.
    const ArtHandle group = reader_.document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
    Showing showing(*this, use, symbol, true);
    if (anchorsOf(symbol, 0) > kMaxExpandedAnchors - expanded_) expand(use, anchorsOf(symbol, 0));
    const Context content{reader_.combined(use, view, context.ctm), reader_.inherit(symbol, context.style)};
    Derived siblings;
    for (Node child : symbol.children()) reader_.readElement(child, content, group, level + 1, siblings);
    return group;
  }
  // The symbol's art is kept in artwork coordinates, the y axis flipped from the file's.
  const RealMatrix flip{1, 0, 0, -1, 0, 0};
  const RealMatrix placement = reader_.combined(use, flip, reader_.combined(use, view, context.ctm));
  expand(use, variant->anchors);
  drawn_ += variant->anchors;
  return reader_.document_->newSymbolInstance(variant->symbol, placement, PaintOrder::kInsideOnTop, container);
}

}  // namespace host::io::svgreader
