/*
 * Formats and checks UTF-8 text, guesses whether text is UTF-8, and opens files by a UTF-8 path.
 * Whether the host can take a text is tested by building a HostString from it. FormatString does
 * this with its whole result. OpenFileUtf8 measures the path and the mode in UTF-16 units before
 * it calls fopen.
 */
#include "core/text_helpers.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "core/host_string.h"

namespace kaleidon {
namespace {

// Continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The UTF-16 length of UTF-8 text, or -1 when the host cannot take it.
int32_t Utf16LengthOrFailure(const char* text) {
  try {
    return HostString(text).Utf16Length();
  } catch (const sdk::HostError&) {
    // A host error becomes -1, which FitsUtf16 treats as not fitting.
    return -1;
  }
}

bool FitsUtf16(const char* text, std::size_t maxUnits) {
  const int32_t length = Utf16LengthOrFailure(text);
  return length >= 0 && static_cast<std::size_t>(length) <= maxUnits;
}

}  // namespace

sdk::ErrorCode FormatString(char* out, std::size_t outSize, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list measure;
  va_copy(measure, args);
  // This measuring pass uses a copy because a va_list is consumed when used. The second pass needs
  // the original.
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length < 0 ? 0 : static_cast<std::size_t>(length), '\0');
  // The size passed is one larger than the string so vsnprintf can write its terminator into the
  // null that std::string keeps after its data.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  // The throw comes after va_end, so the argument list is always closed.
  if (length < 0) throw sdk::HostError(sdk::kBadParameter);
  HostString checked(text);  // throws for text the host cannot take
  // With no room for output, nothing is written, but the text has still been checked.
  if (outSize == 0) return sdk::kNoError;
  std::size_t kept = std::min(text.size(), outSize - 1);
  while (kept > 0 && kept < text.size() && IsContinuation(static_cast<unsigned char>(text[kept]))) --kept;
  std::memcpy(out, text.data(), kept);
  out[kept] = '\0';
  return sdk::kNoError;
}

int IsUtf8(const char* text) {
  const std::size_t size = std::strlen(text);
  // Texts shorter than two bytes count as not UTF-8.
  if (size < 2) return 0;
  std::size_t at = 0;
  while (at < size && (static_cast<unsigned char>(text[at]) & 0x80) == 0) ++at;
  // Pure ASCII returns 0.
  if (at == size) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  // Lead byte pattern: the number of continuation bytes it announces.
  std::size_t continuations;
  if ((lead & 0xE0) == 0xC0) {
    continuations = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    continuations = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    continuations = 3;
  } else if ((lead & 0xFC) == 0xF8) {
    continuations = 4;
  } else if ((lead & 0xFE) == 0xFC) {
    continuations = 5;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text returns 0.
  if (size - at < continuations + 1) return 0;
  for (std::size_t i = 1; i <= continuations; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
  }
  return 1;
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  // Either check failing returns null without trying to open the file.
  if (!FitsUtf16(path, kMaxPathUtf16) || !FitsUtf16(mode, kMaxModeUtf16)) return nullptr;
  return std::fopen(path, mode);
}

}  // namespace kaleidon
