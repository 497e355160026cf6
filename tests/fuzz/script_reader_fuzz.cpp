// The scenario script's word splitting on any line answers words or a CommandError; the words hold
// no NUL, and quoted again they split into the same words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/script.h"

namespace {

std::string singleQuoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty()) {
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    std::vector<std::string> words;
    try {
      words = host::cli::splitWords(line);
    } catch (const host::cli::CommandError&) {
      continue;
    }
    std::string requoted;
    for (const std::string& word : words) {
      if (word.find('\0') != std::string::npos) std::abort();
      requoted += (requoted.empty() ? "" : " ") + singleQuoted(word);
    }
    if (host::cli::splitWords(requoted) != words) {
      std::fprintf(stderr, "quoted again, the words differ: %s\n", requoted.c_str());
      std::abort();
    }
  }
  return 0;
}
