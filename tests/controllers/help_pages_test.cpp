// The help panel's tables, its pages and the default browser it reads from the registry: every
// help row names a page that the build installs, the pages name every control of their dialogs as
// the dialogs show them, and the browser's program is taken out of its command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controllers/help_panel.h"
#include "platform/win/dialog.h"
#include "platform/win/registry.h"
#include "platform/win/text.h"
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

// A dialog or panel template and the pages that describe it.
struct Described {
  const char* dialog;                  // resources/dialogs/NAME.dlg
  std::vector<const char*> pages;      // together they name every control the template shows
  std::vector<const char*> alsoShown;  // texts the code shows on its controls: list items, labels set at run time
  std::vector<const char*> notNames;   // texts of the template that name no control: placeholders the code
                                       // replaces, read-outs, hints, controls never shown
};

const char* const kTraceModes[] = {"ドラッグにしたがって", "片道を等速で", "片道を加速して", "片道を減速して",
                                   "往復を等速で", "往復を加速して", "往復を減速して"};
const char* const kStepStyles[] = {"自動階調（高密度）", "自動階調（中密度）", "自動階調（低密度）", "指定ステップ"};
const char* const kLensTypes[] = {"魚眼レンズ", "拡大レンズ", "旋回レンズ", "トーンレンズ"};
const char* const k3DStyles[] = {"回転", "ツイスト", "扇形", "スクリュー", "スピン", "ウェーブ (水平垂直)",
                                 "ウェーブ (前後)", "ウェーブ (同心円)", "球面", "輪環面", "らせん環面", "円筒／円錐面"};

std::vector<const char*> Joined(std::initializer_list<std::span<const char* const>> lists) {
  std::vector<const char*> all;
  for (std::span<const char* const> list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

const std::vector<Described>& DescribedDialogs() {
  static const char* const kShowEdges[] = {"境界線を表示"};
  static const char* const kWave[] = {"１サイクルを"};
  static const char* const kFrame[] = {"OK"};
  static const std::vector<Described> kDialogs = {
      {"663_border", {"live_border"}, Joined({kStepStyles}), {}},
      {"664_neon", {"live_neon"}, Joined({kStepStyles}), {}},
      {"666_cutout", {"live_cutout"}, {}, {}},
      {"667_emboss", {"live_emboss"}, {}, {}},
      {"665_shadow", {"live_shadow"}, {}, {}},
      {"668_reflections", {"live_reflections"}, {}, {}},
      {"670_circle", {"live_circle"}, {}, {}},
      {"662_frame", {"live_frame"}, {"相対送り量(%)", "絶対送り量"}, {}},
      {"659_explosion", {"live_explosion"}, {}, {"ランダムを再現"}},
      {"660_galaxy", {"live_galaxy"}, {}, {"ランダムを再現"}},
      {"669_generation", {"live_generation"}, {"相対送り量(%)", "絶対送り量"}, {}},
      {"654_symbol_path", {"live_symbolpath"}, {"グレー(%)", "RGB(%)", "CMYK(%)", "サイズH(%)"},
       {"ランダムを再現", "(CMYK)", "0"}},
      {"656_trail", {"live_trail"}, {}, {"CMYK"}},
      {"661_tiling", {"live_tiling"}, {"相対スペース(%)", "絶対スペース"}, {"ランダムを再現", "x", "-"}},
      {"658_path3d", {"live_3DPath1", "live_3DPath2"}, Joined({k3DStyles}), {}},
      {"101_warp_tool", {"tool_warp"}, Joined({kTraceModes}), {}},
      {"649_wave_tool", {"tool_wave"}, Joined({kTraceModes, kWave}), {}},
      {"650_lens_tool", {"tool_lens"}, Joined({kTraceModes, kLensTypes}), {"XXXXXレンズ"}},
      {"651_craft_tool", {"tool_craft"}, Joined({kTraceModes}), {}},
      {"652_rough_tool", {"tool_roughening"}, Joined({kTraceModes}), {}},
      {"653_broom_tool", {"tool_broom"}, Joined({kTraceModes}), {}},
      // The filter's dialog shows "OK" where the effect's shows "OK *".
      {"657_fractalize", {"effect_fractalize", "filter_fractalize"}, Joined({kShowEdges, kFrame}), {"pt"}},
      {"698_warp_effect", {"effect_warp"}, Joined({kShowEdges}), {}},
      {"699_wave_effect", {"effect_wave"}, Joined({kShowEdges}), {}},
      {"700_lens_effect", {"effect_Lens"}, Joined({kShowEdges, kLensTypes}), {"XXXXXレンズ"}},
      {"648_help", {"index"}, {}, {"スタティック"}},
      {"645_about", {"kaleidon6_support"}, {},
       {"KALEIDON6", "https://www.kaleidon.example/kaleidon6/", "https://www.kaleidon.example/support/"}},
      {"647_presets", {"kaleidon6_presetmenu"},
       {"選択プリセットをエクスポート", "外部プリセットからインポート", "新規プリセットを追加", "選択プリセットを削除"},
       {"適用: ダブルクリック\n更新: Altキー＋クリック"}},
      {"646_preset_import", {"kaleidon6_presetmenu"}, {},
       {"インポートするプリセットを選択してください。",
        "連続して複数選択するには、マウスドラッグまたは Shift キー＋クリック\n個別に選択を追加／解除するには、Ctrl "
        "キー＋クリック"}},
      {"847_preferences", {"kaleidon6_preferences"}, {},
       {"現在、各機能に対する設定項目はありません。", "dummy1", "dummy2", "dummy3"}},
  };
  return kDialogs;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A control's text as a page names it: without the colon (and the blanks before it) that ends a label.
std::string AsNamed(std::string text) {
  if (text.ends_with(":")) text.pop_back();
  while (text.ends_with(" ")) text.pop_back();
  return text;
}

// The texts of a template's controls, each as often as the template shows it.
std::map<std::string, int> TemplateTexts(const char* dialog) {
  const std::string text = ReadAll(std::filesystem::path(KALEIDON_SOURCE_DIR) / "resources" / "dialogs" /
                                   (std::string(dialog) + ".dlg"));
  std::string error;
  const std::optional<win::DialogTemplate> parsed = win::parseDialogTemplate(text, &error);
  EXPECT_TRUE(parsed) << error;
  std::map<std::string, int> texts;
  if (parsed)
    for (const win::DialogItem& item : parsed->items) ++texts[AsNamed(win::utf8(item.text))];
  return texts;
}

// The controls an installed page names: each item "NAME: what it does" names one control, "NAME、NAME:
// ..." several; items without ": " and links name none.
std::map<std::string, int> NamedControls(const std::string& page) {
  const std::string html = ReadAll(std::filesystem::path(KALEIDON_BUILD_BIN) / kHelpFolderName / (page + ".html"));
  EXPECT_FALSE(html.empty()) << page;
  std::map<std::string, int> named;
  for (std::size_t item = html.find("<li>"); item != std::string::npos; item = html.find("<li>", item + 1)) {
    const std::string text = html.substr(item + 4, html.find("</li>", item) - item - 4);
    const std::size_t colon = text.find(": ");
    if (text.starts_with("<a ") || colon == std::string::npos) continue;
    std::string names = text.substr(0, colon);
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}})
      for (std::size_t at = names.find(entity); at != std::string::npos; at = names.find(entity))
        names.replace(at, std::string_view(entity).size(), character);
    for (std::size_t start = 0, end; start <= names.size(); start = end + 3) {  // "、" is three bytes
      end = names.find("、", start);
      if (end == std::string::npos) end = names.size();
      ++named[names.substr(start, end - start)];
    }
  }
  return named;
}

