// The SVG reader's own parts, shared by its files (svg_reader.cpp and the svg_*.cpp files that read
// each kind of element): the scanned file's elements and attributes, the presentation properties
// and style sheets, the inherited style and context, and the reader itself.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/host/doc/document.h"
#include "platform/host/io/colors.h"
#include "platform/host/io/svg_geometry.h"
#include "platform/host/io/xml_scanner.h"

namespace host::io::svgreader {

using doc::ArtHandle;
using doc::ArtType;
using doc::PaintOrder;
using sdk::RealMatrix;

// A file's text decoded for the scanner (svg_reader.cpp).
std::optional<std::string> decodedText(std::string_view bytes, const std::string& source);

// Elements that draw nothing themselves; a clipPath is read where it is referenced.
inline constexpr const char* kSilentElements[] = {"title", "desc", "metadata", "defs", "clipPath", "linearGradient",
                                                  "radialGradient", "pattern", "mask", "marker", "symbol", "filter",
                                                  "script", "style"};
// Elements that draw what this host cannot hold; reading them would lose art.
inline constexpr const char* kUnsupportedElements[] = {"image", "foreignObject"};
// The basic shapes and paths, by far the most common elements: asked for first.
inline constexpr const char* kShapeElements[] = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};

// Whether two names or values are equal. Those compared for every element are a few bytes long:
// a loop costs less there than a call to compare them.
inline bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return same(name, n); });
}
template <std::size_t N>
bool isOneOf(std::string_view name, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return same(name, n); });
}

// An attribute of the scanned file, or none.
class Attribute {
 public:
  Attribute() = default;
  explicit Attribute(std::string_view value) : value_(value), given_(true) {}
  explicit operator bool() const { return given_; }
  std::string_view value() const { return value_; }

 private:
  std::string_view value_;
  bool given_ = false;
};

// An attribute's name and value, as views into the text.
struct NamedValue {
  std::string_view name, value;
};

// The namespaces the reader asks the scanner for, by their index in the scanned file.
enum Namespace : uint32_t { kSvg = 1, kXlink, kLayers };

// The name of an attribute after its prefix.
constexpr std::string_view localPart(std::string_view name) { return name.substr(name.find(':') + 1); }

// An element of the scanned file, or none.
class Node {
 public:
  Node() = default;
  Node(const xml::Document* document, uint32_t index) : document_(document), index_(index) {}
  explicit operator bool() const { return index_ != xml::kNone; }
  // Elements of two files differ; no element is none, of whichever file.
  bool operator==(const Node& other) const {
    return index_ == other.index_ && (index_ == xml::kNone || document_ == other.document_);
  }
  uint32_t index() const { return index_; }
  const xml::Document* document() const { return document_; }
  // Tells the element from those of every other file read.
  uintptr_t key() const { return reinterpret_cast<uintptr_t>(&element()); }

  // The name in SVG's namespace, or in none (as files written without namespaces have it); empty
  // for an element of another namespace, which draws nothing here. Asked for at every turn: inlined.
  [[gnu::always_inline]] std::string_view name() const {
    const xml::Element& e = element();
    static_assert(xml::kNoNamespace + 1 == kSvg);
    return e.ns <= kSvg ? document_->view(e.name) : std::string_view();
  }
  // The attributes in the file's order.
  class Attributes;
  Attributes attributes() const;
  // The first attribute of the name: a file may repeat one.
  Attribute attribute(std::string_view name) const;
  // The attribute of a namespace, whatever prefix the file gives it.
  Attribute attribute(Namespace ns, std::string_view local) const;
  Node parent() const { return {document_, element().parent}; }
  Node firstChild() const { return {document_, element().firstChild}; }
  Node nextSibling() const { return {document_, element().nextSibling}; }

  // The child elements, or those of one name.
  class Children;
  Children children(std::string_view only = {}) const;
  Node child(std::string_view name) const;

 private:
  const xml::Element& element() const { return document_->elements[index_]; }
  const xml::Document* document_ = nullptr;
  uint32_t index_ = xml::kNone;
};

class Node::Children {
 public:
  class Iterator {
   public:
    Iterator(Node node, std::string_view only) : node_(node), only_(only) { skip(); }
    Node operator*() const { return node_; }
    Iterator& operator++() {
      node_ = node_.nextSibling();
      skip();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return !(node_ == other.node_); }

