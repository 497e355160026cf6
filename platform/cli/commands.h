// The scenario commands of kaleidon-host. Every file of the command-line host adds its own
// commands with a static CommandRegistration; the script runner looks a line's first word up here,
// and `kaleidon-host help` lists them by group with their help lines.
//
//   static const host::cli::CommandRegistration kPanel{{
//       "panel", "panel open|click NAME...", 1, host::cli::kAnyCount,
//       [](host::cli::Session& session, const host::cli::Arguments& args) { ... },
//       host::cli::CommandGroup::kPanels,
//       {{"panel open NAME...", "opens the panels"}, {"panel click NAME", "clicks ..."}}}};
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/types.h"
#include "platform/win/types.h"

namespace host {
class HostApp;
namespace doc {
class Document;
}
}  // namespace host

namespace host::cli {

// A command throws this for a bad argument or a failed operation. The runner stops the script and
// reports "FILE:LINE: MESSAGE" with a non-zero exit.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For a relative file name the working folder lacks, where it is found instead: in the scenario's
// folder ("; the scenario's folder has PATH"), else in the nearest folder above the working folder
// or above the scenario's folder ("; from FOLDER it is PATH: run from there"); "" where it is not.
std::string whereFound(const std::filesystem::path& name, const std::filesystem::path& scriptFolder);

// What the commands of one run share.
class Session {
 public:
  // `scriptFolder`: the folder of the scenario being run (empty for standard input), named in the
  // message for a missing file that lies there.
  explicit Session(HostApp& app, std::filesystem::path scriptFolder = {})
      : app_(app), scriptFolder_(std::move(scriptFolder)) {}
  HostApp& app() const { return app_; }
  // The open document; throws CommandError when there is none.
  doc::Document& document() const;

  // A file named in the script: relative names are taken from the working folder.
  static std::filesystem::path resolvePath(const std::string& name) { return std::filesystem::path(name); }
  // A file the script reads: resolvePath(name) when it exists; otherwise throws CommandError with
  // the whole path it tried and where it is found instead (whereFound).
  std::filesystem::path existingFile(const std::string& name) const;
  // A file the script writes: resolvePath(name) when its folder exists; otherwise throws
  // CommandError with the whole folder it tried and where it is found instead (whereFound).
  std::filesystem::path fileToWrite(const std::string& name) const;

  // Set by "quit": the runner reads no further line.
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // The script line running now (set by the runner; 0 outside a script).
  int line() const { return line_; }
  void setLine(int line) { line_ = line; }
  // A failure of work that ran after the line that asked for it (a queued dialog step): the run
  // stops after the current line and reports `message` at `line`. The first one counts.
  void failLater(int line, std::string message) {
    if (!lateFailure_) lateFailure_ = LateFailure{line, std::move(message)};
  }
  struct LateFailure {
    int line = 0;
    std::string message;
  };
  const std::optional<LateFailure>& lateFailure() const { return lateFailure_; }

  // Tells the plug-in when the open document's selection is not what it was after the last line,
  // as a host does whatever changed it: a command or the plug-in. The runner calls it after each line.
  void notifySelectionChange();

  // The window the ui commands work on ("ui target"): a template id or a caption; empty for the
  // active window.
  std::string& uiTarget() { return uiTarget_; }

  // The files the commands wrote, for the closing line of the run.
  void noteWritten(const std::filesystem::path& file);
  // "wrote 3 files (2.4 MB) in out/ and ./", or "" when nothing was written.
  std::string writtenSummary() const;

 private:
  HostApp& app_;
  std::filesystem::path scriptFolder_;
  bool quit_ = false;
  int line_ = 0;
  std::optional<LateFailure> lateFailure_;
  std::string uiTarget_;
  // The selection the plug-in was last told of, with its document and the document's revision then.
  const doc::Document* selectionDocument_ = nullptr;
  uint64_t selectionRevision_ = 0;
  std::vector<sdk::ArtHandle> selection_;
  std::vector<std::filesystem::path> written_;
};

using Arguments = std::vector<std::string>;
using CommandFn = std::function<void(Session&, const Arguments&)>;

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// The headings of `kaleidon-host help`, in the order it shows them.
enum class CommandGroup { kDocuments, kAnswers, kPlugin, kTools, kEffects, kPanels, kSymbols, kHostEvents, kOther };

// One line of the help: a form of the command and what it does.
struct HelpLine {
  std::string form;  // "save FILE.svg|FILE.png|FILE.json"
  std::string what;  // "writes the document"
};

struct Command {
  std::string name;   // the first word of the line
  std::string usage;  // shown when the argument count is wrong, e.g. "select all|none|NAME..."
  std::size_t minArgs = 0;
  std::size_t maxArgs = kAnyCount;
  CommandFn run;
  CommandGroup group = CommandGroup::kOther;
  std::vector<HelpLine> help = {};  // none: the help shows the usage
};

// Adds a command; a second command with the same name is a programming error (std::logic_error).
void registerCommand(Command command);
// The registered command with that name, or null.
const Command* findCommand(std::string_view name);
// Every registered command name, sorted (for the "unknown command" message).
std::vector<std::string> commandNames();
// Every command's help lines under the heading of its group, in the order of CommandGroup.
std::string commandHelp();
// `names` joined by ", ", for the messages that list what is known; `quoted` puts each in quotes.
std::string joinedNames(const std::vector<std::string>& names, bool quoted = false);

struct CommandRegistration {
  explicit CommandRegistration(Command command) { registerCommand(std::move(command)); }
};

// A title's part after its first ": " ("Live ボーダー" for "KALEIDON6: Live ボーダー"), or the whole
// title. A window, panel, tool, filter or effect is named by its title, by this part of it or by
// its menu item's text, alike in every command.
std::string_view shortTitle(std::string_view title);
// Whether `name` is the title, its short title or, for a menu item's text, the text without the
// "..." it ends in.
bool namesTitle(std::string_view name, std::string_view title);

// A host error code as its four characters in quotes ('EPN '), or as a number.
std::string errorCodeText(int32_t code);
// Throws CommandError with `what` and the code when the plug-in answered an error.
void checkAnswer(const std::string& what, int32_t result);
// Runs `send` (which answers a host error code) as one user action, one undo step; throws
// CommandError with `what`, the code and what `why` tells of it when the plug-in answers an error.
void runPluginAction(Session& session, const std::string& what, const std::function<int32_t()>& send,
                     const std::function<std::string(int32_t)>& why = {});

// The filter, or the live effect, that `name` names: its registered name, or the text of its menu
// item or that text's short title. Throws CommandError listing the known names where none is so.
sdk::FilterHandle filterNamed(Session& session, const std::string& name);
sdk::LiveEffectHandle liveEffectNamed(Session& session, const std::string& name);

// The plug-in's tool that `name` names (its name, its title or its short title), or null.
sdk::ToolHandle toolNamed(Session& session, const std::string& name);

// The platform window of the open panel that `name` names as the "panel" commands take it, or null.
win::Window panelWindow(Session& session, const std::string& name);

// Argument helpers that throw CommandError naming the argument when the text is not a number.
double parseReal(const std::string& text, std::string_view what);
long long parseInteger(const std::string& text, std::string_view what);

}  // namespace host::cli
