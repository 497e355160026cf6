// Text in UTF-8, UTF-16 and the platform code page; the registry and the shell.
#include <gtest/gtest.h>

#include "platform/win/registry.h"
#include "platform/win/shell.h"
#include "platform/win/text.h"
#include "platform/win/window.h"

namespace {

using namespace win;

TEST(Text, Utf8IsDecodedStrictly) {
  EXPECT_EQ(toUtf16(CodePage::Utf8, "A\xE3\x81\x82\xF0\x9F\x98\x80"), std::u16string(u"Aあ😀"));
  // Each entry is a malformed UTF-8 sequence, and the strict decoder must give an empty (false)
  // result for every one; streaming the bytes tells which entry failed.
  const char* broken[] = {"\xC3", "\xC3\x41", "\xE3\x81", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  for (const char* bytes : broken) EXPECT_FALSE(toUtf16(CodePage::Utf8, bytes)) << bytes;
  // The literal is split after the escape because a hex escape takes every hex digit that follows,
  // so the letter b would otherwise join the escape and the string would hold no separate b.
  EXPECT_EQ(utf16("a\xFF" "b"), std::u16string(u"a\uFFFDb")) << "the lenient form replaces, it does not stop";
}

TEST(Text, BrokenSurrogatesDoNotEncode) {
  EXPECT_EQ(fromUtf16(CodePage::Utf8, u"😀"), std::string("\xF0\x9F\x98\x80"));
  // A lone high surrogate, with no low half after it, is refused by the UTF-8 encoder.
  EXPECT_FALSE(fromUtf16(CodePage::Utf8, std::u16string(1, char16_t(0xD83D))));
  // A lone low surrogate is refused by the code-page encoder too, so surrogate checking is not
  // UTF-8 only.
  EXPECT_FALSE(fromUtf16(CodePage::Japanese, std::u16string(1, char16_t(0xDE00))));
}

TEST(Text, TheJapaneseCodePageRoundTrips) {
  std::u16string text = u"環境設定 ABC ｶﾅ";
  auto bytes = fromUtf16(CodePage::Japanese, text);
  ASSERT_TRUE(bytes);
  // Checking the bytes of the first character shows that the conversion really used the Japanese
  // code page and did not pass the text through unchanged.
  EXPECT_EQ(bytes->substr(0, 2), std::string("\x8A\xC2"));
  EXPECT_EQ(toUtf16(CodePage::Japanese, *bytes), text);
  // The encoder fails where the code page has no character, rather than putting in a substitute.
  EXPECT_FALSE(fromUtf16(CodePage::Japanese, u"€")) << "a character the code page lacks";
  EXPECT_FALSE(toUtf16(CodePage::Japanese, "\x82")) << "a lone lead byte";
}

TEST(Registry, KeysAndValuesAreFoundWhateverTheirCase) {
  // This test uses no fixture, so it resets the simulated system itself before writing to the
  // registry.
  resetSystem();
  setRegistryValue(RegistryRoot::CurrentUser, u"Software\\Test\\Choice", u"ProgId", {RegistryType::String, u"Browser"});
  // The path is given in a different case from the one it was set with, and the lookup must still
  // find the key.
  RegistryKey key = openRegistryKey(RegistryRoot::CurrentUser, u"software\\test\\CHOICE");
  ASSERT_TRUE(key);
  EXPECT_EQ(registryValue(key, u"progid")->text, u"Browser");
  EXPECT_FALSE(registryValue(key, u""));
  // The same path under another root finds nothing, so each root keeps its own keys.
  EXPECT_EQ(openRegistryKey(RegistryRoot::ClassesRoot, u"Software\\Test\\Choice"), nullptr);
  // Only the successful open counts; the failed lookup under the other root adds no open key.
  EXPECT_EQ(openRegistryKeyCount(), 1u);
  EXPECT_TRUE(closeRegistryKey(key));
  // A second close of the same handle is refused.
  EXPECT_FALSE(closeRegistryKey(key));
}

TEST(Shell, RequestsAreRecordedAndAnsweredNeverRun) {
  resetSystem();
  // Only requests for this file get the canned answer; any other request gets kShellOpened.
  setShellAnswer(u"missing.exe", kShellFileNotFound);
  EXPECT_EQ(shellOpen({u"open", u"missing.exe", u"https://example.com/", u""}), kShellFileNotFound);
  EXPECT_EQ(shellOpen({u"open", u"https://example.com/", u"", u""}), kShellOpened);
  ASSERT_EQ(shellRequests().size(), 2u);
  // Requests are kept in the order they were made, with their fields as passed.
  EXPECT_EQ(shellRequests()[0].parameters, u"https://example.com/");
  // Resetting clears the recorded requests as well as any canned answers.
  resetSystem();
  EXPECT_TRUE(shellRequests().empty());
}

}  // namespace
