// The host document at scale: open, save, duplicate, one undoable action and the border scenario
// on 10,000 to 1,000,000 paths, beside the floor of reading or writing the same bytes and parsing
// or formatting the same numbers.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/doc/paths_svg.h"
#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;
namespace fs = std::filesystem;

fs::path WorkFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("kaleidon-doc-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// The scale document of `count` paths, written once per run.
const fs::path& PathsFile(long count) {
  static std::map<long, fs::path> files;
  auto [it, added] = files.try_emplace(count, WorkFolder() / ("paths" + std::to_string(count) + ".svg"));
  if (added) {
    const std::string svg = PathsSvg(count);
    std::ofstream(it->second, std::ios::binary).write(svg.data(), static_cast<std::streamsize>(svg.size()));
  }
  return it->second;
}

void Report(benchmark::State& state, long paths, std::size_t bytes) {
  state.counters["paths"] = static_cast<double>(paths);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["ns_per_path"] =
      benchmark::Counter(static_cast<double>(paths), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// ---- Floors

// Reading the file's bytes and parsing as many numbers as its paths hold.
void BM_ReadFloor(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path& file = PathsFile(paths);
  const std::string numbers = [&] {
    std::string text;
    for (long i = 0; i < paths * kNumbersPerPath; ++i) {
      AppendNumber(text, static_cast<double>(i % 15000) * 0.5);
      text += ' ';
    }
    return text;
  }();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = host::io::readFile(file);
    double sum = 0;
    for (const char *p = numbers.data(), *end = p + numbers.size(); p < end; ++p) {
      double value = 0;
      p = std::from_chars(p, end, value).ptr;
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
    bytes = text.size();
  }
  Report(state, paths, bytes);
}

// Formatting as many numbers as `bytes` of output hold, `numbers` of them, and writing the bytes.
void WriteFloor(benchmark::State& state, long paths, std::size_t bytes, long numbers) {
  const fs::path file = WorkFolder() / "floor.out";
  for (auto _ : state) {
    std::string text;
    text.reserve(bytes);
    for (long i = 0; i < numbers; ++i) {
      AppendNumber(text, static_cast<double>(i % 15000) * 0.5);
      text += ' ';
    }
    text.resize(bytes, ' ');
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  Report(state, paths, bytes);
}

std::unique_ptr<doc::Document> OpenPaths(long paths) { return host::io::openDocument(PathsFile(paths)); }

// ---- Open and save

void BM_OpenSvg(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path& file = PathsFile(paths);
  for (auto _ : state) benchmark::DoNotOptimize(host::io::openDocument(file));
  Report(state, paths, fs::file_size(file));
}

void Save(benchmark::State& state, const char* extension) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const fs::path file = WorkFolder() / (std::string("saved") + extension);
  for (auto _ : state) host::io::saveDocument(*document, file);
  Report(state, paths, fs::file_size(file));
}
void BM_SaveSvg(benchmark::State& state) { Save(state, ".svg"); }
void BM_SaveJson(benchmark::State& state) { Save(state, ".json"); }

// The floor beside each save: the same bytes, with the numbers each path's output holds (a path's
// four segments are 24 numbers).
void BM_SaveFloor(benchmark::State& state, const char* extension) {
  const long paths = state.range(0);
  const fs::path file = WorkFolder() / (std::string("saved") + extension);
  if (!fs::exists(file)) host::io::saveDocument(*OpenPaths(paths), file);
  WriteFloor(state, paths, fs::file_size(file), paths * 24);
}

void BM_OpenJson(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path file = WorkFolder() / ("open" + std::to_string(paths) + ".json");
  host::io::saveDocument(*OpenPaths(paths), file);
  for (auto _ : state) benchmark::DoNotOptimize(host::io::openDocument(file));
  Report(state, paths, fs::file_size(file));
}

// ---- Edits on a large document: each should cost the same whatever the document's size.

// One duplicate of one path as an undoable action, as the plug-in's generators make them, then
// undone (not timed) so that the history does not grow without end.
void BM_DuplicateOnePath(benchmark::State& state) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const doc::ArtHandle path = document->firstChild(document->currentLayer());
  for (auto _ : state) {
    document->beginTransaction();
    benchmark::DoNotOptimize(document->duplicate(path, doc::PaintOrder::kAbove, path));
    document->endTransaction();
    state.PauseTiming();
    document->undo();
    state.ResumeTiming();
  }
  state.counters["paths"] = static_cast<double>(paths);
}

// Renaming one path as an undoable action, then undoing it.
void BM_UndoableAction(benchmark::State& state) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const doc::ArtHandle path = document->firstChild(document->currentLayer());
  for (auto _ : state) {
    document->beginTransaction();
    document->setName(path, "renamed");
    document->endTransaction();
    document->undo();
  }
  state.counters["paths"] = static_cast<double>(paths);
}

// ---- The border scenario: open, select all, apply the border filter to every path, save as JSON.
void BM_BorderScenario(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path& file = PathsFile(paths);
  const fs::path saved = WorkFolder() / "border.json";
  for (auto _ : state) {
    host::HostApp app{host::HostOptions{}};
    app.attachPlugin(PluginMain);
    if (app.startup() != sdk::kNoError) {
      state.SkipWithError("the plug-in did not start");
      return;
    }
    app.setDocument(host::io::openDocument(file));
    gGlobals->initialised = 1;
    app.document()->selectAll();
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
    host::io::saveDocument(*app.document(), saved);
    app.shutdown();
  }
  Report(state, paths, fs::file_size(saved));
}

#define KALEIDON_AT_SCALE(bm) BENCHMARK(bm)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)

KALEIDON_AT_SCALE(BM_ReadFloor);
KALEIDON_AT_SCALE(BM_OpenSvg);
KALEIDON_AT_SCALE(BM_OpenJson);
BENCHMARK_CAPTURE(BM_SaveFloor, svg, ".svg")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
KALEIDON_AT_SCALE(BM_SaveSvg);
BENCHMARK_CAPTURE(BM_SaveFloor, json, ".json")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
KALEIDON_AT_SCALE(BM_SaveJson);
BENCHMARK(BM_DuplicateOnePath)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoableAction)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BorderScenario)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kaleidon::bench
