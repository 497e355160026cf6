// A scenario script run against the loaded plug-in, as kaleidon-host runs it: filters, tools,
// effects, dialogs, undo and redo with whatever numbers the input holds (the seeds are the bundled
// examples; the dictionary brings huge, tiny and non-finite numbers). A failing line ends the script
// with its error, as it may. What may not happen: a crash, a hang, a sanitizer report, a document
// that no longer saves as JSON or SVG for a number that is not finite, or a plug-in that fails to shut
// down.
//
// Each input gets a fresh host, settings folder and working folder holding a copy of examples/*.svg,
// and a fresh window system: no dialog step queued by one input, no window, message, key or clock
// of it, is left for the next (a step left queued would run against a Session that is gone). So
// an input run again gives the same result, and the target holds it to that: an input run twice in
// a row (as libFuzzer runs one again to look for leaks) must end with the same errors and document.
// Lines that would write outside that folder, or anywhere the run does not need, are left out:
// every save, dump, render and snapshot, folder answers, and any word with "..", a leading "/" or a
// "~".
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/cli/script.h"
#include "platform/cli/temporary_folder.h"
#include "platform/host/app.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/svg_writer.h"
#include "platform/win/files.h"
#include "platform/win/window.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::host::cli::TemporaryFolder;

fs::path gPlugin;
fs::path gExamples;

bool keeps(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  for (const char* dropped : {"save", "dump", "render", "folder", "quit"})
    if (words[0] == dropped) return false;
  for (const std::string& word : words) {
    if (word == "render" || word.starts_with("snapshot=") || word.find("..") != std::string::npos ||
        word.starts_with("/") || word.starts_with("~"))
      return false;
  }
  return true;
}

// The lines of `text` the run keeps.
std::string kept(std::string_view text) {
  std::string script;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    try {
      if (keeps(host::cli::splitWords(line))) script.append(line).append("\n");
    } catch (const host::cli::CommandError&) {
    }
  }
  return script;
}

[[noreturn]] void finding(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), detail.c_str());
  std::abort();
}

// The window system and the file locks as a new process has them; nothing of an earlier input
// reaches this one.
void startClean() {
  win::resetSystem();
  win::takeFolderLockRefusal();
}

// `text` with every `folder` in it written as "WORK", so that runs in other folders compare.
std::string withoutFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
    text.replace(at, folder.size(), "WORK");
  return text;
}

// The last input and what it ended with: the errors and the document as JSON.
std::string gLastScript;
std::string gLastResult;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The plug-in is built beside the target; the examples are the project's, found from the working
  // folder scripts/fuzz runs in.
  gPlugin = fs::read_symlink("/proc/self/exe").parent_path() / "KALEIDON.aip";
  gExamples = fs::absolute("examples");
  // The plug-in holds code the fuzzer counts coverage in (libraries other targets instrument):
  // it stays loaded, so that each host's unloading leaves those counters in place.
  if (dlopen(gPlugin.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) finding("cannot load the plug-in", dlerror());
  (void)argc;
  (void)argv;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script = kept(std::string_view(reinterpret_cast<const char*>(data), size));
  if (script.empty()) return 0;
  startClean();
  const TemporaryFolder work("kaleidon-scenario-fuzz");
  fs::create_directories(work.path() / "examples");
  fs::create_directories(work.path() / "settings");
  for (const fs::directory_entry& entry : fs::directory_iterator(gExamples))
    if (entry.path().extension() == ".svg") fs::copy_file(entry.path(), work.path() / "examples" / entry.path().filename());
  const fs::path before = fs::current_path();
  fs::current_path(work.path());

  host::HostOptions options;
  options.pluginPath = gPlugin;
  options.userProfileDir = work.path() / "settings";
  std::string result;
  {
    host::HostApp app(options);
    app.loadPlugin();
    if (app.startup() != sdk::kNoError) finding("the plug-in failed to start", "");
    host::cli::Session session(app);
    std::istringstream lines(script);
    std::ostringstream errors;
    host::cli::runScript(lines, "fuzz.kal", session, errors);
    result = errors.str();
    if (const host::doc::Document* document = app.document()) {
      try {
        result += host::io::writeJson(*document);
        host::io::writeSvg(*document);
      } catch (const host::io::FileError& e) {
        // A save may refuse art nested too deep and the like, never a number gone astray.
        if (std::string_view(e.what()).find("not a finite number") != std::string_view::npos)
          finding("the document no longer saves", e.what());
        result += e.what();
      }
    }
    if (app.pluginRunning() && app.shutdown() != sdk::kNoError) finding("the plug-in failed to shut down", errors.str());
  }
  fs::current_path(before);
  startClean();
  result = withoutFolder(std::move(result), work.path().string());
  if (script == gLastScript && result != gLastResult)
    finding("the same input ended otherwise when run again", "--- first\n" + gLastResult + "\n--- again\n" + result);
  gLastScript = script;
  gLastResult = std::move(result);
  return 0;
}
