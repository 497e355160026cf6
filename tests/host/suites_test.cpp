// The host suites the plug-in's core calls, driven as the plug-in drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/suites/blocks.h"
#include "platform/host/suites/character_encoding.h"
#include "platform/host/suites/context.h"
#include "platform/host/suites/unicode_string.h"
#include "platform/host/suites/user.h"

namespace {

// The string helper makes a host string from UTF-8 and fails the test if that is refused.
class HostSuites : public ::testing::Test {
 protected:
  sdk::HostStringHandle string(const char* utf8) {
    sdk::HostStringHandle handle = nullptr;
    EXPECT_EQ(strings.newFromUtf8(utf8, &handle), sdk::kNoError);
    return handle;
  }

  host::HostApp app{host::HostOptions{}};
  const sdk::UserSuite& user = host::userSuiteTable();
  const sdk::UnicodeStringSuite& strings = host::unicodeStringSuiteTable();
};

TEST_F(HostSuites, QuestionsTakeScriptedAnswersThenTheDefault) {
  const sdk::HostStringHandle text = string("続けますか？");
  // Queued answers are used in order, one for each question, before any default.
  app.queueAnswers({"no", "cancel"});
  bool answer = true;
  EXPECT_EQ(user.yesNoQuestion(text, &answer), sdk::kNoError);
  EXPECT_FALSE(answer);
  EXPECT_EQ(user.okCancelQuestion(text, true, &answer), sdk::kNoError);
  EXPECT_FALSE(answer);
  // With the queue empty, the question's default button.
  EXPECT_EQ(user.okCancelQuestion(text, true, &answer), sdk::kNoError);
  EXPECT_TRUE(answer);
  EXPECT_EQ(user.okCancelQuestion(text, false, &answer), sdk::kNoError);
  EXPECT_FALSE(answer);
  // A default answer set on the alerts takes the place of the question's own default button.
  app.alerts().setDefaultAnswer("yes");
  EXPECT_EQ(user.yesNoQuestion(text, &answer), sdk::kNoError);
  EXPECT_TRUE(answer);
  // An answer that does not fit the question is an error, logged as given.
  app.queueAnswers({"ok"});
  EXPECT_EQ(user.yesNoQuestion(text, &answer), sdk::kBadParameter);

  // Error and warning alerts are logged too, with an empty answer.
  EXPECT_EQ(user.errorAlert(text), sdk::kNoError);
  EXPECT_EQ(user.warningAlert(text), sdk::kNoError);
  const std::vector<host::AlertRecord>& log = app.alerts().log();
  // Eight entries are logged: two scripted answers, two button defaults, one set default, the
  // refused "ok" and the two alerts.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0].kind, "yes/no");
  EXPECT_EQ(log[0].text, "続けますか？");
  EXPECT_EQ(log[0].answer, "no");
  EXPECT_EQ(log[1].kind, "ok/cancel");
  EXPECT_EQ(log[5].answer, "ok");
  EXPECT_EQ(log[6].kind, "error");
  EXPECT_EQ(log[6].answer, "");
  EXPECT_EQ(log[7].kind, "warning");
  strings.dispose(text);
}

TEST_F(HostSuites, AlertsOfUnknownStringsFail) {
  // A null string is refused before anything is logged.
  EXPECT_EQ(user.errorAlert(nullptr), sdk::kBadHandle);
  EXPECT_TRUE(app.alerts().log().empty());
}

TEST_F(HostSuites, BlocksAreTrackedByName) {
  const sdk::BlocksSuite& blocks = host::blocksSuiteTable();
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(blocks.allocateBlock(32, "blockData", &first), sdk::kNoError);
  // A block of size zero is allowed and still gets its own pointer.
  ASSERT_EQ(blocks.allocateBlock(0, "actionToken", &second), sdk::kNoError);
  EXPECT_NE(first, second);
  EXPECT_EQ(app.blocks().allocatedNames(), (std::vector<std::string>{"blockData", "actionToken"}));
  EXPECT_EQ(blocks.freeBlock(first), sdk::kNoError);
  // Freeing a block a second time fails. Freeing null succeeds and does nothing.
  EXPECT_EQ(blocks.freeBlock(first), sdk::kBadParameter);
  EXPECT_EQ(blocks.freeBlock(nullptr), sdk::kNoError);
  // The dump lists only the names of blocks still allocated.
  EXPECT_EQ(app.dumpJson()["blocks"], nlohmann::json::array({"actionToken"}));
  EXPECT_EQ(app.blocks().freedCount(), 1u);
  EXPECT_EQ(app.blocks().recentlyFreed(), std::vector<std::string>{"blockData"});
  // freeAll frees the blocks still allocated and returns their names.
  EXPECT_EQ(app.blocks().freeAll(), std::vector<std::string>{"actionToken"});
  // A long session keeps the names of the last frees only.
  const std::size_t kept = host::BlockStore::kRecentlyFreedKept;
  for (std::size_t i = 0; i < kept + 10; ++i) {
    void* block = nullptr;
    ASSERT_EQ(blocks.allocateBlock(8, ("block" + std::to_string(i)).c_str(), &block), sdk::kNoError);
    ASSERT_EQ(blocks.freeBlock(block), sdk::kNoError);
  }
  // The one earlier freeBlock plus kept + 10 here give kept + 11, so the block freed by freeAll is
  // not counted.
  EXPECT_EQ(app.blocks().freedCount(), kept + 11);
  const std::vector<std::string> recent = app.blocks().recentlyFreed();
  ASSERT_EQ(recent.size(), kept);
  // The loop frees block0 to block(kept + 9). Only the last kept names stay, so the list starts at
  // block10, and the earlier blockData is gone too.
  EXPECT_EQ(recent.front(), "block10");
  EXPECT_EQ(recent.back(), "block" + std::to_string(kept + 9));
}

TEST_F(HostSuites, UnicodeStringsRefuseMalformedText) {
  sdk::HostStringHandle handle = nullptr;
  // Each of these byte strings is refused, and the handle stays null.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(strings.newFromUtf8(bad, &handle), sdk::kBadParameter) << bad;
    EXPECT_EQ(handle, nullptr);
  }
  // 0xD800 opens a surrogate pair, but 'a' cannot close it.
  const char16_t unpaired[] = {0xD800, u'a'};
  EXPECT_EQ(strings.newFromUtf16(unpaired, 2, &handle), sdk::kBadParameter);
  // None of the refused texts left a string alive.
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(HostSuites, UnicodeStringsConvertBetweenUtf8AndUtf16) {
  // "Live " has 5 UTF-16 units, the four katakana have 4 and the emoji has a surrogate pair of 2,
  // making 11. In UTF-8 that is 5 + 4 * 3 + 4 = 21 bytes.
  const char16_t text[] = u"Live ボーダー😀";
  sdk::HostStringHandle handle = nullptr;
  ASSERT_EQ(strings.newFromUtf16(text, std::char_traits<char16_t>::length(text), &handle), sdk::kNoError);
  int32_t length = 0;
  EXPECT_EQ(strings.utf16Length(handle, &length), sdk::kNoError);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(strings.utf8Length(handle, &length), sdk::kNoError);
  EXPECT_EQ(length, 5 + 12 + 4);
  char utf8[32];
  EXPECT_EQ(strings.getUtf8(handle, utf8, sizeof utf8), sdk::kNoError);
  EXPECT_STREQ(utf8, "Live ボーダー😀");
  // A buffer one short of the terminator is too small, and nothing is written.
  char small[21];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(strings.getUtf8(handle, small, sizeof small), sdk::kBufferTooSmall);
  EXPECT_EQ(small[0], 'x');
  // The 12 units hold the 11 of the text plus the terminator that std::u16string(back) relies on.
  char16_t back[12];
  EXPECT_EQ(strings.getUtf16(handle, back, 12), sdk::kNoError);
  EXPECT_EQ(std::u16string(back), text);
  EXPECT_EQ(strings.dispose(handle), sdk::kNoError);
  // After dispose the handle is unknown, both to a second dispose and to reads.
  EXPECT_EQ(strings.dispose(handle), sdk::kBadHandle);
  EXPECT_EQ(strings.getUtf8(handle, utf8, sizeof utf8), sdk::kBadHandle);
}

class CharacterEncoding : public ::testing::Test {
 protected:
  // The buffer gets four '#' guard bytes past the size given to the suite, so any write beyond the
  // target is caught. out holds the reported length only on success.
  sdk::ErrorCode convert(const std::string& text, int32_t from, int32_t to, int32_t size, std::string& out) {
    std::string buffer(static_cast<std::size_t>(size) + 4, '#');  // 4 guard bytes after the target
    int32_t length = -1;
    const sdk::ErrorCode error = encoding.convert(text.data(), static_cast<int32_t>(text.size()), from,
                                                  buffer.data(), size, to, &length);
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(size)), "####") << "written past the target";
    out = error == sdk::kNoError ? buffer.substr(0, static_cast<std::size_t>(length)) : "";
    return error;
  }

  const sdk::CharacterEncodingSuite& encoding = host::characterEncodingSuiteTable();
};

