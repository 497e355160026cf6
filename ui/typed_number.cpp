#include "ui/typed_number.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr std::size_t kNumberTextSize = 128;

std::size_t BlanksBefore(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  return at;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number past a double's range: the C library, in the "C" locale, tells an overflow
// (an infinity) from an underflow (0 or a subnormal).
double OutOfRange(std::string_view number) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string text(number);
  return c != nullptr ? strtod_l(text.c_str(), nullptr, c) : 0;
}

}  // namespace

std::optional<int32_t> LeadingWhole(std::string_view text) {
  std::size_t at = BlanksBefore(text);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
  // Counted in 64 bits, which the loop stops before they could overflow.
  constexpr int64_t kPast = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at)
    if (magnitude <= kPast) magnitude = magnitude * 10 + (text[at] - '0');
  if (negative) return static_cast<int32_t>(std::max(-magnitude, int64_t{std::numeric_limits<int32_t>::min()}));
  return static_cast<int32_t>(std::min(magnitude, int64_t{std::numeric_limits<int32_t>::max()}));
}

int32_t TypedWhole(std::string_view text) { return LeadingWhole(text).value_or(0); }

LeadingReal ReadLeadingReal(std::string_view text) {
  std::size_t at = BlanksBefore(text);
  // from_chars takes a minus sign only.
  const bool plus = at < text.size() && text[at] == '+';
  if (plus && (at + 1 == text.size() || text[at + 1] == '-' || text[at + 1] == '+')) return {};
  const char* first = text.data() + at + (plus ? 1 : 0);
  const char* const end = text.data() + text.size();
  double value = 0;
  const auto [stop, error] = std::from_chars(first, end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range)
    value = OutOfRange(std::string_view(first, static_cast<std::size_t>(stop - first)));
  else if (error != std::errc{} || std::isnan(value))
    return {};
  // Adding +0 turns -0 into 0.
  return {value + 0.0, static_cast<std::size_t>(stop - text.data())};
}

double TypedReal(std::string_view text) { return ReadLeadingReal(text).value; }

int32_t FieldWhole(mfc::CWnd& edit) {
  char text[kNumberTextSize];
  GetWindowTextUtf8(&edit, text, sizeof text);
  return TypedWhole(text);
}

double FieldReal(mfc::CWnd& edit) {
  char text[kNumberTextSize];
  GetWindowTextUtf8(&edit, text, sizeof text);
  return TypedReal(text);
}

}  // namespace kaleidon
