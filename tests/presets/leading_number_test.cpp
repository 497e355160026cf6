// The one reading of numbers in text beneath typed fields, record text and the fractalize shapes:
// what each number type holds of a text, and that the decimal point is "." in every locale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "presets/leading_number.h"
#include "tests/support/decimal_comma_locale.h"

namespace kaleidon {
namespace {

TEST(LeadingNumber, EachTypeHoldsWhatItCanAndSaysWhenItCannot) {
  const LeadingNumber<int32_t> whole = ReadLeadingWhole<int32_t>(" +12abc");
  EXPECT_EQ(whole.value, 12);
  EXPECT_EQ(whole.length, 4u);
  EXPECT_FALSE(whole.pastRange);
  const LeadingNumber<int16_t> held = ReadLeadingWhole<int16_t>("40000");
  EXPECT_EQ(held.value, 32767);
  EXPECT_TRUE(held.pastRange);
  const LeadingNumber<uint32_t> unsignedLeast = ReadLeadingWhole<uint32_t>("-5");
  EXPECT_EQ(unsignedLeast.value, 0u);
  EXPECT_TRUE(unsignedLeast.pastRange);
  EXPECT_EQ(ReadLeadingWhole<int32_t>("99999999999999999999999").value, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ReadLeadingWhole<int32_t>("+-1").length, 0u);

  // A single-precision reading rounds the text once, to a float.
  EXPECT_EQ(ReadLeadingReal<float>("0.1").value, 0.1f);
  const LeadingNumber<float> past = ReadLeadingReal<float>(std::string(60, '9'));
  EXPECT_EQ(past.value, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(past.pastRange);
  EXPECT_EQ(past.length, 60u);
  const LeadingReal tiny = ReadLeadingReal("-1e-400 mm");
  EXPECT_EQ(tiny.value, 0);
  EXPECT_TRUE(tiny.pastRange);
  EXPECT_EQ(tiny.length, 7u);
  // -0 stays -0 here, so that a record read and written again keeps its text; typed fields make it 0.
  EXPECT_TRUE(std::signbit(ReadLeadingReal("-0").value));
  EXPECT_EQ(ReadLeadingReal("nan").length, 0u);
}

TEST(LeadingNumber, TheDecimalPointIsAPointInEveryLocale) {
  testing::DecimalCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
  EXPECT_EQ(ReadLeadingReal("2.5").value, 2.5);
  EXPECT_EQ(ReadLeadingReal<float>("84.9849").value, 84.9849f);
  const LeadingReal comma = ReadLeadingReal("2,5");
  EXPECT_EQ(comma.value, 2);
  EXPECT_EQ(comma.length, 1u);
  EXPECT_EQ(ReadLeadingReal<float>("1e-60").value, 0);
}

}  // namespace
}  // namespace kaleidon
