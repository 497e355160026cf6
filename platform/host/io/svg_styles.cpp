#include <algorithm>
#include <array>
#include <cctype>

#include "platform/host/io/files.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

namespace {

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

std::optional<Property> propertyNamed(std::string_view name) {
  if (name.size() < 4) return std::nullopt;  // "d", "x", "id", "cx", "r"...: no property is shorter
  for (std::size_t i = 0; i < kPropertyCount; ++i)
    if (kPropertyNames[i] == name) return static_cast<Property>(i);
  return std::nullopt;
}

}  // namespace

void StyleSheet::add(std::string_view css, const Importer& import) {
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

// The sheet's value of `name` for `node`: a declaration marked important wins over the others,
// then a class selector over a type selector, and among equals the later rule. Inline, as
// declared() asks it for every property of every element.
inline std::optional<StyleSheet::Value> StyleSheet::value(Node node, std::string_view name) const {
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

// "url(URL) MEDIA", "url('URL') MEDIA" or "'URL' MEDIA".
void StyleSheet::importRule(std::string_view rule, const Importer& import) {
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

std::string StyleSheet::withoutComments(std::string_view css) {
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
std::size_t StyleSheet::blockEnd(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

bool StyleSheet::isName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

// Selectors are kept with their kind in front: '.' for a class, ' ' for a type.
void StyleSheet::addSelector(std::string_view selector, std::size_t rule) {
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
inline std::optional<std::size_t> StyleSheet::latest(char kind, std::string_view selector, std::string_view name, bool important) const {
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

// A sheet in another language than CSS is left aside, as a browser does. `folder` is its file's.
void SvgReader::addSheet(Node style, StyleSheet& sheet, const std::filesystem::path& folder) const {
  if (Attribute type = style.attribute("type"); type && trim(type.value()) != "text/css") return;
  std::vector<std::filesystem::path> importing;
  sheet.add(style.document()->text(style.index()), importer(sheet, folder, importing));
}

// Reads the sheets @import rules name, relative to `base`, into `sheet` where each rule stands:
// a file that allowedFile allows, for all media. What it cannot read is noted as left out; a sheet
// that imports one being imported imports nothing, as CSS has it. `importing`: those, outermost first.
// Each file is read once; what the rules add, each time one adds a sheet, counts as the text of
// entities does (the rule as a reference), and rules past that bound are left out, so that sheets
// that each import the next several times cost no more than the file may.
StyleSheet::Importer SvgReader::importer(StyleSheet& sheet, const std::filesystem::path& base,
                                         std::vector<std::filesystem::path>& importing) const {
  return [this, &sheet, base, &importing](std::string_view url, std::string_view media) {
    const auto leftOut = [&](const char* why) { ++leftOutRules_[std::string("@import") + why]; };
    if (!media.empty() && media != "all") return leftOut(" for some media only");
    const auto allowed = allowedFile(base, url);
    if (const auto* why = std::get_if<const char*>(&allowed)) return leftOut(*why);
    const std::filesystem::path& file = std::get<std::filesystem::path>(allowed);
    if (std::find(importing.begin(), importing.end(), file) != importing.end()) return;
    if (importing.size() == kMaxImportDepth) return leftOut(" of sheets nested too deep");
    const auto [known, added] = importedSheets_.try_emplace(file.string());
    if (added) {
      try {
        const FileBytes read = readFileBytes(file);
        const std::string_view css(read.bytes.get(), read.size);
        known->second = std::string(css.starts_with("\xEF\xBB\xBF") ? css.substr(3) : css);
      } catch (const std::exception&) {
      }
    }
    if (!known->second) return leftOut(kUnreadable);
    if (known->second->size() + xml::kReferenceCost > xml::expansionLimit(size_) - importedText_)
      return leftOut(" past the text the file may import");
    importedText_ += known->second->size() + xml::kReferenceCost;
    importing.push_back(file);
    sheet.add(*known->second, importer(sheet, file.parent_path(), importing));
    importing.pop_back();
  };
}

// ---- Properties: a declaration in "style" wins over the sheets' rules, and those over the
// attribute of the same name.
// Gathered in one pass over the attributes, as every element asks for most of them.
// A declaration marked important wins over those that are not: the style's over the sheets'.
Declared SvgReader::declared(Node node) const {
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
std::optional<std::string_view> SvgReader::given(const Declared& d, Property p) {
  auto value = d[p];
  return value && *value != "inherit" ? value : std::nullopt;
}

template <typename Enum, std::size_t N>
Enum SvgReader::keyword(Node node, std::string_view text, const std::pair<const char*, Enum> (&table)[N],
                        const char* what) const {
  for (const auto& [word, value] : table)
    if (text == word) return value;
  error(node, std::string(what) + ": unknown value \"" + std::string(text) + "\"");
}

bool SvgReader::fillRule(Node node, std::string_view text, const char* what) const {
  static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
  return keyword(node, text, kRules, what);
}

Inherited SvgReader::inherit(Node node, const Declared& declared, Inherited style) const {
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
  return textStyle(node, declared, std::move(style));
}

// The element's font size, of its parent's `inherited` where it gives none it can read.
double SvgReader::ownFontSize(const Declared& declared, double inherited) const {
  const auto value = given(declared, Property::kFontSize);
  return value ? fontSizeValue(*value, inherited).value_or(inherited) : inherited;
}

std::vector<double> SvgReader::dashList(Node node, std::string_view text, double fontSize) const {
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

// Filters, masks and markers, which the document cannot hold, are reported; answers whether
// the declarations use any.
bool SvgReader::noteLeftOut(const Declared& d) {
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

}  // namespace host::io::svgreader
