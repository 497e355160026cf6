/*
 * Splits a line of template or menu text into words and quoted texts, and reads a word as a
 * decimal number.
 */
#include <charconv>

#include "platform/win/internal.h"

namespace win::detail {

bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      // A '#' starts a comment only where a word would start: in "a#b" it stays part of the word.
      break;
    } else if (line[i] == '"') {
      Token t{"", true};
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          char next = line[++i];
          t.text.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
        } else {
          t.text.push_back(line[i]);
        }
      }
      // Reached when no closing quote came, including when a line ends in a lone backslash.
      if (i >= line.size()) {
        error = "unterminated text";
        return false;
      }
      ++i;
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text.push_back(line[i++]);
      out.push_back(std::move(t));
    }
  }
  return true;
}

bool number(const Token& t, int32_t& out) {
  const char* end = t.text.data() + t.text.size();
  auto [ptr, ec] = std::from_chars(t.text.data(), end, out);
  // Fails on quoted text, on trailing characters ("12x"), on empty words and on values outside the
  // int32 range.
  return !t.quoted && ec == std::errc() && ptr == end && !t.text.empty();
}

}  // namespace win::detail
