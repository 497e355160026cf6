#include "platform/cli/script.h"

#include <new>
#include <optional>

#include "platform/host/app.h"
#include "platform/win/files.h"

namespace host::cli {

std::vector<std::string> splitWords(std::string_view line) {
  // A file name would end at the NUL, and the run would write or read another file.
  if (line.find('\0') != std::string_view::npos) throw CommandError("the line holds a NUL character");
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == '\'') {
      std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) throw CommandError("unterminated ' quote");
      word.append(line.substr(i + 1, end - i - 1));
      i = end;
      inWord = true;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) throw CommandError("unterminated \" quote");
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() && std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos)
          ++i;
        word += line[i];
      }
      inWord = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

namespace {

void runLine(const std::vector<std::string>& words, Session& session) {
  const Command* command = findCommand(words.front());
  if (!command)
    throw CommandError("unknown command \"" + words.front() + "\" (known: " + joinedNames(commandNames()) + ")");
  Arguments args(words.begin() + 1, words.end());
  if (args.size() < command->minArgs || args.size() > command->maxArgs)
    throw CommandError("wrong number of arguments; usage: " + command->usage);
  command->run(session, args);
}

}  // namespace

bool runScript(std::istream& script, const std::string& scriptName, Session& session, std::ostream& errors) {
  std::string line;
  for (int number = 1; !session.quitRequested() && std::getline(script, line); ++number) {
    session.setLine(number);
    std::optional<std::string> failure;
    try {
      std::vector<std::string> words = splitWords(line);
      if (!words.empty()) runLine(words, session);
      session.notifySelectionChange();
    } catch (const std::bad_alloc&) {
      failure = "out of memory";
    } catch (const std::exception& e) {
      // Command, file and document errors all say what went wrong in their own words.
      failure = e.what();
    }
    // Memory ran out in a step of this line: the step was taken back, and the run fails here.
    if (auto outOfMemory = session.app().takeOutOfMemory(); outOfMemory && !failure)
      failure = *outOfMemory + "; the step is undone";
    // A settings folder's lock was refused while this line ran: nothing was written there unlocked,
    // and the run stops before anything else is.
    if (auto refused = win::takeFolderLockRefusal()) failure = failure ? *refused + "; " + *failure : *refused;
    // A step queued by this line or an earlier one failed while this line ran: the cause comes
    // first, then what this line made of it.
    if (const auto& late = session.lateFailure())
      errors << scriptName << ":" << late->line << ": " << late->message << "\n";
    if (failure) errors << scriptName << ":" << number << ": " << *failure << "\n";
    if (failure || session.lateFailure()) return false;
  }
  if (script.bad()) {
    errors << scriptName << ": cannot read the script\n";
    return false;
  }
  return true;
}

}  // namespace host::cli
