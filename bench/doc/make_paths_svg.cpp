// Writes the scale document of N paths: make_paths_svg N FILE
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/doc/paths_svg.h"

int main(int argc, char** argv) {
  long count = 0;
  if (argc != 3 || (count = std::strtol(argv[1], nullptr, 10)) <= 0) {
    std::cerr << "usage: make_paths_svg N FILE\n";
    return 2;
  }
  const std::string svg = kaleidon::bench::PathsSvg(count);
  std::ofstream file(argv[2], std::ios::binary);
  file.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  return file ? 0 : 1;
}
