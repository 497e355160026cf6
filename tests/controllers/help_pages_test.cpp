// The help panel's tables and the default browser it reads from the registry: every help row
// names a page that the build installs, and the browser's program is taken out of its command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controllers/help_panel.h"
#include "platform/win/registry.h"
#include "platform/win/window.h"

namespace kaleidon::testing {
namespace {

TEST(HelpPages, EveryHelpRowNamesAnInstalledPage) {
  const std::filesystem::path folder = std::filesystem::path(KALEIDON_BUILD_BIN) / kHelpFolderName;
  for (size_t row = 0; row < HelpRowTable.size(); ++row) {
    SCOPED_TRACE(row);
    if (row == 1 || row == 42) {
      EXPECT_EQ(HelpRowTable[row], nullptr);
      continue;
    }
    ASSERT_NE(HelpRowTable[row], nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / (std::string(HelpRowTable[row]) + ".html")));
  }
  EXPECT_STREQ(HelpRowTable[27], "live_border");
  EXPECT_STREQ(HelpRowTable[10], "effect_Lens");
  EXPECT_STREQ(HelpRowTable[13], "live_3DPath1");
}

constexpr char16_t kUserChoice[] = u"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice";

struct BrowserCase {
  std::u16string command;
  int32_t result;
  std::u16string path;
};

TEST(HelpPages, TheDefaultBrowserIsTheProgramOfItsOpenCommand) {
  const BrowserCase cases[] = {
      {u"\"C:\\Program Files\\Browser\\browser.exe\" --single-argument %1", 0, u"C:\\Program Files\\Browser\\browser.exe"},
      {u"  C:\\Apps\\browser.exe -url %1", 0, u"C:\\Apps\\browser.exe"},
      {u"\"C:\\ブラウザ\\閲覧.exe\" %1", 0, u"C:\\ブラウザ\\閲覧.exe"},
      {u"\"C:\\unterminated\\browser.exe", 0, u"C:\\unterminated\\browser.exe"},
      {u"", -1, u""},
      {u"\"C:\\" + std::u16string(400, u'x') + u"\\b.exe\"", -1, u""},
  };
  for (const BrowserCase& c : cases) {
    win::resetSystem();
    win::setRegistryValue(win::RegistryRoot::CurrentUser, kUserChoice, u"ProgId", {win::RegistryType::String, u"TestURL"});
    win::setRegistryValue(win::RegistryRoot::ClassesRoot, u"TestURL\\shell\\open\\command", u"",
                          {win::RegistryType::ExpandString, c.command});
    std::u16string path;
    EXPECT_EQ(FindDefaultBrowser(path), c.result);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(win::openRegistryKeyCount(), 0u);
  }
  win::resetSystem();
  std::u16string path;
  EXPECT_EQ(FindDefaultBrowser(path), -1);  // no user choice at all
}

}  // namespace
}  // namespace kaleidon::testing
