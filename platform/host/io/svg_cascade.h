// The style cascade of the SVG reader: what an element declares of each presentation property, by
// its attributes, its file's <style> sheets and its style attribute. It reads the elements alone;
// what a value means (a length, a paint) is the reader's.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/io/svg_nodes.h"

namespace host::io::svgreader {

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
  // The value unless absent or "inherit".
  std::optional<std::string_view> given(Property p) const {
    auto value = (*this)[p];
    return value && *value != "inherit" ? value : std::nullopt;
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

// The rules of a file's <style> sheets that this reader applies: type and class selectors. Other
// selectors and @-rules are skipped, as a browser skips what it does not apply.
class StyleSheet {
 public:
  // Called for each @import rule with the URL it names and its media list, to add the sheet it
  // names where the rule stands.
  using Importer = std::function<void(std::string_view url, std::string_view media)>;

  void add(std::string_view css, const Importer& import);

  int skipped() const { return skipped_; }  // selectors and @-rules left aside

  // What the element declares: a declaration in its style attribute wins over the sheet's rules,
  // and those over the attribute of the same name; one marked important wins over those that are
  // not, the style attribute's over the sheet's.
  Declared declared(Node node) const;

 private:
  struct Declaration {
    std::string text;
    bool important = false;
  };
  using Declarations = std::unordered_map<std::string, Declaration>;
  struct Value {
    std::string_view text;
    bool important = false;
  };

  static void importRule(std::string_view rule, const Importer& import);
  static std::string withoutComments(std::string_view css);
  static std::size_t blockEnd(std::string_view text, std::size_t open);
  static bool isName(std::string_view s);
  void addSelector(std::string_view selector, std::size_t rule);
  std::optional<Value> value(Node node, std::string_view name) const;
  std::optional<std::size_t> latest(char kind, std::string_view selector, std::string_view name, bool important) const;

  int skipped_ = 0;
  bool anyImportant_ = false;
  std::vector<Declarations> rules_;  // in the order of the sheets
  // The last rule of each selector that declares a property, by the selector with its kind in
  // front ('.' for a class, ' ' for a type), '!' or '\0' for important or not, and the property.
  std::unordered_map<std::string, std::size_t> latest_;
};

}  // namespace host::io::svgreader