   private:
    void skip() {
      if (!only_.empty())
        while (node_ && node_.name() != only_) node_ = node_.nextSibling();
    }
    Node node_;
    std::string_view only_;
  };
  Children(Node first, std::string_view only) : first_(first), only_(only) {}
  Iterator begin() const { return {first_, only_}; }
  Iterator end() const { return {Node(), only_}; }

 private:
  Node first_;
  std::string_view only_;
};

inline Node::Children Node::children(std::string_view only) const { return {firstChild(), only}; }

class Node::Attributes {
 public:
  class Iterator {
   public:
    Iterator(const xml::Document* document, const xml::Attribute* at) : document_(document), at_(at) {}
    [[gnu::always_inline]] NamedValue operator*() const { return {document_->view(at_->name), document_->view(at_->value)}; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const xml::Document* document_;
    const xml::Attribute* at_;
  };
  Attributes(const xml::Document* document, const xml::Element& element)
      : document_(document), first_(document->attributes.data() + element.firstAttribute),
        end_(first_ + element.attributeCount) {}
  Iterator begin() const { return {document_, first_}; }
  Iterator end() const { return {document_, end_}; }

 private:
  const xml::Document* document_;
  const xml::Attribute* first_;
  const xml::Attribute* end_;
};

inline Node::Attributes Node::attributes() const { return {document_, element()}; }

[[gnu::always_inline]] inline Attribute Node::attribute(std::string_view name) const {
  for (const NamedValue attribute : attributes())
    if (same(attribute.name, name)) return Attribute(attribute.value);
  return Attribute();
}
inline Attribute Node::attribute(Namespace ns, std::string_view local) const {
  const uint32_t first = element().firstAttribute;
  for (uint32_t a = first; a != first + element().attributeCount; ++a)
    if (document_->namespaceOf(a) == ns && same(document_->localName(a), local))
      return Attribute(document_->view(document_->attributes[a].value));
  return Attribute();
}
inline Node Node::child(std::string_view name) const { return *children(name).begin(); }

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The child a <switch> draws (svg_switch.cpp).
Node chosenChild(Node node);

// The presentation properties this reader applies.
// Filters, masks and markers are only noticed, to report them as left out.
enum class Property { kColor, kFill, kStroke, kStrokeWidth, kFillRule, kClipRule, kStrokeLinecap, kStrokeLinejoin,
                      kStrokeMiterlimit, kStrokeDashoffset, kStrokeDasharray, kOpacity, kDisplay, kClipPath,
                      kStopColor, kStopOpacity, kFillOpacity, kStrokeOpacity, kVisibility, kMixBlendMode, kFilter,
                      kMask, kMarker, kMarkerStart, kMarkerMid, kMarkerEnd, kPaintOrder, kFontSize,
                      kFontFamily, kFontWeight, kFontStyle, kTextAnchor, kLetterSpacing };
inline constexpr std::string_view kPropertyNames[] = {
    "color", "fill", "stroke", "stroke-width", "fill-rule", "clip-rule", "stroke-linecap", "stroke-linejoin",
    "stroke-miterlimit", "stroke-dashoffset", "stroke-dasharray", "opacity", "display", "clip-path",
    "stop-color", "stop-opacity", "fill-opacity", "stroke-opacity", "visibility", "mix-blend-mode", "filter",
    "mask", "marker", "marker-start", "marker-mid", "marker-end", "paint-order", "font-size",
    "font-family", "font-weight", "font-style", "text-anchor", "letter-spacing"};
inline constexpr std::size_t kPropertyCount = std::size(kPropertyNames);

// What one element declares of each property, trimmed; the views point into the parsed file or
// the style sheets, which outlive the reading.
class Declared {
 public:
  std::optional<std::string_view> operator[](Property p) const {
    const auto i = static_cast<std::size_t>(p);
    return given_[i] ? std::optional(values_[i]) : std::nullopt;
  }
  void set(Property p, std::string_view value) {
    const auto i = static_cast<std::size_t>(p);
    values_[i] = value;
    given_[i] = true;
  }
  bool has(Property p) const { return given_[static_cast<std::size_t>(p)]; }