TEST_F(CharacterEncoding, ConvertsBetweenUtf8AndCodePage932) {
  std::string out;
  // The platform encoding is converted to and back, and the round trip must give the original
  // text.
  ASSERT_EQ(convert("KALEIDON6 ライブ ボーダー", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 64, out), sdk::kNoError);
  EXPECT_EQ(out, "KALEIDON6 \x83\x89\x83\x43\x83\x75 \x83\x7B\x81\x5B\x83\x5F\x81\x5B");
  std::string back;
  ASSERT_EQ(convert(out, sdk::kEncodingPlatform, sdk::kEncodingUtf8, 64, back), sdk::kNoError);
  EXPECT_EQ(back, "KALEIDON6 ライブ ボーダー");
  // Converting "abc" into exactly 3 bytes succeeds, so the result needs no room for a terminator.
  ASSERT_EQ(convert("abc", sdk::kEncodingUtf8, sdk::kEncodingUtf8, 3, out), sdk::kNoError);
  EXPECT_EQ(out, "abc");
}

TEST_F(CharacterEncoding, ATextThatDoesNotFitSaysSoAndStaysInItsBuffer) {
  std::string out;
  // The three kana need 6 bytes in the target: 5 fails and 6 succeeds. "abcd" does not fit in 3.
  EXPECT_EQ(convert("あいう", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 5, out), sdk::kBufferTooSmall);
  EXPECT_EQ(convert("abcd", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 3, out), sdk::kBufferTooSmall);
  EXPECT_EQ(convert("あいう", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 6, out), sdk::kNoError);
}

