// The one reading of a number at the start of a text, with "." as the decimal point whatever the
// process locale: what users type (ui/typed_number.h), record text and the fractalize shapes read
// their numbers here. A number may follow blanks (space, tab, line feed, vertical tab, form feed,
// carriage return) and a "+"; what follows it is left to the caller.
#pragma once

#include <cstddef>
#include <string_view>

namespace kaleidon {

template <class Number>
struct LeadingNumber {
  Number value{};
  std::size_t length = 0;  // of the number's text, blanks before it included; 0: none
  bool pastRange = false;  // the text's number lies beyond the type's range (see below)
};
using LeadingReal = LeadingNumber<double>;

// A whole number: the leading digits with an optional sign ("2e1" is 2, "0x10" is 0); one past
// the ends of `Int` is held at the nearer end. For int16_t, int32_t and uint32_t.
template <class Int>
LeadingNumber<Int> ReadLeadingWhole(std::string_view text);

// A real: the leading decimal number with an optional exponent, read as std::from_chars reads it
// ("inf" is an infinity, -0 stays -0, "nan" is none). One past the type's range reads as the
// infinity of its sign, or as the zero or subnormal it rounds to. For float and double.
template <class Real = double>
LeadingNumber<Real> ReadLeadingReal(std::string_view text);

}  // namespace kaleidon