 private:
  std::array<std::string_view, kPropertyCount> values_{};
  std::array<bool, kPropertyCount> given_{};
};

// The rules of the <style> sheets that this reader applies: type and class selectors. Other
// selectors and @-rules are skipped, as a browser skips what it does not apply.
class StyleSheet {
 public:
  // Called for each @import rule with the URL it names and its media list, to add the sheet it
  // names where the rule stands.
  using Importer = std::function<void(std::string_view url, std::string_view media)>;

  void add(std::string_view css, const Importer& import);

  bool empty() const { return rules_.empty(); }
  int skipped() const { return skipped_; }  // selectors and @-rules left aside

  struct Value {
    std::string_view text;
    bool important = false;
  };

  std::optional<Value> value(Node node, std::string_view name) const;

 private:
  struct Declaration {
    std::string text;
    bool important = false;
  };
  using Declarations = std::unordered_map<std::string, Declaration>;

  static void importRule(std::string_view rule, const Importer& import);
  static std::string withoutComments(std::string_view css);
  static std::size_t blockEnd(std::string_view text, std::size_t open);
  static bool isName(std::string_view s);
  void addSelector(std::string_view selector, std::size_t rule);
  std::optional<std::size_t> latest(char kind, std::string_view selector, std::string_view name, bool important) const;

  int skipped_ = 0;
  bool anyImportant_ = false;
  std::vector<Declarations> rules_;  // in the order of the sheets
  std::unordered_map<std::string, std::vector<std::size_t>> selectors_;
  mutable std::unordered_map<std::string, std::optional<std::size_t>> latest_;
};

// The font size where none is given: CSS's "medium".
inline constexpr double kMediumFontSize = 16;

// The inherited presentation properties.
struct Inherited {
  doc::Color fill = doc::ThreeColor{0, 0, 0};
  doc::Color stroke = doc::NoColor{};
  // A gradient paint in bounding-box units: its matrix still lacks the painted shape's box.
  bool fillInBox = false;
  bool strokeInBox = false;
  doc::ThreeColor currentColor{0, 0, 0};
  // The alpha of the colours given: it multiplies the paint's opacity.
  double fillAlpha = 1;
  double strokeAlpha = 1;
  double currentAlpha = 1;
  double strokeWidth = 1;
  bool evenOdd = false;
  bool clipEvenOdd = false;
  doc::LineCap cap = doc::LineCap::kButt;
  doc::LineJoin join = doc::LineJoin::kMiter;
  double miterLimit = 4;
  std::vector<double> dash;
  double dashOffset = 0;
  double fillOpacity = 1;
  double strokeOpacity = 1;
  bool visible = true;
  bool strokeBelowFill = false;  // paint-order puts the stroke before the fill
  double fontSize = kMediumFontSize;  // what lengths in em and ex are of
  // The font and anchor of text; the family list is a view into the file or its sheets.
  std::string_view fontFamily;
  int16_t fontWeight = 400;
  bool italic = false;
  double letterSpacing = 0;
  doc::TextAnchor anchor = doc::TextAnchor::kStart;
  bool operator==(const Inherited&) const = default;
};

struct Context {
  RealMatrix ctm;  // user space to artwork space, the flip of the y axis included
  Inherited style;
};

// The attributes that place an element's geometry or name it, and play no part in its context.
inline bool isGeometryOrId(std::string_view name) {
  // Asked for every attribute of every element: told by the length first, against constants.
  switch (name.size()) {
    case 1:
      return same(name, "d") || same(name, "x") || same(name, "y") || same(name, "r");
    case 2:
      return same(name, "id") || same(name, "rx") || same(name, "ry") || same(name, "cx") || same(name, "cy") ||
             same(name, "x1") || same(name, "y1") || same(name, "x2") || same(name, "y2");
    case 5:
      return same(name, "width");
    case 6:
      return same(name, "height") || same(name, "points");
    default:
      return false;
  }
}

// What an element derives from its parent's context, kept by the reading of the parent's children:
// siblings styled alike (the same element and attributes but for their geometry and id, as the
// many paths of a drawing are) derive it once.
struct Derived {
  std::string_view element;  // empty until derived
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  // but for geometry and id
  Declared declared;
  Context context;
  std::optional<doc::PathStyle> pathStyle;  // made for the first path that asks
  // The declarations ask nothing of the art but its style and name: no opacity, hiding, clipping
  // or anything left out. Known once the first of the siblings made art.
  std::optional<bool> plain;

