// The host's "AI Gradient Suite", version 11: the document's gradients (ramps of colour stops).
// A gradient is painted through a colour of kind kColorGradient, whose `object` is the gradient
// and whose other fields place the ramp on the path.
#pragma once

#include <cstdint>

#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/types.h"

namespace sdk {

using GradientHandle = void*;

enum GradientType : int16_t { kGradientLinear = 0, kGradientRadial = 1 };

// One stop of the ramp: its colour (gray, four-colour, three-colour or custom), its place on the
// ramp (0..100), where the blend to the next stop is half way (13..87, percent of the gap) and
// its opacity (0..1). Places and mid points out of range are brought into it.
struct GradientStop {
  Real midPoint = 50;
  Real rampPoint = 0;
  Color color;
  Real opacity = 1;
};

struct GradientSuite {
  static constexpr char kName[] = "AI Gradient Suite";
  static constexpr int32_t kVersion = 11;

  // A new linear gradient from white to black, with a name no other gradient has.
  ErrorCode (*newGradient)(GradientHandle* gradient);
  // Paint that still uses the gradient keeps a handle that answers kBadHandle.
  ErrorCode (*deleteGradient)(GradientHandle gradient);
  ErrorCode (*countGradients)(int32_t* count);
  ErrorCode (*getNthGradient)(int32_t n, GradientHandle* gradient);
  // Names are UTF-8; kBufferTooSmall when the name and its NUL do not fit in `size` bytes.
  ErrorCode (*getGradientName)(GradientHandle gradient, char* name, int32_t size);
  // kBadParameter for an empty name or one another gradient has.
  ErrorCode (*setGradientName)(GradientHandle gradient, const char* name);
  // A name no gradient has, made from `base` (itself when free, else with a number after it).
  ErrorCode (*newGradientName)(const char* base, char* name, int32_t size);
  ErrorCode (*getGradientType)(GradientHandle gradient, int16_t* type);
  ErrorCode (*setGradientType)(GradientHandle gradient, int16_t type);
  ErrorCode (*countGradientStops)(GradientHandle gradient, int16_t* count);
  ErrorCode (*getNthGradientStop)(GradientHandle gradient, int16_t n, GradientStop* stop);
  ErrorCode (*setNthGradientStop)(GradientHandle gradient, int16_t n, const GradientStop* stop);
  // Inserts the stop before stop `n` (`n` = the count appends it).
  ErrorCode (*insertGradientStop)(GradientHandle gradient, int16_t n, const GradientStop* stop);
  // Deletes those of the `count` gradients that no art paints with (the document's current style
  // included) and answers how many went.
  ErrorCode (*deleteUnusedGradients)(const GradientHandle* gradients, int32_t count, int32_t* deleted);
};

}  // namespace sdk
