// Running a scenario script: one command a line, words split as a shell splits them, "#" starting
// a comment.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/commands.h"

namespace host::cli {

// The words of one line. Single quotes keep everything, double quotes let a backslash escape
// '"', '\\', '$' and '`', and a backslash outside quotes keeps the next character. A "#" at the
// start of a word ends the line. Throws CommandError for an unterminated quote or a NUL character.
std::vector<std::string> splitWords(std::string_view line);

// Runs the script until its end, "quit" or the first failing line, which is reported on `errors`
// as "SCRIPT:LINE: MESSAGE"; a queued step that fails stops the run after the line it ran in, and
// is reported at the line that queued it. Answers whether every line and step ran.
bool runScript(std::istream& script, const std::string& scriptName, Session& session, std::ostream& errors);

}  // namespace host::cli
