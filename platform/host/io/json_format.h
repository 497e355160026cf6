// The words of the document JSON and the small pieces its writer and reader share: the format's
// name and version, the words of its enumerations, base64 for bytes that are not text, and the
// checks that run over every string and between every token.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/doc/document.h"

namespace host::io::jsondoc {

inline constexpr char kFormat[] = "KALEIDON document";
// Version 2 lists the paths' styles once, in "styles", and gives each path's by its index there,
// and writes a path's segments as one array of numbers; version 1 (each path's style and segments
// as objects) still opens.
inline constexpr int kVersion = 2;

// A segment of version 2: its anchor, its in and out handles (as offsets from the anchor unless
// kSegmentHandlesAbsolute) and its flags.
inline constexpr std::size_t kSegmentValues = 7;
inline constexpr unsigned kSegmentCorner = 1;
inline constexpr unsigned kSegmentHandlesAbsolute = 2;
inline constexpr unsigned kSegmentFlags = kSegmentCorner | kSegmentHandlesAbsolute;

inline constexpr std::array<const char*, 7> kColorKinds = {"gray", "cmyk", "pattern", "custom", "gradient", "rgb", "none"};
inline constexpr std::array<const char*, 3> kCaps = {"butt", "round", "projecting"};
inline constexpr std::array<const char*, 3> kJoins = {"miter", "round", "bevel"};
inline constexpr std::array<const char*, 3> kColorModels = {"gray", "rgb", "cmyk"};
inline constexpr std::array<const char*, 2> kGradientTypes = {"linear", "radial"};
inline constexpr std::array<const char*, 6> kEntryTypes = {"boolean", "integer", "real", "string", "binary", "symbol"};
inline constexpr std::pair<uint32_t, const char*> kAttributes[] = {
    {doc::kArtSelected, "selected"}, {doc::kArtLocked, "locked"}, {doc::kArtHidden, "hidden"}};

// The attribute bit of a word of "attributes"; 0 for none.
inline uint32_t attributeBit(std::string_view word) {
  for (const auto& [bit, name] : kAttributes)
    if (word == name) return bit;
  return 0;
}

// Where the JSON blanks from `p` end: indentation a word at a time.
inline const char* afterBlanks(const char* p, const char* end) {
  for (;;) {
    uint64_t word;
    while (end - p >= 8 && (std::memcpy(&word, p, 8), word == 0x2020202020202020u)) p += 8;
    if (p == end || (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')) return p;
    ++p;
  }
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), what the JSON library
// takes as a string.
inline bool isUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (!length || static_cast<std::size_t>(end - p) < length) return false;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    if (c == 0xe0) low = 0xa0;
    else if (c == 0xed) high = 0x9f;
    else if (c == 0xf0) low = 0x90;
    else if (c == 0xf4) high = 0x8f;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((p[k] & 0xc0) != 0x80) return false;
    p += length;
  }
  return true;
}

std::string toBase64(const doc::Binary& bytes);
// Nothing for text that is not base64.
std::optional<doc::Binary> fromBase64(std::string_view text);
// Text that JSON can carry as a string: valid UTF-8 without NUL.
bool isPlainText(const doc::Binary& bytes);

}  // namespace host::io::jsondoc
