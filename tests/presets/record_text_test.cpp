// The record text: field formats, look-up rules and the limits of keys and values.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "presets/record_text.h"
#include "presets/records/record_common.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/presets/test_support.h"

namespace kaleidon {
namespace {

// Each call starts from an empty string, so the result is exactly the one line AppendRecordField
// adds: the key, a tab, the value and CRLF, as every expectation here shows.
std::string Field(std::string_view key, RecordFieldType type, const void* field) {
  std::string text;
  AppendRecordField(text, key, type, field);
  return text;
}

TEST(RecordText, WritesEachValueCodeInItsFormat) {
  const int32_t long_ = -7, int_ = 123456, flag = 5, zero = 0, fixed = 98304;
  const int16_t short_ = -300;
  const uint32_t ulong = 4000000000u;
  const float single = 0.25f;
  const double real = 0.1234567, point[2] = {1.5, -2};
  EXPECT_EQ(Field("A", RecordLong, &long_), "A\t-7\r\n");
  EXPECT_EQ(Field("A", RecordShort, &short_), "A\t-300\r\n");
  EXPECT_EQ(Field("A", RecordInt, &int_), "A\t123456\r\n");
  EXPECT_EQ(Field("A", RecordULong, &ulong), "A\t4000000000\r\n");
  // Any nonzero flag is written as 1, so the 5 stored here comes out as "1".
  EXPECT_EQ(Field("A", RecordBool, &flag), "A\t1\r\n");
  EXPECT_EQ(Field("A", RecordBool, &zero), "A\t0\r\n");
  EXPECT_EQ(Field("A", RecordFloat, &single), "A\t0.250000\r\n");
  // Reals are written with six decimals and rounded, so 0.1234567 becomes 0.123457.
  EXPECT_EQ(Field("f3", RecordReal, &real), "f3\t0.123457\r\n");
  // The written value is the field divided by 65536: 98304 / 65536 = 1.5.
  EXPECT_EQ(Field("A", RecordFixed, &fixed), "A\t1.500000\r\n");
  EXPECT_EQ(Field("P", RecordPoint, point), "P\t1.500000,-2.000000\r\n");
}

TEST(RecordText, WritesColoursByKind) {
  HostColor rgb{kColorThreeColor, {1, 0.5, 0.25, 0.75}, nullptr, 0};
  HostColor gray{kColorGray, {0.3, 9, 9, 9}, nullptr, 0};
  HostColor gradient{kColorGradient, {1, 2, 3, 4}, nullptr, 0};
  // The kind comes first, then four components; a three-colour writes its first three and 0 in
  // place of the 0.75, a gray writes only its first, and a gradient writes none.
  EXPECT_EQ(Field("F", RecordColor, &rgb), "F\t5,1.000000,0.500000,0.250000,0.000000\r\n");
  EXPECT_EQ(Field("F", RecordColor, &gray), "F\t0,0.300000,0.000000,0.000000,0.000000\r\n");
  EXPECT_EQ(Field("F", RecordColor, &gradient), "F\t4,0.000000,0.000000,0.000000,0.000000\r\n");

  HostColor read{kColorGray, {7, 7, 7, 7}, nullptr, 0};
  EXPECT_TRUE(ReadRecordField("$\t\r\nF\t4,0.000000,0.000000,0.000000,0.000000\r\n", "F", RecordColor, &read));
  EXPECT_EQ(read.kind, kColorGradient);
  EXPECT_EQ(read.c[0], 7);  // only the kind is taken
  // A three-colour takes only the first three components, so the 0.9 in the text is dropped and
  // c[3] keeps its 7.
  EXPECT_TRUE(ReadRecordField("$\t\r\nF\t5,1,0.5,0.25,0.9\r\n", "F", RecordColor, &read));
  EXPECT_EQ(read.kind, kColorThreeColor);
  EXPECT_EQ(read.c[2], 0.25);
  EXPECT_EQ(read.c[3], 7);
  // The kind is a 16-bit number, sign-extended; four-colour needs all four components.
  EXPECT_TRUE(ReadRecordField("$\t\r\nF\t-1\r\n", "F", RecordColor, &read));
  EXPECT_EQ(read.kind, -1);
  // The line is found, so the call succeeds, but with only two of four components nothing is
  // taken, not even the kind, which stays at the -1 read before.
  EXPECT_TRUE(ReadRecordField("$\t\r\nF\t1,0.1,0.2\r\n", "F", RecordColor, &read));
  EXPECT_EQ(read.kind, -1);
}

// A "$" line starts a record, and a search ends at the next "$" line, so only keys between the
// first header and the second are found.
TEST(RecordText, FindsKeysOfOneRecordOnly) {
  const std::string text = "$\tLast Setting\r\nA\t1\r\nB\t0.500000\r\n$\tOther\r\nC\t3\r\n";
  EXPECT_EQ(FindRecordField(text, "B"), "0.500000");
  EXPECT_EQ(FindRecordField(text, "C"), std::nullopt);  // it belongs to the next record
  EXPECT_EQ(FindRecordField(text, ""), "Last Setting");  // the header line reads as the empty key
  // Starting the text at the second header makes that record the one searched.
  EXPECT_EQ(FindRecordField(text.substr(text.find("$\tOther")), "C"), "3");
}

TEST(RecordText, ReadsLinesEndedByLfOrCrAlone) {
  // The third text has no line end after its last value, and "B" is still read as "2".
  for (const char* text : {"$\t\nA\t1\nB\t2\n", "$\t\rA\t1\rB\t2\r", "$\t\r\nA\t1\r\nB\t2"}) {
    EXPECT_EQ(FindRecordField(text, "B"), "2") << text;
    EXPECT_EQ(FindRecordField(text, "A"), "1") << text;
  }
}

TEST(RecordText, KeysMatchInFull) {
  // "A2" is not taken for "A", so the search goes on to the later "A" line.
  EXPECT_EQ(FindRecordField("$\t\r\nA2\t5\r\nA\t6\r\n", "A"), "6");
  EXPECT_EQ(FindRecordField("$\t\r\nA2\t5\r\n", "A"), std::nullopt);
  // A line without a tab is skipped and does not end the search.
  EXPECT_EQ(FindRecordField("$\t\r\nno tab here\r\nA\t6\r\n", "A"), "6");
}

TEST(RecordText, AKeyThatRepeatsReadsAsItsFirstLine) {
  // The text is split into fields once; a key on several lines keeps its first value, so "B" reads
  // as 2 and not 3.
  const RecordFields fields("$\tName\r\nB\t2\r\nA\t1\r\nB\t3\r\n$\t\r\nC\t9\r\n");
  EXPECT_EQ(fields.Find("B"), "2");
  EXPECT_EQ(fields.Find("A"), "1");
  EXPECT_EQ(fields.Find(""), "Name");
  EXPECT_EQ(fields.Find("C"), std::nullopt);  // it belongs to the next record
  int32_t b = 0;
  // ReadRecordField also takes the parsed fields and applies the same first-line rule.
  EXPECT_TRUE(ReadRecordField(fields, "B", RecordInt, &b));
  EXPECT_EQ(b, 2);
}

TEST(RecordText, AnEmptyOrTinyTextHasNoFields) {
  int32_t field = 42;
  // With no key line to find, the call returns false and the field keeps its 42.
  EXPECT_FALSE(ReadRecordField("", "A", RecordInt, &field));
  EXPECT_FALSE(ReadRecordField("$", "A", RecordInt, &field));
  EXPECT_EQ(field, 42);
}

TEST(RecordText, BoolIsZeroOnlyForTheValueZero) {
  const struct {
    const char* value;
    int32_t expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"00", 1}, {"x", 1}, {"", 1}};
  for (const auto& c : cases) {
    int32_t field = 7;
    const std::string text = std::string("$\t\r\nA\t") + c.value + "\r\n";
    EXPECT_TRUE(ReadRecordField(text, "A", RecordBool, &field));
    EXPECT_EQ(field, c.expected) << '"' << c.value << '"';
  }
}

TEST(RecordText, NumbersTakeTheirLongestPrefix) {
  int32_t i = 0;
  // Reading stops at the first character that cannot continue the number, so "12abc" gives 12.
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t12abc\r\n", "A", RecordInt, &i));
  EXPECT_EQ(i, 12);
  // Leading blanks are skipped, and an integer field stops at the ".", so " 1.5" gives 1.
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t 1.5\r\n", "A", RecordInt, &i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\tabc\r\n", "A", RecordInt, &i));  // found, not taken
  EXPECT_EQ(i, 1);
  double r = 0;
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t0.123457\r\n", "A", RecordReal, &r));
  EXPECT_EQ(r, 0.123457);
  // Sign and exponent are read and the trailing "x" is ignored: 2.5e1 = 25.
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t+2.5e1x\r\n", "A", RecordReal, &r));
  EXPECT_EQ(r, 25);
}

