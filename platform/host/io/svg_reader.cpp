#include "platform/host/io/svg_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <map>
#include <optional>
#include <unordered_map>

#include <pugixml.hpp>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/colors.h"
#include "platform/host/io/files.h"
#include "platform/host/io/svg_format.h"
#include "platform/host/io/svg_geometry.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;
using doc::PaintOrder;
using sdk::RealMatrix;

// Elements that draw nothing themselves; a clipPath is read where it is referenced.
constexpr const char* kSilentElements[] = {"title", "desc", "metadata", "defs", "clipPath", "linearGradient",
                                           "radialGradient", "pattern", "mask", "marker", "symbol", "filter",
                                           "script", "style"};
// Elements that draw what this host cannot hold; reading them would lose art.
constexpr const char* kUnsupportedElements[] = {"text", "image", "foreignObject", "switch", "svg"};
// The basic shapes and paths, by far the most common elements: asked for first.
constexpr const char* kShapeElements[] = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};

bool isOneOf(const char* name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(name, n) == 0; });
}
template <std::size_t N>
bool isOneOf(const char* name, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return std::strcmp(name, n) == 0; });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Calls `f(name, value)` for each "name: value" in a declaration block, trimmed.
template <typename F>
void forEachDeclaration(std::string_view block, F f) {
  while (!block.empty()) {
    std::size_t end = block.find(';');
    std::string_view declaration = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos) f(trim(declaration.substr(0, colon)), trim(declaration.substr(colon + 1)));
  }
}

// The presentation properties this reader applies.
enum class Property { kColor, kFill, kStroke, kStrokeWidth, kFillRule, kClipRule, kStrokeLinecap, kStrokeLinejoin,
                      kStrokeMiterlimit, kStrokeDashoffset, kStrokeDasharray, kOpacity, kDisplay, kClipPath,
                      kStopColor, kStopOpacity };
constexpr std::string_view kPropertyNames[] = {
    "color", "fill", "stroke", "stroke-width", "fill-rule", "clip-rule", "stroke-linecap", "stroke-linejoin",
    "stroke-miterlimit", "stroke-dashoffset", "stroke-dasharray", "opacity", "display", "clip-path",
    "stop-color", "stop-opacity"};
constexpr std::size_t kPropertyCount = std::size(kPropertyNames);

std::optional<Property> propertyNamed(std::string_view name) {
  if (name.size() < 4) return std::nullopt;  // "d", "x", "id", "cx", "r"...: no property is shorter
  for (std::size_t i = 0; i < kPropertyCount; ++i)
    if (kPropertyNames[i] == name) return static_cast<Property>(i);
  return std::nullopt;
}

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
  void add(std::string_view css) {
    std::string text = withoutComments(css);
    std::string_view rest = text;
    while (!(rest = trim(rest)).empty()) {
      if (rest.front() == '@') {
        std::size_t stop = rest.find_first_of("{;");
        if (stop == std::string_view::npos) return;
        if (rest[stop] == ';') {  // a statement such as @import or @charset
          rest.remove_prefix(stop + 1);
          continue;
        }
      }
      std::size_t open = rest.find('{');
      if (open == std::string_view::npos) return;
      std::string_view prelude = trim(rest.substr(0, open));
      std::size_t close = blockEnd(rest, open);
      std::string_view body = rest.substr(open + 1, close - open - 1);
      rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
      if (prelude.starts_with('@')) continue;
      std::size_t rule = rules_.size();
      auto& declarations = rules_.emplace_back();
      forEachDeclaration(body, [&](std::string_view name, std::string_view value) {
        declarations[std::string(name)] = std::string(value);
      });
      for (std::size_t i = 0; i <= prelude.size();) {
        std::size_t comma = std::min(prelude.find(',', i), prelude.size());
        addSelector(trim(prelude.substr(i, comma - i)), rule);
        i = comma + 1;
      }
    }
  }

  bool empty() const { return rules_.empty(); }

  // The sheet's value of `name` for `node`: a class selector wins over a type selector, and among
  // equals the later rule.
  std::optional<std::string_view> value(pugi::xml_node node, std::string_view name) const {
    std::optional<std::size_t> best;
    std::string_view classes = node.attribute("class").value();
    while (!(classes = trim(classes)).empty()) {
      std::size_t end = std::find_if(classes.begin(), classes.end(),
                                     [](char c) { return std::isspace(static_cast<unsigned char>(c)); }) -
                        classes.begin();
      if (auto rule = latest('.', classes.substr(0, end), name); rule && (!best || *rule > *best)) best = rule;
      classes.remove_prefix(end);
    }
    if (!best) best = latest(' ', node.name(), name);
    if (!best) return std::nullopt;
    return std::string_view(rules_[*best].at(std::string(name)));
  }

 private:
  using Declarations = std::unordered_map<std::string, std::string>;

  static std::string withoutComments(std::string_view css) {
    std::string text;
    for (std::size_t i = 0; i < css.size();) {
      if (css.compare(i, 2, "/*") == 0) {
        std::size_t end = css.find("*/", i + 2);
        i = end == std::string_view::npos ? css.size() : end + 2;
        text += ' ';
      } else {
        text += css[i++];
      }
    }
    return text;
  }

  // The brace that closes the block opened at `open`, nested blocks skipped; npos when unclosed.
  static std::size_t blockEnd(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
      if (text[i] == '{') ++depth;
      if (text[i] == '}' && --depth == 0) return i;
    }
    return std::string_view::npos;
  }

  static bool isName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
  }

  // Selectors are kept with their kind in front: '.' for a class, ' ' for a type.
  void addSelector(std::string_view selector, std::size_t rule) {
    bool isClass = selector.starts_with('.') && isName(selector.substr(1));
    if (!isClass && !isName(selector)) return;
    std::string key(isClass ? "" : " ");
    key += selector;
    selectors_[key].push_back(rule);
  }

  // The last rule of the selector that declares `name`. Remembered, so that many elements of a
  // class with many rules cost no more than the rules.
  std::optional<std::size_t> latest(char kind, std::string_view selector, std::string_view name) const {
    std::string key(1, kind);
    key += selector;
    auto rules = selectors_.find(key);
    if (rules == selectors_.end()) return std::nullopt;
    key += '\0';
    key += name;
    auto [known, added] = latest_.try_emplace(key);
    if (added)
      for (auto rule = rules->second.rbegin(); rule != rules->second.rend() && !known->second; ++rule)
        if (rules_[*rule].contains(std::string(name))) known->second = *rule;
    return known->second;
  }

  std::vector<Declarations> rules_;  // in the order of the sheets
  std::unordered_map<std::string, std::vector<std::size_t>> selectors_;
  mutable std::unordered_map<std::string, std::optional<std::size_t>> latest_;
};

