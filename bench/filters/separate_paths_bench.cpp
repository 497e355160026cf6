// Every filter's "適用" on 10,000 and on 100,000 paths selected each on its own, as a user applies
// it to a selection of many objects: a live object made for each path and regenerated, each with
// its own data, dictionary and plug-in group read back. What the host looks up per object must cost
// the same in a large document as in a small one, so the time grows with the paths alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "bench/filters/filter_bench_support.h"
#include "filters/symbol_path_live_art.h"

namespace kaleidon::bench {
namespace {

struct FilterRow {
  const char* name;
  PGIndex index;
};
constexpr FilterRow kFilters[] = {
    {"3DPath", kPG3DPath},   {"Explosion", kPGExplosion}, {"Emboss", kPGEmboss},
    {"Cutout", kPGCutout},   {"Galaxy", kPGGalaxy},       {"Circle", kPGCircle},
    {"Generation", kPGGeneration}, {"Shadow", kPGShadow}, {"SymbolPath", kPGSymbolPath},
    {"Tiling", kPGTiling},   {"Trail", kPGTrail},         {"Neon", kPGNeon},
    {"Frame", kPGFrame},     {"Border", kPGBorder},       {"Reflections", kPGReflections},
};

// A 10-point square symbol, chosen in the Symbols panel for the symbol path to place.
void ChooseSquareSymbol(LoadedPlugin& plugin) {
  doc::Document& document = plugin.document();
  const sdk::SymbolHandle symbol = document.newSymbol("square");
  const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document.symbolArt(symbol));
  document.setSegments(path, {{{-5, -5}, {-5, -5}, {-5, -5}, true}, {{5, -5}, {5, -5}, {5, -5}, true},
                              {{5, 5}, {5, 5}, {5, 5}, true}, {{-5, 5}, {-5, 5}, {-5, 5}, true}});
  document.setClosed(path, true);
  plugin.app().symbolSelection() = {symbol};
}

// Applies the filter with its panel's settings to state.range(0) stroked curved paths on the layer,
// all selected, and times the action (the live objects made and regenerated). Each iteration starts
// from a new document, made untimed: one the last action's live objects fill until an undo step
// lets them go would have every action fault in fresh pages at 100,000 paths, as few do at 10,000.
void ApplyToSeparatePaths(benchmark::State& state, PGIndex index) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  const int paths = static_cast<int>(state.range(0));
  const PGFilter& filter = *FindPGFilter(index);
  // A new document of the paths, applies the filter to them and checks what it made; answers false
  // (the benchmark failed) when a path made no live object with a result.
  Output output;
  // The process's first action is the user's first apply (FirstWork).
  const std::string key = "separate/" + std::to_string(index) + "/" + std::to_string(paths);
  const auto apply = [&](bool timed) {
    plugin.app().setDocument(nullptr);
    plugin.app().setDocument(std::make_unique<doc::Document>());
    doc::Document& document = plugin.document();
    if (index == kPGSymbolPath) ChooseSquareSymbol(plugin);
    const doc::PathStyle style = FilledAndStroked({1, 1, 1}, {1, 0, 0});
    for (int i = 0; i < paths; ++i)
      document.setPathStyle(CurvedPath(document, nullptr, (i % 100) * 12.0, -(i / 100) * 12.0), style);
    document.selectAll();
    const auto action = [&] {
      plugin.app().userAction([&] {
        // The symbol path's "適用" places the symbols chosen in the Symbols panel.
        if (index == kPGSymbolPath) MetaBrushApply(filter);
        else ApplyPGFilter(filter);
      });
    };
    if (timed) state.ResumeTiming();
    if (timed) action();
    else FirstWork(state, key, action);
    if (timed) state.PauseTiming();
    output = {};
    int64_t live = 0;
    for (sdk::ArtHandle art = document.firstChild(document.currentLayer()); art; art = document.nextSibling(art)) {
      if (document.type(art) != doc::ArtType::kPluginArt) continue;
      ++live;
      const Output made = CountOutput(document, document.resultGroup(art));
      output.objects += made.objects - 1;  // the result group itself not counted
      output.segments += made.segments;
    }
    if (live == paths && output.objects >= paths) return true;
    state.SkipWithError(("of " + std::to_string(paths) + " paths " + std::to_string(live) + " made live objects, " +
                         std::to_string(output.objects) + " objects in their results")
                            .c_str());
    return false;
  };
  // Twice first, untimed: every size is timed in the steady state of repeated actions, not with
  // the fresh pages of the first ones (at 100,000 paths the loop may run once, where at 10,000 it
  // runs many times; after one action the next still faulted in pages of its own).
  if (!apply(false) || !apply(false)) return;
  for (auto _ : state) {
    state.PauseTiming();
    if (!apply(true)) break;
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(output.objects);
  state.counters["segments"] = static_cast<double>(output.segments);
  state.counters["per path"] = PerUnit(paths);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const FilterRow& filter : kFilters)
    benchmark::RegisterBenchmark((std::string("BM_FilterOnSeparatePaths_") + filter.name).c_str(), ApplyToSeparatePaths,
                                 filter.index)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace kaleidon::bench
