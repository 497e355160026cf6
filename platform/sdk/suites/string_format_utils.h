// The host's "AI String Format Utils Suite", version 3: numbers and lengths as the user reads and
// types them in the host's numeric fields.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct StringFormatUtilsSuite {
  static constexpr char kName[] = "AI String Format Utils Suite";
  static constexpr int32_t kVersion = 3;

  // `value` with `precision` decimals in the user's number format, as a new host string.
  ErrorCode (*formatNumber)(double value, int32_t precision, HostStringHandle* text);
  // A length in points, shown in the document's ruler unit with the unit's name.
  ErrorCode (*formatLength)(double points, int32_t precision, HostStringHandle* text);
  // The number a text starts with.
  ErrorCode (*readNumber)(HostStringHandle text, double* value);
  // A length typed in any unit (the document's ruler unit when none is named), in points.
  ErrorCode (*readLength)(HostStringHandle text, double* points);
  // Evaluates an expression of lengths in host unit `unit` (1 is the point): the number, clamped
  // to minimum..maximum (`fallback` for a text that is no expression, which answers an error),
  // goes to *value and its text in that unit, as a new host string, to *result.
  ErrorCode (*evaluateLength)(HostStringHandle text, int32_t unit, double minimum, double maximum, double fallback,
                              int32_t precision, HostStringHandle* result, double* value);
};

}  // namespace sdk
