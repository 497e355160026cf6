// The text helpers: formatting UTF-8 text, the UTF-8 guess and opening files by UTF-8 paths.
#include "core/text_helpers.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/core/core_test_support.h"

namespace kaleidon::testing {
namespace {

using TextHelpers = HostSuitesTest;

TEST_F(TextHelpers, FormatsLikePrintfWithUtf8Text) {
  char out[200];
  EXPECT_EQ(FormatString(out, sizeof out, "%s_%02d %04d %ld %hd %lu %.6f %.6lf", "プリセット", 7, 42, -108L,
                         static_cast<short>(-3), 5UL, 0.5, 1.25),
            sdk::kNoError);
  EXPECT_STREQ(out, "プリセット_07 0042 -108 -3 5 0.500000 1.250000");
}

TEST_F(TextHelpers, FormattingCutsALongResultAtACharacterBoundary) {
  char out[8];
  FormatString(out, sizeof out, "ab%s", "あい");  // 2 + 3 + 3 bytes do not fit in 7
  EXPECT_STREQ(out, "abあ");
  char tiny[1];
  FormatString(tiny, sizeof tiny, "%s", "abc");
  EXPECT_STREQ(tiny, "");
}

TEST_F(TextHelpers, FormattingTextTheHostCannotTakeThrows) {
  char out[16] = "unchanged";
  EXPECT_THROW(FormatString(out, sizeof out, "%s", "\xE3\x81"), sdk::HostError);
  EXPECT_STREQ(out, "unchanged");
}

TEST(IsUtf8, OnlyTheFirstNonAsciiSequenceDecides) {
  struct Case {
    const char* text;
    int utf8;
  };
  const Case cases[] = {
      {"", 0},
      {"\xC3", 0},                     // shorter than 2 bytes
      {"plain ascii", 0},
      {"caf\xC3\xA9", 1},              // é
      {"\xE3\x81\x82", 1},             // あ
      {"\xF0\x9F\x98\x80", 1},         // four bytes
      {"a\xF8\x80\x80\x80\x80", 1},    // five-byte lead
      {"a\xFC\x80\x80\x80\x80\x80", 1},  // six-byte lead
      {"\xC3\x41 \xC3\xA9", 0},        // a broken first sequence, valid text later
      {"ab\xE3\x81", 0},               // cut short by the end
      {"\x80\x80", 0},                 // a continuation byte first
      {"\xFE\x80", 0},
      {"\x82\xA0 Shift-JIS", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

TEST_F(TextHelpers, OpensFilesByUtf8Paths) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kaleidon_open_utf8";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "プリセット.txt").string();
  std::ofstream(path) << "text";

  std::FILE* file = OpenFileUtf8(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char read[5] = {};
  EXPECT_EQ(std::fread(read, 1, 4, file), 4u);
  EXPECT_STREQ(read, "text");
  std::fclose(file);

  EXPECT_EQ(OpenFileUtf8((folder / "missing.txt").c_str(), "rb"), nullptr);
  EXPECT_EQ(OpenFileUtf8("\xE3\x81.txt", "rb"), nullptr);
  EXPECT_EQ(OpenFileUtf8(path.c_str(), std::string(64, 'r').c_str()), nullptr);
  std::filesystem::remove_all(folder);
}

TEST_F(TextHelpers, PathsLongerThan300Utf16UnitsAreRefused) {
  const std::string atLimit = "/tmp/" + std::string(kMaxPathUtf16 - 5, 'a');
  const std::string overLimit = atLimit + "a";
  // At the limit the open is tried (and fails: no such file); over it nothing is tried.
  errno = 0;
  EXPECT_EQ(OpenFileUtf8(atLimit.c_str(), "rb"), nullptr);
  EXPECT_NE(errno, 0);
  errno = 0;
  EXPECT_EQ(OpenFileUtf8(overLimit.c_str(), "rb"), nullptr);
  EXPECT_EQ(errno, 0);
}

}  // namespace
}  // namespace kaleidon::testing
