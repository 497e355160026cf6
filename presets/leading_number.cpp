/*
 * Skips blanks and one "+", then reads the number with std::from_chars, which ignores the process
 * locale. Whole numbers are read as int64_t and clamped into the target type. A real past its
 * range is read again by the C library in the "C" locale. Only the five types instantiated at the
 * end exist.
 */
#include "presets/leading_number.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace kaleidon {
namespace {

// Counts leading spaces and characters from '\t' to '\r'; 0 for empty text.
std::size_t BlanksBefore(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  return at;
}

// Where the number's own text begins after blanks and a "+" (std::from_chars takes a minus sign
// only); npos for a "+" that no number follows as one.
std::size_t NumberStart(std::string_view text) {
  std::size_t at = BlanksBefore(text);
  if (at < text.size() && text[at] == '+') {
    ++at;
    // Refused because from_chars would otherwise read "+-5" as -5 from the "-".
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) return std::string_view::npos;
  }
  return at;
}

// A decimal number past the type's range: the C library, in the "C" locale, tells an overflow (an
// infinity) from an underflow (0 or a subnormal).
template <class Real>
Real OutOfRange(std::string_view number) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  if (c == nullptr) return 0;
  const std::string text(number);
  if constexpr (std::is_same_v<Real, float>) {
    return strtof_l(text.c_str(), nullptr, c);
  } else {
    return strtod_l(text.c_str(), nullptr, c);
  }
}

}  // namespace

template <class Int>
LeadingNumber<Int> ReadLeadingWhole(std::string_view text) {
  const std::size_t at = NumberStart(text);
  if (at == std::string_view::npos) return {};
  const char* const first = text.data() + at;
  int64_t wide = 0;
  const auto [stop, error] = std::from_chars(first, text.data() + text.size(), wide);
  if (error == std::errc::invalid_argument) return {};
  // Counted from the text's start: "  +7x" gives 7 with length 4.
  LeadingNumber<Int> number{.length = static_cast<std::size_t>(stop - text.data())};
  // Past int64_t, from_chars leaves the value unset, so the sign chooses the end that the clamp
  // then keeps.
  if (error == std::errc::result_out_of_range)
    wide = *first == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  // For int16_t, "40000" becomes 32767 with pastRange set; for uint32_t, "-1" becomes 0.
  const int64_t held = std::clamp<int64_t>(wide, std::numeric_limits<Int>::lowest(), std::numeric_limits<Int>::max());
  number.value = static_cast<Int>(held);
  number.pastRange = error == std::errc::result_out_of_range || held != wide;
  return number;
}

template <class Real>
LeadingNumber<Real> ReadLeadingReal(std::string_view text) {
  const std::size_t at = NumberStart(text);
  if (at == std::string_view::npos) return {};
  const char* const first = text.data() + at;
  Real value = 0;
  // This format takes fixed and scientific forms but not hex, and also "inf" and "nan"; a NaN is
  // then dropped as no number.
  const auto [stop, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  const bool pastRange = error == std::errc::result_out_of_range;
  // Reads only the matched text again: as a double, "1e400" gives an infinity and "1e-400" the 0
  // it rounds to.
  if (pastRange)
    value = OutOfRange<Real>(std::string_view(first, static_cast<std::size_t>(stop - first)));
  else if (error != std::errc{} || std::isnan(value))
    return {};
  return {value, static_cast<std::size_t>(stop - text.data()), pastRange};
}

// The bodies live only here, so callers elsewhere can use just these five types.
template LeadingNumber<int16_t> ReadLeadingWhole(std::string_view);
template LeadingNumber<int32_t> ReadLeadingWhole(std::string_view);
template LeadingNumber<uint32_t> ReadLeadingWhole(std::string_view);
template LeadingNumber<float> ReadLeadingReal(std::string_view);
template LeadingNumber<double> ReadLeadingReal(std::string_view);

}  // namespace kaleidon
