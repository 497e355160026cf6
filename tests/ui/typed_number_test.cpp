// The one reading of typed numbers: whole numbers by their leading digits, reals as a decimal
// number whatever the locale, the same blanks skipped, past a type's range held at its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/decimal_comma_locale.h"
#include "ui/typed_number.h"

namespace kaleidon {
namespace {

// Used as the expected real reading for texts whose number overflows a double, and for "inf" and
// "Infinity".
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// One text's expected readings: whole is what LeadingWhole gives (none when no digit follows the
// blanks and the sign, where TypedWhole then gives 0), and real is what TypedReal gives.
struct TypedCase {
  const char* text;
  std::optional<int32_t> whole;  // none: starts with no digits
  double real;
};

// Whole readings stop at the first non-digit, so "1e400" reads 1 while its real overflows to kInf;
// wholes past int32_t are held at kMost or kLeast, and "1e-400" underflows to 0.
const TypedCase kCases[] = {
    {"2e1", 2, 20},
    {" 7", 7, 7},
    {"\t\n\v\f\r7", 7, 7},
    {"+3", 3, 3},
    {"-0", 0, 0},
    {"-12.75", -12, -12.75},
    {"12,5", 12, 12},
    {"1e400", 1, kInf},
    {"-1e400", -1, -kInf},
    {"1e-400", 1, 0},
    {"inf", std::nullopt, kInf},
    {"-inf", std::nullopt, -kInf},
    {"Infinity", std::nullopt, kInf},
    {"nan", std::nullopt, 0},
    {"-nan", std::nullopt, 0},
    {"0x10", 0, 0},
    {"３", std::nullopt, 0},
    {"", std::nullopt, 0},
    {"   ", std::nullopt, 0},
    {"+", std::nullopt, 0},
    {"+-3", std::nullopt, 0},
    {"--3", std::nullopt, 0},
    {"- 3", std::nullopt, 0},
    {".5", std::nullopt, 0.5},
    {"5 mm", 5, 5},
    {"2147483647", kMost, 2147483647.0},
    {"2147483648", kMost, 2147483648.0},
    {"99999999999999999999999", kMost, 1e23},
    {"-2147483648", kLeast, -2147483648.0},
    {"-2147483649", kLeast, -2147483649.0},
    {"00000000000000000000000000012", 12, 12},
};

TEST(TypedNumber, EveryTextReadsAsWholeAndAsReal) {
  for (const TypedCase& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(LeadingWhole(c.text), c.whole);
    EXPECT_EQ(TypedWhole(c.text), c.whole.value_or(0));
    const double real = TypedReal(c.text);
    EXPECT_EQ(real, c.real);
    // "-0" and "-nan" must give a positive zero, which EXPECT_EQ alone cannot tell from a negative
    // one.
    EXPECT_FALSE(std::signbit(real) && real == 0) << "a negative zero";
  }
}

TEST(TypedNumber, TheDecimalPointIsAPointInEveryLocale) {
  testing::DecimalCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
  EXPECT_EQ(TypedReal("2.5"), 2.5);
  // The comma ends the number even under a decimal-comma locale, so "2,5" reads 2.
  EXPECT_EQ(TypedReal("2,5"), 2);
  EXPECT_EQ(TypedReal("1e400"), kInf);
  EXPECT_EQ(TypedReal("1e-400"), 0);
}

// length counts every character the number took, blanks included: "  2.5 mm" is two blanks and
// "2.5", so 5; "+1e400pt" is 6; "nan" is taken as no number, so 0.
TEST(TypedNumber, TheNumbersTextEndsWhereTheNumberDoes) {
  EXPECT_EQ(ReadLeadingReal("  2.5 mm").length, 5u);
  EXPECT_EQ(ReadLeadingReal("+1e400pt").length, 6u);
  EXPECT_EQ(ReadLeadingReal("mm").length, 0u);
  EXPECT_EQ(ReadLeadingReal("nan mm").length, 0u);
}

}  // namespace
}  // namespace kaleidon
