// Art with live effects under the path-generator filters and the tools, in the loaded KALEIDON.aip
// driven by kaleidon-host: a filter's "適用" over a path with an effect and a group whose member has
// one is one undo step named after the filter, whatever live results the host makes again for it,
// and one undo gives back the document byte for byte; every copy with an effect, a filter's or a
// tool's trace copy, shows its live result at once.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/art_host.h"

namespace effects_under_filters_host {

using kaleidon::testing::HostOutcome;
using nlohmann::json;

constexpr char kArt[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <defs><symbol id="dot"><circle r="3" fill="#0000ff"/></symbol></defs>
  <path id="eight" d="M100 100 C150 50 150 150 100 100 C50 50 50 150 100 100 Z" fill="#ffff00" stroke="#0000ff"/>
  <g id="pair" fill="#ffff00" stroke="#0000ff"><rect id="inner" x="220" y="20" width="60" height="40"/><rect id="other" x="300" y="20" width="40" height="40"/></g>
</svg>
)svg";

constexpr const char* kFilters[] = {
    "3Dパス", "エクスプロージョン", "エンボス", "カットアウト", "ギャラクシー", "サークル", "ジェネレーション", "シャドウ",
    "シンボル・パス", "タイリング", "トレイル", "ネオン", "フレーム", "ボーダー", "リフレクション",
};

constexpr const char* kEffects[] = {"フラクタル化...", "遠近法ワープ...", "マルチウェーブ...", "レンズ..."};

// The art with effects in the value, live objects' edit and result groups included, and how many of
// them hold their live result.
struct Effects {
  int art = 0;
  int shown = 0;
};
void Count(const json& value, Effects& effects) {
  if (value.is_object()) {
    if (value.contains("effects") && !value["effects"].empty()) {
      ++effects.art;
      if (value.contains("liveResult")) ++effects.shown;
    }
    for (const auto& [key, item] : value.items()) Count(item, effects);
  } else if (value.is_array()) {
    for (const json& item : value) Count(item, effects);
  }
}
Effects Counted(const json& document) {
  Effects effects;
  Count(document, effects);
  return effects;
}

class EffectsUnderFiltersInHost : public kaleidon::testing::ArtHostTest,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  EffectsUnderFiltersInHost() : ArtHostTest("art.svg", kArt) {}
};

// Each filter over the effect: its "適用" then one undo. Before, the results the host made again
// for the filter's copies after its step had closed were steps of their own, each named after the
// effect (27 for the trail over the multi-wave effect).
TEST_P(EffectsUnderFiltersInHost, AFiltersApplyIsOneUndoStepNamedAfterTheFilter) {
  const std::string effect = GetParam();
  std::string script = "select eight\nui queue click 1\neffects apply '" + effect +
                       "'\nselect inner\nui queue click 1\neffects apply '" + effect + "'\nsave effects.json\n";
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    const std::string n = std::to_string(i), title = std::string("Live ") + kFilters[i];
    script += "open effects.json\nsymbols select dot\nmenu '" + title + "'\nui target 'KALEIDON6: " + title +
              "'\nselect eight pair\nnotify selection\nsave before" + n + ".json\nui click 1421\ndump host" + n +
              ".json\nsave applied" + n + ".json\nundo\nsave undone" + n + ".json\n";
  }
  runOpened(script);
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    SCOPED_TRACE(std::string(kFilters[i]) + " over " + effect);
    const std::string n = std::to_string(i);
    EXPECT_EQ(document("host" + n + ".json")["undo"]["steps"]["undo"], std::string("KALEIDON6: Live ") + kFilters[i]);
    EXPECT_NE(read("applied" + n + ".json"), read("before" + n + ".json"));
    const Effects applied = Counted(document("applied" + n + ".json"));
    EXPECT_EQ(applied.shown, applied.art);
    EXPECT_TRUE(read("undone" + n + ".json") == read("before" + n + ".json"));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectsUnderFiltersInHost, ::testing::ValuesIn(kEffects));

class TraceCopiesInHost : public kaleidon::testing::ArtHostTest {
 protected:
  TraceCopiesInHost() : ArtHostTest("art.svg", kArt) {}
};

// The craft tool's round trip with trace over everything: the last copy, a plain copy of the
// group gathering the layer's art, held a path with an effect whose result was never made. The
// drag is one step named after the tool; the saved file opens to the same file.
TEST_F(TraceCopiesInHost, EveryTraceCopyShowsItsEffectAndTheDragIsOneStep) {
  runOpened("select eight\nui queue click 1\neffects apply 'フラクタル化...'\ntool 'KALEIDON6: クラフト ツール'\n"
            "ui target 'KALEIDON6: クラフト ツール'\nselect all\nui click 1044\nanswer yes\nui choose 1046 4\n"
            "save before.json\ndrag 100 -100 160 -100 100 -40 8\nsave dragged.json\ndump host.json\nundo\n"
            "save undone.json\nopen dragged.json\nsave reopened.json\n");
  // The path and its eight copies there and back.
  const Effects dragged = Counted(document("dragged.json"));
  EXPECT_EQ(dragged.art, 9);
  EXPECT_EQ(dragged.shown, dragged.art);
  EXPECT_TRUE(read("reopened.json") == read("dragged.json"));
  EXPECT_EQ(document("host.json")["undo"]["steps"]["undo"], "KALEIDON6: クラフト ツール");
  EXPECT_TRUE(read("undone.json") == read("before.json"));
}

}  // namespace effects_under_filters_host
