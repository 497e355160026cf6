// What the SVG reader's files share (svg_reader.cpp and the svg_*.cpp files that read each kind of
// element): the inherited style and context, and the reader itself. The scanned file's elements
// (svg_nodes.h), the style cascade (svg_cascade.h), the other files (svg_files.h) and the reading
// of <use> and symbols (svg_use.h) are units of their own.
#pragma once

#include <array>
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
#include <vector>

#include "platform/host/doc/document.h"
#include "platform/host/io/colors.h"
#include "platform/host/io/svg_cascade.h"
#include "platform/host/io/svg_files.h"
#include "platform/host/io/svg_geometry.h"
#include "platform/host/io/svg_nodes.h"
#include "platform/host/io/xml_scanner.h"

namespace host::io::svgreader {

using doc::ArtHandle;
using doc::ArtType;
using doc::PaintOrder;
using sdk::RealMatrix;

// Elements that draw nothing themselves; a clipPath is read where it is referenced.
inline constexpr const char* kSilentElements[] = {"title", "desc", "metadata", "defs", "clipPath", "linearGradient",
                                                  "radialGradient", "pattern", "mask", "marker", "symbol", "filter",
                                                  "script", "style"};
// Elements that draw what this host cannot hold; reading them would lose art.
inline constexpr const char* kUnsupportedElements[] = {"foreignObject"};
// The basic shapes and paths, by far the most common elements: asked for first.
inline constexpr const char* kShapeElements[] = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};

// The child a <switch> draws (svg_switch.cpp).
Node chosenChild(Node node);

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

class UseReader;

class SvgReader {
 public:
  // The `size` bytes at `text` are parsed in place and must stay until the reader ends. The
  // parsing changes them (line breaks in attribute values become blanks): `lineOf` counts lines in
  // the text as it was.
  // `folder` is the file's, empty for a text of no file.
  SvgReader(char* text, std::size_t size, std::string source, std::function<int(std::size_t)> lineOf,
            std::filesystem::path folder = {});
  ~SvgReader();
  // Its <use> reader holds it: it stays where it was made.
  SvgReader(const SvgReader&) = delete;
  SvgReader& operator=(const SvgReader&) = delete;

  std::unique_ptr<doc::Document> read(std::string* leftOut);

 private:
  // The reading of a file and what it left out (svg_reader.cpp).
  [[noreturn]] void error(Node node, const std::string& message) const;
  void collectIds();
  std::string leftOutText() const;
  // What references name: the element of an id in the file of an element, the folder its
  // references are relative to, an element of another file.
  Node byId(Node from, std::string_view id) const;
  const std::filesystem::path& folderOf(Node node) const;
  Node otherFileTarget(Node from, std::string_view href, std::string_view what);

  // Elements and their context (svg_elements.cpp).
  void checkLevel(Node node, int level) const;
  Context derive(Node node, const Declared& declared, const Context& parent);
  bool readElement(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings);
  bool readElementAs(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings);

  // Style sheets and presentation properties (svg_styles.cpp).
  // The sheet that styles an element: its own file's.
  const StyleSheet& sheetOf(Node node) const { return node.document() == &xml_ ? sheet_ : files_.of(node).sheet; }

  void addSheet(Node style, StyleSheet& sheet, const std::filesystem::path& folder);

  StyleSheet::Importer importer(StyleSheet& sheet, const std::filesystem::path& base,
                                std::vector<std::filesystem::path>& importing);
  Declared declared(Node node) const { return sheetOf(node).declared(node); }
  template <typename Enum, std::size_t N>
  Enum keyword(Node node, std::string_view text, const std::pair<const char*, Enum> (&table)[N],
               const char* what) const;
  bool fillRule(Node node, std::string_view text, const char* what) const;

  Inherited inherit(Node node, Inherited style) { return inherit(node, declared(node), std::move(style)); }

  Inherited inherit(Node node, const Declared& declared, Inherited style);
  double ownFontSize(const Declared& declared, double inherited);
  std::vector<double> dashList(Node node, std::string_view text, double fontSize);
  bool noteLeftOut(const Declared& d);

