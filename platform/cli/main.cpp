// kaleidon-host [--plugin FILE] [--settings DIR] [--host-version N] SCRIPT|-
// kaleidon-host help | -h | --help | --version
// Loads and starts the plug-in, runs the scenario script against the host and shuts the plug-in
// down. Exit status: 0 when every line ran, 1 when a line or the plug-in failed, 2 for bad options.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/cli/commands.h"
#include "platform/cli/script.h"
#include "platform/cli/temporary_folder.h"
#include "platform/host/app.h"
#include "platform/win/files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: kaleidon-host [--plugin FILE] [--settings DIR] [--host-version N] SCRIPT\n"
    "       kaleidon-host help | -h | --help | --version\n";

constexpr char kAbout[] =
    "\n"
    "Runs the scenario SCRIPT (a file, or - for standard input) against the KALEIDON plug-in in a\n"
    "stand-in host: one command a line, words split as a shell splits them, \"#\" starts a comment.\n"
    "The run stops at the first line that fails, with the line and a non-zero exit status (1; 2 for\n"
    "bad options). A script named \"help\" runs as ./help. File names in a scenario are taken from\n"
    "the working folder, not from the scenario's own folder; a file missing there is looked for in the\n"
    "scenario's folder and in the folders above the two, and the message says where it is: the\n"
    "bundled examples run from the project folder (kaleidon-host examples/border.kal).\n"
    "\n"
    "The plug-in's panels and dialogs are worked with the \"panel\" and \"ui\" commands. A control is\n"
    "named by its id, which its dialog template in the project's resources/dialogs/*.dlg gives, or by\n"
    "its text where no other control of the window shows it (ui click 適用); \"ui controls\" lists the\n"
    "controls of a window with their ids, kinds, texts and states. A panel is named by its id, its\n"
    "title or its title's part after \": \"; \"panel show\" opens one that is not open yet by its menu\n"
    "item, as the user does (panel show 'Live ボーダー'), and a tool's by selecting the tool.\n"
    "Windows, tools, filters and effects are named alike: by the title, its part after \": \", or the\n"
    "menu item's text with or without its \"...\"; a name that gives none is answered with the names\n"
    "known.\n"
    "\n"
    "Points on the artwork (drag, tool positions) are in artwork coordinates, in points: x points right\n"
    "and y points up, so an artwork y is the SVG's y negated (the SVG point 10,20 is the artwork point\n"
    "10,-20). The plug-in's alerts and questions are printed on standard error as they are shown, with\n"
    "their kind (and the answer a question got).\n"
    "\n"
    "Options:\n"
    "  --plugin FILE       the plug-in to load (default: the KALEIDON.aip installed with this program)\n"
    "  --settings DIR      the user profile folder, made when missing; the presets and the host's\n"
    "                      preferences stay there (default: a temporary folder, removed at the end)\n"
    "  --host-version N    the host's major version the plug-in sees (default 31)\n"
    "\n"
    "Scenario commands:\n"
    "\n";

struct Options {
  std::optional<fs::path> plugin;
  std::optional<fs::path> settings;
  int hostVersion = 31;
  std::string script;
  bool help = false;
  bool version = false;
};

// Throws std::invalid_argument with the reason.
Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h" || (arg == "help" && argc == 2)) {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--plugin") {
      options.plugin = value();
    } else if (arg == "--settings") {
      options.settings = value();
    } else if (arg == "--host-version") {
      std::string text = value();
      try {
        options.hostVersion = static_cast<int>(host::cli::parseInteger(text, "--host-version"));
      } catch (const host::cli::CommandError& e) {
        throw std::invalid_argument(e.what());
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      throw std::invalid_argument("unknown option " + arg);
    } else if (!options.script.empty()) {
      throw std::invalid_argument("only one script can run");
    } else {
      options.script = arg;
    }
  }
  if (options.script.empty() && !options.help && !options.version) throw std::invalid_argument("no script given");
  return options;
}

// The plug-in beside this program, as in the build's bin/ folder, or where an installation puts it
// (KALEIDON_PLUGIN_FOLDER, relative to the program's folder). Throws std::runtime_error naming both
// places when neither holds one.
fs::path defaultPlugin(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  const fs::path beside = self.parent_path() / "KALEIDON.aip";
  const fs::path installed = (self.parent_path() / KALEIDON_PLUGIN_FOLDER / "KALEIDON.aip").lexically_normal();
  if (fs::exists(beside, ec)) return beside;
  if (fs::exists(installed, ec)) return installed;
  throw std::runtime_error("no plug-in at " + installed.string() + " nor at " + beside.string() +
                           " (--plugin FILE names one)");
}

