// Writes the scale document of N paths, for timing kaleidon-host as a whole process:
// make_paths_svg N FILE [named] [symbol]
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "bench/doc/paths_svg.h"

int main(int argc, char** argv) {
  long count = 0;
  kaleidon::bench::PathsSvgExtras extras;
  bool usable = argc >= 3 && (count = std::strtol(argv[1], nullptr, 10)) > 0;
  for (int i = 3; usable && i < argc; ++i) {
    if (std::strcmp(argv[i], "named") == 0) extras.named = true;
    else if (std::strcmp(argv[i], "symbol") == 0) extras.symbol = true;
    else usable = false;
  }
  if (!usable) {
    std::cerr << "usage: make_paths_svg N FILE [named] [symbol]\n"
                 "  named: each path has the id pK, K its place from 0; symbol: a 10-point square symbol \"square\"\n";
    return 2;
  }
  const std::string svg = kaleidon::bench::PathsSvg(count, extras);
  std::ofstream file(argv[2], std::ios::binary);
  file.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  return file ? 0 : 1;
}
