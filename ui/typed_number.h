// The numbers users type, read one way in every field, dialog and recorded text, through the one
// reading of numbers in text (presets/leading_number.h). A text may start with blanks (space, tab,
// line feed, vertical tab, form feed, carriage return); what follows the number is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presets/leading_number.h"

namespace mfc {
class CWnd;
}

namespace kaleidon {

// A whole number: the leading digits with an optional sign ("2e1" is 2, "0x10" is 0); one past
// the ends of 32 bits is held at the nearer end. None when the text starts with no digits.
std::optional<int32_t> LeadingWhole(std::string_view text);
// The same, 0 for a text that starts with no digits.
int32_t TypedWhole(std::string_view text);

// A real: the leading decimal number, with "." as the decimal point whatever the locale and an
// optional exponent. "inf" and a number past a double's range read as an infinity of their sign,
// so that a field holds them at its range's end; a text that starts with no number, "nan" among
// them, reads as 0. Never NaN, never -0.
double TypedReal(std::string_view text);

// What an edit shows (its first 128 bytes, as numeric fields read them), as above.
int32_t FieldWhole(mfc::CWnd& edit);
double FieldReal(mfc::CWnd& edit);

}  // namespace kaleidon