// The settings folder given, made when it is missing, as a host makes its preferences folder on
// its first run. Throws std::runtime_error saying why it cannot be used.
void prepareSettingsFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
    throw std::runtime_error("the settings folder " + folder.string() + " is a file, not a folder");
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error("cannot make the settings folder " + folder.string() + ": " + ec.message());
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    throw std::runtime_error("cannot write into the settings folder " + folder.string());
}

// Opens the script named, or says on the error stream which whole path was tried and why it cannot
// be read, and where the name is found instead.
bool openScript(const std::string& name, std::ifstream& file) {
  file.open(name);
  if (file) return true;
  // The reason as the system gives it, for the whole path tried.
  const std::string reason = std::generic_category().message(errno);
  std::error_code ec;
  std::cerr << name << ": cannot open the script " << fs::absolute(name, ec).lexically_normal().string() << ": "
            << reason << (fs::exists(name, ec) ? "" : host::cli::whereFound(name, {})) << "\n";
  return false;
}

// The host's options for a run: the plug-in, and the settings folder given (made when missing) or
// `temporarySettings`, made for the run.
host::HostOptions hostOptionsFor(const Options& options, const char* argv0,
                                 std::optional<kaleidon::host::cli::TemporaryFolder>& temporarySettings) {
  if (options.settings) {
    prepareSettingsFolder(*options.settings);
  } else {
    temporarySettings.emplace("kaleidon-settings");
  }
  host::HostOptions hostOptions;
  hostOptions.pluginPath = options.plugin ? *options.plugin : defaultPlugin(argv0);
  hostOptions.userProfileDir = options.settings ? *options.settings : temporarySettings->path();
  // Panel positions and remembered answers persist with the settings folder, as a host keeps them.
  hostOptions.preferencesFile = hostOptions.userProfileDir / "Host Preferences.json";
  hostOptions.hostMajorVersion = options.hostVersion;
  return hostOptions;
}

int run(const Options& options, const char* argv0) {
  std::ifstream file;
  if (options.script != "-" && !openScript(options.script, file)) return 1;
  std::istream& script = options.script == "-" ? std::cin : file;
  std::string scriptName = options.script == "-" ? "<stdin>" : options.script;

  std::optional<kaleidon::host::cli::TemporaryFolder> temporarySettings;
  const host::HostOptions hostOptions = hostOptionsFor(options, argv0, temporarySettings);
  host::HostApp app(hostOptions);
  // The plug-in's alerts and questions come up on standard error as it shows them; standard output
  // stays the script's.
  app.alerts().setShown([](const host::AlertRecord& alert) {
    std::cerr << "alert (" << alert.kind << (alert.answer.empty() ? "" : ", answered " + alert.answer)
              << "): " << alert.text << "\n";
  });
  try {
    app.loadPlugin();
  } catch (const std::exception& e) {
    std::cerr << hostOptions.pluginPath.string() << ": cannot load the plug-in: " << e.what() << "\n";
    return 1;
  }
  if (sdk::ErrorCode code = app.startup()) {
    std::cerr << hostOptions.pluginPath.string() << ": the plug-in failed to start (" << host::cli::errorCodeText(code) << ")\n";
    return 1;
  }
  host::cli::Session session(app, options.script == "-" ? fs::path() : fs::path(options.script).parent_path());
  // A settings folder's lock refused while the plug-in started, or while it shut down: nothing was
  // written there unlocked, and the run fails.
  const auto refusal = [&] {
    const std::optional<std::string> refused = win::takeFolderLockRefusal();
    if (refused) std::cerr << "kaleidon-host: " << *refused << "\n";
    return refused.has_value();
  };
  bool ok = !refusal() && host::cli::runScript(script, scriptName, session, std::cerr);
  if (app.pluginRunning()) {
    if (sdk::ErrorCode code = app.shutdown()) {
      std::cerr << scriptName << ": the plug-in failed to shut down (" << host::cli::errorCodeText(code) << ")\n";
      ok = false;
    }
  }
  if (refusal()) ok = false;
  // Where the run's files went, for the person at the terminal; a script's own output stays clean.
  if (const std::string written = session.writtenSummary(); !written.empty() && isatty(STDERR_FILENO))
    std::cerr << "kaleidon-host: " << written << "\n";
  return ok ? 0 : 1;
}


}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "kaleidon-host: " << e.what() << "\n" << kUsage << "Run kaleidon-host --help for the scenario commands.\n";
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << kAbout << host::cli::commandHelp();
    return 0;
  }
  if (options.version) {
    std::cout << "kaleidon-host " << KALEIDON_VERSION << "\n";
    return 0;
  }
  host::tuneTheHeapForLargeDocuments(argv);
  try {
    return run(options, argv[0]);
  } catch (const std::exception& e) {
    std::cerr << "kaleidon-host: " << e.what() << "\n";
    return 1;
  }
}
