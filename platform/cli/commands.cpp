/*
 * Keeps the command-line host's command registry and the helpers that commands share.
 * registerCommand fills a table, often from static objects in other files, and the table is looked
 * up by name and rendered as grouped, wrapped help. Session methods find the open document,
 * resolve file names with hints when a file is missing, record written files for a closing
 * summary, and tell the plug-in about selection changes. Parsers and lookups throw CommandError
 * with messages that name what was expected or what is known, and plug-in error codes are shown as
 * four characters when all are printable.
 */
#include "platform/cli/commands.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/utf.h"

namespace host::cli {

namespace {

// A function-local table, so that registrations from other files' static objects find it built.
std::map<std::string, Command, std::less<>>& commandTable() {
  // std::less<> makes the map transparent, so findCommand can look up a string_view without
  // building a std::string.
  static std::map<std::string, Command, std::less<>> table;
  return table;
}

// from_chars must consume the whole text: empty text, trailing characters as in "12 " or "3x", and
// out-of-range values all throw CommandError naming the field and the expected kind.
template <typename Number>
Number parseNumber(const std::string& text, std::string_view what, std::string_view kind) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw CommandError(std::string(what) + " must be " + std::string(kind) + ", not \"" + text + "\"");
  return value;
}

}  // namespace

// Throws rather than returning null, so commands can use the reference directly.
doc::Document& Session::document() const {
  doc::Document* document = app_.document();
  if (!document) throw CommandError("no document is open (use \"open FILE\" or \"new\" first)");
  return *document;
}

// The plug-in is told only when the same document stays open and its selected art differs from the
// last walk; opening, closing or switching documents just records the new state.
void Session::notifySelectionChange() {
  const doc::Document* document = app_.document();
  // Nothing changed at all: no walk of a large document for its selection.
  if (document == selectionDocument_ && (document == nullptr || document->revision() == selectionRevision_)) return;
  // A revision of 0 stands for no document.
  const uint64_t revision = document != nullptr ? document->revision() : 0;
  std::vector<sdk::ArtHandle> selection = document != nullptr ? document->selectedArt() : std::vector<sdk::ArtHandle>{};
  // A document just opened or made was announced as such.
  const bool changed = document != nullptr && document == selectionDocument_ && selection != selection_;
  if (changed) app_.notify(kArtSelectionChangedNotifier);
  // The state after the notification: what the plug-in did when told is not told again. A plug-in
  // that changed nothing when told left the selection as it was, which is not walked again.
  selectionDocument_ = app_.document();
  selectionRevision_ = selectionDocument_ != nullptr ? selectionDocument_->revision() : 0;
  // If the notification left the document and its revision as they were, the selection already
  // walked is kept; otherwise it is walked again.
  const bool untouched = selectionDocument_ == document && selectionRevision_ == revision;
  selection_ = untouched ? std::move(selection)
               : selectionDocument_ != nullptr ? selectionDocument_->selectedArt() : std::vector<sdk::ArtHandle>{};
}

// The error_code overloads keep filesystem failures from throwing anything but the CommandError,
// whose message gives the normalized absolute path plus whereFound's hint.
std::filesystem::path Session::existingFile(const std::string& name) const {
  namespace fs = std::filesystem;
  const fs::path file = resolvePath(name);
  std::error_code ec;
  if (fs::exists(file, ec)) return file;
  throw CommandError(name + ": cannot open the file: there is no " + fs::absolute(file, ec).lexically_normal().string() +
                     " (file names are taken from the working folder)" + whereFound(file, scriptFolder_));
}

// Only the parent folder has to exist; a bare name with no folder is always accepted.
std::filesystem::path Session::fileToWrite(const std::string& name) const {
  namespace fs = std::filesystem;
  const fs::path file = resolvePath(name);
  const fs::path folder = file.parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return file;
  throw CommandError(name + ": the folder does not exist: there is no " +
                     fs::absolute(folder, ec).lexically_normal().string() +
                     " (file names are taken from the working folder)" + whereFound(folder, scriptFolder_));
}

