// kaleidon-gallery [--host FILE] [FOLDER]
// kaleidon-gallery -h | --help | --version
// Runs every scenario FOLDER/examples/*.kal (FOLDER: the project folder, by default the working
// folder) with kaleidon-host, in name order, and writes FOLDER/out/index.html, the gallery of what
// the runs wrote into out/. Stops at the first scenario that fails. Exit status: 0 when every
// scenario ran and the page was written, 1 otherwise, 2 for bad options.
//
// Each run works in a folder of its own that links every entry of FOLDER but out/, and has an empty
// out/: the scenario names its files as it would in FOLDER, and what that out/ holds afterwards is
// exactly what this run wrote, whatever earlier runs left in FOLDER/out. It is then copied there.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cli/temporary_folder.h"
#include "platform/gallery/page.h"
#include "platform/win/files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: kaleidon-gallery [--host FILE] [FOLDER]\n"
    "       kaleidon-gallery -h | --help | --version\n";

constexpr char kAbout[] =
    "\n"
    "Runs every scenario FOLDER/examples/*.kal with kaleidon-host, in name order, and writes\n"
    "FOLDER/out/index.html, the gallery of what the runs wrote into FOLDER/out: each example's picture\n"
    "and panel, captioned with its scenario's first comment, with links to its files. FOLDER is the\n"
    "project folder, by default the working folder; each scenario runs from a folder that shows\n"
    "FOLDER's files, so it names them as from FOLDER (examples/border.svg, out/border.png). Stops at\n"
    "the first scenario that fails. Exit status: 0 when every scenario ran and the page was written,\n"
    "1 otherwise, 2 for bad options.\n"
    "\n"
    "Options:\n"
    "  --host FILE   the kaleidon-host to run (default: the one beside this program)\n";

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  fs::path host;
  fs::path folder = ".";
  bool help = false;
  bool version = false;
};

// Throws std::invalid_argument with the reason.
Options parseOptions(int argc, char** argv) {
  Options options;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--host") {
      if (i + 1 >= argc) throw std::invalid_argument("--host needs a value");
      options.host = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw std::invalid_argument("unknown option " + arg);
    } else if (folderGiven) {
      throw std::invalid_argument("only one folder can be given");
    } else {
      options.folder = arg;
      folderGiven = true;
    }
  }
  return options;
}

// The kaleidon-host built beside this program.
fs::path defaultHost(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0);
  return self.parent_path() / "kaleidon-host";
}

// The scenarios of `examples`, in the order of their names ("b" before "b-extra").
std::vector<fs::path> scenarios(const fs::path& examples) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(examples))
    if (entry.path().extension() == ".kal" && entry.is_regular_file()) found.push_back(entry.path());
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.stem().string() < b.stem().string(); });
  return found;
}

// Runs `host` on `scenario` (relative to `workFolder`) there; answers how it ended, "" for success.
std::string runHost(const fs::path& host, const fs::path& workFolder, const std::string& scenario) {
  const std::string program = host.string();
  char* const args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(scenario.c_str()), nullptr};
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = fork();
  if (child < 0) throw Failure("cannot start " + program);
  if (child == 0) {
    if (chdir(workFolder.c_str()) == 0) execv(program.c_str(), args);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure("lost " + program + " while it ran");
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return "";
    if (WEXITSTATUS(status) == 127) return "could not run " + program;
    return "kaleidon-host ended with exit status " + std::to_string(WEXITSTATUS(status));
  }
  return "kaleidon-host was ended by signal " + std::to_string(WTERMSIG(status));
}

// Copies `from` to `to` through the host's writer: a new temporary file beside `to`, synced and
// renamed over it, so that a link planted at `to` is replaced, never written through, and a
// reader never finds half a file.
void copyFile(const fs::path& from, const fs::path& to) {
  int error = 0;
  const int in = win::openRegularFile(from, error);
  if (in < 0) throw Failure(from.string() + ": cannot read the file: " + win::fileErrorText(error));
  win::FileReplacement file(to);
  bool readable = true;
  bool written = file.ready();
  char block[1 << 16];
  while (written) {
    const ssize_t got = ::read(in, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    readable = got >= 0;
    if (got <= 0) break;
    written = file.write(std::string_view(block, static_cast<std::size_t>(got)));
  }
  ::close(in);
  if (!readable) throw Failure(from.string() + ": cannot read the file");
  if (!written || !file.commit()) throw Failure(to.string() + ": cannot write the file: " + win::fileErrorText(file.error()));
}

// Runs one scenario in `workFolder` and copies what it wrote into `out`; answers those files.
std::vector<std::string> runExample(const fs::path& host, const fs::path& project, const fs::path& scenario,
                                    const fs::path& workFolder, const fs::path& out) {
  fs::create_directory(workFolder);
  for (const fs::directory_entry& entry : fs::directory_iterator(project))
    if (entry.path().filename() != "out") fs::create_symlink(entry.path(), workFolder / entry.path().filename());
  const fs::path written = workFolder / "out";
  fs::create_directory(written);

  const std::string relative = (fs::path("examples") / scenario.filename()).string();
  std::cout << "== " << relative << std::endl;
  const std::string outcome = runHost(host, workFolder, relative);

  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(written)) {
    if (!entry.is_regular_file()) continue;
    copyFile(entry.path(), out / entry.path().filename());
    files.push_back(entry.path().filename().string());
  }
  if (!outcome.empty()) throw Failure(relative + ": " + outcome);
  std::sort(files.begin(), files.end());
  return files;
}

// Writes the page through the host's writer, so that a reader never sees half a page.
void writePage(const fs::path& page, const std::string& html) {
  win::FileReplacement file(page);
  if (!file.write(html) || !file.commit())
    throw Failure(page.string() + ": cannot write the page: " + win::fileErrorText(file.error()));
}

int run(const Options& options, const char* argv0) {
  const fs::path project = fs::absolute(options.folder).lexically_normal();
  const fs::path host = options.host.empty() ? defaultHost(argv0) : fs::absolute(options.host);
  if (!fs::is_regular_file(host)) throw Failure(host.string() + ": no kaleidon-host there");
  const fs::path examples = project / "examples";
  if (!fs::is_directory(examples)) throw Failure(examples.string() + ": no such folder");
  const fs::path out = project / "out";
  fs::create_directories(out);

  const kaleidon::host::cli::TemporaryFolder runs("kaleidon-gallery");
  std::vector<gallery::Example> gallery;
  for (const fs::path& scenario : scenarios(examples)) {
    gallery::Example example;
    example.name = scenario.stem().string();
    example.scenario = "../examples/" + gallery::urlPath(scenario.filename().string());
    std::ifstream text(scenario, std::ios::binary);
    example.caption = gallery::captionOf(text);
    example.files = runExample(host, project, scenario, runs.path() / std::to_string(gallery.size()), out);
    gallery.push_back(std::move(example));
  }
  writePage(out / "index.html", gallery::galleryPage(gallery));
  std::cout << "The gallery is " << (out / "index.html").string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "kaleidon-gallery: " << e.what() << "\n" << kUsage << "Run kaleidon-gallery --help for more.\n";
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << kAbout;
    return 0;
  }
  if (options.version) {
    std::cout << "kaleidon-gallery " << KALEIDON_VERSION << "\n";
    return 0;
  }
  try {
    return run(options, argv[0]);
  } catch (const std::exception& e) {
    std::cerr << "kaleidon-gallery: " << e.what() << "\n";
    return 1;
  }
}
