// The host document at scale: open, save, duplicate, one undoable action and the border scenario
// on 10,000 to 1,000,000 paths. Each open and save is timed beside its floor, reading or writing
// the same bytes and parsing or formatting the same numbers, run in the same iteration so that the
// ratio (x_floor) holds however loaded the machine is; both in CPU time of the process, the
// kernel's share included. The border scenario runs at 1,000,000 paths too when the program is
// given --border-1m (it needs several gigabytes). A document whose <use> elements would draw too
// much is refused as fast when they show other files as when they show its own elements. The
// program runs in the heap kaleidon-host runs in. Pin it to one core (taskset -c N).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/doc/paths_svg.h"
#include "bench/first_work.h"
#include "bench/host_heap.h"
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

// The scale document of `count` paths, written once per run; `named`, each path has an id.
const fs::path& PathsFile(long count, bool named = false) {
  static std::map<std::pair<long, bool>, fs::path> files;
  auto [it, added] = files.try_emplace(
      {count, named}, WorkFolder() / ("paths" + std::to_string(count) + (named ? "-named" : "") + ".svg"));
  if (added) {
    const std::string svg = PathsSvg(count, {.named = named});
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

constexpr std::size_t kBlock = std::size_t{4} << 20;

bool StartsNumber(const char* p) { return (*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9'); }

// Calls `f(value)` for every number from `p` to `end`, where a '\0' stands.
template <typename F>
void ForEachNumber(const char* p, const char* end, const F& f) {
  while (p < end) {
    if (!StartsNumber(p)) {
      ++p;
      continue;
    }
    double value = 0;
    p = std::from_chars(p, end, value).ptr;
    f(value);
  }
}

// Reading a file's bytes in blocks and parsing every number in them.
void ReadFloor(const fs::path& file) {
  static std::vector<char> block(kBlock + 1);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  double sum = 0;
  for (std::size_t got; (got = std::fread(block.data(), 1, kBlock, in)) > 0;) {
    block[got] = '\0';
    ForEachNumber(block.data(), block.data() + got, [&](double value) { sum += value; });
  }
  std::fclose(in);
  benchmark::DoNotOptimize(sum);
}

// The numbers a file holds, as the floors find them.
std::vector<double> NumbersIn(const fs::path& file) {
  std::vector<char> block(kBlock + 1);
  std::vector<double> numbers;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  for (std::size_t got; (got = std::fread(block.data(), 1, kBlock, in)) > 0;) {
    block[got] = '\0';
    ForEachNumber(block.data(), block.data() + got, [&](double value) { numbers.push_back(value); });
  }
  std::fclose(in);
  return numbers;
}

// Formatting `numbers` into `bytes` of text (blanks between them) and writing it in blocks.
void WriteFloor(std::size_t bytes, const std::vector<double>& numbers) {
  const fs::path file = WorkFolder() / "floor.out";
  const std::size_t share = bytes / std::max<std::size_t>(numbers.size(), 1);
  std::vector<char> block(kBlock + 64 + share);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  std::size_t written = 0, used = 0;
  for (double number : numbers) {
    char* end = std::to_chars(block.data() + used, block.data() + block.size(), number).ptr;
    std::size_t length = static_cast<std::size_t>(end - (block.data() + used));
    if (length < share) {
      std::memset(end, ' ', share - length);
      length = share;
    }
    used += length;
    if (used >= kBlock) {
      written += std::fwrite(block.data(), 1, used, out);
      used = 0;
    }
  }
  written += std::fwrite(block.data(), 1, used, out);
  std::memset(block.data(), ' ', block.size());
  while (written < bytes) written += std::fwrite(block.data(), 1, std::min(block.size(), bytes - written), out);
  std::fclose(out);
}

// CPU seconds of the process so far, the kernel's included.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times `work` (the iteration's time) beside `floor`, run before and after it in each iteration,
// and reports the floor and their ratio. The floor's own time moves with what ran before it in the
// process (by up to 2.4 times for the JSON file, the work's memory released or not): its least is
// taken. What `work` answers is checked by `done` and dropped after the timing: closing a document
// is not opening it. Answers false, with the benchmark skipped, where `done` finds the work undone.
template <typename Floor, typename Work, typename Done>
bool BesideFloor(benchmark::State& state, const Floor& floor, const Work& work, const Done& done) {
  double floorSeconds = std::numeric_limits<double>::infinity(), workSeconds = 0;
  const auto timeFloor = [&] {
    const double start = CpuSeconds();
    floor();
    floorSeconds = std::min(floorSeconds, CpuSeconds() - start);
  };
  for (auto _ : state) {
    timeFloor();
    const double start = CpuSeconds();
    {
      auto result = FirstWork(state, WorkKey(state, work), work);
      const double end = CpuSeconds();
      workSeconds += end - start;
      state.SetIterationTime(end - start);
      if (!done(result)) {
        state.SkipWithError("the work timed was not done");
        return false;
      }
    }
    timeFloor();
  }
  state.counters["floor_ms"] = floorSeconds * 1e3;
  state.counters["x_floor"] = workSeconds / static_cast<double>(state.iterations()) / floorSeconds;
  return true;
}

// How many paths the document's current layer holds, each of `segments` segments; -1 when one has
// another count.
long PathsOf(const doc::Document& document, std::size_t segments) {
  long count = 0;
  const doc::ArtHandle layer = document.currentLayer();
  for (doc::ArtHandle art = document.firstChild(layer); art; art = document.nextSibling(art), ++count)
    if (document.type(art) != doc::ArtType::kPath || document.segmentCount(art) != segments) return -1;
  return count;
}

std::unique_ptr<doc::Document> OpenPaths(long paths) { return host::io::openDocument(PathsFile(paths)); }

// ---- Open and save

// Each scale path has four segments.
constexpr std::size_t kSegmentsPerPath = 4;

void Open(benchmark::State& state, const fs::path& file, long paths) {
  const bool done = BesideFloor(
      state, [&] { ReadFloor(file); }, [&] { return host::io::openDocument(file); },
      [&](const std::unique_ptr<doc::Document>& document) { return PathsOf(*document, kSegmentsPerPath) == paths; });
  if (done) Report(state, paths, fs::file_size(file));
}

void BM_OpenSvg(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path& file = PathsFile(paths);
  Open(state, file, paths);
  if (state.error_occurred()) return;
  // What the open document holds, per path and per segment (each path has four).
  const std::size_t before = HeapInUse();
  const auto document = host::io::openDocument(file);
  const double held = static_cast<double>(HeapInUse() - before);
  state.counters["bytes_per_path"] = held / static_cast<double>(paths);
  state.counters["bytes_per_segment"] = held / static_cast<double>(paths * static_cast<long>(kSegmentsPerPath));
}

// The floor of the document itself: the same paths made through it from segments and styles
// already in memory, as any reader must at least (in one call a path, as the readers make them).
void BM_BuildPaths(benchmark::State& state) {
  const long paths = state.range(0);
  struct Path {
    std::vector<sdk::PathSegment> segments;
    bool closed;
    doc::PathStyle style;
  };
  std::vector<Path> model;
  {
    const auto document = OpenPaths(paths);
    for (doc::ArtHandle art = document->firstChild(document->currentLayer()); art; art = document->nextSibling(art))
      model.push_back({document->segments(art), document->closed(art), document->pathStyle(art)});
  }
  const auto build = [&] {
    auto document = std::make_unique<doc::Document>();
    const doc::ArtHandle layer = document->currentLayer();
    for (const Path& path : model)
      document->newPath(doc::PaintOrder::kInsideOnBottom, layer, path.segments, path.closed, path.style);
    return document;
  };
  for (auto _ : state) {
    auto document = FirstWork(state, WorkKey(state, build), build);
    state.PauseTiming();
    if (PathsOf(*document, kSegmentsPerPath) != paths) return state.SkipWithError("the paths were not made");
    document.reset();
    state.ResumeTiming();
  }
  state.counters["paths"] = static_cast<double>(paths);
}

const fs::path& JsonFile(long paths) {
  static std::map<long, fs::path> files;
  auto [it, added] = files.try_emplace(paths, WorkFolder() / ("open" + std::to_string(paths) + ".json"));
  if (added) host::io::saveDocument(*OpenPaths(paths), it->second);
  return it->second;
}

void BM_OpenJson(benchmark::State& state) {
  const long paths = state.range(0);
  Open(state, JsonFile(paths), paths);
}

// Each save beside the floor of writing the same bytes with as many numbers as the saved file holds.
void Save(benchmark::State& state, const char* extension) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const fs::path file = WorkFolder() / (std::string("saved") + std::to_string(paths) + extension);
  host::io::saveDocument(*document, file);
  const std::size_t bytes = fs::file_size(file);
  const std::vector<double> numbers = NumbersIn(file);
  // A save writes a new file in place of the one before (another inode) of the same size.
  const auto inode = [&] {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
  };
  ino_t before = inode();
  const bool done = BesideFloor(
      state, [&] { WriteFloor(bytes, numbers); },
      [&] {
        host::io::saveDocument(*document, file);
        return 0;
      },
      [&](int) {
        const ino_t now = inode();
        std::error_code ignored;
        const bool saved = now != before && fs::file_size(file, ignored) == bytes;
        before = now;
        return saved;
      });
  if (done) Report(state, paths, bytes);
}
void BM_SaveSvg(benchmark::State& state) { Save(state, ".svg"); }
void BM_SaveJson(benchmark::State& state) { Save(state, ".json"); }

// ---- What a filter's copies hold: 20 copies of each path, each moved by a matrix of its own (as
// a tiling or a galaxy places them) or given points of its own (as a trail computes them).

void Copies(benchmark::State& state, bool written) {
  const long paths = state.range(0);
  constexpr int kCopies = 20;
  const auto document = OpenPaths(paths);
  std::vector<doc::ArtHandle> sources;
  for (doc::ArtHandle art = document->firstChild(document->currentLayer()); art; art = document->nextSibling(art))
    sources.push_back(art);
  double held = 0;
  const auto copy = [&] {
    document->beginTransaction();
    for (doc::ArtHandle source : sources)
      for (int k = 1; k <= kCopies; ++k) {
        const doc::ArtHandle copy = document->duplicate(source, doc::PaintOrder::kAbove, source);
        if (!written) {
          document->transform(copy, sdk::RealMatrix{1, 0, 0, 1, 3.0 * k, -2.0 * k});
          continue;
        }
        std::vector<sdk::PathSegment> segments = document->segments(source);
        for (sdk::PathSegment& s : segments) s.p.h += k, s.in.h += k, s.out.h += k;
        document->setSegments(copy, 0, segments);
      }
    document->endTransaction();
  };
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    FirstWork(state, WorkKey(state, copy, written ? "/written" : "/moved"), copy);
    state.PauseTiming();
    held = static_cast<double>(HeapInUse() - before);
    // The copy right above a source is its last.
    const doc::ArtHandle copy = document->previousSibling(sources.front());
    const double moved = document->segments(copy)[0].p.h - document->segments(sources.front())[0].p.h;
    if (PathsOf(*document, kSegmentsPerPath) != paths * (kCopies + 1) || moved != (written ? 1.0 : 3.0) * kCopies) {
      state.SkipWithError("the copies were not made and moved");
      break;
    }
    document->undo();
    state.ResumeTiming();
  }
  state.counters["paths"] = static_cast<double>(paths);
  state.counters["bytes_per_copy"] = held / static_cast<double>(paths * kCopies);
}
void BM_MovedCopies(benchmark::State& state) { Copies(state, false); }
void BM_WrittenCopies(benchmark::State& state) { Copies(state, true); }

// ---- Edits on a large document: each should cost the same whatever the document's size.

// Runs `step(document, path)` once per iteration on the scale document, `path` its first path;
// the step answers whether it did its work.
template <typename Step>
void OnFirstPath(benchmark::State& state, const Step& step) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const doc::ArtHandle path = document->firstChild(document->currentLayer());
  for (auto _ : state)
    if (!FirstWork(state, WorkKey(state, step), [&] { return step(*document, path); }))
      return state.SkipWithError("the step did not do its work");
  state.counters["paths"] = static_cast<double>(paths);
}

// One duplicate of one path as an undoable action, as the plug-in's generators make them, then
// undone (not timed) so that the history does not grow without end.
void BM_DuplicateOnePath(benchmark::State& state) {
  OnFirstPath(state, [&](doc::Document& document, doc::ArtHandle path) {
    document.beginTransaction();
    const doc::ArtHandle copy = document.duplicate(path, doc::PaintOrder::kAbove, path);
    document.endTransaction();
    state.PauseTiming();
    const bool done = copy && document.nextSibling(copy) == path;
    document.undo();
    state.ResumeTiming();
    return done;
  });
}

// Renaming one path as an undoable action, then undoing it.
void BM_UndoableAction(benchmark::State& state) {
  OnFirstPath(state, [](doc::Document& document, doc::ArtHandle path) {
    document.beginTransaction();
    document.setName(path, "renamed");
    document.endTransaction();
    const bool done = document.name(path) == "renamed";
    document.undo();
    return done && document.name(path).empty();
  });
}

// A click on one path: the selection replaced by it, and the selection asked for, as the
// plug-in asks on each selection notice.
void BM_SelectOnePath(benchmark::State& state) {
  OnFirstPath(state, [](doc::Document& document, doc::ArtHandle path) {
    document.deselectAll();
    document.setAttributes(path, doc::kArtSelected, doc::kArtSelected);
    const auto selected = document.selectedArt();  // the layer, then the path
    return selected.size() == 2 && selected.back() == path;
  });
}

// A shift-click: three paths far apart (the top, the middle and the bottom of the layer) selected,
// and the selection asked for, in document order.
void BM_SelectThreePaths(benchmark::State& state) {
  const long paths = state.range(0);
  const auto document = OpenPaths(paths);
  const doc::ArtHandle layer = document->currentLayer();
  doc::ArtHandle middle = document->firstChild(layer);
  for (long i = 0; i < paths / 2; ++i) middle = document->nextSibling(middle);
  const doc::ArtHandle chosen[] = {document->lastChild(layer), middle, document->firstChild(layer)};
  const auto select = [&] {
    document->deselectAll();
    for (doc::ArtHandle path : chosen) document->setAttributes(path, doc::kArtSelected, doc::kArtSelected);
    return document->selectedArt().size();
  };
  for (auto _ : state) {
    if (FirstWork(state, WorkKey(state, select), select) != std::size(chosen) + 1)  // the layer first
      return state.SkipWithError("the paths were not selected");
  }
  state.counters["paths"] = static_cast<double>(paths);
}

// `select NAME...` of 1,000 names, every tenth path's of the first 10,000 at either size (the
// same neighbours, so that only the document's size differs), as a scenario names the art it
// works: each name looked up, its art in document order. The first lookup indexes the names
// (FirstWork); after it a name costs what bears it, whatever the document's size.
void BM_SelectByName(benchmark::State& state) {
  const long paths = state.range(0);
  const auto document = host::io::openDocument(PathsFile(paths, true));
  constexpr long kNames = 1000;
  std::vector<std::string> names;
  for (long k = 0; k < kNames; ++k) {
    std::string name = "p";
    name += std::to_string(k * 10);
    names.push_back(std::move(name));
  }
  // As the command does it: every name looked up, then the selection replaced by what they name.
  const auto select = [&] {
    std::vector<doc::ArtHandle> found;
    for (const std::string& name : names) {
      const std::vector<doc::ArtHandle> named = document->findArtByName(name);
      found.insert(found.end(), named.begin(), named.end());
    }
    document->deselectAll();
    for (const doc::ArtHandle art : found) document->setAttributes(art, doc::kArtSelected, doc::kArtSelected);
    return static_cast<long>(found.size());
  };
  for (auto _ : state)
    if (FirstWork(state, WorkKey(state, select), select) != kNames) return state.SkipWithError("a name was not found");
  state.counters["paths"] = static_cast<double>(paths);
  state.counters["per name"] = benchmark::Counter(static_cast<double>(kNames), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}

// ---- The border scenario: open, select all, apply the border filter to every path, save as JSON.
void BM_BorderScenario(benchmark::State& state) {
  const long paths = state.range(0);
  const fs::path& file = PathsFile(paths);
  const fs::path saved = WorkFolder() / "border.json";
  const auto scenario = [&] {
    host::HostApp app{host::HostOptions{}};
    app.attachPlugin(PluginMain);
    if (app.startup() != sdk::kNoError) return false;
    app.setDocument(host::io::openDocument(file));
    gGlobals->initialised = 1;
    app.document()->selectAll();
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
    // The paths are now the border's plug-in art.
    const doc::Document& document = *app.document();
    const bool made = document.type(document.firstChild(document.currentLayer())) == doc::ArtType::kPluginArt;
    host::io::saveDocument(document, saved);
    app.shutdown();
    return made;
  };
  for (auto _ : state)
    if (!FirstWork(state, WorkKey(state, scenario), scenario))
      return state.SkipWithError("the plug-in did not start or the border filter made nothing");
  Report(state, paths, fs::file_size(saved));
}

// ---- A small document whose <use> elements would draw 10^8 anchor points (eight levels of groups,
// each showing the level below ten times), all in one file or each level in a file of its own:
// refused before anything is drawn, as fast in eight files as in one.
const fs::path& UseExpansionFile(long files) {
  static std::map<long, fs::path> made;
  const auto [it, added] = made.try_emplace(files);
  if (!added) return it->second;
  const fs::path folder = WorkFolder() / ("use-expansion-" + std::to_string(files));
  fs::create_directories(folder);
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>";
  const auto name = [](int n) { return std::string("l").append(std::to_string(n)); };
  // Level n, ten times the level below, which `file` holds.
  const auto level = [&](int n, const std::string& file) {
    std::string text = "<g id=\"" + name(n) + "\">";
    for (int i = 0; i < 10; ++i) text += "<use href=\"" + file + "#" + name(n - 1) + "\" x=\"" + std::to_string(i) + "\"/>";
    return text + "</g>";
  };
  const std::string leaf = "<g id=\"l0\"><path d=\"M0 0h1\"/></g>";
  if (files == 1) {
    std::string text = head + leaf;
    for (int n = 1; n <= 8; ++n) text += level(n, "");
    write("document.svg", text + "</defs><use href=\"#l8\"/></svg>");
  } else {
    write("l0.svg", head + leaf + "</defs></svg>");
    for (int n = 1; n < 8; ++n) write(name(n) + ".svg", head + level(n, name(n - 1) + ".svg") + "</defs></svg>");
    write("document.svg", head + level(8, "l7.svg") + "</defs><use href=\"#l8\"/></svg>");
  }
  return it->second = folder / "document.svg";
}

void BM_RefuseUseExpansion(benchmark::State& state) {
  const fs::path& file = UseExpansionFile(state.range(0));
  for (auto _ : state) {
    try {
      host::io::openDocument(file);
      return state.SkipWithError("the document opened");
    } catch (const host::io::FileError& e) {
      if (!std::strstr(e.what(), "anchor points through <use> elements")) return state.SkipWithError(e.what());
    }
  }
}

#define KALEIDON_AT_SCALE(bm) BENCHMARK(bm)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)

KALEIDON_AT_SCALE(BM_BuildPaths);
KALEIDON_AT_SCALE(BM_OpenSvg)->UseManualTime();
KALEIDON_AT_SCALE(BM_OpenJson)->UseManualTime();
KALEIDON_AT_SCALE(BM_SaveSvg)->UseManualTime();
KALEIDON_AT_SCALE(BM_SaveJson)->UseManualTime();
BENCHMARK(BM_RefuseUseExpansion)->ArgName("files")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovedCopies)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WrittenCopies)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DuplicateOnePath)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoableAction)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectOnePath)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectThreePaths)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);


}  // namespace
}  // namespace kaleidon::bench

int main(int argc, char** argv) {
  using namespace kaleidon::bench;
  // The documents here are opened and made in the heap kaleidon-host runs in.
  host::tuneTheHeapForLargeDocuments(argv);
  auto* border = benchmark::RegisterBenchmark("BM_BorderScenario", BM_BorderScenario);
  border->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--border-1m") == 0) {
      border->Arg(1000000);
      std::copy(argv + i + 1, argv + argc, argv + i);
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The documents written at scale take gigabytes.
  std::error_code ignored;
  std::filesystem::remove_all(WorkFolder(), ignored);
  return 0;
}