// Gives hints only for relative names. The scenario's folder (working folder joined with
// scriptFolder) is tried first, then each folder above the working folder, then each folder above
// the scenario's. From /a/b it tries /a and then /; the loop ends at the root, which has no
// relative part.
std::string whereFound(const std::filesystem::path& name, const std::filesystem::path& scriptFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (name.empty() || name.is_absolute()) return "";
  const fs::path working = fs::current_path(ec);
  if (ec) return "";
  const fs::path scenario = (working / scriptFolder).lexically_normal();
  if (scenario != working && fs::exists(scenario / name, ec))
    return "; the scenario's folder has " + (scenario / name).string();
  // The folders above the working folder, then those above the scenario's.
  for (const fs::path& from : {working, scenario}) {
    for (fs::path folder = from; folder.has_relative_path(); ) {
      folder = folder.parent_path();
      if (folder != working && fs::exists(folder / name, ec))
        return "; from " + folder.string() + " it is " + (folder / name).lexically_normal().string() + ": run from there";
    }
  }
  return "";
}

// Repeated writes of one file are recorded once, so the summary counts distinct files.
void Session::noteWritten(const std::filesystem::path& file) {
  if (std::find(written_.begin(), written_.end(), file) == written_.end()) written_.push_back(file);
}

// Files that can no longer be sized add no bytes but still count as written.
std::string Session::writtenSummary() const {
  if (written_.empty()) return "";
  std::uintmax_t bytes = 0;
  std::vector<std::string> folders;
  for (const std::filesystem::path& file : written_) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec) bytes += size;
    const std::string folder = file.has_parent_path() ? file.parent_path().string() + "/" : "./";
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  std::string amount;
  if (bytes < 1000) {
    amount = std::to_string(bytes) + " bytes";
  } else {
    const char* units[] = {"kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // Decimal units. The 999.95 threshold moves to the next unit any value that would print as
    // 1000.0: 999,960 bytes is 999.96 kB and prints as 1.0 MB. Sizes past TB stay in TB.
    for (; value >= 999.95 && unit + 1 < std::size(units); ++unit) value /= 1000;
    // "." whatever the locale, as every number the host writes.
    char digits[32];
    amount.assign(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1).ptr);
    (amount += ' ') += units[unit];
  }
  // Names up to three folders: "a and b", "a, b and c", or "a, b, c and 2 more folders" for five.
  constexpr std::size_t kFoldersNamed = 3;
  std::string where;
  for (std::size_t i = 0; i < folders.size() && i < kFoldersNamed; ++i) {
    const bool last = i + 1 == folders.size();
    where += i == 0 ? "" : last ? " and " : ", ";
    where += folders[i];
  }
  if (folders.size() > kFoldersNamed) where += " and " + std::to_string(folders.size() - kFoldersNamed) + " more folders";
  const std::size_t count = written_.size();
  return "wrote " + std::to_string(count) + (count == 1 ? " file (" : " files (") + amount + ") in " + where;
}

// The name is copied before the move because the key and the command are moved in one call, whose
// argument order is unspecified. A duplicate name throws.
void registerCommand(Command command) {
  std::string name = command.name;
  if (!commandTable().emplace(std::move(name), std::move(command)).second)
    throw std::logic_error("kaleidon-host command registered twice");
}

// The pointer stays valid across later registrations, since std::map nodes do not move.
const Command* findCommand(std::string_view name) {
  auto it = commandTable().find(name);
  return it == commandTable().end() ? nullptr : &it->second;
}

// Names come out sorted, as the map keeps them.
std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const auto& [name, command] : commandTable()) names.push_back(name);
  return names;
}

// Groups appear in CommandGroup order, and kHeadings is indexed by the group's integer value, so
// the two orders must match.
std::string commandHelp() {
  static constexpr const char* kHeadings[] = {"Documents",
                                              "The user's answers to the host's dialogs (queued before them)",
                                              "Menus, actions and the filter",
                                              "Tools",
                                              "Live effects",
                                              "Panels and the plug-in's dialogs",
                                              "Symbols and the view",
                                              "What the host tells the plug-in",
                                              "Other"};
  constexpr std::size_t kColumn = 38, kWidth = 100;
  std::map<CommandGroup, std::vector<const Command*>> groups;
  for (const auto& [name, command] : commandTable()) groups[command.group].push_back(&command);
  std::string text;
  for (const auto& [group, commands] : groups) {
    text += std::string(text.empty() ? "" : "\n") + kHeadings[static_cast<int>(group)] + ":\n";
    for (const Command* command : commands) {
      // A command without help lines shows its usage with no description.
      const std::vector<HelpLine> lines = command->help.empty() ? std::vector<HelpLine>{{command->usage, ""}} : command->help;
      for (const HelpLine& line : lines) {
        text += "  " + line.form;
        std::size_t at = 2 + line.form.size();
        // A form reaching column 36 or beyond pushes its description to the next line: a
        // 40-character form ends at 42, so the text starts on a new line at column 38.
        if (!line.what.empty() && at + 2 > kColumn) {
          text += "\n";
          at = 0;
        }
        // The words of what it does in a column of their own, wrapped at the width.
        for (std::size_t start = 0, first = 1; start < line.what.size(); first = 0) {
          std::size_t end = line.what.find(' ', start);
          if (end == std::string::npos) end = line.what.size();
          const std::size_t word = end - start;
          if (first || at + 1 + word > kWidth) {
            if (!first) text += '\n';
            text.append(kColumn - (first ? at : 0), ' ');
            at = kColumn;
          } else {
            text += ' ';
            ++at;
          }
          text.append(line.what, start, word);
          at += word;
          start = end + 1;
        }
        text += "\n";
      }
    }
  }
  return text;
}