// The field of `Field`, holding 5, after reading `value` into it as `type`.
template <class Field>
double AfterReading(const char* value, RecordFieldType type) {
  // The field starts at 5, so a value that is not taken shows up as 5 in the result.
  Field field = 5;
  EXPECT_TRUE(ReadRecordField(std::string("$\t\r\nA\t") + value + "\r\n", "A", type, &field));
  return static_cast<double>(field);
}

// A whole number beyond its field's type is held at the type's nearer end (the row's gate then
// applies as to any number read); a real beyond its field's type is not taken.
TEST(RecordText, IntegersBeyondTheirFieldAreHeldAtItsEndsAndRealsAreNotTaken) {
  struct Case {
    const char* value;
    RecordFieldType type;
    double stored;
  };
  // For example "70000" as a short is held at 32767, "-1" as an unsigned long at 0, while 1e30 as
  // a fixed value and 1e300 as a float are not taken and leave 5.
  const Case cases[] = {
      {"70000", RecordShort, 32767},
      {"-70000", RecordShort, -32768},
      {"99999999999", RecordInt, 2147483647},
      {"-99999999999", RecordLong, -2147483648.0},
      {"+99999999999999999999999", RecordInt, 2147483647},
      {"-99999999999999999999999x", RecordLong, -2147483648.0},
      {"4294967296", RecordULong, 4294967295.0},
      {"-1", RecordULong, 0},
      {"-99999999999999999999999", RecordULong, 0},
      {"1e30", RecordFixed, 5},
      {"1e300", RecordFloat, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each type is read into a field of its own width: int16 for short, uint32 for unsigned long,
    // float for float, and int32 for the rest, fixed included.
    switch (c.type) {
      case RecordShort: EXPECT_EQ(AfterReading<int16_t>(c.value, c.type), c.stored); break;
      case RecordULong: EXPECT_EQ(AfterReading<uint32_t>(c.value, c.type), c.stored); break;
      case RecordFloat: EXPECT_EQ(AfterReading<float>(c.value, c.type), c.stored); break;
      default: EXPECT_EQ(AfterReading<int32_t>(c.value, c.type), c.stored); break;
    }
  }
}

// A value that is no finite number reaches no record, however the text spells it.
TEST(RecordText, NumbersThatAreNotFiniteAreNotTaken) {
  // Each spelling is still found, so every read returns true, but the field, the second coordinate
  // and the colour component all keep their earlier values.
  for (const char* value : {"nan", "-nan", "NaN", "inf", "-inf", "+Infinity", "nan(1)"}) {
    const std::string line = std::string("$\t\r\nA\t") + value + "\r\n";
    double real = 5;
    EXPECT_TRUE(ReadRecordField(line, "A", RecordReal, &real)) << value;
    EXPECT_EQ(real, 5) << value;
    float single = 5;
    EXPECT_TRUE(ReadRecordField(line, "A", RecordFloat, &single)) << value;
    EXPECT_EQ(single, 5) << value;
    int32_t fixed = 5;
    EXPECT_TRUE(ReadRecordField(line, "A", RecordFixed, &fixed)) << value;
    EXPECT_EQ(fixed, 5) << value;
    double point[2] = {9, 9};
    EXPECT_TRUE(ReadRecordField(std::string("$\t\r\nA\t1,") + value + "\r\n", "A", RecordPoint, point)) << value;
    EXPECT_EQ(point[1], 9) << value;
    HostColor color{kColorGray, {0.5, 0, 0, 0}, nullptr, 0};
    EXPECT_TRUE(ReadRecordField(std::string("$\t\r\nA\t0,") + value + "\r\n", "A", RecordColor, &color)) << value;
    EXPECT_EQ(color.c[0], 0.5) << value;
  }
}

TEST(RecordText, FixedReadsThroughAFloat) {
  int32_t fixed = 0;
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t1.500000\r\n", "A", RecordFixed, &fixed));
  EXPECT_EQ(fixed, 98304);
  // -0.00001 * 65536 = -0.65536, which becomes 0 when cut toward zero.
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t-0.00001\r\n", "A", RecordFixed, &fixed));
  EXPECT_EQ(fixed, 0);  // truncated toward zero
}

TEST(RecordText, PointsNeedBothNumbers) {
  double point[2] = {9, 9};
  // With only one number nothing is taken, not even the first coordinate.
  EXPECT_TRUE(ReadRecordField("$\t\r\nP\t1.5\r\n", "P", RecordPoint, point));
  EXPECT_EQ(point[0], 9);
  // A blank after the comma is allowed.
  EXPECT_TRUE(ReadRecordField("$\t\r\nP\t1.5, 2.5\r\n", "P", RecordPoint, point));
  EXPECT_EQ(point[0], 1.5);
  EXPECT_EQ(point[1], 2.5);
}

TEST(RecordText, PStringsHoldAtMost255Bytes) {
  unsigned char field[256] = {3, 'a', 'b', 'c'};
  const std::string longValue(256, 'x');
  // 256 bytes do not fit the length byte, so the value is not taken and the stored length stays 3.
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\t" + longValue + "\r\n", "S", RecordPString, field));
  EXPECT_EQ(field[0], 3);
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\t" + longValue.substr(1) + "\r\n", "S", RecordPString, field));
  EXPECT_EQ(field[0], 255);
  // The 255-byte string is written back unchanged.
  EXPECT_EQ(Field("S", RecordPString, field), "S\t" + longValue.substr(1) + "\r\n");
}

TEST(RecordText, PStringsFromUtf8AreConvertedAndCutAtWholeCharacters) {
  // The conversion goes through the host's character-encoding suite, which must be set up first.
  test::UseHostSuites();
  unsigned char field[256] = {};
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\tあいう\r\n", "S", RecordPStringFromUtf8, field));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), field[0]), test::ToPlatform("あいう"));
  std::string many;
  for (int i = 0; i < 128; ++i) many += "あ";  // 256 bytes in the platform encoding
  // 256 platform bytes are one over the limit, and a 255-byte cut would split the last character,
  // so only 127 characters (254 bytes) are kept.
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\t" + many + "\r\n", "S", RecordPStringFromUtf8, field));
  EXPECT_EQ(field[0], 254);  // 127 whole characters
  // Characters of one and two bytes: the cut still falls between whole characters.
  std::string mixed(59, ' ');
  for (int i = 0; i < 20; ++i) mixed += "ｱ";
  for (int i = 0; i < 120; ++i) mixed += "あ";
  // "x", 59 blanks and 20 one-byte characters make 80 bytes; 87 two-byte characters add 174 for
  // 254, and an 88th would reach 256.
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\tx" + mixed + "\r\n", "S", RecordPStringFromUtf8, field));
  ASSERT_EQ(field[0], 254);  // 80 bytes and 87 characters of two
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), field[0]),
            test::ToPlatform("x" + mixed).substr(0, 254));
  // An empty value is taken and gives length 0.
  EXPECT_TRUE(ReadRecordField("$\t\r\nS\t\r\n", "S", RecordPStringFromUtf8, field));
  EXPECT_EQ(field[0], 0);
}

