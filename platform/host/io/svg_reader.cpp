#include "platform/host/io/svg_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include <zlib.h>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/colors.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/mapped_file.h"
#include "platform/host/io/svg_format.h"
#include "platform/host/io/svg_geometry.h"
#include "platform/host/io/xml_scanner.h"
#include "platform/host/utf.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;
using doc::PaintOrder;
using sdk::RealMatrix;

std::optional<std::string> decodedText(std::string_view bytes, const std::string& source);

// Elements that draw nothing themselves; a clipPath is read where it is referenced.
constexpr const char* kSilentElements[] = {"title", "desc", "metadata", "defs", "clipPath", "linearGradient",
                                           "radialGradient", "pattern", "mask", "marker", "symbol", "filter",
                                           "script", "style"};
// Elements that draw what this host cannot hold; reading them would lose art.
constexpr const char* kUnsupportedElements[] = {"text", "image", "foreignObject"};
// The features of SVG 1.1 that this host draws, as requiredFeatures names them after
// kFeaturePrefix: those it leaves out or refuses (text, images, filters, masks, markers, patterns,
// fonts, animation...) are not among them. It supports no extension.
constexpr std::string_view kFeaturePrefix = "http://www.w3.org/TR/SVG11/feature#";
constexpr const char* kFeatures[] = {"CoreAttribute", "Structure", "BasicStructure", "ConditionalProcessing", "Style",
                                     "ViewportAttribute", "Shape", "BasicPaintAttribute", "OpacityAttribute",
                                     "BasicGraphicsAttribute", "Gradient", "Clip", "BasicClip", "Hyperlinking",
                                     "XlinkAttribute"};
// The basic shapes and paths, by far the most common elements: asked for first.
constexpr const char* kShapeElements[] = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};

// Whether two names or values are equal. Those compared for every element are a few bytes long:
// a loop costs less there than a call to compare them.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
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

Node::Children Node::children(std::string_view only) const { return {firstChild(), only}; }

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

Node::Attributes Node::attributes() const { return {document_, element()}; }

[[gnu::always_inline]] inline Attribute Node::attribute(std::string_view name) const {
  for (const NamedValue attribute : attributes())
    if (same(attribute.name, name)) return Attribute(attribute.value);
  return Attribute();
}
Attribute Node::attribute(Namespace ns, std::string_view local) const {
  const uint32_t first = element().firstAttribute;
  for (uint32_t a = first; a != first + element().attributeCount; ++a)
    if (document_->namespaceOf(a) == ns && same(document_->localName(a), local))
      return Attribute(document_->view(document_->attributes[a].value));
  return Attribute();
}
Node Node::child(std::string_view name) const { return *children(name).begin(); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Calls `f(word)` for each part of `list` between the separators; answers whether every call held.
template <typename F>
bool allWords(std::string_view list, std::string_view separators, F f) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find_first_of(separators), list.size());
    if (const std::string_view word = trim(list.substr(0, end)); !word.empty() && !f(word)) return false;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return true;
}

// A language's primary subtag in lower case: "en" of "en-GB", of "EN" and of the locale "en_GB.UTF-8".
std::string primaryLanguage(std::string_view tag, std::string_view ends) {
  std::string primary(tag.substr(0, tag.find_first_of(ends)));
  for (char& c : primary) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return primary;
}

// The user's languages as the environment gives them to every program (LANGUAGE, a list, else
// LC_ALL, LC_MESSAGES or LANG), by their primary language; the C locale speaks none.
std::vector<std::string> userLanguages() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::vector<std::string> languages;
    allWords(value, ":", [&](std::string_view locale) {
      if (std::string language = primaryLanguage(locale, "_.@"); language != "c" && language != "posix")
        languages.push_back(std::move(language));
      return true;
    });
    return languages;
  }
  return {};
}

// Whether the conditions of an element hold for this host: every feature it requires is one the
// host draws, it requires no extension, and one of its languages is the user's (by the primary
// language, as renderers match a language's variants). What an attribute does not name holds.
bool conditionsHold(Node node) {
  if (Attribute features = node.attribute("requiredFeatures"); features && !allWords(features.value(), " \t\r\n", [](std::string_view feature) {
        return feature.starts_with(kFeaturePrefix) && isOneOf(feature.substr(kFeaturePrefix.size()), kFeatures);
      }))
    return false;
  if (Attribute extensions = node.attribute("requiredExtensions"); extensions && !trim(extensions.value()).empty())
    return false;
  if (Attribute languages = node.attribute("systemLanguage")) {
    const std::vector<std::string> spoken = userLanguages();
    return !allWords(languages.value(), ",", [&](std::string_view tag) {
      return std::find(spoken.begin(), spoken.end(), primaryLanguage(tag, "-")) == spoken.end();
    });
  }
  return true;
}

