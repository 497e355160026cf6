// The host's "AI Character Encoding Suite", version 5: conversion of byte texts between the
// host's encodings.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

// The encodings the plug-in uses.
constexpr int32_t kEncodingUtf8 = 1;
constexpr int32_t kEncodingPlatform = 17;  // the platform code page (932)

struct CharacterEncodingSuite {
  static constexpr char kName[] = "AI Character Encoding Suite";
  static constexpr int32_t kVersion = 5;

  // Converts `sourceLength` bytes of `source` from one encoding to another into `target`, which
  // holds `targetSize` bytes; *targetLength receives the bytes written (no terminator is added).
  // A text that does not fit gives kBufferTooSmall, one that cannot be converted kBadParameter;
  // then nothing is written.
  ErrorCode (*convert)(const char* source, int32_t sourceLength, int32_t sourceEncoding, char* target,
                       int32_t targetSize, int32_t targetEncoding, int32_t* targetLength);
};

}  // namespace sdk
