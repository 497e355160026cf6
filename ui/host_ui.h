// The host services the panels and dialogs need beyond the plain suite calls: the host
// application's window (the context suite's) and the host's number texts (the string-format
// suite's: locale-aware numbers, lengths in the document's ruler unit, and the expression evaluator
// of the numeric fields). sHostUi reaches them through those suites; a test may point it at other
// tables. Without the suites the application window is unknown and the number functions answer
// sdk::kSuiteNotFound.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"
#include "platform/win/types.h"

namespace kaleidon {

struct HostUiServices {
  win::Window (*applicationWindow)();
  // `value` with `precision` decimals in the user's number format.
  sdk::ErrorCode (*formatNumber)(double value, int32_t precision, sdk::HostStringHandle* text);
  // A length in points, shown in the document's ruler unit with the unit's name.
  sdk::ErrorCode (*formatLength)(double points, int32_t precision, sdk::HostStringHandle* text);
  // The number a text starts with.
  sdk::ErrorCode (*readNumber)(sdk::HostStringHandle text, double* value);
  // A length typed in any unit (the document's ruler unit when none is named), in points.
  sdk::ErrorCode (*readLength)(sdk::HostStringHandle text, double* points);
  // Evaluates an expression of lengths in host unit `unit` (1 is the point); the number, clamped to
  // minimum..maximum (or `fallback` when the text is no expression), goes to *value and its text
  // in that unit to *result. A text that is no expression answers an error.
  sdk::ErrorCode (*evaluateLength)(sdk::HostStringHandle text, int32_t unit, double minimum, double maximum,
                                   double fallback, int32_t precision, sdk::HostStringHandle* result,
                                   double* value);
};

extern const HostUiServices* sHostUi;

}  // namespace kaleidon