// The child a <switch> draws: its first child element whose conditions hold, whatever it is.
Node chosenChild(Node node) {
  for (Node child : node.children())
    if (conditionsHold(child)) return child;
  return {};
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

// A declaration's value without "!important", and whether it had it.
std::pair<std::string_view, bool> importance(std::string_view value) {
  constexpr std::string_view kWord = "important";
  value = trim(value);
  if (value.size() > kWord.size() &&
      std::ranges::equal(value.substr(value.size() - kWord.size()), kWord,
                         [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
    if (const std::string_view rest = trim(value.substr(0, value.size() - kWord.size())); rest.ends_with('!'))
      return {trim(rest.substr(0, rest.size() - 1)), true};
  return {value, false};
}

// The presentation properties this reader applies.
// Filters, masks and markers are only noticed, to report them as left out.
enum class Property { kColor, kFill, kStroke, kStrokeWidth, kFillRule, kClipRule, kStrokeLinecap, kStrokeLinejoin,
                      kStrokeMiterlimit, kStrokeDashoffset, kStrokeDasharray, kOpacity, kDisplay, kClipPath,
                      kStopColor, kStopOpacity, kFillOpacity, kStrokeOpacity, kVisibility, kMixBlendMode, kFilter,
                      kMask, kMarker, kMarkerStart, kMarkerMid, kMarkerEnd, kPaintOrder, kFontSize };
constexpr std::string_view kPropertyNames[] = {
    "color", "fill", "stroke", "stroke-width", "fill-rule", "clip-rule", "stroke-linecap", "stroke-linejoin",
    "stroke-miterlimit", "stroke-dashoffset", "stroke-dasharray", "opacity", "display", "clip-path",
    "stop-color", "stop-opacity", "fill-opacity", "stroke-opacity", "visibility", "mix-blend-mode", "filter",
    "mask", "marker", "marker-start", "marker-mid", "marker-end", "paint-order", "font-size"};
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
  // Called for each @import rule with the URL it names and its media list, to add the sheet it
  // names where the rule stands.
  using Importer = std::function<void(std::string_view url, std::string_view media)>;

  void add(std::string_view css, const Importer& import) {
    std::string text = withoutComments(css);
    std::string_view rest = text;
    while (!(rest = trim(rest)).empty()) {
      if (rest.front() == '@') {
        std::size_t stop = rest.find_first_of("{;");
        if (stop == std::string_view::npos) return;
        if (rest[stop] == ';') {  // a statement such as @import or @charset
          if (rest.starts_with("@import")) importRule(rest.substr(7, stop - 7), import);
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
      if (prelude.starts_with('@')) {
        ++skipped_;
        continue;
      }
      std::size_t rule = rules_.size();
      auto& declarations = rules_.emplace_back();
      forEachDeclaration(body, [&](std::string_view name, std::string_view value) {
        const auto [text, important] = importance(value);
        declarations[std::string(name)] = {std::string(text), important};
        anyImportant_ |= important;
      });
      for (std::size_t i = 0; i <= prelude.size();) {
        std::size_t comma = std::min(prelude.find(',', i), prelude.size());
        addSelector(trim(prelude.substr(i, comma - i)), rule);
        i = comma + 1;
      }
    }
  }

  bool empty() const { return rules_.empty(); }
  int skipped() const { return skipped_; }  // selectors and @-rules left aside

  struct Value {
    std::string_view text;
    bool important = false;
  };

  // The sheet's value of `name` for `node`: a declaration marked important wins over the others,
  // then a class selector over a type selector, and among equals the later rule.
  std::optional<Value> value(Node node, std::string_view name) const {
    for (const bool important : {true, false}) {
      if (important && !anyImportant_) continue;
      std::optional<std::size_t> best;
      std::string_view classes = node.attribute("class").value();
      while (!(classes = trim(classes)).empty()) {
        std::size_t end = std::find_if(classes.begin(), classes.end(),
                                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); }) -
                          classes.begin();
        if (auto rule = latest('.', classes.substr(0, end), name, important); rule && (!best || *rule > *best))
          best = rule;
        classes.remove_prefix(end);
      }
      if (!best) best = latest(' ', node.name(), name, important);
      if (best) return Value{rules_[*best].at(std::string(name)).text, important};
    }
    return std::nullopt;
  }

 private:
  struct Declaration {
    std::string text;
    bool important = false;
  };
  using Declarations = std::unordered_map<std::string, Declaration>;

  // "url(URL) MEDIA", "url('URL') MEDIA" or "'URL' MEDIA".
  static void importRule(std::string_view rule, const Importer& import) {
    rule = trim(rule);
    std::string_view url;
    if (rule.starts_with("url(")) {
      const std::size_t close = std::min(rule.find(')'), rule.size());
      url = trim(rule.substr(4, close - 4));
      rule.remove_prefix(std::min(close + 1, rule.size()));
    } else if (!rule.empty() && (rule.front() == '"' || rule.front() == '\'')) {
      const std::size_t close = std::min(rule.find(rule.front(), 1), rule.size());
      url = rule.substr(0, close + 1);
      rule.remove_prefix(std::min(close + 1, rule.size()));
    }
    if (url.size() > 1 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
      url = url.substr(1, url.size() - 2);
    import(url, trim(rule));
  }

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
    if (!isClass && !isName(selector)) {
      ++skipped_;
      return;
    }
    std::string key(isClass ? "" : " ");
    key += selector;
    selectors_[key].push_back(rule);
  }

  // The last rule of the selector that declares `name`, important or not. Remembered, so that many
  // elements of a class with many rules cost no more than the rules.
  std::optional<std::size_t> latest(char kind, std::string_view selector, std::string_view name, bool important) const {
    std::string key(1, kind);
    key += selector;
    auto rules = selectors_.find(key);
    if (rules == selectors_.end()) return std::nullopt;
    key += important ? '!' : '\0';
    key += name;
    auto [known, added] = latest_.try_emplace(key);
    if (added)
      for (auto rule = rules->second.rbegin(); rule != rules->second.rend() && !known->second; ++rule)
        if (const auto found = rules_[*rule].find(std::string(name));
            found != rules_[*rule].end() && found->second.important == important)
          known->second = *rule;
    return known->second;
  }

  int skipped_ = 0;
  bool anyImportant_ = false;
  std::vector<Declarations> rules_;  // in the order of the sheets
  std::unordered_map<std::string, std::vector<std::size_t>> selectors_;
  mutable std::unordered_map<std::string, std::optional<std::size_t>> latest_;
};

// The font size where none is given: CSS's "medium".
constexpr double kMediumFontSize = 16;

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
  bool operator==(const Inherited&) const = default;
};

struct Context {
  RealMatrix ctm;  // user space to artwork space, the flip of the y axis included
  Inherited style;
};

// The attributes that place an element's geometry or name it, and play no part in its context.
bool isGeometryOrId(std::string_view name) {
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

  std::unique_ptr<doc::Document> read(std::string* leftOut) {
    try {
      xml_ = xml::scan(text_, size_, {kSvgNamespace, kXlinkNamespace, kLayerNamespace});
    } catch (const xml::Error& e) {
      throw FileError(source_, lineOf_(e.offset), e.what());
    }
    const Node root(&xml_, 0);
    if (root.name() != "svg") error(root, "the document is not an SVG image (no <svg> root)");
    collectIds();
    collectSymbols(root);
    document_ = std::make_unique<doc::Document>();
    Context context;
    context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
    context.style = inherit(root, Inherited{});
    setArtboard(root, context.style.fontSize);
    readRamps();
    reserveSymbols();
    readLayers(root, context);
    readUnusedSymbols(context.style);
    if (!hasSize_) setArtboardToArt();
    if (leftOut) *leftOut = leftOutText();
    return std::move(document_);
  }

 private:
  [[noreturn]] void error(Node node, const std::string& message) const {
    if (node.document() != &xml_) {
      const OtherFile& file = externalOf(node);
      throw FileError(file.path, lineOfOffset(file.text, file.xml.offset(node.index())), message);
    }
    throw FileError(source_, lineOf_(xml_.offset(node.index())), message);
  }

  const OtherFile& externalOf(Node node) const {
    if (const auto found = filesByDocument_.find(node.document()); found != filesByDocument_.end()) return *found->second;
    throw std::logic_error("an element of no file read");
  }

  // The sheet that styles an element: its own file's.
  const StyleSheet& sheetOf(Node node) const { return node.document() == &xml_ ? sheet_ : externalOf(node).sheet; }

  // The folder that references from the file of `node` are relative to.
  const std::filesystem::path& folderOf(Node node) const {
    return node.document() == &xml_ ? folder_ : externalOf(node).folder;
  }

  // Why a reference to another file reads nothing, named after what refers ("<use>", "paint"...).
  static constexpr const char* kOutside = " of files outside the file's folder";
  static constexpr const char* kUnreadable = " of files it cannot read";

  // The file that `path`, relative to `base`, names where a file may be read: in the document's
  // folder or below it (a relative path without "..", whose real path, links followed, stays in the
  // folder; nothing named by a URL). Else the reason.
  // Found once for each reference from each folder, as many <use> elements name the same file.
  std::variant<std::filesystem::path, const char*> allowedFile(const std::filesystem::path& base,
                                                               std::string_view path) const {
    const auto [known, added] = allowed_.try_emplace((base / path).string());
    if (added) known->second = findAllowedFile(base, path);
    return known->second;
  }
  std::variant<std::filesystem::path, const char*> findAllowedFile(const std::filesystem::path& base,
                                                                   std::string_view path) const {
    const std::filesystem::path relative(path);
    const bool inFolder = !folder_.empty() && !base.empty() && !path.empty() && path.find(':') == std::string_view::npos &&
                          path.find('\\') == std::string_view::npos && relative.is_relative() &&
                          std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (!inFolder) return kOutside;
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::canonical(folder_, failed);
    const std::filesystem::path file = failed ? folder : std::filesystem::canonical(base / relative, failed);
    if (failed || !std::filesystem::is_regular_file(file, failed)) return kUnreadable;
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (end != folder.end()) return kOutside;
    return file;
  }

  // The element a reference to another file names: "PATH#ID" with PATH relative to the file of
  // `from`, where allowedFile allows it, read as the file is (once). None for any other, or for an
  // id the file lacks; `what` refers, and is noted as left out unless empty.
  Node otherFileTarget(Node from, std::string_view href, std::string_view what) const {
    const std::size_t hash = href.find('#');
    const std::string_view id = hash == std::string_view::npos ? std::string_view() : href.substr(hash + 1);
    const auto leftOut = [&](const char* why) {
      if (!what.empty()) ++leftOut_[std::string(what) + why];
      return Node();
    };
    if (id.empty()) return leftOut(kOutside);
    const auto allowed = allowedFile(folderOf(from), href.substr(0, hash));
    if (const auto* why = std::get_if<const char*>(&allowed)) return leftOut(*why);
    const OtherFile* other = otherFile(std::get<std::filesystem::path>(allowed));
    if (!other) return leftOut(kUnreadable);
    const auto found = other->ids.find(id);
    return found == other->ids.end() ? leftOut(" of ids the file lacks") : found->second;
  }

  // Another file, read once; none where it cannot be read.
  const OtherFile* otherFile(const std::filesystem::path& path) const {
    const auto [known, added] = otherFiles_.try_emplace(path.string());
    if (added) {
      try {
        known->second = readOtherFile(path);
        filesByDocument_.emplace(&known->second->xml, known->second.get());
      } catch (const std::exception&) {
      }
    }
    return known->second.get();
  }

  std::unique_ptr<OtherFile> readOtherFile(const std::filesystem::path& path) const {
    auto file = std::make_unique<OtherFile>();
    file->path = path.string();
    file->folder = path.parent_path();
    FileBytes read = readFileBytes(path);
    const std::string_view bytes(read.bytes.get(), read.size);
    file->text = decodedText(bytes, file->path).value_or(std::string(bytes));
    file->bytes = std::make_unique_for_overwrite<char[]>(file->text.size());
    std::copy(file->text.begin(), file->text.end(), file->bytes.get());
    file->xml = xml::scan(file->bytes.get(), file->text.size(), {kSvgNamespace, kXlinkNamespace, kLayerNamespace});
    for (uint32_t index = 0; index < file->xml.elements.size(); ++index) {
      const Node node(&file->xml, index);
      if (const std::string_view id = node.attribute("id").value(); !id.empty()) file->ids.emplace(id, node);
      if (same(node.name(), "style")) addSheet(node, file->sheet, file->folder);
    }
    return file;
  }

  void collectIds() {
    // The scanner keeps the elements in the file's order, the root's first.
    for (uint32_t index = 1; index < xml_.elements.size(); ++index) {
      const Node node(&xml_, index);
      if (const std::string_view id = node.attribute("id").value(); !id.empty()) ids_.emplace(id, node);
      if (same(node.name(), "style")) addSheet(node, sheet_, folder_);
      if (isOneOf(node.name(), {"linearGradient", "radialGradient"}) && node.child("stop")) ramps_.push_back(node);
    }
  }

  // The <symbol> elements of the file, in its order; a second one with an id is refused, as a <use>
  // could show only the first.
  void collectSymbols(Node root) {
    std::unordered_map<std::string_view, Node> byId;
    for (Node node = root.firstChild(); node && node != root;) {
      const bool isSymbol = node.name() == "symbol";
      if (isSymbol) {
        const std::string_view id = node.attribute("id").value();
        if (!id.empty() && !byId.emplace(id, node).second)
          error(node, "a second <symbol> with the id \"" + std::string(id) + "\"");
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
  void reserveSymbols() {
    std::vector<bool> walked(xml_.elements.size());
    for (Node node : symbolNodes_) reserve(node, walked, 0);
  }

  void reserve(Node symbol, std::vector<bool>& walked, int depth) {
    if (walked[symbol.index()] || depth > kMaxNestingDepth) return;
    walked[symbol.index()] = true;
    // The symbols the content shows, through <use> elements of any depth and the elements they show.
    std::vector<Node> pending(1, symbol);
    while (!pending.empty()) {
      const Node node = pending.back();
      pending.pop_back();
      for (Node child : node.children()) {
        if (walked[child.index()]) continue;
        walked[child.index()] = true;
        pending.push_back(child);
        if (!same(child.name(), "use")) continue;
        const Node shown = useTarget(child);
        if (shown && same(shown.name(), "symbol")) reserve(shown, walked, depth + 1);
        else if (shown && !walked[shown.index()]) pending.push_back(shown);
      }
    }
    reserved_.emplace(symbol.key(), document_->newSymbol(std::string(symbol.attribute("id").value())));
  }

  // What a <use> refers to: its href, else its XLink href.
  static std::string_view hrefOf(Node use) {
    const std::string_view href = trim(use.attribute("href").value());
    return href.empty() ? trim(use.attribute(kXlink, "href").value()) : href;
  }

  // The element a <use> shows in its own file; none for another file or an id the file lacks.
  Node useTarget(Node use) const {
    const std::string_view href = hrefOf(use);
    if (!href.starts_with("#")) return {};
    return byId(use, href.substr(1));
  }

  // The element a <use> shows, in its file or another; none where it shows nothing. `what`, unless
  // empty, is noted as left out for a reference to another file that reads nothing.
  Node usedElement(Node use, std::string_view what) const {
    const std::string_view href = hrefOf(use);
    return href.empty() || href.starts_with("#") ? useTarget(use) : otherFileTarget(use, href, what);
  }

  // The element of `id` in the file of `from`, or none.
  Node byId(Node from, std::string_view id) const {
    const IdMap& ids = from.document() == &xml_ ? ids_ : externalOf(from).ids;
    const auto found = ids.find(id);
    return found == ids.end() ? Node() : found->second;
  }

  // The symbols no <use> showed are kept too, with the style the file gives them.
  void readUnusedSymbols(const Inherited& rootStyle) {
    for (Node node : symbolNodes_)
      if (variants_[node.key()].empty()) readSymbol(node, rootStyle, node);
  }

  // The document's symbol for a <symbol> whose content inherits `style` from its <use>: one symbol
  // for each style the file shows the element with, named by its id (with a number after the first).
  // None where a new symbol would follow the reserved one being read, which could not show it.
  const SymbolVariant* symbolVariant(Node use, Node node, const Inherited& style) {
    const std::vector<SymbolVariant>& known = variants_[node.key()];
    for (const SymbolVariant& variant : known) {
      Inherited same = style;
      if (!variant.fontSized) same.fontSize = variant.style.fontSize;  // the art does not depend on it
      if (variant.style != same) continue;
      fontSizedLengths_ += variant.fontSized;  // art that shows it depends on the font size as it does
      return &variant;
    }
    if (filling_ && (!known.empty() || !reserved_.contains(node.key()))) return nullptr;
    return &readSymbol(node, style, use);
  }

  const SymbolVariant& readSymbol(Node node, const Inherited& style, Node from) {
    std::vector<SymbolVariant>& known = variants_[node.key()];
    const bool repeat = !known.empty();  // a further variant repeats the symbol's art
    Showing showing(*this, from, node, repeat);
    if (repeat && anchorsOf(node, 0) > kMaxExpandedAnchors - expanded_) expand(from, anchorsOf(node, 0));
    // Read into a scratch group first, so that the symbols its art shows come before it.
    const ArtHandle scratch = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, document_->layers().front());
    const uint64_t drawnBefore = drawn_, fontSizedBefore = fontSizedLengths_;
    Context context;
    context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
    context.style = inherit(node, style);
    Derived siblings;
    const auto slot = repeat ? reserved_.end() : reserved_.find(node.key());
    const bool filling = slot != reserved_.end();
    filling_ += filling;
    const sdk::RealPoint outer = viewport_;
    if (auto box = viewBox(node)) viewport_ = {(*box)[2], (*box)[3]};
    for (Node child : node.children()) readElement(child, context, scratch, 1, siblings);
    viewport_ = outer;
    filling_ -= filling;
    std::string name(node.attribute("id").value());
    if (repeat) name += "-" + std::to_string(known.size() + 1);
    const sdk::SymbolHandle symbol = filling ? slot->second : document_->newSymbol(std::move(name));
    const ArtHandle art = document_->symbolArt(symbol);
    while (ArtHandle child = document_->firstChild(scratch)) document_->reorder(child, PaintOrder::kInsideOnBottom, art);
    document_->dispose(scratch);
    SymbolVariant& variant = known.emplace_back();
    variant.style = style;
    variant.symbol = symbol;
    variant.anchors = drawn_ - drawnBefore;
    variant.fontSized = fontSizedLengths_ != fontSizedBefore;
    // The art is drawn by the instances.
    drawn_ = drawnBefore;
    return variant;
  }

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

  // Anchor points drawn again through <use>; refused past kMaxExpandedAnchors, so that a small file
  // cannot make the drawing, the bounds or the saving of its art run for ever.
  void expand(Node node, uint64_t anchors) {
    if (anchors > kMaxExpandedAnchors - expanded_)
      error(node, "the file draws more than " + std::to_string(kMaxExpandedAnchors) +
                      " anchor points through <use> elements");
    expanded_ += anchors;
  }

  // The anchor points that reading an element would draw, found before it is read so that an
  // expansion past the limit is refused before it is made. Counted once for each element; what the
  // reading would refuse counts nothing.
  uint64_t anchorsOf(Node node, int depth) {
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
  ArtHandle readUse(Node node, const Context& context, ArtHandle container, int level) {
    const std::string_view href = hrefOf(node);
    if (href.empty()) return nullptr;  // it shows nothing
    const Node target = usedElement(node, "<use>");
    if (!target) {
      if (href.starts_with("#")) ++leftOut_["<use> of ids the file lacks"];
      return nullptr;
    }
    // A <use> within what it shows would show itself without end: the copy goes without it.
    if (std::find(showing_.begin(), showing_.end(), target) != showing_.end()) {
      ++leftOut_["<use> of elements that hold it"];
      return nullptr;
    }
    const double fontSize = context.style.fontSize;
    const RealMatrix offset{1, 0, 0, 1, lengthAttribute(node, "x", fontSize), lengthAttribute(node, "y", fontSize)};
    const Context placed{combined(node, offset, context.ctm), context.style};
    if (target.name() == "symbol") return placeSymbol(node, target, placed, container, level);
    const ArtHandle group = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
    Showing showing(*this, node, target, true);
    if (anchorsOf(target, 0) > kMaxExpandedAnchors - expanded_) expand(node, anchorsOf(target, 0));
    Derived copy;
    readElement(target, placed, group, level + 1, copy);
    return group;
  }

  // An instance of the symbol in its viewport: the <use>'s width and height (else the symbol's,
  // else the whole image's), into which its viewBox is fitted. Art reaching out of the viewport
  // is drawn, as common renderers draw it.
  ArtHandle placeSymbol(Node use, Node symbol, const Context& context, ArtHandle container, int level) {
    const double symbolFontSize = ownFontSize(declared(symbol), context.style.fontSize);
    auto size = [&](const char* name, double whole) {
      if (use.attribute(name)) return lengthAttribute(use, name, context.style.fontSize, 0, whole);
      return lengthAttribute(symbol, name, symbolFontSize, whole, whole);
    };
    const double width = size("width", viewport_.h), height = size("height", viewport_.v);
    if (!(width > 0 && height > 0)) return nullptr;  // an empty viewport shows nothing
    RealMatrix view;  // the symbol's user space to the viewport's
    if (auto box = viewBox(symbol)) {
      if (!((*box)[2] > 0 && (*box)[3] > 0)) return nullptr;
      view = fitted(symbol, *box, width, height);
    }
    const SymbolVariant* variant = symbolVariant(use, symbol, context.style);
    if (!variant) {
      // A copy of the art in a group, as for a <use> of another element.
      const ArtHandle group = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
      Showing showing(*this, use, symbol, true);
      if (anchorsOf(symbol, 0) > kMaxExpandedAnchors - expanded_) expand(use, anchorsOf(symbol, 0));
      const Context content{combined(use, view, context.ctm), inherit(symbol, context.style)};
      Derived siblings;
      for (Node child : symbol.children()) readElement(child, content, group, level + 1, siblings);
      return group;
    }
    // The symbol's art is kept in artwork coordinates, the y axis flipped from the file's.
    const RealMatrix flip{1, 0, 0, -1, 0, 0};
    const RealMatrix placement = combined(use, flip, combined(use, view, context.ctm));
    expand(use, variant->anchors);
    drawn_ += variant->anchors;
    return document_->newSymbolInstance(variant->symbol, placement, PaintOrder::kInsideOnTop, container);
  }

  // A nested <svg>: a group of its content placed in the viewport its x, y, width and height give
  // (its viewBox fitted into it), clipped to the viewport unless its overflow is visible.
  ArtHandle readViewport(Node node, const Context& context, ArtHandle container, int level) {
    const double fontSize = context.style.fontSize;
    const double x = lengthAttribute(node, "x", fontSize), y = lengthAttribute(node, "y", fontSize);
    const double width = lengthAttribute(node, "width", fontSize, viewport_.h);
    const double height = lengthAttribute(node, "height", fontSize, viewport_.v);
    if (!(width > 0 && height > 0)) return nullptr;  // an empty viewport shows nothing
    const RealMatrix offset{1, 0, 0, 1, x, y};
    RealMatrix view;
    sdk::RealPoint inner{width, height};
    if (auto box = viewBox(node)) {
      if (!((*box)[2] > 0 && (*box)[3] > 0)) return nullptr;
      view = fitted(node, *box, width, height);
      inner = {(*box)[2], (*box)[3]};
    }
    const ArtHandle group = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
    const Context content{combined(node, view, combined(node, offset, context.ctm)), context.style};
    const sdk::RealPoint outer = std::exchange(viewport_, inner);
    Derived children;
    for (Node child : node.children()) readElement(child, content, group, level + 1, children);
    viewport_ = outer;
    const std::string_view overflow = trim(node.attribute("overflow").value());
    if (overflow == "visible" || overflow == "auto" || !document_->firstChild(group)) return group;
    checkLevel(node, level + 1);
    svg::PathSegments clip;
    clip.start(context.ctm);
    clip.add(svg::rectangle(x, y, width, height, 0, 0));
    doc::PathStyle style;
    style.clip = true;
    makePathArt(node, clip, style, group);
    document_->setClipGroup(group, true);
    return group;
  }

  // The four numbers of a viewBox attribute, if it has one.
  std::optional<std::array<double, 4>> viewBox(Node node) const {
    Attribute attribute = node.attribute("viewBox");
    if (!attribute) return std::nullopt;
    std::vector<double> box;
    try {
      box = svg::parseNumberList(attribute.value());
    } catch (const svg::GeometryError& e) {
      error(node, std::string("viewBox: ") + e.what());
    }
    // A zero width or height is valid SVG (it shows nothing).
    if (box.size() != 4 || box[2] < 0 || box[3] < 0)
      error(node, "viewBox: four numbers with a width and height not negative expected");
    return std::array<double, 4>{box[0], box[1], box[2], box[3]};
  }

  // The viewBox fitted into a viewport of the size given, as its preserveAspectRatio says.
  RealMatrix fitted(Node node, const std::array<double, 4>& box, double width, double height) const {
    std::string_view text = trim(node.attribute("preserveAspectRatio").value());
    if (text.starts_with("defer")) text = trim(text.substr(5));
    std::string_view align = text.substr(0, text.find_first_of(" \t\r\n"));
    std::string_view fit = trim(text.substr(align.size()));
    if (align.empty()) align = "xMidYMid";
    double sx = width / box[2], sy = height / box[3], ax = 0, ay = 0;
    if (align != "none") {
      auto place = [&](std::string_view part, char axis) {
        static constexpr std::pair<std::string_view, double> kPlaces[] = {{"Min", 0}, {"Mid", 0.5}, {"Max", 1}};
        if (part.size() == 4 && part[0] == axis)
          for (const auto& [word, at] : kPlaces)
            if (part.substr(1) == word) return at;
        error(node, "preserveAspectRatio: unknown value \"" + std::string(text) + "\"");
      };
      if (align.size() != 8 || !(fit.empty() || fit == "meet" || fit == "slice"))
        error(node, "preserveAspectRatio: unknown value \"" + std::string(text) + "\"");
      ax = place(align.substr(0, 4), 'x');
      ay = place(align.substr(4), 'Y');
      sx = sy = fit == "slice" ? std::max(sx, sy) : std::min(sx, sy);
    }
    const RealMatrix m{sx, 0, 0, sy, ax * (width - box[2] * sx) - box[0] * sx, ay * (height - box[3] * sy) - box[1] * sy};
    for (double v : {m.a, m.d, m.tx, m.ty}) finite(node, v, "viewBox");
    return m;
  }

  // Art is read at most kMaxNestingDepth levels deep (a layer's art at level 1), which also bounds
  // the recursion of the reading.
  void checkLevel(Node node, int level) const {
    if (level > kMaxNestingDepth)
      error(node, "art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }

  // A sheet in another language than CSS is left aside, as a browser does. `folder` is its file's.
  void addSheet(Node style, StyleSheet& sheet, const std::filesystem::path& folder) const {
    if (Attribute type = style.attribute("type"); type && trim(type.value()) != "text/css") return;
    std::vector<std::filesystem::path> importing;
    sheet.add(style.document()->text(style.index()), importer(sheet, folder, importing));
  }

  // How deep sheets import sheets that import sheets.
  static constexpr std::size_t kMaxImportDepth = 32;

  // Reads the sheets @import rules name, relative to `base`, into `sheet` where each rule stands:
  // a file that allowedFile allows, for all media. What it cannot read is noted as left out; a sheet
  // that imports one being imported imports nothing, as CSS has it. `importing`: those, outermost first.
  StyleSheet::Importer importer(StyleSheet& sheet, const std::filesystem::path& base,
                                std::vector<std::filesystem::path>& importing) const {
    return [this, &sheet, base, &importing](std::string_view url, std::string_view media) {
      const auto leftOut = [&](const char* why) { ++leftOutRules_[std::string("@import") + why]; };
      if (!media.empty() && media != "all") return leftOut(" for some media only");
      const auto allowed = allowedFile(base, url);
      if (const auto* why = std::get_if<const char*>(&allowed)) return leftOut(*why);
      const std::filesystem::path& file = std::get<std::filesystem::path>(allowed);
      if (std::find(importing.begin(), importing.end(), file) != importing.end()) return;
      if (importing.size() == kMaxImportDepth) return leftOut(" of sheets nested too deep");
      std::string css;
      try {
        const FileBytes read = readFileBytes(file);
        css.assign(read.bytes.get(), read.size);
      } catch (const std::exception&) {
        return leftOut(kUnreadable);
      }
      importing.push_back(file);
      sheet.add(css.starts_with("\xEF\xBB\xBF") ? std::string_view(css).substr(3) : css,
                importer(sheet, file.parent_path(), importing));
      importing.pop_back();
    };
  }

  // A number the reading computed (a length in other units, a scaled stroke width) that overflowed.
  double finite(Node node, double value, std::string_view what) const {
    if (!std::isfinite(value)) error(node, std::string(what) + ": out of range");
    return value;
  }

  // ---- Properties: a declaration in "style" wins over the sheets' rules, and those over the
  // attribute of the same name.
  // Gathered in one pass over the attributes, as every element asks for most of them.
  // A declaration marked important wins over those that are not: the style's over the sheets'.
  Declared declared(Node node) const {
    Declared d;
    std::string_view style;
    for (const NamedValue attribute : node.attributes()) {
      if (attribute.name == "style") style = attribute.value;
      else if (auto p = propertyNamed(attribute.name); p && !d.has(*p)) d.set(*p, trim(attribute.value));
    }
    std::array<bool, kPropertyCount> important{};
    if (const StyleSheet& sheet = sheetOf(node); !sheet.empty())
      for (std::size_t i = 0; i < kPropertyCount; ++i)
        if (auto value = sheet.value(node, kPropertyNames[i])) {
          d.set(static_cast<Property>(i), value->text);
          important[i] = value->important;
        }
    forEachDeclaration(style, [&](std::string_view name, std::string_view value) {
      const auto p = propertyNamed(name);
      if (!p) return;
      const auto [text, marked] = importance(value);
      if (!marked && important[static_cast<std::size_t>(*p)]) return;
      d.set(*p, text);
      important[static_cast<std::size_t>(*p)] = marked;
    });
    return d;
  }

  // A property's value unless absent or "inherit".
  static std::optional<std::string_view> given(const Declared& d, Property p) {
    auto value = d[p];
    return value && *value != "inherit" ? value : std::nullopt;
  }

  double number(Node node, std::string_view text, std::string_view what) const {
    auto value = parseNumber(trim(text));
    if (!value) error(node, std::string(what) + ": \"" + std::string(text) + "\" is not a number");
    return *value;
  }

  // A number or a percentage, held to 0..1.
  double opacity(Node node, std::string_view text, std::string_view what) const {
    text = trim(text);
    const double value = text.ends_with("%") ? number(node, text.substr(0, text.size() - 1), what) / 100
                                             : number(node, text, what);
    return std::clamp(value, 0.0, 1.0);
  }

  // A length's number without its unit, and what one of the unit is in user units: absolute units
  // at 96 user units to the inch, em the font size and ex half of it. None for a percentage or a
  // number alone.
  std::optional<std::pair<std::string_view, double>> unitOf(std::string_view text, double fontSize) const {
    const std::pair<std::string_view, double> units[] = {{"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
                                                         {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96},
                                                         {"em", fontSize},  {"ex", fontSize / 2}};
    for (const auto& [unit, factor] : units)
      if (text.ends_with(unit)) {
        if (unit[0] == 'e') ++fontSizedLengths_;
        return std::pair{text.substr(0, text.size() - unit.size()), factor};
      }
    return std::nullopt;
  }

  // A length in user units, of the element whose font size is `fontSize`.
  double length(Node node, std::string_view text, std::string_view what, double fontSize) const {
    text = trim(text);
    if (const auto unit = unitOf(text, fontSize)) return finite(node, number(node, unit->first, what) * unit->second, what);
    if (text.ends_with("%"))
      return finite(node, number(node, text.substr(0, text.size() - 1), what) / 100 * percentBase(what), what);
    return number(node, text, what);
  }

  // The font size a value gives an element whose parent's is `inherited`: a length (in em, in ex or
  // as a percentage, of the parent's) or a keyword of CSS. Nothing for a value it cannot read, which
  // is then ignored, as a browser ignores it.
  std::optional<double> fontSizeValue(std::string_view text, double inherited) const {
    static constexpr std::pair<std::string_view, double> kKeywords[] = {
        {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
        {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2},    {"xxx-large", 3}};
    text = trim(text);
    for (const auto& [keyword, scale] : kKeywords)
      if (text == keyword) return scale * kMediumFontSize;
    if (text == "larger" || text == "smaller") return text == "larger" ? inherited * 1.2 : inherited / 1.2;
    const auto unit = unitOf(text, inherited);
    const bool percent = !unit && text.ends_with("%");
    std::optional<double> size = parseNumber(unit ? unit->first : percent ? text.substr(0, text.size() - 1) : text);
    if (!size) return std::nullopt;
    *size = unit ? *size * unit->second : percent ? *size / 100 * inherited : *size;
    return *size >= 0 && std::isfinite(*size) ? size : std::nullopt;
  }

  // What a percentage of the length named `what` is of: the nearest viewport's width for
  // horizontal lengths, its height for vertical ones, and for others its diagonal over the square
  // root of 2.
  double percentBase(std::string_view what) const {
    if (isOneOf(what, {"x", "cx", "x1", "x2", "fx", "width", "rx"})) return viewport_.h;
    if (isOneOf(what, {"y", "cy", "y1", "y2", "fy", "height", "ry"})) return viewport_.v;
    return std::sqrt((viewport_.h * viewport_.h + viewport_.v * viewport_.v) / 2);
  }

  // A percentage is of `whole`, where one is given.
  double lengthAttribute(Node node, const char* name, double fontSize, double fallback = 0,
                         std::optional<double> whole = std::nullopt) const {
    Attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    std::string_view text = trim(attribute.value());
    if (whole && text.ends_with("%")) return finite(node, number(node, text.substr(0, text.size() - 1), name) / 100 * *whole, name);
    return length(node, text, name, fontSize);
  }

  // A paint and the alpha of its colour. A reference to what the file lacks, or to what cannot
  // paint here, paints its fallback colour if one follows it, else nothing, as SVG has it. Nothing
  // for a value this reader does not know, which is then ignored as a browser ignores it.
  std::optional<doc::Color> paint(Node node, std::string_view text, const Inherited& style, const char* what,
                                  bool& inBox, double& alpha) const {
    inBox = false;
    alpha = 1;
    if (text == "none" || text == "transparent") return doc::NoColor{};
    if (text == "currentColor") {
      alpha = style.currentAlpha;
      return style.currentColor;
    }
    if (text.starts_with("url(")) {
      const std::size_t close = text.find(')');
      if (close == std::string_view::npos) error(node, std::string(what) + ": \"url(#id)\" expected");
      const std::string_view fallback = trim(text.substr(close + 1));
      if (std::optional<doc::Color> color = gradientPaint(node, text.substr(0, close + 1), what, inBox, style.fontSize))
        return *color;
      if (fallback.empty() || fallback == "none") return doc::NoColor{};
      return paint(node, fallback, style, what, inBox, alpha);
    }
    auto color = colorValue(text);
    if (!color) return std::nullopt;
    alpha = color->alpha;
    return color->rgb;
  }

  // A colour value of a property: the colour and its alpha; nothing for a value this reader does
  // not know, noted as left out.
  std::optional<CssColor> colorValue(std::string_view text) const {
    auto color = parseCssColor(text);
    if (!color) ++leftOut_["colours it does not know, ignored"];
    return color;
  }

  // ---- Gradients. A gradient element may take its stops and attributes from the one its href
  // names; the chain is followed a bounded number of links.
  static constexpr int kMaxGradientLinks = 32;

  Node linked(Node node) const {
    std::string_view href = node.attribute("href").value();
    if (href.empty()) href = node.attribute(kXlink, "href").value();
    if (!href.starts_with('#')) return {};
    const Node found = byId(node, href.substr(1));
    if (!found || !isOneOf(found.name(), {"linearGradient", "radialGradient"})) return {};
    return found;
  }

  // The attribute on the gradient or the first element of its chain that has it.
  Attribute gradientAttribute(Node node, const char* name) const {
    for (int link = 0; node && link < kMaxGradientLinks; ++link, node = linked(node))
      if (Attribute a = node.attribute(name)) return a;
    return {};
  }

  // The element of the chain that holds the stops; the gradient itself when none does.
  Node stopsElement(Node node) const {
    Node n = node;
    for (int link = 0; n && link < kMaxGradientLinks; ++link, n = linked(n))
      if (n.child("stop")) return n;
    return node;
  }

  // A coordinate of a gradient: a number or, in bounding-box units, a percentage.
  double gradientCoordinate(Node gradient, const char* name, double fallback, bool inBox, double fontSize) const {
    Attribute a = gradientAttribute(gradient, name);
    if (!a) return fallback;
    std::string_view text = trim(a.value());
    if (inBox && text.ends_with("%")) return number(gradient, text.substr(0, text.size() - 1), name) / 100;
    return length(gradient, text, name, fontSize);
  }

  std::vector<doc::GradientStop> readStops(Node holder) const {
    std::vector<doc::GradientStop> stops;
    double previous = 0;
    for (Node stop : holder.children("stop")) {
      std::string_view offsetText = trim(stop.attribute("offset").value());
      double offset = 0;
      if (offsetText.ends_with("%")) offset = number(stop, offsetText.substr(0, offsetText.size() - 1), "offset") / 100;
      else if (!offsetText.empty()) offset = number(stop, offsetText, "offset");
      // Offsets run from 0 to 1 and never back.
      offset = std::max(previous, std::clamp(offset, 0.0, 1.0));
      previous = offset;
      CssColor color{{0, 0, 0}};
      const Declared declared = this->declared(stop);
      if (auto text = given(declared, Property::kStopColor)) color = colorValue(*text).value_or(color);
      double alpha = color.alpha;
      if (auto text = given(declared, Property::kStopOpacity)) alpha *= opacity(stop, *text, "stop-opacity");
      stops.push_back({50, offset * 100, color.rgb, alpha});
    }
    return stops;
  }

  // Every gradient element with stops of its own is a gradient of the document, in the file's
  // order, whether the art uses it or not (one stop is a colour, not a gradient).
  void readRamps() {
    for (Node ramp : ramps_) {
      std::vector<doc::GradientStop> stops = readStops(ramp);
      const bool radial = ramp.name() == "radialGradient";
      if (stops.size() > 1) documentGradient(ramp, radial ? doc::GradientType::kRadial : doc::GradientType::kLinear, std::move(stops));
    }
  }

  // The document's gradient for a ramp element read as a linear or radial ramp, made once; named
  // after the element's label, else its id.
  uint64_t documentGradient(Node holder, doc::GradientType type, std::vector<doc::GradientStop> stops) const {
    auto key = std::make_pair(holder.key(), type);
    if (auto known = gradients_.find(key); known != gradients_.end()) return known->second;
    const std::string_view label = holder.attribute(kLayers, localPart(kLayerLabelAttribute)).value();
    doc::Gradient gradient{document_->newGradientName(label.empty() ? holder.attribute("id").value() : label), type,
                           std::move(stops)};
    const uint64_t id = document_->addGradient(std::move(gradient));
    gradients_.emplace(key, id);
    return id;
  }

  // The element "url(#id)" or "url(FILE#id)" names (quoted or not), as a <use> would find it, or
  // none; `what` names the property for an error.
  Node referenced(Node node, std::string_view text, std::string_view what) const {
    std::string_view id = trim(text);
    if (!id.starts_with("url(") || !id.ends_with(")")) error(node, std::string(what) + ": \"url(#id)\" expected");
    id = trim(id.substr(4, id.size() - 5));
    if (id.size() > 1 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
      id = trim(id.substr(1, id.size() - 2));
    if (!id.starts_with("#")) return otherFileTarget(node, id, what == "clip-path" ? "clip-path" : "paint");
    return byId(node, id.substr(1));
  }

  // Gradient paint in the gradient's user space; the caller places it with the painted element's
  // transform (and, in bounding-box units, its box), whose font size its lengths in em and ex are
  // of, as a clip path's are. No stops paint nothing; one stop its colour.
  // Nothing for a reference to what cannot paint: an element the file lacks or that is no paint
  // server, or a pattern, whose content the document cannot hold.
  std::optional<doc::Color> gradientPaint(Node node, std::string_view text, const char* what, bool& inBox,
                                          double fontSize) const {
    Node gradient = referenced(node, text, what);
    if (!gradient) return std::nullopt;
    const Node named = gradient;
    const bool radial = gradient.name() == "radialGradient";
    if (!radial && gradient.name() != "linearGradient") {
      if (gradient.name() == "pattern") ++leftOut_["pattern paint"];
      return std::nullopt;
    }
    Node holder = stopsElement(gradient);
    std::vector<doc::GradientStop> stops = readStops(holder);
    if (stops.empty()) return doc::NoColor{};
    if (stops.size() == 1) return stops.front().color;
    const doc::Color last = stops.back().color;
    if (Attribute spread = gradientAttribute(gradient, "spreadMethod"); spread && trim(spread.value()) != "pad")
      ++leftOut_["gradients that reflect or repeat"];
    Attribute units = gradientAttribute(gradient, "gradientUnits");
    inBox = !units || std::string_view(units.value()) != "userSpaceOnUse";
    doc::GradientRef paint;
    paint.id = documentGradient(holder, radial ? doc::GradientType::kRadial : doc::GradientType::kLinear, std::move(stops));
    RealMatrix transform;
    for (int link = 0; gradient && link < kMaxGradientLinks; ++link, gradient = linked(gradient))
      if (gradient.attribute("gradientTransform")) {
        transform = transformOf(gradient, "gradientTransform");
        break;
      }
    gradient = named;
    if (radial) {
      double cx = gradientCoordinate(gradient, "cx", inBox ? 0.5 : 0, inBox, fontSize);
      double cy = gradientCoordinate(gradient, "cy", inBox ? 0.5 : 0, inBox, fontSize);
      double r = gradientCoordinate(gradient, "r", inBox ? 0.5 : 0, inBox, fontSize);
      double fx = gradientCoordinate(gradient, "fx", cx, inBox, fontSize);
      double fy = gradientCoordinate(gradient, "fy", cy, inBox, fontSize);
      if (!(r > 0)) return last;  // a zero radius paints the last stop's colour
      paint.origin = {cx, cy};
      paint.length = r;
      const Polar highlight = polarOf(cx, cy, r, fx, fy);
      paint.highlightAngle = highlight.angle;
      paint.highlightLength = highlight.length;
    } else {
      double x1 = gradientCoordinate(gradient, "x1", 0, inBox, fontSize);
      double y1 = gradientCoordinate(gradient, "y1", 0, inBox, fontSize);
      double x2 = gradientCoordinate(gradient, "x2", inBox ? 1 : 0, inBox, fontSize);
      double y2 = gradientCoordinate(gradient, "y2", 0, inBox, fontSize);
      paint.origin = {x1, y1};
      const Polar end = polarOf(x1, y1, 1, x2, y2);
      paint.angle = end.angle;
      paint.length = end.length;
    }
    for (double v : {paint.origin.h, paint.origin.v, paint.length, paint.highlightLength})
      finite(node, v, std::string(what) + ": the gradient's geometry");
    paint.matrix = transform;
    return paint;
  }

  // Puts a gradient paint into the artwork: after its own transform, the box of the shape (in
  // bounding-box units) and the element's transform. A shape without area in box units paints
  // nothing, as SVG has it.
  doc::Color placedPaint(Node node, doc::Color color, bool inBox, const RealMatrix& ctm,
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
  Enum keyword(Node node, std::string_view text, const std::pair<const char*, Enum> (&table)[N],
               const char* what) const {
    for (const auto& [word, value] : table)
      if (text == word) return value;
    error(node, std::string(what) + ": unknown value \"" + std::string(text) + "\"");
  }

  bool fillRule(Node node, std::string_view text, const char* what) const {
    static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
    return keyword(node, text, kRules, what);
  }

  Inherited inherit(Node node, Inherited style) const { return inherit(node, declared(node), std::move(style)); }

  // A fill or stroke, its box units and alpha as `text` gives them; left as inherited for a value
  // this reader does not know.
  void setPaint(Node node, std::string_view text, const Inherited& style, const char* what, doc::Color& color,
                bool& inBox, double& alpha) const {
    bool box = false;
    double a = 1;
    if (auto given = paint(node, text, style, what, box, a)) {
      color = *given;
      inBox = box;
      alpha = a;
    }
  }

  Inherited inherit(Node node, const Declared& declared, Inherited style) const {
    static constexpr std::pair<const char*, doc::LineCap> kCaps[] = {
        {"butt", doc::LineCap::kButt}, {"round", doc::LineCap::kRound}, {"square", doc::LineCap::kProjecting}};
    static constexpr std::pair<const char*, doc::LineJoin> kJoins[] = {
        {"miter", doc::LineJoin::kMiter}, {"round", doc::LineJoin::kRound}, {"bevel", doc::LineJoin::kBevel}};
    auto given = [&](Property p) { return SvgReader::given(declared, p); };
    // First: the element's own lengths in em and ex are of it.
    style.fontSize = ownFontSize(declared, style.fontSize);
    if (auto v = given(Property::kColor)) {
      if (const auto color = colorValue(*v)) {
        style.currentColor = color->rgb;
        style.currentAlpha = color->alpha;
      }
    }
    if (auto v = given(Property::kFill)) setPaint(node, *v, style, "fill", style.fill, style.fillInBox, style.fillAlpha);
    if (auto v = given(Property::kStroke))
      setPaint(node, *v, style, "stroke", style.stroke, style.strokeInBox, style.strokeAlpha);
    if (auto v = given(Property::kStrokeWidth)) style.strokeWidth = length(node, *v, "stroke-width", style.fontSize);
    if (auto v = given(Property::kFillRule)) style.evenOdd = fillRule(node, *v, "fill-rule");
    if (auto v = given(Property::kClipRule)) style.clipEvenOdd = fillRule(node, *v, "clip-rule");
    if (auto v = given(Property::kStrokeLinecap)) style.cap = keyword(node, *v, kCaps, "stroke-linecap");
    if (auto v = given(Property::kStrokeLinejoin)) style.join = keyword(node, *v, kJoins, "stroke-linejoin");
    if (auto v = given(Property::kStrokeMiterlimit)) style.miterLimit = number(node, *v, "stroke-miterlimit");
    if (auto v = given(Property::kStrokeDashoffset))
      style.dashOffset = length(node, *v, "stroke-dashoffset", style.fontSize);
    if (auto v = given(Property::kFillOpacity)) style.fillOpacity = opacity(node, *v, "fill-opacity");
    if (auto v = given(Property::kStrokeOpacity)) style.strokeOpacity = opacity(node, *v, "stroke-opacity");
    if (auto v = given(Property::kVisibility)) style.visible = *v == "visible";
    if (auto v = given(Property::kPaintOrder)) {
      // The paints named come first in their order, the others after them in the normal one.
      const std::size_t fill = v->find("fill"), stroke = v->find("stroke");
      style.strokeBelowFill = stroke != std::string_view::npos && (fill == std::string_view::npos || stroke < fill);
    }
    if (auto v = given(Property::kStrokeDasharray)) {
      style.dash.clear();
      if (*v != "none") style.dash = dashList(node, *v, style.fontSize);
    }
    return style;
  }

  // The element's font size, of its parent's `inherited` where it gives none it can read.
  double ownFontSize(const Declared& declared, double inherited) const {
    const auto value = given(declared, Property::kFontSize);
    return value ? fontSizeValue(*value, inherited).value_or(inherited) : inherited;
  }

  std::vector<double> dashList(Node node, std::string_view text, double fontSize) const {
    std::vector<double> values;
    std::string item;
    for (char c : std::string(text) + ",") {
      if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
        if (!item.empty()) values.push_back(length(node, item, "stroke-dasharray", fontSize));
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

  RealMatrix transformOf(Node node, const char* attribute = "transform") const {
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
  static bool isLayer(Node node) {
    return node.name() == "g" && node.attribute(kLayers, localPart(kLayerModeAttribute)).value() == "layer";
  }

  // A layer holds no opacity, clipping or effect: a group marked as a layer that has one is read
  // as a group.
  bool isPlainLayer(Node node) const {
    const Declared d = declared(node);
    for (Property p : {Property::kOpacity, Property::kClipPath, Property::kFilter, Property::kMask})
      if (auto value = given(d, p); value && *value != "none" && *value != "1") return false;
    return true;
  }

  // Filters, masks and markers, which the document cannot hold, are reported; answers whether
  // the declarations use any.
  bool noteLeftOut(const Declared& d) {
    auto used = [&](Property p) {
      auto value = given(d, p);
      return value && *value != "none";
    };
    bool any = false;
    const auto note = [&](const char* what) {
      ++leftOut_[what];
      any = true;
    };
    if (used(Property::kFilter)) note("filters");
    if (auto mode = given(d, Property::kMixBlendMode); mode && *mode != "normal") note("blend modes");
    if (used(Property::kMask)) note("masks");
    if (used(Property::kMarker) || used(Property::kMarkerStart) || used(Property::kMarkerMid) ||
        used(Property::kMarkerEnd))
      note("markers");
    return any;
  }

  // One line for the file, empty when nothing was left out.
  std::string leftOutText() const {
    std::string text;
    auto add = [&](const std::string& what, int count, const char* unit) {
      text += (text.empty() ? "" : ", ") + what + " (" + std::to_string(count) + " " + unit + (count > 1 ? "s" : "") + ")";
    };
    for (const auto& [what, count] : leftOut_) add(what, count, "element");
    int skipped = sheet_.skipped();
    for (const auto& [path, file] : otherFiles_) skipped += file ? file->sheet.skipped() : 0;
    if (skipped) add("style rules with selectors other than an element or a class", skipped, "rule");
    for (const auto& [what, count] : leftOutRules_) add(what, count, "rule");
    return text.empty() ? text : source_ + ": left out what the document cannot hold: " + text;
  }

  // A top-level layer group starts a layer; other top-level art goes into the layer before it, or
  // into the document's first layer when no layer came before.
  void readLayers(Node root, const Context& context) {
    ArtHandle defaultLayer = document_->layers().front();
    ArtHandle layer = defaultLayer;
    bool defaultUsed = false;
    Derived topSiblings;
    for (Node child : root.children()) {
      if (isLayer(child) && isPlainLayer(child)) {
        doc::LayerInfo info;
        info.name = child.attribute(kLayers, localPart(kLayerLabelAttribute)).value();
        if (info.name.empty()) info.name = child.attribute("id").value();
        if (info.name.empty()) info.name = "Layer " + std::to_string(document_->layers().size() + 1);
        const Declared declared = this->declared(child);
        info.visible = declared[Property::kDisplay] != "none";
        layer = document_->newLayer(info, PaintOrder::kAbove, document_->layers().front());
        Context inner = derive(child, declared, context);
        Derived siblings;
        for (Node grandchild : child.children()) readElement(grandchild, inner, layer, 1, siblings);
        continue;
      }
      bool made = readElement(child, context, layer, 1, topSiblings);
      defaultUsed |= made && layer == defaultLayer;
    }
    if (!defaultUsed && document_->layers().size() > 1) document_->dispose(defaultLayer);
    document_->setCurrentLayer(document_->layers().front());
  }

  // The artboard and the viewport that percentages refer to: the viewBox, else the width and height.
  // A viewBox fitted whole into a width and height of another shape leaves room beside it that the
  // image shows too: the artboard takes it in.
  void setArtboard(Node root, double fontSize) {
    std::string_view width = root.attribute("width").value(), height = root.attribute("height").value();
    const bool sized = !width.empty() && !height.empty() && !width.ends_with("%") && !height.ends_with("%");
    const auto size = [&] {
      const double w = length(root, width, "width", fontSize), h = length(root, height, "height", fontSize);
      if (w < 0 || h < 0) error(root, "the width and height must not be negative");
      return std::pair{w, h};
    };
    if (auto box = viewBox(root)) {
      const auto& b = *box;
      double left = b[0], top = b[1], right = finite(root, b[0] + b[2], "viewBox"), bottom = finite(root, b[1] + b[3], "viewBox");
      // A size or an alignment the image cannot use leaves the viewBox alone.
      try {
        const auto [w, h] = sized ? size() : std::pair{0.0, 0.0};
        if (w > 0 && h > 0 && b[2] > 0 && b[3] > 0) {
          // With a uniform scale (not "none") the image shows w / scale by h / scale around the
          // viewBox; an edge moves only where the shapes differ.
          const RealMatrix m = fitted(root, b, w, h);
          const double shownW = w / m.a, shownH = h / m.d, shownLeft = -m.tx / m.a, shownTop = -m.ty / m.d;
          if (m.a == m.d && std::isfinite(shownLeft + shownW) && std::isfinite(shownTop + shownH)) {
            if (std::fabs(shownW - b[2]) > 1e-9 * b[2]) left = shownLeft, right = shownLeft + shownW;
            if (std::fabs(shownH - b[3]) > 1e-9 * b[3]) top = shownTop, bottom = shownTop + shownH;
          }
        }
      } catch (const FileError&) {
      }
      document_->setArtboard({left, -top, right, -bottom});
      viewport_ = {b[2], b[3]};
      hasSize_ = true;
      return;
    }
    if (sized) {
      const auto [w, h] = size();
      document_->setArtboard({0, 0, w, -h});
      viewport_ = {w, h};
      hasSize_ = true;
    }
  }

  // Without a size the artboard is the art's extent.
  void setArtboardToArt() {
    doc::BoundsBuilder extent;
    for (ArtHandle layer : document_->layers())
      if (auto b = document_->bounds(layer)) extent.addRect(*b);
    document_->setArtboard(extent.rect().value_or(sdk::RealRect{0, 0, 100, -100}));
  }

  // ---- Elements
  Context derive(Node node, const Declared& declared, const Context& parent) const {
    return Context{combined(node, transformOf(node), parent.ctm), inherit(node, declared, parent.style)};
  }

  // `m` applied before `ctm`; transforms that multiply to overflow are refused here.
  RealMatrix combined(Node node, const RealMatrix& m, const RealMatrix& ctm) const {
    RealMatrix result = doc::concatMatrices(m, ctm);
    for (double v : {result.a, result.b, result.c, result.d, result.tx, result.ty})
      finite(node, v, "transform");
    return result;
  }

  // Reads one element into `container` (on top) as art at `level`; answers whether it made art.
  // `siblings` is what the element before it derived from `parent`. What the document refuses to
  // hold is refused on the element's line.
  bool readElement(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings) {
    try {
      return readElementAs(node, parent, container, level, siblings);
    } catch (const doc::DocError& e) {
      error(node, e.what());
    }
  }

  bool readElementAs(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings) {
    const std::string_view name = node.name();
    if (!isOneOf(name, kShapeElements)) {
      if (name.empty() || isOneOf(name, kSilentElements)) return false;  // foreign or not drawn
      if (isOneOf(name, kUnsupportedElements)) error(node, "<" + std::string(name) + "> is not supported");
    }
    Attribute id, d;
    if (!siblings.derivedFor(node, id, d)) {
      id = node.attribute("id");
      d = node.attribute("d");
      siblings.element = {};
      siblings.attributes.clear();
      for (const NamedValue attribute : node.attributes())
        if (!isGeometryOrId(attribute.name)) siblings.attributes.emplace_back(attribute.name, attribute.value);
      siblings.declared = declared(node);
      siblings.context = derive(node, siblings.declared, parent);
      siblings.pathStyle.reset();
      siblings.plain.reset();
      siblings.element = name;
    }
    const Declared& declared = siblings.declared;
    const Context& context = siblings.context;
    ArtHandle art = nullptr;
    if (isOneOf(name, {"g", "a", "switch"})) {
      // A <switch> is a group of the one child it chooses.
      checkLevel(node, level);
      art = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
      Derived children;
      if (name != "switch") {
        for (Node child : node.children()) readElement(child, context, art, level + 1, children);
      } else if (const Node chosen = chosenChild(node)) {
        readElement(chosen, context, art, level + 1, children);
      }
    } else if (same(name, "use")) {
      checkLevel(node, level);
      art = readUse(node, context, container, level);
    } else if (same(name, "svg")) {
      checkLevel(node, level);
      art = readViewport(node, context, container, level);
    } else if (path_.start(context.ctm); shapeGeometry(node, d, path_, context.style.fontSize)) {
      if (!siblings.pathStyle) siblings.pathStyle = pathStyle(node, context);
      const doc::PathStyle& style = *siblings.pathStyle;
      if (style.strokePaint && !isConformal(context.ctm)) ++leftOut_["strokes under uneven or skewed transforms, drawn at one width"];
      if (context.style.strokeBelowFill && style.fillPaint && style.strokePaint) {
        // The stroke below the fill: a group of the stroke alone and the fill alone on top of it.
        checkLevel(node, level + 1 + (path_.size() > 1 ? 1 : 0));
        art = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
        doc::PathStyle stroke = style, fill = style;
        stroke.fillPaint = false;
        stroke.fill.color = doc::NoColor{};
        fill.strokePaint = false;
        fill.stroke.color = doc::NoColor{};
        for (const doc::PathStyle* part : {&stroke, &fill})
          if (ArtHandle path = makePathArt(node, path_, *part, art)) placeGradients(node, path, context);
      } else {
        checkLevel(node, level + (path_.size() > 1 ? 1 : 0));
        art = makePathArt(node, path_, style, container);
        if (art) placeGradients(node, art, context);
      }
    } else {
      ++leftOut_["elements of unknown kinds"];
      return false;
    }
    if (!art) return false;
    // Copies take no names: the elements they copy have them.
    if (!id.value().empty() && !repeating_) document_->setName(art, std::string(id.value()));
    if (!context.style.visible && document_->type(art) != ArtType::kGroup)
      document_->setAttributes(art, doc::kArtHidden, doc::kArtHidden);
    if (siblings.plain == true) return true;
    const bool leftOut = noteLeftOut(declared);
    const auto opacityValue = given(declared, Property::kOpacity);
    if (opacityValue) document_->setOpacity(art, opacity(node, *opacityValue, "opacity"));
    const bool hidden = declared[Property::kDisplay] == "none";
    if (hidden) document_->setAttributes(art, doc::kArtHidden, doc::kArtHidden);
    const auto clip = declared[Property::kClipPath];
    const bool clipped = clip && *clip != "none" && addClip(node, *clip, context, art, level);
    siblings.plain = !leftOut && !opacityValue && !hidden && !clipped;
    return true;
  }

  // The subpaths of a basic shape or path, into `out`: a list in the user space, or segments after
  // what they hold, mapped by their matrix (a path's data parsed straight into them). None for a
  // shape that draws nothing (a zero radius or size). False for an element that is no shape.
  // `fontSize` is the element's.
  template <typename Out>
  bool shapeGeometry(Node node, Out& out, double fontSize) const {
    return shapeGeometry(node, node.attribute("d"), out, fontSize);
  }
  // The same with the element's "d" attribute found already.
  template <typename Out>
  bool shapeGeometry(Node node, Attribute d, Out& out, double fontSize) const {
    constexpr bool kSegments = std::is_same_v<Out, svg::PathSegments>;
    const auto one = [&](svg::Subpath subpath) {
      if constexpr (kSegments) out.add(subpath);
      else out.assign(1, std::move(subpath));
      return true;
    };
    std::string_view name = node.name();
    auto attr = [&](const char* a) { return lengthAttribute(node, a, fontSize); };
    auto nonNegative = [&](double value, const char* what) {
      if (value < 0) error(node, std::string(what) + " must not be negative");
      return value;
    };
    try {
      if (same(name, "path")) {
        if constexpr (kSegments) svg::parsePathData(d.value(), out);
        else out = svg::parsePathData(d.value());
        return true;
      }
      if constexpr (!kSegments) out.clear();
      if (name == "rect") {
        double w = nonNegative(attr("width"), "width"), h = nonNegative(attr("height"), "height");
        Attribute rxA = node.attribute("rx"), ryA = node.attribute("ry");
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
      error(node, "<" + std::string(node.name()) + ">: " + e.what());
    }
    return false;
  }

  // Whether the matrix scales every direction alike, so that a stroke keeps one width under it.
  static bool isConformal(const RealMatrix& m) {
    const double x = m.a * m.a + m.b * m.b, y = m.c * m.c + m.d * m.d, tolerance = 1e-9 * std::max(x, y);
    return std::fabs(x - y) <= tolerance && std::fabs(m.a * m.c + m.b * m.d) <= tolerance;
  }

  // The square root of the determinant; where that overflows, taken on the matrix scaled to 1.
  static double scaleOf(const RealMatrix& m) {
    if (double det = m.a * m.d - m.b * m.c; std::isfinite(det)) return std::sqrt(std::fabs(det));
    double s = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    return s * std::sqrt(std::fabs((m.a / s) * (m.d / s) - (m.b / s) * (m.c / s)));
  }

  doc::PathStyle pathStyle(Node node, const Context& context) const {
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
    style.fill.opacity = s.fillOpacity * s.fillAlpha;
    style.stroke.opacity = s.strokeOpacity * s.strokeAlpha;
    style.evenOdd = s.evenOdd;
    return style;
  }

  // The exact box of the art in the user space that `ctm` maps to artwork space; none where it
  // cannot be mapped back. There y grows downwards: the box's "bottom" is its smallest y.
  std::optional<sdk::RealRect> userBox(ArtHandle art, const RealMatrix& m) const {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const RealMatrix inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                             (m.b * m.tx - m.a * m.ty) / det};
    return document_->bounds(art, &inverse);
  }

  // Gradient paint follows the element's transform; in bounding-box units also its shape's box, in
  // the element's user space.
  void placeGradients(Node node, ArtHandle art, const Context& context) {
    const Inherited& s = context.style;
    if (!std::holds_alternative<doc::GradientRef>(s.fill) && !std::holds_alternative<doc::GradientRef>(s.stroke)) return;
    std::optional<sdk::RealRect> box;
    if (s.fillInBox || s.strokeInBox) box = userBox(art, context.ctm);
    doc::PathStyle style = document_->pathStyle(art);
    if (style.fillPaint) style.fill.color = placedPaint(node, s.fill, s.fillInBox, context.ctm, box);
    if (style.strokePaint) style.stroke.color = placedPaint(node, s.stroke, s.strokeInBox, context.ctm, box);
    // A part of a path drawn as two (its stroke below its fill) keeps the paint it leaves out.
    style.fillPaint = style.fillPaint && doc::colorKind(style.fill.color) != doc::ColorKind::kNone;
    style.strokePaint = style.strokePaint && doc::colorKind(style.stroke.color) != doc::ColorKind::kNone;
    document_->setPathStyle(art, style);
  }

  // Path art from subpaths: one subpath makes a path, several a compound path; nothing to draw
  // makes an empty path only for a path element without data.
  ArtHandle makePathArt(Node node, const svg::PathSegments& path, const doc::PathStyle& style, ArtHandle container) {
    if (path.size() == 1) return makePath(node, path, 0, style, PaintOrder::kInsideOnTop, container);
    if (path.size() == 0) return nullptr;
    ArtHandle compound = document_->newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnTop, container);
    for (std::size_t i = 0; i < path.size(); ++i) makePath(node, path, i, style, PaintOrder::kInsideOnBottom, compound);
    return compound;
  }

  ArtHandle makePath(Node node, const svg::PathSegments& path, std::size_t subpath, const doc::PathStyle& style,
                     PaintOrder order, ArtHandle container) {
    const std::span<const sdk::PathSegment> segments = path.segments(subpath);
    if (!doc::areFinite(segments)) error(node, "coordinates: out of range");
    drawn_ += segments.size();
    if (repeating_) expand(expanding_, segments.size());
    return document_->newPath(order, container, segments, path.closed(subpath), style);
  }

  // ---- Clipping
  // Clips the art by the <clipPath> the reference names; a reference to what the file lacks, or to
  // no <clipPath>, clips nothing, as SVG has it. Answers whether it clipped.
  bool addClip(Node node, std::string_view reference, const Context& context, ArtHandle art, int level) {
    const Node clipPath = referenced(node, reference, "clip-path");
    if (!clipPath || clipPath.name() != "clipPath") return false;
    // In bounding-box units the clip's coordinates are fractions of the art's box in its user space.
    RealMatrix units;
    if (clipPath.attribute("clipPathUnits").value() == "objectBoundingBox") {
      const std::optional<sdk::RealRect> box = userBox(art, context.ctm);
      if (box) units = {box->right - box->left, 0, 0, box->top - box->bottom, box->left, box->bottom};
      else units = {0, 0, 0, 0, 0, 0};
    }

    ArtHandle group = art;
    if (document_->type(art) != ArtType::kGroup || document_->isClipGroup(art)) {
      // The art goes one level down into a new clip group, a compound path's paths with it.
      checkLevel(node, level + (document_->type(art) == ArtType::kCompoundPath ? 2 : 1));
      group = document_->newArt(ArtType::kGroup, PaintOrder::kAbove, art);
      document_->reorder(art, PaintOrder::kInsideOnTop, group);
    }
    document_->setClipGroup(group, true);

    Context clipContext{combined(clipPath, transformOf(clipPath), combined(clipPath, units, context.ctm)),
                        inherit(clipPath, context.style)};
    std::vector<std::pair<Node, std::vector<svg::Subpath>>> shapes;
    Context shapeContext = clipContext;
    for (Node child : clipPath.children()) {
      if (child.name().empty() || (!isOneOf(child.name(), kShapeElements) && !isOneOf(child.name(), {"use", "text"})))
        continue;  // what cannot clip is ignored there
      std::vector<svg::Subpath> geometry;
      shapeContext = derive(child, declared(child), clipContext);
      // A <use> there shows a shape or path of the file, placed by its x, y and transform.
      Node shape = child;
      RealMatrix placement = transformOf(child);
      if (child.name() == "use") {
        shape = usedElement(child, "<use>");
        if (!shape) continue;
        const double fontSize = shapeContext.style.fontSize;
        const RealMatrix offset{1, 0, 0, 1, lengthAttribute(child, "x", fontSize), lengthAttribute(child, "y", fontSize)};
        placement = combined(child, transformOf(shape), combined(child, offset, placement));
        shapeContext.style = inherit(shape, shapeContext.style);
      }
      if (isOneOf(shape.name(), kUnsupportedElements)) error(shape, "<" + std::string(shape.name()) + "> is not supported");
      if (!shapeGeometry(shape, geometry, shapeContext.style.fontSize)) continue;  // only a shape or path shown by a <use> clips
      std::vector<svg::Subpath> mapped;
      for (auto subpath : geometry) mapped.push_back(mapSubpath(subpath, placement));
      shapes.emplace_back(child, std::move(mapped));
    }
    doc::PathStyle style;
    style.clip = true;
    style.evenOdd = shapeContext.style.clipEvenOdd;
    svg::PathSegments all;
    all.start(clipContext.ctm);
    for (const auto& [child, subpaths] : shapes)
      for (const svg::Subpath& subpath : subpaths) all.add(subpath);
    checkLevel(clipPath, level + (all.size() > 1 ? 2 : 1));  // the clip group stands at the art's level
    ArtHandle clip = makePathArt(clipPath, all, style, group);
    if (!clip) {
      // Shapes of no size clip everything away; so does a <clipPath> without shapes.
      clip = document_->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, group);
      document_->setPathStyle(clip, style);
    }
    if (shapes.size() == 1) document_->setName(clip, std::string(shapes.front().first.attribute("id").value()));
    return true;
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
  IdMap ids_;  // views into the text
  std::unordered_map<uintptr_t, uint64_t> anchors_;  // what reading an element would draw, by key
  std::vector<Node> ramps_;  // the gradient elements with stops, in the file's order
  std::vector<Node> symbolNodes_;
  std::unordered_map<uintptr_t, std::vector<SymbolVariant>> variants_;  // by <symbol> element's key
  std::unordered_map<uintptr_t, sdk::SymbolHandle> reserved_;  // each <symbol>'s first symbol, by key
  int filling_ = 0;  // how many reserved symbols are being read
  std::vector<Node> showing_;  // the elements being read through a <use>, outermost first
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

}  // namespace

namespace {

// The text that a file compressed with gzip holds (an .svgz file), as much as the XML scanner reads
// at most; nothing for bytes that are not compressed.
std::optional<std::string> gunzipped(std::string_view bytes, const std::string& source) {
  if (!bytes.starts_with("\x1F\x8B")) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
  constexpr std::size_t kMaxText = UINT32_MAX - 1;
  std::string text;
  std::size_t fed = 0, made = 0;  // bytes given to zlib, and text it made
  for (;;) {
    if (stream.avail_in == 0 && fed < bytes.size()) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
      stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size() - fed, UINT32_MAX));
      fed += stream.avail_in;
    }
    if (made == text.size()) text.resize(std::min(std::max<std::size_t>(2 * text.size(), 1 << 16), kMaxText + 1));
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + made);
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(text.size() - made, UINT32_MAX));
    const uInt room = stream.avail_out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    made += room - stream.avail_out;
    if (made > kMaxText) throw FileError(source, 0, "the compressed file holds 4 GB of text or more");
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0 && fed == bytes.size()) {
        text.resize(made);
        return text;
      }
      // Members written one after the other make one text.
      if (inflateReset(&stream) != Z_OK) throw std::bad_alloc();
    } else if (status == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == bytes.size()) {
      throw FileError(source, 0, "the compressed file ends before its text does");
    } else if (status != Z_OK && status != Z_BUF_ERROR) {
      throw FileError(source, 0, std::string("the compressed file is damaged") + (stream.msg ? std::string(": ") + stream.msg : ""));
    }
  }
}

// The text of a file in UTF-16 (as its byte order mark, or its first '<', shows) or declared as
// ISO-8859-1, in UTF-8: the scanner reads UTF-8 alone. Nothing for a file that needs no change.
std::optional<std::string> textInUtf8(std::string_view bytes, const std::string& source) {
  const auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  const bool little = (at(0) == 0xFF && at(1) == 0xFE && !(at(2) == 0 && at(3) == 0)) || (at(0) == '<' && at(1) == 0 && at(2) != 0);
  const bool big = (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<');
  if (little || big) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(little ? at(2 * i) | at(2 * i + 1) << 8 : at(2 * i) << 8 | at(2 * i + 1));
    std::optional<std::string> text = utf16ToUtf8(units);
    if (!text) throw FileError(source, 0, "malformed XML: the file's UTF-16 text holds an unpaired surrogate");
    return text;
  }
  // The declaration names the encoding: <?xml version="1.0" encoding="ISO-8859-1"?>.
  if (!bytes.starts_with("<?xml")) return std::nullopt;
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return std::nullopt;
  declaration.remove_prefix(name);
  const std::size_t open = declaration.find_first_of("\"'");
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view encoding = declaration.substr(open + 1, declaration.find(declaration[open], open + 1) - open - 1);
  const auto named = [&](std::string_view want) {
    return std::ranges::equal(encoding, want, [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (!named("iso-8859-1") && !named("latin1") && !named("latin-1")) return std::nullopt;
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | u >> 6);
      text += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return text;
}

// The text of a file as the scanner reads it: uncompressed, in UTF-8. Nothing for a file that needs
// no change.
std::optional<std::string> decodedText(std::string_view bytes, const std::string& source) {
  std::optional<std::string> text = gunzipped(bytes, source);
  if (std::optional<std::string> utf8 = textInUtf8(text ? *text : bytes, source)) return utf8;
  return text;
}

// The text, already in UTF-8, copied to be parsed in place.
std::unique_ptr<doc::Document> parseUtf8(std::string_view text, const std::string& sourceName, std::string* leftOut,
                                         const std::filesystem::path& folder = {}) {
  const auto copy = std::make_unique_for_overwrite<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return SvgReader(copy.get(), text.size(), sourceName, [text](std::size_t at) { return lineOfOffset(text, at); }, folder)
      .read(leftOut);
}

}  // namespace

std::unique_ptr<doc::Document> parseSvg(std::string_view text, const std::string& sourceName, std::string* leftOut) {
  if (std::optional<std::string> decoded = decodedText(text, sourceName)) return parseUtf8(*decoded, sourceName, leftOut);
  return parseUtf8(text, sourceName, leftOut);
}

// The file's bytes are parsed where they are mapped (or, where it cannot be mapped, where they
// were read), without a copy; a compressed file or one in another encoding is read as its UTF-8
// text, whose lines are the file's.
std::unique_ptr<doc::Document> readSvg(const std::filesystem::path& file, std::string* leftOut) {
  const MappedFile mapped(file);
  FileBytes read;
  if (!mapped.mapped()) read = readFileBytes(file);
  char* const bytes = mapped.mapped() ? mapped.bytes() : read.bytes.get();
  const std::size_t size = mapped.mapped() ? mapped.size() : read.size;
  // What was read from a file that another process shortened meanwhile is not the file.
  const auto check = [&] {
    if (!mapped.intact()) throw FileError(file.string(), 0, "the file changed while it was read");
  };
  try {
    std::unique_ptr<doc::Document> document;
    if (std::optional<std::string> decoded = decodedText({bytes, size}, file.string()))
      document = parseUtf8(*decoded, file.string(), leftOut,
                           file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    else
      document = SvgReader(bytes, size, file.string(), [file](std::size_t at) { return lineInFile(file, at); },
                           file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path())
                     .read(leftOut);
    check();
    return document;
  } catch (...) {
    check();
    throw;
  }
}

}  // namespace host::io
