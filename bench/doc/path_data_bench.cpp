// SVG path data read into the document's segments, one path per iteration, in the forms files
// carry: the scale document's small relative curves, absolute decimals with commas, line runs,
// quadratic curves, arcs, repeated commands after one letter, several subpaths. Each checks the
// segment count it made. Pin it to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/first_work.h"
#include "platform/host/io/svg_geometry.h"

namespace kaleidon::bench {
namespace {

namespace svg = host::io::svg;

struct Form {
  const char* name;
  std::string_view data;
  std::size_t segments;  // made from it, the shared anchors of closed subpaths once
};

constexpr Form kForms[] = {
    {"relative_curves", "M2 7c0 -3 2 -5 5 -5s5 2 5 5-2 5-5 5-5-2-5-5z", 4},
    {"absolute_decimals",
     "M12.5,30.25 C12.5,40.1 20,45 30.75,45 L40.5,45.25 C50.125,45.25 60,38.5 60,30.25 L60,12.75 "
     "C60,5.5 52.25,0.5 44.875,0.5 L20.5,0.5 C15.25,0.5 12.5,5.75 12.5,12.625 Z",
     8},
    {"line_runs", "M10 10 H90 V90 H10 L10 20 L20 20 L20 80 l60 0 l0 -60 h-50 v40 h30 v-20 h-10z", 14},
    {"quadratics", "M10 80 Q52.5 10 95 80 T180 80 T265 80 q42.5 -70 85 0 t85 0 t85 0", 7},
    {"arcs", "M80 80 A45 45 0 0 0 125 125 L125 80 Z M230 80 a45 45 0 1 0 45 45 l0 -45 z", 8},
    {"implicit_repeats",
     "M0 0 10 10 20 0 30 10 40 0 50 10 60 0 C65 5 70 5 75 0 80 -5 85 -5 90 0 95 5 100 5 105 0", 10},
    {"subpaths", "M0 0h10v10h-10z M20 0h10v10h-10z m20 0h10v10h-10z m20 0h10v10h-10z", 16},
};

void ParsePathData(benchmark::State& state, const Form& form) {
  svg::PathSegments out;
  const auto parse = [&] {
    out.start(sdk::RealMatrix{1, 0, 0, -1, 0, 0});
    svg::parsePathData(form.data, out);
    benchmark::DoNotOptimize(out.all().data());
  };
  FirstWork(state, WorkKey(parse, form.name), parse);
  for (auto _ : state) parse();
  if (out.all().size() != form.segments) state.SkipWithError("the segments were not made");
}

// One benchmark a form, named by it (BM_ParsePathData/arcs): a number there would read as a size.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Form& form : kForms)
    benchmark::RegisterBenchmark((std::string("BM_ParsePathData/") + form.name).c_str(),
                                 [&form](benchmark::State& state) { ParsePathData(state, form); });
  return true;
}();

}  // namespace
}  // namespace kaleidon::bench