  // Whether `node` derives what they derived. Where it does, the walk that tells it has found its
  // first "id" and "d" (if any): a path element asks for nothing else.
  bool derivedFor(Node node, Attribute& id, Attribute& d) const {
    if (element.empty() || !same(element, node.name())) return false;
    auto known = attributes.begin();
    for (const NamedValue attribute : node.attributes()) {
      if (isGeometryOrId(attribute.name)) {
        if (!id && same(attribute.name, "id")) id = Attribute(attribute.value);
        else if (!d && same(attribute.name, "d")) d = Attribute(attribute.value);
        continue;
      }
      if (known == attributes.end() || !same(known->first, attribute.name) || !same(known->second, attribute.value))
        return false;
      ++known;
    }
    return known == attributes.end();
  }
};

// The elements of a file by their ids, as views into its text.
using IdMap = std::unordered_map<std::string_view, Node>;

// Another file that a <use> shows an element of: its text parsed in place, kept while the reading
// goes on, and its elements by id.
struct OtherFile {
  std::string path;
  std::filesystem::path folder;  // what its own references are relative to
  std::string text;  // as it was, to count lines in
  std::unique_ptr<char[]> bytes;
  xml::Document xml;
  IdMap ids;
  StyleSheet sheet;  // its own <style> elements style its elements
};

// A <symbol> read for one style that its <use> passes on to it.
struct SymbolVariant {
  Inherited style;
  bool fontSized = false;  // whether the art read lengths in em or ex, which the font size changes
  sdk::SymbolHandle symbol = nullptr;
  std::optional<std::size_t> place;  // among the reserved symbols; none for one made after them
  uint64_t anchors = 0;                 // the anchor points an instance draws
};

class SvgReader {
 public:
  // The `size` bytes at `text` are parsed in place and must stay until the reader ends. The
  // parsing changes them (line breaks in attribute values become blanks): `lineOf` counts lines in
  // the text as it was.
  // `folder` is the file's, empty for a text of no file.
  SvgReader(char* text, std::size_t size, std::string source, std::function<int(std::size_t)> lineOf,
            std::filesystem::path folder = {})
      : text_(text), size_(size), source_(std::move(source)), lineOf_(std::move(lineOf)), folder_(std::move(folder)) {}

  std::unique_ptr<doc::Document> read(std::string* leftOut);

 private:
  // The reading of a file and what it left out (svg_reader.cpp).
  [[noreturn]] void error(Node node, const std::string& message) const;
  void collectIds();
  std::string leftOutText() const;

  // Elements and their context (svg_elements.cpp).
  void checkLevel(Node node, int level) const;
  Context derive(Node node, const Declared& declared, const Context& parent) const;
  bool readElement(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings);
  bool readElementAs(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings);

  // Style sheets and presentation properties (svg_styles.cpp).
  // The sheet that styles an element: its own file's.
  const StyleSheet& sheetOf(Node node) const { return node.document() == &xml_ ? sheet_ : externalOf(node).sheet; }

  void addSheet(Node style, StyleSheet& sheet, const std::filesystem::path& folder) const;

  // How deep sheets import sheets that import sheets.
  static constexpr std::size_t kMaxImportDepth = 32;

  StyleSheet::Importer importer(StyleSheet& sheet, const std::filesystem::path& base,
                                std::vector<std::filesystem::path>& importing) const;
  Declared declared(Node node) const;
  static std::optional<std::string_view> given(const Declared& d, Property p);
  template <typename Enum, std::size_t N>
  Enum keyword(Node node, std::string_view text, const std::pair<const char*, Enum> (&table)[N],
               const char* what) const;
  bool fillRule(Node node, std::string_view text, const char* what) const;

  Inherited inherit(Node node, Inherited style) const { return inherit(node, declared(node), std::move(style)); }

  Inherited inherit(Node node, const Declared& declared, Inherited style) const;
  double ownFontSize(const Declared& declared, double inherited) const;
  std::vector<double> dashList(Node node, std::string_view text, double fontSize) const;
  bool noteLeftOut(const Declared& d);