TEST(RecordText, ValuesBeyondTheLimitAreNotTaken) {
  double r = 3;
  const std::string value = "1" + std::string(kMaxRecordValueBytes, '0');
  // A value one byte over kMaxRecordValueBytes is found but not taken, so r keeps its 3.
  EXPECT_TRUE(ReadRecordField("$\t\r\nA\t" + value + "\r\n", "A", RecordReal, &r));
  EXPECT_EQ(r, 3);
  EXPECT_FALSE(RecordTextWithinLimits("$\t\r\nA\t" + value + "\r\n"));
  // A 256-byte key also puts the text beyond its limits.
  EXPECT_FALSE(RecordTextWithinLimits("$\t\r\n" + std::string(256, 'K') + "\t1\r\n"));
  // A value of exactly kMaxRecordValueBytes bytes is still within the limits.
  EXPECT_TRUE(RecordTextWithinLimits("$\tname\r\nA\t" + value.substr(1) + "\r\n"));
}

TEST(RecordText, NamesCannotBreakTheirLine) {
  std::string text;
  // Tab, CR and LF in the name become blanks, so the name cannot end its header line; "$" is kept
  // as it is.
  BeginRecord(text, "a\tb\rc\nd$\te");
  EXPECT_EQ(text, "$\ta b c d$ e\r\n");
  text.clear();
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "あ";  // 300 bytes
  BeginRecord(text, longName);
  // The header is "$\t", the name and CRLF; the 300-byte name is cut to 255 bytes, a whole number
  // of three-byte characters.
  EXPECT_EQ(text.size(), 2 + 255 + 2);  // 85 whole characters
}

// Numbers are written and read with "." whatever the process locale says.
TEST(RecordText, BytesDoNotDependOnTheLocale) {
  const double values[2] = {1234.5678, -0.25};
  const std::string expected = "P\t1234.567800,-0.250000\r\n";
  // The expected bytes are checked first under the starting locale, so a later mismatch can only
  // come from the locale.
  ASSERT_EQ(Field("P", RecordPoint, values), expected);

  kaleidon::testing::DecimalCommaLocale locale;
  std::setlocale(LC_ALL, "jpn");  // what the panels ask for; unknown here, so nothing changes
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";

  // Under a decimal-comma locale the writer still uses "." and the reader still parses it.
  EXPECT_EQ(Field("P", RecordPoint, values), expected);
  double read[2] = {};
  EXPECT_TRUE(ReadRecordField("$\t\r\n" + expected, "P", RecordPoint, read));
  EXPECT_EQ(read[0], 1234.5678);
  EXPECT_EQ(read[1], -0.25);
}

}  // namespace
}  // namespace kaleidon