// An empty list gives "none", so error messages never end in an empty list.
std::string joinedNames(const std::vector<std::string>& names, bool quoted) {
  std::string text;
  for (const auto& name : names) {
    if (!text.empty()) text += ", ";
    if (quoted) text += '"';
    text += name;
    if (quoted) text += '"';
  }
  return text.empty() ? "none" : text;
}

// send runs inside userAction; why, when given, appends an explanation of the answer.
void runPluginAction(Session& session, const std::string& what, const std::function<int32_t()>& send,
                     const std::function<std::string(int32_t)>& why) {
  sdk::ErrorCode result = sdk::kNoError;
  session.app().userAction([&] { result = send(); });
  if (result != sdk::kNoError)
    throw CommandError(what + ": the plug-in answered " + errorCodeText(result) + (why ? why(result) : ""));
}

void checkAnswer(const std::string& what, int32_t result) {
  if (result != sdk::kNoError) throw CommandError(what + ": the plug-in answered " + errorCodeText(result));
}

// Cuts at the first ": " only, so "Filter: Twirl" gives "Twirl".
std::string_view shortTitle(std::string_view title) {
  const std::size_t colon = title.find(": ");
  return colon == std::string_view::npos ? title : title.substr(colon + 2);
}

// "Wave" therefore matches "Wave...", and "Twirl" matches "Filter: Twirl".
bool namesTitle(std::string_view name, std::string_view title) {
  // A menu item's text ends in "..." where it opens a dialog; the name of what it does does not.
  const std::string_view plain = title.ends_with("...") ? title.substr(0, title.size() - 3) : title;
  return name == title || name == shortTitle(title) || name == plain;
}

// Matches the internal name or any form of the displayed title. When none matches, the loop has
// gathered every filter for the message.
sdk::FilterHandle filterNamed(Session& session, const std::string& name) {
  const Effects& effects = session.app().effects();
  std::vector<std::string> known;
  for (const FilterRecord& filter : effects.filters()) {
    const std::string title = platformTextForDisplay(filter.title);
    if (filter.name == name || namesTitle(name, title)) return effects.filterNamed(filter.name);
    known.push_back("\"" + title + "\" (" + filter.name + ")");
  }
  throw CommandError("no filter named \"" + name + "\" (known: " + joinedNames(known) + ")");
}

sdk::LiveEffectHandle liveEffectNamed(Session& session, const std::string& name) {
  const Effects& effects = session.app().effects();
  std::vector<std::string> known;
  for (const LiveEffectRecord& effect : effects.liveEffects()) {
    std::vector<std::string> titles;
    if (!effect.title.empty()) titles.push_back(platformTextForDisplay(effect.title));
    for (const LiveEffectMenuRecord& item : effect.menuItems) titles.push_back(platformTextForDisplay(item.title));
    if (effect.name == name || std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
          return namesTitle(name, title);
        }))
      return effects.liveEffectNamed(effect.name);
    // An effect with titles is listed by its last one, a menu item's title if it has any.
    known.push_back(titles.empty() ? effect.name : "\"" + titles.back() + "\" (" + effect.name + ")");
  }
  throw CommandError("no live effect named \"" + name + "\" (known: " + joinedNames(known) + ")");
}

// Reads the four bytes from the most significant down; any byte outside printable ASCII gives the
// decimal number instead, so 65 prints as "65".
std::string errorCodeText(int32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xff);
    if (c < 0x20 || c > 0x7e) return std::to_string(code);
    text += c;
  }
  return "'" + text + "'";
}

double parseReal(const std::string& text, std::string_view what) {
  return parseNumber<double>(text, what, "a number");
}

long long parseInteger(const std::string& text, std::string_view what) {
  return parseNumber<long long>(text, what, "an integer");
}

}  // namespace host::cli
