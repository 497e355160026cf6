#include "presets/text_encoding.h"

#include <algorithm>

#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// One host conversion into a buffer of `capacity` bytes.
sdk::ErrorCode Convert(std::string_view text, int32_t from, int32_t to, size_t capacity, std::string& out) {
  out.clear();
  if (text.empty()) return sdk::kNoError;
  out.assign(capacity, '\0');
  int32_t length = 0;
  const sdk::ErrorCode error =
      sCharacterEncoding->convert(text.data(), static_cast<int32_t>(text.size()), from, out.data(),
                                  static_cast<int32_t>(capacity), to, &length);
  out.resize(error == sdk::kNoError ? static_cast<size_t>(length) : 0);
  return error;
}

// A platform character of one or two bytes takes at most three bytes in UTF-8.
bool PlatformToUtf8(std::string_view text, std::string& out) {
  return Convert(text, sdk::kEncodingPlatform, sdk::kEncodingUtf8, text.size() * 3 + 1, out) == sdk::kNoError;
}

// A text that does not convert as a whole, taken one character of one or two bytes at a time.
void AppendPlatformCharacters(std::string_view text, std::string& out) {
  std::string character;
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 1;
    if (!PlatformToUtf8(text.substr(pos, 1), character)) {
      length = 2;
      if (pos + 1 == text.size() || !PlatformToUtf8(text.substr(pos, 2), character)) {
        character = kReplacementCharacter;
        length = 1;
      }
    }
    out += character;
    pos += length;
  }
}

}  // namespace

size_t Utf8PrefixLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

bool ConvertUtf8ToPlatform(std::string_view text, size_t maxBytes, std::string& out) {
  out.clear();
  if (sCharacterEncoding == nullptr) return false;
  // A UTF-8 character takes at most as many bytes in the platform encoding.
  std::string whole;
  if (Convert(text, sdk::kEncodingUtf8, sdk::kEncodingPlatform, text.size() + 1, whole) != sdk::kNoError) return false;
  if (whole.size() <= maxBytes) {
    out = std::move(whole);
    return true;
  }
  // The conversion of a prefix that ends between characters grows with the prefix: the longest
  // one that fits is found by halving.
  size_t fits = 0, tooLong = text.size();
  std::string best, candidate;
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    const size_t length = Utf8PrefixLength(text, middle);
    if (length <= fits) {
      fits = middle;  // no character ends in (fits, middle]: the prefix is the one that fits
      continue;
    }
    if (Convert(text.substr(0, length), sdk::kEncodingUtf8, sdk::kEncodingPlatform, maxBytes, candidate) ==
        sdk::kNoError) {
      fits = middle;
      best = std::move(candidate);
    } else {
      tooLong = length;
    }
  }
  out = std::move(best);
  return true;
}

bool ConvertPlatformToUtf8(std::string_view text, std::string& out) {
  out.clear();
  if (sCharacterEncoding == nullptr) return false;
  if (PlatformToUtf8(text, out)) return true;
  // Line by line, so that only the lines holding an unconvertible byte go a character at a time.
  // CR and LF are never part of a two-byte character.
  std::string line;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
    const std::string_view piece = text.substr(pos, end - pos);
    if (PlatformToUtf8(piece, line)) {
      out += line;
    } else {
      AppendPlatformCharacters(piece, out);
    }
    pos = end;
  }
  return true;
}

bool ConvertPlatformToUtf8(std::string_view text, size_t maxBytes, std::string& out) {
  if (!ConvertPlatformToUtf8(text, out)) return false;
  out.resize(Utf8PrefixLength(out, maxBytes));
  return true;
}

}  // namespace kaleidon