  // Numbers, lengths and transforms (svg_lengths.cpp).
  double finite(Node node, double value, std::string_view what) const;
  double number(Node node, std::string_view text, std::string_view what) const;
  double opacity(Node node, std::string_view text, std::string_view what) const;
  std::optional<std::pair<std::string_view, double>> unitOf(std::string_view text, double fontSize);
  double length(Node node, std::string_view text, std::string_view what, double fontSize);
  std::optional<double> fontSizeValue(std::string_view text, double inherited);
  double percentBase(std::string_view what) const;
  double lengthAttribute(Node node, const char* name, double fontSize, double fallback = 0,
                         std::optional<double> whole = std::nullopt);
  RealMatrix transformOf(Node node, const char* attribute = "transform") const;
  RealMatrix combined(Node node, const RealMatrix& m, const RealMatrix& ctm) const;

  // Paint and gradients (svg_paint.cpp).
  std::optional<doc::Color> paint(Node node, std::string_view text, const Inherited& style, const char* what,
                                  bool& inBox, double& alpha);
  std::optional<CssColor> colorValue(std::string_view text);

  // ---- Gradients. A gradient element may take its stops and attributes from the one its href
  // names (see kMaxGradientLinks).
  Node linked(Node node) const;
  Attribute gradientAttribute(Node node, const char* name) const;
  Node stopsElement(Node node) const;
  double gradientCoordinate(Node gradient, const char* name, double fallback, bool inBox, double fontSize);
  std::vector<doc::GradientStop> readStops(Node holder);
  void readRamps();
  uint64_t documentGradient(Node holder, doc::GradientType type, std::vector<doc::GradientStop> stops);
  Node referenced(Node node, std::string_view text, std::string_view what);
  std::optional<doc::Color> gradientPaint(Node node, std::string_view text, const char* what, bool& inBox,
                                          double fontSize);
  doc::Color placedPaint(Node node, doc::Color color, bool inBox, const RealMatrix& ctm,
                         const std::optional<sdk::RealRect>& box) const;
  void setPaint(Node node, std::string_view text, const Inherited& style, const char* what, doc::Color& color,
                bool& inBox, double& alpha);
  void placeGradients(Node node, ArtHandle art, const Context& context);

  // Basic shapes and paths (svg_shapes.cpp).
  template <typename Out>
  bool shapeGeometry(Node node, Out& out, double fontSize);
  template <typename Out>
  bool shapeGeometry(Node node, Attribute d, Out& out, double fontSize);
  static bool isConformal(const RealMatrix& m);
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
  void placeCharacters(Node node, std::span<TextCharacter> characters, double fontSize);
  Inherited textStyle(Node node, const Declared& declared, Inherited style);

  // Clipping (svg_clipping.cpp).
  bool addClip(Node node, std::string_view reference, const Context& context, ArtHandle art, int level);

  // Images (svg_image.cpp).
  ArtHandle readImage(Node node, const Context& context, ArtHandle container);

  // Nested viewports, layers and the artboard (svg_viewports.cpp).
  ArtHandle readViewport(Node node, const Context& context, ArtHandle container, int level);
  std::optional<std::array<double, 4>> viewBox(Node node) const;
  RealMatrix fitted(Node node, const std::array<double, 4>& box, double width, double height) const;
  bool isPlainLayer(Node node) const;
  void readLayers(Node root, const Context& context);
  void setArtboard(Node root, double fontSize);
  void setArtboardToArt();

  char* text_;
  std::size_t size_;
  std::string source_;
  std::function<int(std::size_t)> lineOf_;
  xml::Document xml_;
  OtherFiles files_;
  // How much text the sheets @import rules name have added in all, which the entities' bound bounds too.
  std::size_t importedText_ = 0;
  IdMap ids_;  // views into the text
  std::vector<Node> ramps_;  // the gradient elements with stops, in the file's order
  std::unordered_map<uintptr_t, std::shared_ptr<const doc::Image>> images_;  // the last made of each <image>
  // <use> and <symbol> (svg_use.cpp), which read what they show through the reader.
  friend class UseReader;
  std::unique_ptr<UseReader> uses_;
  uint64_t fontSizedLengths_ = 0;  // lengths read in em or ex
  sdk::RealPoint viewport_{100, 100};    // the nearest viewport's width and height, for percentages
  bool hasSize_ = false;                 // whether the file gives the artboard
  std::map<std::string, int> leftOut_;  // what the document cannot hold, by kind: elements that use it
  std::map<std::string, int> leftOutRules_;  // style rules left out, by kind
  std::map<std::pair<uintptr_t, doc::GradientType>, uint64_t> gradients_;
  StyleSheet sheet_;
  std::unique_ptr<doc::Document> document_;
  svg::PathSegments path_;  // the shape being read, its room kept from one to the next
};

}  // namespace host::io::svgreader
