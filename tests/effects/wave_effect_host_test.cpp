// The multi-wave live effect in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives
// it: applied through its dialog, edited (preview, Cancel, OK), undone and redone, interpolated and
// scaled; its live result equal to the multi-wave tool's for the same settings; hostile stored
// parameters that must leave the art whole and the result finite.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/effects/effect_host_support.h"

namespace {

using kaleidon::testing::AllFinite;
using kaleidon::testing::ArtNamed;
using kaleidon::testing::Parameter;
using nlohmann::json;

constexpr char kWaveEffectArt[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <rect id="box" x="20" y="20" width="100" height="40" fill="#ffcc00" stroke="#000000"/>
  <rect id="other" x="200" y="20" width="100" height="40" fill="#ffcc00" stroke="#000000"/>
  <g id="group"><rect id="g1" x="20" y="100" width="40" height="40"/><path id="g2" d="M80 100 L160 140"/></g>
</svg>
)svg";
constexpr char kWaveMenu[] = "effects apply 'マルチウェーブ...'\n";
constexpr char kWaveUndoText[] = "KALEIDON6: マルチウェーブ 効果";

class WaveEffectInHost : public kaleidon::testing::ArtHostTest {
 protected:
  WaveEffectInHost() : ArtHostTest("art.svg", kWaveEffectArt) {}
};

TEST_F(WaveEffectInHost, AppliedThroughItsDialogItIsOneUndoStepAndKeepsTheSource) {
  runOpened("select box\nsave before.json\n"
            "ui queue type 1770 2\nui queue key Tab\nui queue click 1\n" + std::string(kWaveMenu) +
            "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  const json before = document("before.json"), applied = document("applied.json");
  const json& box = ArtNamed(applied, "box");
  ASSERT_TRUE(box.contains("effects"));
  EXPECT_EQ(box["effects"][0]["effect"], "KALEIDON5_Wave");
  EXPECT_EQ(Parameter(box, "cycle"), 2);
  EXPECT_EQ(Parameter(box, "bendRatio"), 0.5);
  EXPECT_EQ(box["segments"], ArtNamed(before, "box")["segments"]);
  EXPECT_NE(box["liveResult"]["segments"], box["segments"]);
  EXPECT_TRUE(AllFinite(box["liveResult"]));
  EXPECT_EQ(ArtNamed(applied, "other"), ArtNamed(before, "other"));
  EXPECT_EQ(document("host.json")["undo"]["undoText"], kWaveUndoText);
  EXPECT_EQ(document("undone.json")["layers"], before["layers"]);
  EXPECT_EQ(document("redone.json")["layers"], applied["layers"]);
}

// The live result of style 0 with a bend of 50 % from the centre is the tool's drag from the box's
// centre up by half its height; the vertical orientation the Alt drag sideways by half its width.
TEST_F(WaveEffectInHost, TheLiveResultIsTheToolsWaveForTheSameSettings) {
  struct Case {
    const char* dialog;
    const char* drag;
  };
  const Case cases[] = {
      {"", "drag 70 -40 70 -20\n"},
      {"ui queue click 1766\nui queue type 1770 3\nui queue key Tab\n",  // uniform, 3 cycles
       "drag 70 -40 70 -20\n"},
      {"ui queue click 1765\nui queue type 1772 25\nui queue key Tab\n",  // about the top edge
       "drag 70 -20 70 -30\n"},
      {"ui queue click 1769\nui queue type 1775 20\nui queue key Tab\n",  // vertical, origin moved up
       "drag 70 -32 120 -32 alt\n"},
  };
  const char* toolStyles[] = {"1315", "1318", "1317", "1315"};
  const char* toolCycles[] = {"1", "3", "1", "1"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    runOpened(std::string("select box\n") + cases[i].dialog + "ui queue click 1\n" + kWaveMenu + "save effect.json\n");
    runOpened(std::string("tool 'KALEIDON6: マルチウェーブ ツール'\nui target 'KALEIDON6: マルチウェーブ ツール'\n") +
              "ui click " + toolStyles[i] + "\nui type 1322 " + toolCycles[i] + "\nui key Tab\nselect box\n" +
              cases[i].drag + "save tool.json\n");
    const json effect = document("effect.json"), tool = document("tool.json");
    const json& result = ArtNamed(effect, "box")["liveResult"]["segments"];
    const json& dragged = ArtNamed(tool, "box")["segments"];
    ASSERT_EQ(result.size(), dragged.size());
    for (std::size_t s = 0; s < result.size(); ++s)
      for (const char* part : {"anchor", "in", "out"})
        for (int k = 0; k < 2; ++k)
          EXPECT_NEAR(result[s][part][k].get<double>(), dragged[s][part][k].get<double>(), 1e-9) << s << part;
  }
}

// Edit again: with preview, Cancel gives back the instance as it was; OK stores the new values.
// A blend step halfway to an instance of another style is a neutral copy's half; scaling keeps the
// ratios and makes the result again.
TEST_F(WaveEffectInHost, EditedInterpolatedAndScaled) {
  runOpened("select box\nui queue click 1\n" + std::string(kWaveMenu) + "save applied.json\n"
            "ui queue type 1772 80\nui queue key Tab\nui queue click 2\neffects edit box\nsave cancelled.json\n"
            "ui queue type 1772 80\nui queue key Tab\nui queue click 1\neffects edit box\nsave edited.json\n"
            "select other\nui queue click 1766\nui queue click 1\n" + kWaveMenu +
            "effects interpolate box other 0.5 blend\nsave blended.json\n"
            "effects scale box 2\nsave scaled.json\n");
  const json applied = document("applied.json"), edited = document("edited.json");
  EXPECT_EQ(ArtNamed(document("cancelled.json"), "box"), ArtNamed(applied, "box"));
  EXPECT_EQ(Parameter(ArtNamed(edited, "box"), "bendRatio"), 0.8);
  EXPECT_NE(ArtNamed(edited, "box")["liveResult"], ArtNamed(applied, "box")["liveResult"]);

  const json blended = document("blended.json"), scaledDocument = document("scaled.json");
  const json& blend = ArtNamed(blended, "blend");
  ASSERT_TRUE(blend.contains("effects"));
  EXPECT_EQ(Parameter(blend, "transform"), 0);
  EXPECT_DOUBLE_EQ(Parameter(blend, "bendRatio"), 0.4);
  EXPECT_DOUBLE_EQ(Parameter(blend, "cycle"), 0.5);
  EXPECT_TRUE(AllFinite(blend));

  const json& scaled = ArtNamed(scaledDocument, "box");
  EXPECT_EQ(Parameter(scaled, "bendRatio"), 0.8);
  EXPECT_TRUE(AllFinite(scaled));
  EXPECT_NE(scaled["liveResult"], ArtNamed(edited, "box")["liveResult"]);
}

// A group holding a path, a text frame and a compound path: the wave bends the path and the
// compound path's members and leaves the text as it is.
TEST_F(WaveEffectInHost, ItBendsThePathsOfAGroupAndLeavesItsTextFrame) {
  write("text.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <g id="mixed"><rect id="square" x="20" y="20" width="100" height="40"/>
    <text id="label" x="20" y="100" font-family="DejaVu Sans" font-size="20">Aa</text>
    <path id="holed" fill-rule="evenodd" d="M200 20 H260 V80 H200 Z M215 35 V65 H245 V35 Z"/></g>
</svg>
)svg");
  runOpened("select mixed\nui queue click 1\n" + std::string(kWaveMenu) + "save applied.json\n", "text.svg");
  const json applied = document("applied.json");
  const json& mixed = ArtNamed(applied, "mixed");
  ASSERT_TRUE(mixed.contains("liveResult"));
  const json& shown = mixed["liveResult"];
  const auto member = [](const json& group, const std::string& name) -> const json& {
    for (const json& child : group["children"])
      if (child["name"] == name) return child;
    return group;
  };
  EXPECT_NE(member(shown, "square")["segments"], member(mixed, "square")["segments"]);
  EXPECT_NE(member(shown, "holed")["children"], member(mixed, "holed")["children"]);
  EXPECT_EQ(member(shown, "label")["type"], "text");
  EXPECT_EQ(member(shown, "label")["runs"], member(mixed, "label")["runs"]);
  EXPECT_EQ(member(shown, "label")["matrix"], member(mixed, "label")["matrix"]);
}

// Stored parameters from a damaged or foreign file: out-of-range values are held to the dialog's
// ranges, a style without a map or no cycles leave the source as the result; nothing is lost and
// nothing written is not finite.
TEST_F(WaveEffectInHost, HostileStoredParametersLeaveTheArtWhole) {
  const char* entries[] = {
      "cycle real 1e308",      "cycle real -5",          "cycle real 0",         "transform integer 99",
      "transform integer -1",  "orientation integer 7",  "bendRatio real 1e300", "centerRatio real -1e300",
      "bendRatio string x",    "transform string curl",
  };
  for (const char* style : {"", "ui queue click 1767\n"}) {
    std::string script = std::string("select box group\n") + style + "ui queue click 1\n" + kWaveMenu;
    for (const char* entry : entries) {
      script += std::string("effects set box 0 ") + entry + "\neffects set group 0 " + entry + "\n";
      script += "save step.json\n";
    }
    runOpened(script + "save hostile.json\nopen hostile.json\nsave again.json\n");
    const json hostile = document("hostile.json");
    for (const char* name : {"box", "group"}) {
      const json& art = ArtNamed(hostile, name);
      ASSERT_TRUE(art.contains("liveResult")) << name;
      EXPECT_TRUE(AllFinite(art)) << name;
    }
    EXPECT_EQ(document("again.json")["layers"], hostile["layers"]);
  }
}

}  // namespace
