// Text helpers shared by the plug-in: printf-style formatting of UTF-8 text, the UTF-8 guess used
// for preset files, and opening a file by a UTF-8 path.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/sdk/types.h"

namespace kaleidon {

// Formats UTF-8 text with printf rules ("%s" takes UTF-8) into `out`, which holds `outSize` bytes;
// a longer result is cut at a character boundary and always terminated. Returns 0; throws
// sdk::HostError when the result is not text the host can take.
sdk::ErrorCode FormatString(char* out, std::size_t outSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// 1 when the first byte with its high bit set begins a complete UTF-8 sequence, else 0 (also for
// texts shorter than 2 bytes and for pure ASCII). Only that first sequence decides.
int IsUtf8(const char* text);

constexpr std::size_t kMaxPathUtf16 = 300;
constexpr std::size_t kMaxModeUtf16 = 63;
// Opens a file by its UTF-8 path with an fopen mode; null when the path (at most kMaxPathUtf16
// UTF-16 units) or the mode (at most kMaxModeUtf16) cannot be converted, or the open fails.
std::FILE* OpenFileUtf8(const char* path, const char* mode);

}  // namespace kaleidon
