// Case in the words of file formats and commands, which are ASCII: only A-Z change, whatever the
// locale, so the bytes of UTF-8 text pass through untouched.
#pragma once

#include <string>
#include <string_view>

namespace host {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// Whether `text` is `lower` (a word in lower case) in any case.
constexpr bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (asciiLower(text[i]) != lower[i]) return false;
  return true;
}

}  // namespace host
