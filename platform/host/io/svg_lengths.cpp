#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/files.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

// A number the reading computed (a length in other units, a scaled stroke width) that overflowed.
double SvgReader::finite(Node node, double value, std::string_view what) const {
  if (!std::isfinite(value)) error(node, std::string(what) + ": out of range");
  return value;
}

double SvgReader::number(Node node, std::string_view text, std::string_view what) const {
  auto value = parseNumber(trim(text));
  if (!value) error(node, std::string(what) + ": \"" + std::string(text) + "\" is not a number");
  return *value;
}

// A number or a percentage, held to 0..1.
double SvgReader::opacity(Node node, std::string_view text, std::string_view what) const {
  text = trim(text);
  const double value = text.ends_with("%") ? number(node, text.substr(0, text.size() - 1), what) / 100
                                           : number(node, text, what);
  return std::clamp(value, 0.0, 1.0);
}

// A length's number without its unit, and what one of the unit is in user units: absolute units
// at 96 user units to the inch, em the font size and ex half of it. None for a percentage or a
// number alone.
std::optional<std::pair<std::string_view, double>> SvgReader::unitOf(std::string_view text, double fontSize) {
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
double SvgReader::length(Node node, std::string_view text, std::string_view what, double fontSize) {
  text = trim(text);
  if (const auto unit = unitOf(text, fontSize)) return finite(node, number(node, unit->first, what) * unit->second, what);
  if (text.ends_with("%"))
    return finite(node, number(node, text.substr(0, text.size() - 1), what) / 100 * percentBase(what), what);
  return number(node, text, what);
}

// The font size a value gives an element whose parent's is `inherited`: a length (in em, in ex or
// as a percentage, of the parent's) or a keyword of CSS. Nothing for a value it cannot read, which
// is then ignored, as a browser ignores it.
std::optional<double> SvgReader::fontSizeValue(std::string_view text, double inherited) {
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
double SvgReader::percentBase(std::string_view what) const {
  if (isOneOf(what, {"x", "cx", "x1", "x2", "fx", "width", "rx"})) return viewport_.h;
  if (isOneOf(what, {"y", "cy", "y1", "y2", "fy", "height", "ry"})) return viewport_.v;
  return std::sqrt((viewport_.h * viewport_.h + viewport_.v * viewport_.v) / 2);
}

// A percentage is of `whole`, where one is given.
double SvgReader::lengthAttribute(Node node, const char* name, double fontSize, double fallback,
                                  std::optional<double> whole) {
  Attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  std::string_view text = trim(attribute.value());
  if (whole && text.ends_with("%")) return finite(node, number(node, text.substr(0, text.size() - 1), name) / 100 * *whole, name);
  return length(node, text, name, fontSize);
}

RealMatrix SvgReader::transformOf(Node node, const char* attribute) const {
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

// `m` applied before `ctm`; transforms that multiply to overflow are refused here.
RealMatrix SvgReader::combined(Node node, const RealMatrix& m, const RealMatrix& ctm) const {
  RealMatrix result = doc::concatMatrices(m, ctm);
  for (double v : {result.a, result.b, result.c, result.d, result.tx, result.ty})
    finite(node, v, "transform");
  return result;
}

}  // namespace host::io::svgreader