  // Numbers, lengths and transforms (svg_lengths.cpp).
  double finite(Node node, double value, std::string_view what) const;
  double number(Node node, std::string_view text, std::string_view what) const;
  double opacity(Node node, std::string_view text, std::string_view what) const;
  std::optional<std::pair<std::string_view, double>> unitOf(std::string_view text, double fontSize) const;
  double length(Node node, std::string_view text, std::string_view what, double fontSize) const;
  std::optional<double> fontSizeValue(std::string_view text, double inherited) const;
  double percentBase(std::string_view what) const;
  double lengthAttribute(Node node, const char* name, double fontSize, double fallback = 0,
                         std::optional<double> whole = std::nullopt) const;
  RealMatrix transformOf(Node node, const char* attribute = "transform") const;
  RealMatrix combined(Node node, const RealMatrix& m, const RealMatrix& ctm) const;

  // Paint and gradients (svg_paint.cpp).
  std::optional<doc::Color> paint(Node node, std::string_view text, const Inherited& style, const char* what,
                                  bool& inBox, double& alpha) const;
  std::optional<CssColor> colorValue(std::string_view text) const;

  // ---- Gradients. A gradient element may take its stops and attributes from the one its href
  // names; the chain is followed a bounded number of links.
  static constexpr int kMaxGradientLinks = 32;

  Node linked(Node node) const;
  Attribute gradientAttribute(Node node, const char* name) const;
  Node stopsElement(Node node) const;
  double gradientCoordinate(Node gradient, const char* name, double fallback, bool inBox, double fontSize) const;
  std::vector<doc::GradientStop> readStops(Node holder) const;
  void readRamps();
  uint64_t documentGradient(Node holder, doc::GradientType type, std::vector<doc::GradientStop> stops) const;
  Node referenced(Node node, std::string_view text, std::string_view what) const;
  std::optional<doc::Color> gradientPaint(Node node, std::string_view text, const char* what, bool& inBox,
                                          double fontSize) const;
  doc::Color placedPaint(Node node, doc::Color color, bool inBox, const RealMatrix& ctm,
                         const std::optional<sdk::RealRect>& box) const;
  void setPaint(Node node, std::string_view text, const Inherited& style, const char* what, doc::Color& color,
                bool& inBox, double& alpha) const;
  void placeGradients(Node node, ArtHandle art, const Context& context);

  // Basic shapes and paths (svg_shapes.cpp).
  template <typename Out>
  bool shapeGeometry(Node node, Out& out, double fontSize) const;
  template <typename Out>
  bool shapeGeometry(Node node, Attribute d, Out& out, double fontSize) const;
  static bool isConformal(const RealMatrix& m);
  static double scaleOf(const RealMatrix& m);
  doc::PathStyle pathStyle(Node node, const Context& context) const;
  std::optional<sdk::RealRect> userBox(ArtHandle art, const RealMatrix& m) const;
  ArtHandle makePathArt(Node node, const svg::PathSegments& path, const doc::PathStyle& style, ArtHandle container);
  ArtHandle makePath(Node node, const svg::PathSegments& path, std::size_t subpath, const doc::PathStyle& style,
                     PaintOrder order, ArtHandle container);

  // Text (svg_text.cpp).
  struct TextCharacter;
  ArtHandle readText(Node node, const Context& context, ArtHandle container);
  void readTextContent(Node node, const Inherited& style, bool preserve, std::vector<TextCharacter>& characters,
                       std::vector<Inherited>& styles, int level);
  void placeCharacters(Node node, std::span<TextCharacter> characters, double fontSize) const;
  Inherited textStyle(Node node, const Declared& declared, Inherited style) const;

  // Clipping (svg_clipping.cpp).
  bool addClip(Node node, std::string_view reference, const Context& context, ArtHandle art, int level);
  static svg::Subpath mapSubpath(svg::Subpath subpath, const RealMatrix& m);

  // <use>, <symbol> and other files (svg_use.cpp).
  const OtherFile& externalOf(Node node) const;
  const std::filesystem::path& folderOf(Node node) const;

  // Why a reference to another file reads nothing, named after what refers ("<use>", "paint"...).
  static constexpr const char* kOutside = " of files outside the file's folder";
  static constexpr const char* kUnreadable = " of files it cannot read";

