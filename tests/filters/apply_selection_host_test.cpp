// Every path-generator filter in the loaded KALEIDON.aip, driven by kaleidon-host: after "適用" the
// new live object is selected as the art it holds was, so that the panel's live update reaches it
// at once and, once the host has told the plug-in of the selection, "解除" and "拡張" do too,
// without selecting it again.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace apply_selection_host {

using kaleidon::testing::DataOf;
using kaleidon::testing::HasAttribute;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::TopArt;
using nlohmann::json;

constexpr const char* kFilters[] = {
    "3Dパス", "エクスプロージョン", "エンボス", "カットアウト", "ギャラクシー", "サークル", "ジェネレーション", "シャドウ",
    "シンボル・パス", "タイリング", "トレイル", "ネオン", "フレーム", "ボーダー", "リフレクション",
};

// One square for each filter, and the symbol the symbol path places.
std::string Sources() {
  std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="100">
  <defs><symbol id="dot"><circle r="3" fill="#0000ff"/></symbol></defs>
)svg";
  for (std::size_t i = 0; i < std::size(kFilters); ++i)
    svg += "  <rect id=\"s" + std::to_string(i) + "\" x=\"" + std::to_string(10 + 50 * i) +
           "\" y=\"10\" width=\"30\" height=\"30\" fill=\"#808080\" stroke=\"#000000\"/>\n";
  return svg + "</svg>\n";
}

class ApplySelectionInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override {
    static const std::string text = Sources();
    return text.c_str();
  }
};

// Each filter: "適用", then, the host having told the plug-in of the selection, "解除" at once (a
// button the panel leaves greyed would refuse the click and end the run); "適用" again and "拡張".
TEST_F(ApplySelectionInHost, TheNewLiveObjectIsSelectedSoReleaseAndExpandReachItAtOnce) {
  std::string script = "open sources.svg\nsymbols select dot\n";
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    const std::string n = std::to_string(i), title = std::string("Live ") + kFilters[i];
    script += "menu '" + title + "'\nui target 'KALEIDON6: " + title + "'\nselect s" + n +
              "\nnotify selection\nui click 1421\nsave applied" + n + ".json\nnotify selection\nui click 1420\nsave released" +
              n + ".json\nnotify selection\nui click 1421\nnotify selection\nui click 1419\nsave expanded" + n + ".json\n";
  }
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    SCOPED_TRACE(kFilters[i]);
    const std::string n = std::to_string(i);
    const json applied = document("applied" + n + ".json");
    std::size_t liveObjects = 0;
    for (const json& art : TopArt(applied)) {
      if (art["type"] != "plugin") continue;
      ++liveObjects;
      EXPECT_TRUE(HasAttribute(art, "selected"));
    }
    EXPECT_EQ(liveObjects, 1u);
    for (const char* after : {"released", "expanded"}) {
      const json ended = document(after + n + ".json");
      for (const json& art : TopArt(ended)) EXPECT_NE(art["type"], "plugin") << after;
    }
  }
}

// A change in the panel right after "適用" rewrites the new live object: live update is on.
TEST_F(ApplySelectionInHost, ThePanelsLiveUpdateReachesTheNewLiveObjectAtOnce) {
  const HostOutcome outcome =
      run("open sources.svg\nmenu 'Live ボーダー'\nui target 'KALEIDON6: Live ボーダー'\nselect s0\nnotify selection\n"
          "ui click 1421\nsave applied.json\nui type 1573 -60\nui key Tab\nsave updated.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json before = document("applied.json"), after = document("updated.json");
  const json* applied = LiveObjectOf(before, "s0");
  const json* updated = LiveObjectOf(after, "s0");
  ASSERT_NE(applied, nullptr);
  ASSERT_NE(updated, nullptr);
  EXPECT_NE(DataOf(*applied), DataOf(*updated));
}

}  // namespace apply_selection_host
