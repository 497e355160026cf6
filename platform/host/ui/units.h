// The host's number texts for the plug-in's panels: numbers in the user's format, lengths in the
// document's ruler unit, and the expression evaluator of numeric fields ("12mm + 3", "1in/4").
// The decimal point is "."; a length shows its unit's name after a blank ("2.5000 mm").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"

namespace host::ui {

// Host unit codes (1 is the point, the unit of every stored length).
namespace unit {
inline constexpr int32_t Point = 1, Inch = 2, Millimetre = 3, Centimetre = 4, Pica = 5, QuarterMillimetre = 8,
                         Pixel = 10, Ha = 12, Foot = 14, Yard = 15, Metre = 16;
}

// Lengths show and read in the current document's ruler unit, by the code the document reports:
// 1 inch, 2 cm, 3 pt, 4 pica, 5 mm, 6 px, 7 Q, 8 ft, 9 yd, 10 m, 11 H; in points without a document.
// The host unit of a ruler unit code (0 for none).
int32_t hostUnitOfRulerUnit(int32_t rulerUnit);
double pointsPerUnit(int32_t hostUnit);

std::string numberText(double value, int32_t precision);
std::string lengthText(double valueInUnit, int32_t hostUnit, int32_t precision);
// The value of an expression of numbers (in `hostUnit` unless they name a unit), + - * / and
// brackets, in `hostUnit`; nothing when the text is no expression.
std::optional<double> evaluateExpression(std::string_view text, int32_t hostUnit);

// The same as host calls, on host strings (the form the plug-in's table takes).
sdk::ErrorCode formatNumber(double value, int32_t precision, sdk::HostStringHandle* text);
sdk::ErrorCode formatLength(double points, int32_t precision, sdk::HostStringHandle* text);
sdk::ErrorCode readNumber(sdk::HostStringHandle text, double* value);
sdk::ErrorCode readLength(sdk::HostStringHandle text, double* points);
sdk::ErrorCode evaluateLength(sdk::HostStringHandle text, int32_t hostUnit, double minimum, double maximum,
                              double fallback, int32_t precision, sdk::HostStringHandle* result, double* value);

}  // namespace host::ui