  std::variant<std::filesystem::path, const char*> allowedFile(const std::filesystem::path& base,
                                                               std::string_view path) const;
  std::variant<std::filesystem::path, const char*> findAllowedFile(const std::filesystem::path& base,
                                                                   std::string_view path) const;
  Node otherFileTarget(Node from, std::string_view href, std::string_view what) const;
  const OtherFile* otherFile(const std::filesystem::path& path) const;
  std::unique_ptr<OtherFile> readOtherFile(const std::filesystem::path& path) const;
  void collectSymbols(Node root);
  void reserveSymbols();
  // An element's marks while symbols are reserved.
  static constexpr uint8_t kListed = 1;  // one of the file's <symbol> elements
  static constexpr uint8_t kWalked = 2;
  void reserve(Node symbol, std::vector<uint8_t>& marks);
  static std::string_view hrefOf(Node use);
  Node useTarget(Node use) const;
  Node usedElement(Node use, std::string_view what) const;
  Node byId(Node from, std::string_view id) const;
  void readUnusedSymbols(const Inherited& rootStyle);
  const SymbolVariant* symbolVariant(Node use, Node node, const Inherited& style, int level);
  const SymbolVariant& readSymbol(Node node, const Inherited& style, Node from, int level);

  // While an element is read again through a <use> (a copy, or a symbol's art in a further style):
  // what it draws counts against the expansion allowed, and a <use> of an element being read so
  // would show itself without end (see readUse).
  class Showing {
   public:
    Showing(SvgReader& reader, Node use, Node shown, bool repeat) : reader_(reader), repeat_(repeat) {
      reader.showing_.push_back(shown);
      if (repeat && reader.repeating_++ == 0) reader.expanding_ = use;
    }
    ~Showing() {
      reader_.showing_.pop_back();
      if (repeat_) --reader_.repeating_;
    }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

   private:
    SvgReader& reader_;
    bool repeat_;
  };

  void expand(Node node, uint64_t anchors);
  uint64_t anchorsOf(Node node, int depth);
  ArtHandle readUse(Node node, const Context& context, ArtHandle container, int level);
  ArtHandle placeSymbol(Node use, Node symbol, const Context& context, ArtHandle container, int level);

  // Nested viewports, layers and the artboard (svg_viewports.cpp).
  ArtHandle readViewport(Node node, const Context& context, ArtHandle container, int level);
  std::optional<std::array<double, 4>> viewBox(Node node) const;
  RealMatrix fitted(Node node, const std::array<double, 4>& box, double width, double height) const;
  static bool isLayer(Node node);
  bool isPlainLayer(Node node) const;
  void readLayers(Node root, const Context& context);
  void setArtboard(Node root, double fontSize);
  void setArtboardToArt();

  char* text_;
  std::size_t size_;
  std::string source_;
  std::function<int(std::size_t)> lineOf_;
  xml::Document xml_;
  std::filesystem::path folder_;  // the file's, which bounds the other files a <use> may show
  // Other files, by canonical path (none for one that cannot be read), and by their parsed text.
  mutable std::map<std::string, std::unique_ptr<OtherFile>> otherFiles_;
  mutable std::unordered_map<const xml::Document*, const OtherFile*> filesByDocument_;
  mutable std::unordered_map<std::string, std::variant<std::filesystem::path, const char*>> allowed_;  // by base / path
  // The text of each sheet @import rules name, read once (none for one that cannot be read), by
  // path; and how much of it they have added in all, which the entities' bound bounds too.
  mutable std::map<std::string, std::optional<std::string>> importedSheets_;
  mutable std::size_t importedText_ = 0;
  IdMap ids_;  // views into the text
  std::unordered_map<uintptr_t, uint64_t> anchors_;  // what reading an element would draw, by key
  std::vector<Node> ramps_;  // the gradient elements with stops, in the file's order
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
  int repeating_ = 0;                    // how many of them repeat art
  Node expanding_;             // the outermost <use> that repeats art
  uint64_t expanded_ = 0;                // anchor points drawn again through <use>
  uint64_t drawn_ = 0;                   // anchor points drawn, since the symbol being read began
  mutable uint64_t fontSizedLengths_ = 0;  // lengths read in em or ex
  sdk::RealPoint viewport_{100, 100};    // the nearest viewport's width and height, for percentages
  bool hasSize_ = false;                 // whether the file gives the artboard
  mutable std::map<std::string, int> leftOut_;  // what the document cannot hold, by kind: elements that use it
  mutable std::map<std::string, int> leftOutRules_;  // style rules left out, by kind
  mutable std::map<std::pair<uintptr_t, doc::GradientType>, uint64_t> gradients_;
  StyleSheet sheet_;
  std::unique_ptr<doc::Document> document_;
  svg::PathSegments path_;  // the shape being read, its room kept from one to the next
};

}  // namespace host::io::svgreader
