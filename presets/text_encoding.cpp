#include "presets/text_encoding.h"

#include "suites/host_suites.h"

namespace kaleidon {
namespace {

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

// The longest prefix of `text` whose conversion fits `maxBytes`. A prefix that ends inside a
// character does not convert, so shortening byte by byte finds the last whole character.
bool ConvertBounded(std::string_view text, int32_t from, int32_t to, size_t maxBytes, std::string& out) {
  out.clear();
  if (sCharacterEncoding == nullptr) return false;
  sdk::ErrorCode error = Convert(text, from, to, maxBytes, out);
  if (error != sdk::kBufferTooSmall) return error == sdk::kNoError;
  for (size_t length = text.size(); length-- > 0;) {
    error = Convert(text.substr(0, length), from, to, maxBytes, out);
    if (error == sdk::kNoError) return true;
  }
  return false;
}

}  // namespace

size_t Utf8PrefixLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

bool ConvertUtf8ToPlatform(std::string_view text, size_t maxBytes, std::string& out) {
  return ConvertBounded(text, sdk::kEncodingUtf8, sdk::kEncodingPlatform, maxBytes, out);
}

bool ConvertPlatformToUtf8(std::string_view text, size_t maxBytes, std::string& out) {
  return ConvertBounded(text, sdk::kEncodingPlatform, sdk::kEncodingUtf8, maxBytes, out);
}

bool ConvertPlatformToUtf8(std::string_view text, std::string& out) {
  out.clear();
  if (sCharacterEncoding == nullptr) return false;
  // A platform character of one or two bytes takes at most three bytes in UTF-8.
  return Convert(text, sdk::kEncodingPlatform, sdk::kEncodingUtf8, text.size() * 3 + 1, out) == sdk::kNoError;
}

}  // namespace kaleidon