// The inherited presentation properties.
struct Inherited {
  doc::Color fill = doc::ThreeColor{0, 0, 0};
  doc::Color stroke = doc::NoColor{};
  // A gradient paint in bounding-box units: its matrix still lacks the painted shape's box.
  bool fillInBox = false;
  bool strokeInBox = false;
  doc::ThreeColor currentColor{0, 0, 0};
  double strokeWidth = 1;
  bool evenOdd = false;
  bool clipEvenOdd = false;
  doc::LineCap cap = doc::LineCap::kButt;
  doc::LineJoin join = doc::LineJoin::kMiter;
  double miterLimit = 4;
  std::vector<double> dash;
  double dashOffset = 0;
};

struct Context {
  RealMatrix ctm;  // user space to artwork space, the flip of the y axis included
  Inherited style;
};

// The attributes that place an element's geometry or name it, and play no part in its context.
bool isGeometryOrId(std::string_view name) {
  static constexpr std::string_view kNames[] = {"d",  "id", "x",  "y",  "width", "height", "rx", "ry",
                                                "cx", "cy", "r",  "x1", "y1",    "x2",     "y2", "points"};
  return name.size() <= 6 && std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// What an element derives from its parent's context, kept by the reading of the parent's children:
// siblings styled alike (the same element and attributes but for their geometry and id, as the
// many paths of a drawing are) derive it once.
struct Derived {
  const char* element = nullptr;  // none until derived
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  // but for geometry and id
  Declared declared;
  Context context;
  std::optional<doc::PathStyle> pathStyle;  // made for the first path that asks

  bool derivedFor(pugi::xml_node node) const {
    if (!element || std::strcmp(element, node.name()) != 0) return false;
    auto known = attributes.begin();
    for (pugi::xml_attribute attribute : node.attributes()) {
      const std::string_view name = attribute.name();
      if (isGeometryOrId(name)) continue;
      if (known == attributes.end() || known->first != name || known->second != attribute.value()) return false;
      ++known;
    }
    return known == attributes.end();
  }
};

class SvgReader {
 public:
  SvgReader(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

  std::unique_ptr<doc::Document> read() {
    pugi::xml_parse_result parsed = xml_.load_buffer(text_.data(), text_.size());
    if (!parsed)
      throw FileError(source_, lineOfOffset(text_, static_cast<std::size_t>(std::max<ptrdiff_t>(parsed.offset, 0))),
                      std::string("malformed XML: ") + parsed.description());
    pugi::xml_node root = xml_.document_element();
    if (std::strcmp(root.name(), "svg") != 0) error(root, "the document is not an SVG image (no <svg> root)");
    collectIds(root);
    document_ = std::make_unique<doc::Document>();
    Context context;
    context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
    context.style = inherit(root, Inherited{});
    readSymbols(root);
    readLayers(root, context);
    setArtboard(root);
    return std::move(document_);
  }

 private:
  [[noreturn]] void error(pugi::xml_node node, const std::string& message) const {
    throw FileError(source_, lineOfOffset(text_, static_cast<std::size_t>(std::max<ptrdiff_t>(node.offset_debug(), 0))),
                    message);
  }

  // Walks the whole tree without recursion: elements that draw nothing may nest without bound.
  void collectIds(pugi::xml_node root) {
    for (pugi::xml_node node = root.first_child(); node && node != root;) {
      if (node.type() == pugi::node_element) {
        if (const char* id = node.attribute("id").value(); *id) ids_.emplace(id, node);
        if (std::strcmp(node.name(), "style") == 0) addSheet(node);
      }
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node != root && !node.next_sibling()) node = node.parent();
      if (node != root) node = node.next_sibling();
    }
  }

  // The <symbol> elements become the document's symbols, in the file's order, named by their ids.
  // A symbol's art may show only the symbols before it, so that none shows itself.
  void readSymbols(pugi::xml_node root) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node = root.first_child(); node && node != root;) {
      const bool isSymbol = node.type() == pugi::node_element && std::strcmp(node.name(), "symbol") == 0;
      if (isSymbol) nodes.push_back(node);
      if (node.first_child() && !isSymbol) {
        node = node.first_child();
        continue;
      }
      while (node != root && !node.next_sibling()) node = node.parent();
      if (node != root) node = node.next_sibling();
    }
    for (pugi::xml_node node : nodes) {
      const std::string id = node.attribute("id").value();
      if (id.empty()) error(node, "<symbol> needs an id");
      if (node.attribute("viewBox")) error(node, "<symbol> with a viewBox is not supported");
      if (!symbolIndex_.emplace(id, symbols_.size()).second) error(node, "a second <symbol> with the id \"" + id + "\"");
      symbols_.push_back(document_->newSymbol(id));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      symbolsShown_ = i;
      Context context;
      context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
      context.style = inherit(nodes[i], Inherited{});
      const ArtHandle art = document_->symbolArt(symbols_[i]);
      Derived siblings;
      for (pugi::xml_node child : nodes[i].children()) readElement(child, context, art, 1, siblings);
    }
    symbolsShown_ = symbols_.size();
  }

  // A <use> of a symbol: an instance placed where the symbol's art would be drawn.
  ArtHandle readUse(pugi::xml_node node, const Context& context, ArtHandle container) {
    std::string_view href = node.attribute("href").value();
    if (href.empty()) href = node.attribute("xlink:href").value();
    if (!href.starts_with("#")) error(node, "<use> must refer to a <symbol> of the file (href=\"#ID\")");
    const auto found = symbolIndex_.find(std::string(href.substr(1)));
    if (found == symbolIndex_.end()) error(node, "<use> refers to \"" + std::string(href) + "\", which is no <symbol>");
    if (found->second >= symbolsShown_) error(node, "a symbol's art can show only the symbols before it");
    const RealMatrix offset{1, 0, 0, 1, lengthAttribute(node, "x"), lengthAttribute(node, "y")};
    // The symbol's art is kept in artwork coordinates, the y axis flipped from the file's.
    const RealMatrix flip{1, 0, 0, -1, 0, 0};
    const RealMatrix placement = combined(node, flip, combined(node, offset, context.ctm));
    return document_->newSymbolInstance(symbols_[found->second], placement, PaintOrder::kInsideOnTop, container);
  }

  // Art is read at most kMaxNestingDepth levels deep (a layer's art at level 1), which also bounds
  // the recursion of the reading.
  void checkLevel(pugi::xml_node node, int level) const {
    if (level > kMaxNestingDepth)
      error(node, "art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }

  // A sheet in another language than CSS is left aside, as a browser does.
  void addSheet(pugi::xml_node style) {
    if (pugi::xml_attribute type = style.attribute("type"); type && trim(type.value()) != "text/css") return;
    std::string css;
    for (pugi::xml_node part : style.children())
      if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) css += part.value();
    sheet_.add(css);
  }

  // A number the reading computed (a length in other units, a scaled stroke width) that overflowed.
  double finite(pugi::xml_node node, double value, std::string_view what) const {
    if (!std::isfinite(value)) error(node, std::string(what) + ": out of range");
    return value;
  }

  // ---- Properties: a declaration in "style" wins over the sheets' rules, and those over the
  // attribute of the same name.
  // Gathered in one pass over the attributes, as every element asks for most of them.
  Declared declared(pugi::xml_node node) const {
    Declared d;
    std::string_view style;
    for (pugi::xml_attribute attribute : node.attributes()) {
      const std::string_view name = attribute.name();
      if (name == "style") style = attribute.value();
      else if (auto p = propertyNamed(name); p && !d.has(*p)) d.set(*p, trim(attribute.value()));
    }
    if (!sheet_.empty())
      for (std::size_t i = 0; i < kPropertyCount; ++i)
        if (auto value = sheet_.value(node, kPropertyNames[i])) d.set(static_cast<Property>(i), *value);
    forEachDeclaration(style, [&](std::string_view name, std::string_view value) {
      if (auto p = propertyNamed(name)) d.set(*p, value);
    });
    return d;
  }

  // A property's value unless absent or "inherit".
  static std::optional<std::string_view> given(const Declared& d, Property p) {
    auto value = d[p];
    return value && *value != "inherit" ? value : std::nullopt;
  }

  double number(pugi::xml_node node, std::string_view text, std::string_view what) const {
    auto value = parseNumber(trim(text));
    if (!value) error(node, std::string(what) + ": \"" + std::string(text) + "\" is not a number");
    return *value;
  }

  // A length in user units; absolute units are converted at 96 user units to the inch.
  double length(pugi::xml_node node, std::string_view text, std::string_view what) const {
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    text = trim(text);
    for (const auto& [unit, factor] : kUnits)
      if (text.ends_with(unit))
        return finite(node, number(node, text.substr(0, text.size() - unit.size()), what) * factor, what);
    if (text.ends_with("%")) error(node, std::string(what) + ": percentages are not supported");
    return number(node, text, what);
  }

  double lengthAttribute(pugi::xml_node node, const char* name, double fallback = 0) const {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? length(node, attribute.value(), name) : fallback;
  }

  doc::Color paint(pugi::xml_node node, std::string_view text, const Inherited& style, const char* what,
                   bool& inBox) const {
    inBox = false;
    if (text == "none" || text == "transparent") return doc::NoColor{};
    if (text == "currentColor") return style.currentColor;
    if (text.starts_with("url(")) return gradientPaint(node, text, what, inBox);
    auto color = parseCssColor(text);
    if (!color) error(node, std::string(what) + ": unknown colour \"" + std::string(text) + "\"");
    return *color;
  }

  // ---- Gradients. A gradient element may take its stops and attributes from the one its href
  // names; the chain is followed a bounded number of links.
  static constexpr int kMaxGradientLinks = 32;

  pugi::xml_node linked(pugi::xml_node node) const {
    const char* href = node.attribute("href").value();
    if (!*href) href = node.attribute("xlink:href").value();
    if (*href != '#') return {};
    auto it = ids_.find(href + 1);
    if (it == ids_.end() || !isOneOf(it->second.name(), {"linearGradient", "radialGradient"})) return {};
    return it->second;
  }

  // The attribute on the gradient or the first element of its chain that has it.
  pugi::xml_attribute gradientAttribute(pugi::xml_node node, const char* name) const {
    for (int link = 0; node && link < kMaxGradientLinks; ++link, node = linked(node))
      if (pugi::xml_attribute a = node.attribute(name)) return a;
    return {};
  }

  // The element of the chain that holds the stops; the gradient itself when none does.
  pugi::xml_node stopsElement(pugi::xml_node node) const {
    pugi::xml_node n = node;
    for (int link = 0; n && link < kMaxGradientLinks; ++link, n = linked(n))
      if (n.child("stop")) return n;
    return node;
  }

  // A coordinate of a gradient: a number or, in bounding-box units, a percentage.
  double gradientCoordinate(pugi::xml_node gradient, const char* name, double fallback, bool inBox) const {
    pugi::xml_attribute a = gradientAttribute(gradient, name);
    if (!a) return fallback;
    std::string_view text = trim(a.value());
    if (inBox && text.ends_with("%")) return number(gradient, text.substr(0, text.size() - 1), name) / 100;
    return length(gradient, text, name);
  }

  std::vector<doc::GradientStop> readStops(pugi::xml_node holder) const {
    std::vector<doc::GradientStop> stops;
    double previous = 0;
    for (pugi::xml_node stop : holder.children("stop")) {
      std::string_view offsetText = trim(stop.attribute("offset").value());
      double offset = 0;
      if (offsetText.ends_with("%")) offset = number(stop, offsetText.substr(0, offsetText.size() - 1), "offset") / 100;
      else if (!offsetText.empty()) offset = number(stop, offsetText, "offset");
      // Offsets run from 0 to 1 and never back.
      offset = std::max(previous, std::clamp(offset, 0.0, 1.0));
      previous = offset;
      doc::ThreeColor color{0, 0, 0};
      const Declared declared = this->declared(stop);
      if (auto text = given(declared, Property::kStopColor)) {
        auto parsed = parseCssColor(*text);
        if (!parsed) error(stop, "stop-color: unknown colour \"" + std::string(*text) + "\"");
        color = *parsed;
      }
      double opacity = 1;
      if (auto text = given(declared, Property::kStopOpacity))
        opacity = std::clamp(number(stop, *text, "stop-opacity"), 0.0, 1.0);
      stops.push_back({50, offset * 100, color, opacity});
    }
    return stops;
  }

  // The document's gradient for a ramp element read as a linear or radial ramp, made once; named
  // after the element's label, else its id.
  uint64_t documentGradient(pugi::xml_node holder, doc::GradientType type, std::vector<doc::GradientStop> stops) const {
    auto key = std::make_pair(holder.internal_object(), type);
    if (auto known = gradients_.find(key); known != gradients_.end()) return known->second;
    const char* label = holder.attribute(kLayerLabelAttribute).value();
    doc::Gradient gradient{document_->newGradientName(*label ? label : holder.attribute("id").value()), type,
                           std::move(stops)};
    const uint64_t id = document_->addGradient(std::move(gradient));
    gradients_.emplace(key, id);
    return id;
  }

  static double degrees(double radians) { return radians * 180 / std::numbers::pi; }

  // Gradient paint in the gradient's user space; the caller places it with the painted element's
  // transform (and, in bounding-box units, its box). No stops paint nothing; one stop its colour.
  doc::Color gradientPaint(pugi::xml_node node, std::string_view text, const char* what, bool& inBox) const {
    std::string id = std::string(trim(text.substr(4)));
    if (!id.ends_with(")")) error(node, std::string(what) + ": \"url(#id)\" expected");
    id = std::string(trim(std::string_view(id).substr(0, id.size() - 1)));
    if (!id.starts_with("#")) error(node, std::string(what) + ": \"url(#id)\" expected");
    auto it = ids_.find(id.substr(1));
    if (it == ids_.end()) error(node, std::string(what) + ": no element \"" + id.substr(1) + "\"");
    pugi::xml_node gradient = it->second;
    const bool radial = std::strcmp(gradient.name(), "radialGradient") == 0;
    if (!radial && std::strcmp(gradient.name(), "linearGradient") != 0)
      error(node, std::string(what) + ": only linear and radial gradients are supported");
    pugi::xml_node holder = stopsElement(gradient);
    std::vector<doc::GradientStop> stops = readStops(holder);
    if (stops.empty()) return doc::NoColor{};
    if (stops.size() == 1) return stops.front().color;
    const doc::Color last = stops.back().color;
    pugi::xml_attribute units = gradientAttribute(gradient, "gradientUnits");
    inBox = !units || std::string_view(units.value()) != "userSpaceOnUse";
    doc::GradientRef paint;
    paint.id = documentGradient(holder, radial ? doc::GradientType::kRadial : doc::GradientType::kLinear, std::move(stops));
    RealMatrix transform;
    for (int link = 0; gradient && link < kMaxGradientLinks; ++link, gradient = linked(gradient))
      if (gradient.attribute("gradientTransform")) {
        transform = transformOf(gradient, "gradientTransform");
        break;
      }
    gradient = it->second;
    if (radial) {
      double cx = gradientCoordinate(gradient, "cx", inBox ? 0.5 : 0, inBox);
      double cy = gradientCoordinate(gradient, "cy", inBox ? 0.5 : 0, inBox);
      double r = gradientCoordinate(gradient, "r", inBox ? 0.5 : 0, inBox);
      double fx = gradientCoordinate(gradient, "fx", cx, inBox), fy = gradientCoordinate(gradient, "fy", cy, inBox);
      if (!(r > 0)) return last;  // a zero radius paints the last stop's colour
      paint.origin = {cx, cy};
      paint.length = r;
      paint.highlightAngle = degrees(std::atan2(fy - cy, fx - cx));
      paint.highlightLength = std::hypot(fx - cx, fy - cy) / r;
    } else {
      double x1 = gradientCoordinate(gradient, "x1", 0, inBox), y1 = gradientCoordinate(gradient, "y1", 0, inBox);
      double x2 = gradientCoordinate(gradient, "x2", inBox ? 1 : 0, inBox);
      double y2 = gradientCoordinate(gradient, "y2", 0, inBox);
      paint.origin = {x1, y1};
      paint.angle = degrees(std::atan2(y2 - y1, x2 - x1));
      paint.length = std::hypot(x2 - x1, y2 - y1);
    }
    paint.matrix = transform;
    return paint;
  }

  // Puts a gradient paint into the artwork: after its own transform, the box of the shape (in
  // bounding-box units) and the element's transform. A shape without area in box units paints
  // nothing, as SVG has it.
  doc::Color placedPaint(pugi::xml_node node, doc::Color color, bool inBox, const RealMatrix& ctm,
                         const std::optional<sdk::RealRect>& box) const {
    auto* paint = std::get_if<doc::GradientRef>(&color);
    if (!paint) return color;
    RealMatrix m = paint->matrix;
    if (inBox) {
      if (!box || !(box->right > box->left) || !(box->top > box->bottom)) return doc::NoColor{};
      m = combined(node, m, RealMatrix{box->right - box->left, 0, 0, box->top - box->bottom, box->left, box->bottom});
    }
    paint->matrix = combined(node, m, ctm);
    return color;
  }

  template <typename Enum, std::size_t N>
  Enum keyword(pugi::xml_node node, std::string_view text, const std::pair<const char*, Enum> (&table)[N],
               const char* what) const {
    for (const auto& [word, value] : table)
      if (text == word) return value;
    error(node, std::string(what) + ": unknown value \"" + std::string(text) + "\"");
  }

  bool fillRule(pugi::xml_node node, std::string_view text, const char* what) const {
    static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
    return keyword(node, text, kRules, what);
  }

  Inherited inherit(pugi::xml_node node, Inherited style) const { return inherit(node, declared(node), std::move(style)); }

  Inherited inherit(pugi::xml_node node, const Declared& declared, Inherited style) const {
    static constexpr std::pair<const char*, doc::LineCap> kCaps[] = {
        {"butt", doc::LineCap::kButt}, {"round", doc::LineCap::kRound}, {"square", doc::LineCap::kProjecting}};
    static constexpr std::pair<const char*, doc::LineJoin> kJoins[] = {
        {"miter", doc::LineJoin::kMiter}, {"round", doc::LineJoin::kRound}, {"bevel", doc::LineJoin::kBevel}};
    auto given = [&](Property p) { return SvgReader::given(declared, p); };
    if (auto v = given(Property::kColor)) {
      auto color = parseCssColor(*v);
      if (!color) error(node, "color: unknown colour \"" + std::string(*v) + "\"");
      style.currentColor = *color;
    }
    if (auto v = given(Property::kFill)) style.fill = paint(node, *v, style, "fill", style.fillInBox);
    if (auto v = given(Property::kStroke)) style.stroke = paint(node, *v, style, "stroke", style.strokeInBox);
    if (auto v = given(Property::kStrokeWidth)) style.strokeWidth = length(node, *v, "stroke-width");
    if (auto v = given(Property::kFillRule)) style.evenOdd = fillRule(node, *v, "fill-rule");
    if (auto v = given(Property::kClipRule)) style.clipEvenOdd = fillRule(node, *v, "clip-rule");
    if (auto v = given(Property::kStrokeLinecap)) style.cap = keyword(node, *v, kCaps, "stroke-linecap");
    if (auto v = given(Property::kStrokeLinejoin)) style.join = keyword(node, *v, kJoins, "stroke-linejoin");
    if (auto v = given(Property::kStrokeMiterlimit)) style.miterLimit = number(node, *v, "stroke-miterlimit");
    if (auto v = given(Property::kStrokeDashoffset)) style.dashOffset = length(node, *v, "stroke-dashoffset");
    if (auto v = given(Property::kStrokeDasharray)) {
      style.dash.clear();
      if (*v != "none") style.dash = dashList(node, *v);
    }
    return style;
  }

  std::vector<double> dashList(pugi::xml_node node, std::string_view text) const {
    std::vector<double> values;
    std::string item;
    for (char c : std::string(text) + ",") {
      if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
        if (!item.empty()) values.push_back(length(node, item, "stroke-dasharray"));
        item.clear();
      } else {
        item += c;
      }
    }
    if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; }))
      error(node, "stroke-dasharray: negative length");
    // An odd list is repeated to make it even.
    if (values.size() % 2) values.insert(values.end(), values.begin(), values.end());
    return values;
  }

  RealMatrix transformOf(pugi::xml_node node, const char* attribute = "transform") const {
    RealMatrix result;
    std::string_view text = node.attribute(attribute).value();
    while (!(text = trim(text)).empty()) {
      if (text.front() == ',') {
        text.remove_prefix(1);
        continue;
      }
      std::size_t open = text.find('('), close = text.find(')');
      if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        error(node, std::string(attribute) + ": malformed transform");
      std::string_view name = trim(text.substr(0, open));
      std::vector<double> args;
      try {
        args = svg::parseNumberList(text.substr(open + 1, close - open - 1));
      } catch (const svg::GeometryError& e) {
        error(node, std::string(attribute) + ": " + e.what());
      }
      text.remove_prefix(close + 1);
      RealMatrix m;
      auto need = [&](std::initializer_list<std::size_t> counts) {
        if (std::find(counts.begin(), counts.end(), args.size()) == counts.end())
          error(node, std::string(attribute) + ": wrong number of arguments for " + std::string(name));
      };
      double radians = args.empty() ? 0 : args[0] * std::numbers::pi / 180;
      if (name == "matrix") {
        need({6});
        m = {args[0], args[1], args[2], args[3], args[4], args[5]};
      } else if (name == "translate") {
        need({1, 2});
        m.tx = args[0];
        m.ty = args.size() > 1 ? args[1] : 0;
      } else if (name == "scale") {
        need({1, 2});
        m.a = args[0];
        m.d = args.size() > 1 ? args[1] : args[0];
      } else if (name == "rotate") {
        need({1, 3});
        double c = std::cos(radians), s = std::sin(radians);
        m = {c, s, -s, c, 0, 0};
        if (args.size() == 3) {
          // Around (cx, cy): translate(cx, cy) rotate(a) translate(-cx, -cy).
          m.tx = args[1] - c * args[1] + s * args[2];
          m.ty = args[2] - s * args[1] - c * args[2];
        }
      } else if (name == "skewX") {
        need({1});
        m.c = std::tan(radians);
      } else if (name == "skewY") {
        need({1});
        m.b = std::tan(radians);
      } else {
        error(node, std::string(attribute) + ": unknown transform \"" + std::string(name) + "\"");
      }
      // The functions apply right to left: the last one applies first.
      result = doc::concatMatrices(m, result);
    }
    return result;
  }

  // ---- Layers and the artboard
  static bool isLayer(pugi::xml_node node) {
    return std::strcmp(node.name(), "g") == 0 && std::strcmp(node.attribute(kLayerModeAttribute).value(), "layer") == 0;
  }

  // A top-level layer group starts a layer; other top-level art goes into the layer before it, or
  // into the document's first layer when no layer came before.
  void readLayers(pugi::xml_node root, const Context& context) {
    ArtHandle defaultLayer = document_->layers().front();
    ArtHandle layer = defaultLayer;
    bool defaultUsed = false;
    Derived topSiblings;
    for (pugi::xml_node child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      if (isLayer(child)) {
        doc::LayerInfo info;
        info.name = child.attribute(kLayerLabelAttribute).value();
        if (info.name.empty()) info.name = child.attribute("id").value();
        if (info.name.empty()) info.name = "Layer " + std::to_string(document_->layers().size() + 1);
        const Declared declared = this->declared(child);
        info.visible = declared[Property::kDisplay] != "none";
        layer = document_->newLayer(info, PaintOrder::kAbove, document_->layers().front());
        Context inner = derive(child, declared, context);
        Derived siblings;
        for (pugi::xml_node grandchild : child.children()) readElement(grandchild, inner, layer, 1, siblings);
        continue;
      }
      bool made = readElement(child, context, layer, 1, topSiblings);
      defaultUsed |= made && layer == defaultLayer;
    }
    if (!defaultUsed && document_->layers().size() > 1) document_->dispose(defaultLayer);
    document_->setCurrentLayer(document_->layers().front());
  }

  void setArtboard(pugi::xml_node root) {
    if (pugi::xml_attribute viewBox = root.attribute("viewBox")) {
      std::vector<double> box;
      try {
        box = svg::parseNumberList(viewBox.value());
      } catch (const svg::GeometryError& e) {
        error(root, std::string("viewBox: ") + e.what());
      }
      // A zero width or height is valid SVG (it shows nothing) and what an artboard around a single
      // straight line is.
      if (box.size() != 4 || box[2] < 0 || box[3] < 0)
        error(root, "viewBox: four numbers with a width and height not negative expected");
      document_->setArtboard({box[0], -box[1], finite(root, box[0] + box[2], "viewBox"),
                              -finite(root, box[1] + box[3], "viewBox")});
      return;
    }
    std::string width = root.attribute("width").value(), height = root.attribute("height").value();
    if (!width.empty() && !height.empty() && !width.ends_with("%") && !height.ends_with("%")) {
      double w = length(root, width, "width"), h = length(root, height, "height");
      if (w < 0 || h < 0) error(root, "the width and height must not be negative");
      document_->setArtboard({0, 0, w, -h});
      return;
    }
    // Without a size the artboard is the art's extent.
    doc::BoundsBuilder extent;
    for (ArtHandle layer : document_->layers())
      if (auto b = document_->bounds(layer)) extent.addRect(*b);
    document_->setArtboard(extent.rect().value_or(sdk::RealRect{0, 0, 100, -100}));
  }

  // ---- Elements
  Context derive(pugi::xml_node node, const Declared& declared, const Context& parent) const {
    return Context{combined(node, transformOf(node), parent.ctm), inherit(node, declared, parent.style)};
  }

  // `m` applied before `ctm`; transforms that multiply to overflow are refused here.
  RealMatrix combined(pugi::xml_node node, const RealMatrix& m, const RealMatrix& ctm) const {
    RealMatrix result = doc::concatMatrices(m, ctm);
    for (double v : {result.a, result.b, result.c, result.d, result.tx, result.ty})
      finite(node, v, "transform");
    return result;
  }

  // Reads one element into `container` (on top) as art at `level`; answers whether it made art.
  // `siblings` is what the element before it derived from `parent`.
  bool readElement(pugi::xml_node node, const Context& parent, ArtHandle container, int level, Derived& siblings) {
    if (node.type() != pugi::node_element) return false;
    const char* name = node.name();
    if (!isOneOf(name, kShapeElements)) {
      if (std::strchr(name, ':') || isOneOf(name, kSilentElements)) return false;  // foreign or not drawn
      if (isOneOf(name, kUnsupportedElements)) error(node, std::string("<") + name + "> is not supported");
    }
    if (!siblings.derivedFor(node)) {
      siblings.element = nullptr;
      siblings.attributes.clear();
      for (pugi::xml_attribute attribute : node.attributes())
        if (!isGeometryOrId(attribute.name())) siblings.attributes.emplace_back(attribute.name(), attribute.value());
      siblings.declared = declared(node);
      siblings.context = derive(node, siblings.declared, parent);
      siblings.pathStyle.reset();
      siblings.element = name;
    }
    const Declared& declared = siblings.declared;
    const Context& context = siblings.context;
    ArtHandle art = nullptr;
    if (isOneOf(name, {"g", "a"})) {
      checkLevel(node, level);
      art = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
      Derived children;
      for (pugi::xml_node child : node.children()) readElement(child, context, art, level + 1, children);
    } else if (std::strcmp(name, "use") == 0) {
      checkLevel(node, level);
      art = readUse(node, context, container);
    } else if (shapeGeometry(node, subpaths_)) {
      checkLevel(node, level + (subpaths_.size() > 1 ? 1 : 0));
      if (!siblings.pathStyle) siblings.pathStyle = pathStyle(node, context);
      art = makePathArt(node, subpaths_, context.ctm, *siblings.pathStyle, container);
      if (art) placeGradients(node, art, context);
    } else {
      error(node, std::string("unknown element <") + name + ">");
    }
    if (!art) return false;
    if (const char* id = node.attribute("id").value(); *id) document_->setName(art, id);
    if (auto opacity = given(declared, Property::kOpacity)) document_->setOpacity(art, number(node, *opacity, "opacity"));
    if (declared[Property::kDisplay] == "none") document_->setAttributes(art, doc::kArtHidden, doc::kArtHidden);
    if (auto clip = declared[Property::kClipPath]; clip && *clip != "none") addClip(node, *clip, context, art, level);
    return true;
  }

  // The subpaths of a basic shape or path in its user space, into `subpaths`: none for a shape that
  // draws nothing (a zero radius or size). False for an element that is no shape.
  bool shapeGeometry(pugi::xml_node node, std::vector<svg::Subpath>& subpaths) const {
    const auto one = [&](svg::Subpath subpath) {
      subpaths.assign(1, std::move(subpath));
      return true;
    };
    std::string_view name = node.name();
    auto attr = [&](const char* a) { return lengthAttribute(node, a); };
    auto nonNegative = [&](double value, const char* what) {
      if (value < 0) error(node, std::string(what) + " must not be negative");
      return value;
    };
    try {
      if (name == "path") {
        svg::parsePathData(node.attribute("d").value(), subpaths);  // in the subpaths of the path before
        return true;
      }
      subpaths.clear();
      if (name == "rect") {
        double w = nonNegative(attr("width"), "width"), h = nonNegative(attr("height"), "height");
        pugi::xml_attribute rxA = node.attribute("rx"), ryA = node.attribute("ry");
        double rx = nonNegative(rxA ? attr("rx") : (ryA ? attr("ry") : 0), "rx");
        double ry = nonNegative(ryA ? attr("ry") : rx, "ry");
        return w == 0 || h == 0 || one(svg::rectangle(attr("x"), attr("y"), w, h, rx, ry));
      }
      if (name == "circle" || name == "ellipse") {
        bool circle = name == "circle";
        double rx = nonNegative(attr(circle ? "r" : "rx"), "radius");
        double ry = nonNegative(attr(circle ? "r" : "ry"), "radius");
        return rx == 0 || ry == 0 || one(svg::ellipse(attr("cx"), attr("cy"), rx, ry));
      }
      if (name == "line") return one(svg::polyline({{attr("x1"), attr("y1")}, {attr("x2"), attr("y2")}}, false));
      if (name == "polyline" || name == "polygon") {
        auto points = svg::parsePoints(node.attribute("points").value());
        return points.empty() || one(svg::polyline(points, name == "polygon"));
      }
    } catch (const svg::GeometryError& e) {
      error(node, std::string("<") + node.name() + ">: " + e.what());
    }
    return false;
  }

  // The square root of the determinant; where that overflows, taken on the matrix scaled to 1.
  static double scaleOf(const RealMatrix& m) {
    if (double det = m.a * m.d - m.b * m.c; std::isfinite(det)) return std::sqrt(std::fabs(det));
    double s = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    return s * std::sqrt(std::fabs((m.a / s) * (m.d / s) - (m.b / s) * (m.c / s)));
  }

  doc::PathStyle pathStyle(pugi::xml_node node, const Context& context) const {
    const Inherited& s = context.style;
    double scale = scaleOf(context.ctm);
    doc::PathStyle style;
    style.fillPaint = doc::colorKind(s.fill) != doc::ColorKind::kNone;
    style.fill.color = s.fill;
    style.strokePaint = doc::colorKind(s.stroke) != doc::ColorKind::kNone;
    style.stroke.color = s.stroke;
    style.stroke.width = finite(node, s.strokeWidth * scale, "stroke-width");
    style.stroke.cap = s.cap;
    style.stroke.join = s.join;
    style.stroke.miterLimit = s.miterLimit;
    for (double d : s.dash) style.stroke.dash.push_back(finite(node, d * scale, "stroke-dasharray"));
    style.stroke.dashOffset = finite(node, s.dashOffset * scale, "stroke-dashoffset");
    style.evenOdd = s.evenOdd;
    return style;
  }

  // Gradient paint follows the element's transform; in bounding-box units also its shape's box, in
  // the element's user space (the exact box of the art mapped back through the transform).
  void placeGradients(pugi::xml_node node, ArtHandle art, const Context& context) {
    const Inherited& s = context.style;
    if (!std::holds_alternative<doc::GradientRef>(s.fill) && !std::holds_alternative<doc::GradientRef>(s.stroke)) return;
    std::optional<sdk::RealRect> box;
    if (s.fillInBox || s.strokeInBox) {
      const RealMatrix& m = context.ctm;
      const double det = m.a * m.d - m.b * m.c;
      if (det != 0 && std::isfinite(det)) {
        const RealMatrix inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                                 (m.b * m.tx - m.a * m.ty) / det};
        // In the user space y grows downwards: the box's "bottom" is its smallest y.
        box = document_->bounds(art, &inverse);
      }
    }
    doc::PathStyle style = document_->pathStyle(art);
    style.fill.color = placedPaint(node, s.fill, s.fillInBox, context.ctm, box);
    style.stroke.color = placedPaint(node, s.stroke, s.strokeInBox, context.ctm, box);
    style.fillPaint = doc::colorKind(style.fill.color) != doc::ColorKind::kNone;
    style.strokePaint = doc::colorKind(style.stroke.color) != doc::ColorKind::kNone;
    document_->setPathStyle(art, style);
  }

  // Path art from subpaths: one subpath makes a path, several a compound path; nothing to draw
  // makes an empty path only for a path element without data.
  ArtHandle makePathArt(pugi::xml_node node, const std::vector<svg::Subpath>& subpaths, const RealMatrix& ctm,
                        const doc::PathStyle& style, ArtHandle container) {
    if (subpaths.size() == 1) {
      ArtHandle path = document_->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, container);
      fillPath(node, path, subpaths.front(), ctm, style);
      return path;
    }
    if (subpaths.empty()) return nullptr;
    ArtHandle compound = document_->newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnTop, container);
    for (const auto& subpath : subpaths)
      fillPath(node, document_->newArt(ArtType::kPath, PaintOrder::kInsideOnBottom, compound), subpath, ctm, style);
    return compound;
  }

  void fillPath(pugi::xml_node node, ArtHandle path, const svg::Subpath& subpath, const RealMatrix& ctm,
                const doc::PathStyle& style) {
    std::vector<sdk::PathSegment> segments = toSegments(subpath, ctm);
    for (const sdk::PathSegment& s : segments)
      for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) finite(node, v, "coordinates");
    document_->setSegments(path, std::move(segments));
    document_->setClosed(path, subpath.closed);
    document_->setPathStyle(path, style);
  }

  // Anchors with their handles; a closed subpath whose last curve ends on its start shares that
  // anchor. Artwork coordinates are normalised so that no -0 appears.
  static std::vector<sdk::PathSegment> toSegments(const svg::Subpath& subpath, const RealMatrix& ctm) {
    auto map = [&](sdk::RealPoint p) {
      sdk::RealPoint q = doc::transformPoint(ctm, p);
      return sdk::RealPoint{q.h + 0.0, q.v + 0.0};
    };
    std::vector<sdk::PathSegment> segments;
    segments.reserve(subpath.curves.size() + 1);
    sdk::RealPoint start = map(subpath.start);
    segments.push_back({start, start, start, true});
    for (const auto& curve : subpath.curves) {
      segments.back().out = map(curve.c1);
      sdk::RealPoint end = map(curve.end);
      segments.push_back({end, map(curve.c2), end, true});
    }
    if (subpath.closed && segments.size() > 1 && segments.back().p.h == start.h && segments.back().p.v == start.v) {
      segments.front().in = segments.back().in;
      segments.pop_back();
    }
    for (auto& s : segments) s.corner = !isSmooth(s);
    return segments;
  }

  // Both handles out and pointing in opposite directions along one line.
  static bool isSmooth(const sdk::PathSegment& s) {
    double ix = s.p.h - s.in.h, iy = s.p.v - s.in.v, ox = s.out.h - s.p.h, oy = s.out.v - s.p.v;
    double inLength = std::hypot(ix, iy), outLength = std::hypot(ox, oy);
    if (inLength == 0 || outLength == 0) return false;
    return std::fabs(ix * oy - iy * ox) <= 1e-9 * inLength * outLength && ix * ox + iy * oy > 0;
  }

  // ---- Clipping
  void addClip(pugi::xml_node node, std::string_view reference, const Context& context, ArtHandle art, int level) {
    std::string_view id = trim(reference);
    if (!id.starts_with("url(") || !id.ends_with(")")) error(node, "clip-path: \"url(#id)\" expected");
    id = trim(id.substr(4, id.size() - 5));
    if (id.size() > 1 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
      id = id.substr(1, id.size() - 2);
    if (!id.starts_with("#")) error(node, "clip-path: \"url(#id)\" expected");
    auto it = ids_.find(std::string(id.substr(1)));
    if (it == ids_.end() || std::strcmp(it->second.name(), "clipPath") != 0)
      error(node, "clip-path: no <clipPath> with the id \"" + std::string(id.substr(1)) + "\"");
    pugi::xml_node clipPath = it->second;
    if (std::strcmp(clipPath.attribute("clipPathUnits").value(), "objectBoundingBox") == 0)
      error(clipPath, "clipPathUnits=\"objectBoundingBox\" is not supported");

    ArtHandle group = art;
    if (document_->type(art) != ArtType::kGroup || document_->isClipGroup(art)) {
      // The art goes one level down into a new clip group, a compound path's paths with it.
      checkLevel(node, level + (document_->type(art) == ArtType::kCompoundPath ? 2 : 1));
      group = document_->newArt(ArtType::kGroup, PaintOrder::kAbove, art);
      document_->reorder(art, PaintOrder::kInsideOnTop, group);
    }
    document_->setClipGroup(group, true);

    Context clipContext{combined(clipPath, transformOf(clipPath), context.ctm), inherit(clipPath, context.style)};
    std::vector<std::pair<pugi::xml_node, std::vector<svg::Subpath>>> shapes;
    Context shapeContext = clipContext;
    for (pugi::xml_node child : clipPath.children()) {
      if (child.type() != pugi::node_element || std::strchr(child.name(), ':') ||
          isOneOf(child.name(), {"title", "desc"}))
        continue;
      std::vector<svg::Subpath> geometry;
      if (!shapeGeometry(child, geometry))
        error(child, std::string("<") + child.name() + "> cannot clip; use shapes or paths");
      shapeContext = derive(child, declared(child), clipContext);
      std::vector<svg::Subpath> mapped;
      for (auto subpath : geometry) mapped.push_back(mapSubpath(subpath, transformOf(child)));
      shapes.emplace_back(child, std::move(mapped));
    }
    if (shapes.empty()) error(clipPath, "the <clipPath> holds no shape");
    doc::PathStyle style;
    style.clip = true;
    style.evenOdd = shapeContext.style.clipEvenOdd;
    std::vector<svg::Subpath> all;
    for (const auto& [child, subpaths] : shapes) all.insert(all.end(), subpaths.begin(), subpaths.end());
    checkLevel(clipPath, level + (all.size() > 1 ? 2 : 1));  // the clip group stands at the art's level
    ArtHandle clip = makePathArt(clipPath, all, clipContext.ctm, style, group);
    if (!clip) {
      // Shapes of no size clip everything away; an empty clipping path does the same.
      clip = document_->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, group);
      document_->setPathStyle(clip, style);
    }
    if (shapes.size() == 1) document_->setName(clip, shapes.front().first.attribute("id").value());
  }

  static svg::Subpath mapSubpath(svg::Subpath subpath, const RealMatrix& m) {
    subpath.start = doc::transformPoint(m, subpath.start);
    for (auto& c : subpath.curves) {
      c.c1 = doc::transformPoint(m, c.c1);
      c.c2 = doc::transformPoint(m, c.c2);
      c.end = doc::transformPoint(m, c.end);
    }
    return subpath;
  }

  std::string_view text_;
  std::string source_;
  pugi::xml_document xml_;
  std::unordered_map<std::string, pugi::xml_node> ids_;
  std::unordered_map<std::string, std::size_t> symbolIndex_;
  std::vector<sdk::SymbolHandle> symbols_;
  std::size_t symbolsShown_ = 0;  // how many symbols the art being read may show
  mutable std::map<std::pair<const void*, doc::GradientType>, uint64_t> gradients_;
  StyleSheet sheet_;
  std::unique_ptr<doc::Document> document_;
  std::vector<svg::Subpath> subpaths_;  // the shape being read, its room kept from one to the next
};

}  // namespace

std::unique_ptr<doc::Document> parseSvg(std::string_view text, const std::string& sourceName) {
  return SvgReader(text, sourceName).read();
}

std::unique_ptr<doc::Document> readSvg(const std::filesystem::path& file) {
  std::string text = readFile(file);
  return parseSvg(text, file.string());
}

}  // namespace host::io
