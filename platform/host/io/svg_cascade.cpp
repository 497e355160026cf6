#include "platform/host/ascii_case.h"
#include "platform/host/io/svg_cascade.h"

#include <algorithm>
#include <cctype>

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
  if (value.size() > kWord.size() && equalsIgnoringCase(value.substr(value.size() - kWord.size()), kWord))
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

// Gathered in one pass over the attributes, as every element asks for most of them.
Declared StyleSheet::declared(Node node) const {
  Declared d;
  std::string_view style;
  for (const NamedValue attribute : node.attributes()) {
    if (attribute.name == "style") style = attribute.value;
    else if (auto p = propertyNamed(attribute.name); p && !d.has(*p)) d.set(*p, trim(attribute.value));
  }
  std::array<bool, kPropertyCount> important{};
  if (!rules_.empty())
    for (std::size_t i = 0; i < kPropertyCount; ++i)
      if (auto value = this->value(node, kPropertyNames[i])) {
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
  const std::size_t stem = key.size();
  for (const auto& [name, declaration] : rules_[rule]) {
    key.resize(stem);
    key += declaration.important ? '!' : '\0';
    key += name;
    latest_[key] = rule;
  }
}

// The last rule of the selector that declares `name`, important or not.
inline std::optional<std::size_t> StyleSheet::latest(char kind, std::string_view selector, std::string_view name,
                                                     bool important) const {
  std::string key(1, kind);
  key += selector;
  key += important ? '!' : '\0';
  key += name;
  const auto found = latest_.find(key);
  return found == latest_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace host::io::svgreader
