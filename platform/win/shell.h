// The shell: asked to open a file, a program or a web address, it records the request and answers
// from a table. It never starts anything.
#pragma once

#include <string>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

struct ShellRequest {
  std::u16string verb;
  std::u16string file;
  std::u16string parameters;
  std::u16string directory;
};

// Answers above 32 mean success.
inline constexpr intptr_t kShellOpened = 42;
inline constexpr intptr_t kShellFileNotFound = 2;

WIN_API intptr_t shellOpen(const ShellRequest& request);
WIN_API std::vector<ShellRequest> shellRequests();
// The answer to requests for that file (by exact name); kShellOpened for files not in the table.
WIN_API void setShellAnswer(std::u16string file, intptr_t answer);

}  // namespace win
