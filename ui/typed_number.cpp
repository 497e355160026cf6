/*
 * Reads whole and real numbers from text through the shared leading-number readers. For an edit
 * control, the text is first copied into a fixed 128-byte buffer and then read.
 */
#include "ui/typed_number.h"

#include <cstddef>

#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr std::size_t kNumberTextSize = 128;

}  // namespace

std::optional<int32_t> LeadingWhole(std::string_view text) {
  const LeadingNumber<int32_t> number = ReadLeadingWhole<int32_t>(text);
  // A length of 0 means no digits were read, so the value is not used.
  if (number.length == 0) return std::nullopt;
  return number.value;
}

int32_t TypedWhole(std::string_view text) { return LeadingWhole(text).value_or(0); }

// Adding +0 turns -0 into 0.
double TypedReal(std::string_view text) { return ReadLeadingReal(text).value + 0.0; }

int32_t FieldWhole(mfc::CWnd& edit) {
  // Text longer than the buffer is cut, so only its start is read.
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
