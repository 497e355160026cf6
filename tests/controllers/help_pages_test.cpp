// The help panel's tables and the default browser it reads from the registry: every help row
// names a page that the build installs, and the browser's program is taken out of its command.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <fstream>
#include <iterator>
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

// The history names the version the About box shows.
TEST(HelpPages, TheHistoryNamesTheCurrentVersion) {
  std::ifstream page(std::filesystem::path(KALEIDON_BUILD_BIN) / kHelpFolderName / "kaleidon6_update_history.html");
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<h2>バージョン 6.1.2</h2>"), std::string::npos) << text;
}

// Each item "NAME: what it does" of a page names controls by the texts of its dialog's template
// ("NAME、NAME: ..." names several), so that the user finds them as the page calls them.
TEST(HelpPages, TheItemsNameTheControlsAsTheirDialogsShowThem) {
  const std::pair<const char*, const char*> pages[] = {
      {"live_border", "663_border"},         {"live_circle", "670_circle"},
      {"live_cutout", "666_cutout"},         {"live_emboss", "667_emboss"},
      {"live_explosion", "659_explosion"},   {"live_frame", "662_frame"},
      {"live_galaxy", "660_galaxy"},         {"live_generation", "669_generation"},
      {"live_neon", "664_neon"},             {"live_reflections", "668_reflections"},
      {"live_shadow", "665_shadow"},         {"live_symbolpath", "654_symbol_path"},
      {"live_tiling", "661_tiling"},         {"live_trail", "656_trail"},
      {"live_3DPath1", "658_path3d"},        {"live_3DPath2", "658_path3d"},
      {"tool_warp", "101_warp_tool"},        {"tool_wave", "649_wave_tool"},
      {"tool_lens", "650_lens_tool"},        {"tool_craft", "651_craft_tool"},
      {"tool_roughening", "652_rough_tool"}, {"tool_broom", "653_broom_tool"},
      {"effect_fractalize", "657_fractalize"}, {"filter_fractalize", "657_fractalize"},
      {"effect_general", "657_fractalize"},  {"effect_warp", "698_warp_effect"},
      {"effect_wave", "699_wave_effect"},    {"effect_Lens", "700_lens_effect"},
      {"live_general", "663_border"},        {"kaleidon6_preferences", "847_preferences"},
  };
  const auto readAll = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::filesystem::path source(KALEIDON_SOURCE_DIR);
  for (const auto& [page, dialog] : pages) {
    SCOPED_TRACE(page);
    const std::string templateText = readAll(source / "resources" / "dialogs" / (std::string(dialog) + ".dlg"));
    std::set<std::string> shown;
    for (std::size_t open = templateText.find('"'); open != std::string::npos;
         open = templateText.find('"', templateText.find('"', open + 1) + 1)) {
      std::string text = templateText.substr(open + 1, templateText.find('"', open + 1) - open - 1);
      if (text.ends_with(":")) text.pop_back();
      shown.insert(text);
    }
    const std::string html = readAll(source / "resources" / "help" / (std::string(page) + ".html"));
    int named = 0;
    for (std::size_t item = html.find("<li>"); item != std::string::npos; item = html.find("<li>", item + 1)) {
      std::string text = html.substr(item + 4, html.find("</li>", item) - item - 4);
      if (text.starts_with("<a ")) continue;
      const std::size_t colon = text.find(": ");
      if (colon == std::string::npos) continue;
      const std::string names = text.substr(0, colon);
      for (std::size_t start = 0, end; start <= names.size(); start = end + 3) {  // "、" is three bytes
        end = names.find("、", start);
        if (end == std::string::npos) end = names.size();
        EXPECT_TRUE(shown.contains(names.substr(start, end - start))) << names.substr(start, end - start);
        ++named;
      }
    }
    EXPECT_GT(named, 0);
  }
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