TEST_F(CharacterEncoding, TextsThatCannotBeConvertedAreRefused) {
  std::string out;
  // The suite refuses a character the target cannot hold, truncated UTF-8 and an encoding id it
  // does not know.
  EXPECT_EQ(convert("😀", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 16, out), sdk::kBadParameter);
  EXPECT_EQ(convert("\xC3", sdk::kEncodingUtf8, sdk::kEncodingPlatform, 16, out), sdk::kBadParameter);
  EXPECT_EQ(convert("abc", sdk::kEncodingUtf8, 99, 16, out), sdk::kBadParameter);
}

TEST_F(HostSuites, ContextsPopInReverseOrder) {
  const sdk::ContextSuite& contexts = host::contextSuiteTable();
  sdk::ContextHandle outer = nullptr;
  sdk::ContextHandle inner = nullptr;
  ASSERT_EQ(contexts.pushAppContext(app.pluginRef(), &outer), sdk::kNoError);
  ASSERT_EQ(contexts.pushAppContext(app.pluginRef(), &inner), sdk::kNoError);
  EXPECT_EQ(app.contextDepth(), 2);
  // Popping the outer context while the inner one is pushed fails and leaves both pushed. Popping
  // the outer one again once it is gone also fails.
  EXPECT_EQ(contexts.popAppContext(outer), sdk::kBadParameter);
  EXPECT_EQ(contexts.popAppContext(inner), sdk::kNoError);
  EXPECT_EQ(contexts.popAppContext(outer), sdk::kNoError);
  EXPECT_EQ(contexts.popAppContext(outer), sdk::kBadParameter);
  EXPECT_EQ(app.contextDepth(), 0);
}

}  // namespace
