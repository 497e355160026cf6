// Live effects stacked in the loaded KALEIDON.aip, driven by kaleidon-host: a group with an effect
// shows its members as they are shown, a member's own effect included, in PNG, SVG and JSON, as the
// same group shows the member's expanded look; a member that changes makes the group's result
// again; expand appearance of the group keeps what was shown; a saved file opens to the same file;
// no live result is ever selected; and a blend the host refuses says it is the host's. (A member's
// dialog and drag inside such a group: stacked_effect_edit_test.cpp.)
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/art_host.h"

namespace stacked_effects_host {

using kaleidon::testing::AllFinite;
using kaleidon::testing::HostOutcome;
using nlohmann::json;

constexpr char kArt[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
  <g id="pair" fill="#ffff00" stroke="#0000ff"><rect id="inner" x="20" y="20" width="120" height="60"/><rect id="other" x="160" y="20" width="60" height="60"/></g>
</svg>
)svg";

constexpr char kWarp[] = "遠近法ワープ...";
constexpr char kWave[] = "マルチウェーブ...";

class StackedEffectsInHost : public kaleidon::testing::ArtHostTest {
 protected:
  StackedEffectsInHost() : ArtHostTest("art.svg", kArt) {}
  // Applies the effect of the menu item to `art` with its dialog's defaults.
  static std::string apply(const std::string& art, const char* menu) {
    return "select " + art + "\nui queue click 1\neffects apply '" + menu + "'\n";
  }
};

const json* Find(const json& art, const std::string& name) {
  if (art.value("name", "") == name) return &art;
  if (art.contains("children"))
    for (const json& child : art["children"])
      if (const json* found = Find(child, name)) return found;
  return nullptr;
}
const json& Art(const json& document, const std::string& name) {
  const json* found = Find(document["layers"][0]["art"], name);
  if (found == nullptr) throw std::runtime_error("no art " + name);
  return *found;
}

// Whether anything in a live result, anywhere in the value, is selected.
bool ResultSelected(const json& value, bool inResult = false) {
  if (value.is_object()) {
    if (inResult && value.contains("attributes"))
      for (const json& word : value["attributes"])
        if (word == "selected") return true;
    for (const auto& [key, item] : value.items())
      if (ResultSelected(item, inResult || key == "liveResult")) return true;
  } else if (value.is_array()) {
    for (const json& item : value)
      if (ResultSelected(item, inResult)) return true;
  }
  return false;
}

struct Stack {
  const char* member;  // the effect of the path inside the group
  const char* group;   // the effect of the group
};
constexpr Stack kStacks[] = {{kWarp, kWave}, {kWave, kWarp}};

TEST_F(StackedEffectsInHost, AGroupShowsItsMembersEffectsAndKeepsThemWhenExpanded) {
  for (const Stack& stack : kStacks) {
    SCOPED_TRACE(std::string(stack.member) + " inside " + stack.group);
    // The member's effect expanded first: the group's effect over what the member showed.
    runOpened(apply("inner", stack.member) + "effects expand inner\n" + apply("pair", stack.group) +
              "select none\nsave expected.svg\nsave expected.png\nsave expected.json\n");
    runOpened(apply("inner", stack.member) + apply("pair", stack.group) + "save selected.json\nselect none\n" +
              "save stacked.svg\nsave stacked.png\nsave stacked.json\neffects expand pair\nsave expanded.svg\n" +
              "save expanded.png\nsave expanded.json\n");
    EXPECT_TRUE(read("stacked.svg") == read("expected.svg"));
    EXPECT_TRUE(read("stacked.png") == read("expected.png"));
    const json stacked = document("stacked.json"), expected = document("expected.json");
    const json& look = Art(stacked, "pair")["liveResult"];
    ASSERT_NE(Find(look, "inner"), nullptr);
    EXPECT_EQ(Find(look, "inner")->value("effects", json()), json());
    EXPECT_EQ(Find(look, "inner")->at("segments"), Find(Art(expected, "pair")["liveResult"], "inner")->at("segments"));
    EXPECT_NE(Find(look, "inner")->at("segments"), Art(stacked, "inner")["segments"]);
    // Expanding the group leaves what it showed, its member's effect included.
    EXPECT_TRUE(read("expanded.svg") == read("stacked.svg"));
    EXPECT_TRUE(read("expanded.png") == read("stacked.png"));
    const json expanded = document("expanded.json");
    EXPECT_EQ(Art(expanded, "inner").value("effects", json()), json());
    EXPECT_EQ(Art(expanded, "inner")["segments"], Find(look, "inner")->at("segments"));
    // Live results start unselected, however selected their art is.
    EXPECT_FALSE(ResultSelected(document("selected.json")));
    EXPECT_FALSE(ResultSelected(stacked));
    // The saved file opens to the same file.
    const HostOutcome outcome = run("open stacked.json\nsave reopened.json\nsave reopened.svg\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_TRUE(read("reopened.json") == read("stacked.json"));
    EXPECT_TRUE(read("reopened.svg") == read("stacked.svg"));
  }
}

// A member that changes (its effect's parameters, its art) makes its own result again and then its
// group's, which shows it.
TEST_F(StackedEffectsInHost, AMemberThatChangesMakesItsGroupsResultAgain) {
  for (const Stack& stack : kStacks) {
    SCOPED_TRACE(std::string(stack.member) + " inside " + stack.group);
    runOpened(apply("inner", stack.member) + "effects scale inner 0.5\neffects expand inner\n" +
              apply("pair", stack.group) + "select none\nsave expected.svg\n");
    runOpened(apply("inner", stack.member) + apply("pair", stack.group) + "save before.json\n" +
              "effects scale inner 0.5\nselect none\nsave scaled.svg\nsave scaled.json\n" +
              "effects scale pair 2\nsave grown.json\n");
    EXPECT_TRUE(read("scaled.svg") == read("expected.svg"));
    const json before = document("before.json"), scaled = document("scaled.json"), grown = document("grown.json");
    EXPECT_NE(Art(scaled, "pair")["liveResult"], Art(before, "pair")["liveResult"]);
    // Scaling the group scales its member with it; both results are made again.
    EXPECT_NE(Art(grown, "inner")["liveResult"], Art(scaled, "inner")["liveResult"]);
    EXPECT_NE(Art(grown, "pair")["liveResult"], Art(scaled, "pair")["liveResult"]);
    EXPECT_TRUE(AllFinite(Art(grown, "pair")));
  }
}

// Blending a warp with a wave is refused by the host itself, before the plug-in is asked: the
// message says so; the document keeps no blend.
TEST_F(StackedEffectsInHost, AHostsRefusalToBlendSaysItIsTheHosts) {
  const HostOutcome outcome = run("open art.svg\n" + apply("inner", kWarp) + apply("other", kWave) +
                                  "effects interpolate inner other 0.5 blend\n");
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("effects interpolate: the host refuses: their first effects differ (KALEIDON5_Warp, "
                                "KALEIDON5_Wave)"),
            std::string::npos)
      << outcome.errors;
  EXPECT_EQ(outcome.errors.find("plug-in"), std::string::npos) << outcome.errors;
}

}  // namespace stacked_effects_host
