// An SVG of many small closed curved paths in a grid, the document that scale is measured on.
#pragma once

#include <charconv>
#include <string>

namespace kaleidon::bench {

// Numbers in each path's data, for the floor of parsing what the file holds.
constexpr int kNumbersPerPath = 16;

inline void AppendNumber(std::string& out, double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

// What a document for a scenario holds besides the paths.
struct PathsSvgExtras {
  bool named = false;   // each path has the id "pN", N its place from 0, for `select NAME...`
  bool symbol = false;  // a 10-point square symbol "square", for the symbol path to place
};

inline std::string PathsSvg(long count, const PathsSvgExtras& extras = {}) {
  const long columns = 1000;
  const double cell = 15;
  std::string out;
  out.reserve(static_cast<std::size_t>(count) * (extras.named ? 100 : 90) + 256);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(out, columns * cell);
  out += "\" height=\"";
  AppendNumber(out, static_cast<double>((count + columns - 1) / columns) * cell);
  out += "\">\n";
  if (extras.symbol) out += "<defs><symbol id=\"square\"><rect x=\"-5\" y=\"-5\" width=\"10\" height=\"10\" fill=\"#00f\"/></symbol></defs>\n";
  for (long i = 0; i < count; ++i) {
    out += "<path ";
    if (extras.named) out += "id=\"p" + std::to_string(i) + "\" ";
    out += "fill=\"#ff0\" stroke=\"#f00\" d=\"M";
    AppendNumber(out, static_cast<double>(i % columns) * cell + 2);
    out += ' ';
    AppendNumber(out, static_cast<double>(i / columns) * cell + 7);
    out += "c0 -3 2 -5 5 -5s5 2 5 5-2 5-5 5-5-2-5-5z\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace kaleidon::bench