// Each page names its dialogs' controls as the dialogs show them, and the pages of a dialog together
// name every control it shows, a text the dialog shows twice twice, so that every control is
// described where the user looks for it.
TEST(HelpPages, ThePagesNameEveryControlAsItsDialogShowsIt) {
  // What the dialogs a page describes show.
  std::map<std::string, std::set<std::string>> shownOnPage;
  for (const Described& d : DescribedDialogs()) {
    for (const char* page : d.pages) {
      std::set<std::string>& shown = shownOnPage[page];
      for (const auto& [text, count] : TemplateTexts(d.dialog)) shown.insert(text);
      shown.insert(d.alsoShown.begin(), d.alsoShown.end());
    }
  }
  for (const auto& [page, shown] : shownOnPage) {
    SCOPED_TRACE(page);
    for (const auto& [name, count] : NamedControls(page))
      EXPECT_TRUE(shown.contains(name)) << "\"" << name << "\" is not shown by the page's dialogs";
  }
  for (const Described& d : DescribedDialogs()) {
    SCOPED_TRACE(d.dialog);
    const std::map<std::string, int> texts = TemplateTexts(d.dialog);
    std::map<std::string, int> named;
    for (const char* page : d.pages)
      for (const auto& [name, count] : NamedControls(page)) named[name] += count;
    std::set<std::string> notNames;
    for (const char* notName : d.notNames) {
      EXPECT_TRUE(texts.contains(AsNamed(notName))) << notName;
      notNames.insert(AsNamed(notName));
    }
    for (const auto& [text, count] : texts) {
      if (text.empty() || notNames.contains(text)) continue;
      EXPECT_GE(named[text], count) << "\"" << text << "\" is shown " << count << " times and named " << named[text];
    }
  }
}

// The pages of the shared parts name only controls of the dialogs they describe.
TEST(HelpPages, TheGeneralPagesNameControlsAsTheDialogsShowThem) {
  const std::pair<const char*, const char*> pages[] = {{"live_general", "663_border"},
                                                       {"effect_general", "699_wave_effect"}};
  for (const auto& [page, dialog] : pages) {
    SCOPED_TRACE(page);
    std::set<std::string> shown{"境界線を表示"};
    for (const auto& [text, count] : TemplateTexts(dialog)) shown.insert(text);
    const std::map<std::string, int> named = NamedControls(page);
    EXPECT_FALSE(named.empty());
    for (const auto& [name, count] : named) EXPECT_TRUE(shown.contains(name)) << name;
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
