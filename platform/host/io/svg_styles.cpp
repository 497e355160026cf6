#include <algorithm>
#include <cctype>

#include "platform/host/io/files.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

namespace {

// How deep sheets import sheets that import sheets.
constexpr std::size_t kMaxImportDepth = 32;

}  // namespace

// A sheet in another language than CSS is left aside, as a browser does. `folder` is its file's.
void SvgReader::addSheet(Node style, StyleSheet& sheet, const std::filesystem::path& folder) {
  if (Attribute type = style.attribute("type"); type && trim(type.value()) != "text/css") return;
  std::vector<std::filesystem::path> importing;
  sheet.add(style.document()->text(style.index()), importer(sheet, folder, importing));
}

// Reads the sheets @import rules name, relative to `base`, into `sheet` where each rule stands:
// a file that OtherFiles allows, for all media. What it cannot read is noted as left out; a sheet
// that imports one being imported imports nothing, as CSS has it. `importing`: those, outermost first.
// Each file is read once; what the rules add, each time one adds a sheet, counts as the text of
// entities does (the rule as a reference), and rules past that bound are left out, so that sheets
// that each import the next several times cost no more than the file may.
StyleSheet::Importer SvgReader::importer(StyleSheet& sheet, const std::filesystem::path& base,
                                         std::vector<std::filesystem::path>& importing) {
  return [this, &sheet, base, &importing](std::string_view url, std::string_view media) {
    const auto leftOut = [&](const char* why) { ++leftOutRules_[std::string("@import") + why]; };
    if (!media.empty() && media != "all") return leftOut(" for some media only");
    const auto allowed = files_.allowed(base, url);
    if (const auto* why = std::get_if<const char*>(&allowed)) return leftOut(*why);
    const std::filesystem::path& file = std::get<std::filesystem::path>(allowed);
    if (std::find(importing.begin(), importing.end(), file) != importing.end()) return;
    if (importing.size() == kMaxImportDepth) return leftOut(" of sheets nested too deep");
    const std::optional<std::string>& text = files_.sheetText(file);
    if (!text) return leftOut(OtherFiles::kUnreadable);
    if (text->size() + xml::kReferenceCost > xml::expansionLimit(size_) - importedText_)
      return leftOut(" past the text the file may import");
    importedText_ += text->size() + xml::kReferenceCost;
    importing.push_back(file);
    sheet.add(*text, importer(sheet, file.parent_path(), importing));
    importing.pop_back();
  };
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

Inherited SvgReader::inherit(Node node, const Declared& declared, Inherited style) {
  static constexpr std::pair<const char*, doc::LineCap> kCaps[] = {
      {"butt", doc::LineCap::kButt}, {"round", doc::LineCap::kRound}, {"square", doc::LineCap::kProjecting}};
  static constexpr std::pair<const char*, doc::LineJoin> kJoins[] = {
      {"miter", doc::LineJoin::kMiter}, {"round", doc::LineJoin::kRound}, {"bevel", doc::LineJoin::kBevel}};
  auto given = [&](Property p) { return declared.given(p); };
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
double SvgReader::ownFontSize(const Declared& declared, double inherited) {
  const auto value = declared.given(Property::kFontSize);
  return value ? fontSizeValue(*value, inherited).value_or(inherited) : inherited;
}

std::vector<double> SvgReader::dashList(Node node, std::string_view text, double fontSize) {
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
    auto value = d.given(p);
    return value && *value != "none";
  };
  bool any = false;
  const auto note = [&](const char* what) {
    ++leftOut_[what];
    any = true;
  };
  if (used(Property::kFilter)) note("filters");
  if (auto mode = d.given(Property::kMixBlendMode); mode && *mode != "normal") note("blend modes");
  if (used(Property::kMask)) note("masks");
  if (used(Property::kMarker) || used(Property::kMarkerStart) || used(Property::kMarkerMid) ||
      used(Property::kMarkerEnd))
    note("markers");
  return any;
}

}  // namespace host::io::svgreader
