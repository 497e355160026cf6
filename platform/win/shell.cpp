/*
 * Records every shell request in arrival order and answers each one from a table keyed by the
 * exact file text, giving kShellOpened for files not in the table. The reset empties both.
 */
#include "platform/win/shell.h"

#include <map>

#include "platform/win/internal.h"

namespace win {

namespace {

struct Shell {
  std::vector<ShellRequest> requests;
  std::map<std::u16string, intptr_t> answers;
};

Shell& shell() {
  static Shell& s = *new Shell;
  return s;
}

}  // namespace

intptr_t shellOpen(const ShellRequest& request) {
  auto& s = shell();
  s.requests.push_back(request);
  auto it = s.answers.find(request.file);
  return it == s.answers.end() ? kShellOpened : it->second;
}

std::vector<ShellRequest> shellRequests() { return shell().requests; }

void setShellAnswer(std::u16string file, intptr_t answer) { shell().answers[std::move(file)] = answer; }

void detail::resetShell() {
  shell().requests.clear();
  shell().answers.clear();
}

}  // namespace win
