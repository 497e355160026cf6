// The lens live effect in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// applied through its dialog (the area outline gone after it closes), edited (Cancel, OK), undone
// and redone, interpolated and scaled; its live result equal to the lens tool's for the same lens;
// hostile stored parameters that must leave the art whole and the result finite.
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

constexpr char kLensEffectArt[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <rect id="box" x="20" y="20" width="100" height="40" fill="#ffcc00" stroke="#000000"/>
  <path id="line" d="M200 40 L300 40" fill="none" stroke="#000000"/>
  <g id="group"><rect id="g1" x="20" y="100" width="40" height="40"/><path id="g2" d="M80 100 L160 140"/></g>
</svg>
)svg";
constexpr char kLensMenu[] = "effects apply 'レンズ...'\n";
constexpr char kLensUndoText[] = "KALEIDON6: レンズ 効果";

class LensEffectInHost : public kaleidon::testing::ArtHostTest {
 protected:
  LensEffectInHost() : ArtHostTest("art.svg", kLensEffectArt) {}
};

TEST_F(LensEffectInHost, AppliedThroughItsDialogItIsOneUndoStepWithoutItsAreaOutline) {
  runOpened("select box\nsave before.json\n"
            "ui queue type 1785 60\nui queue key Tab\nui queue click 1\n" + std::string(kLensMenu) +
            "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  const json before = document("before.json"), applied = document("applied.json");
  const json& box = ArtNamed(applied, "box");
  ASSERT_TRUE(box.contains("effects"));
  EXPECT_EQ(box["effects"][0]["effect"], "KALEIDON5_Lens");
  EXPECT_DOUBLE_EQ(Parameter(box, "fishEyeAmount"), 0.6);
  EXPECT_EQ(box["effects"][0]["parameters"].size(), 13u);
  EXPECT_EQ(box["segments"], ArtNamed(before, "box")["segments"]);
  EXPECT_NE(box["liveResult"]["segments"], box["segments"]);
  // No guide is left behind: the layer holds what it held.
  EXPECT_EQ(applied["layers"][0]["art"]["children"].size(), before["layers"][0]["art"]["children"].size());
  EXPECT_EQ(document("host.json")["undo"]["undoText"], kLensUndoText);
  EXPECT_EQ(document("undone.json")["layers"], before["layers"]);
  EXPECT_EQ(document("redone.json")["layers"], applied["layers"]);
}

// The default lens is the ellipse inscribed in the bounds: the same as the lens tool's lens of the
// bounds' size whose right-bottom corner is dragged onto the bounds' corner; the twirl the same way.
TEST_F(LensEffectInHost, TheLiveResultIsTheToolsLensForTheSameLens) {
  struct Case {
    const char* dialog;
    const char* tool;
  };
  const Case cases[] = {
      {"", ""},
      {"ui queue click 1782\nui queue type 1791 90\nui queue key Tab\n", "ui click 1064\nui type 1077 90\nui key Tab\n"},
      {"ui queue click 1781\nui queue type 1788 300\nui queue key Tab\n", "ui click 1063\nui type 1072 300\nui key Tab\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    runOpened(std::string("select box\n") + c.dialog + "ui queue click 1\n" + kLensMenu + "save effect.json\n");
    runOpened(std::string("tool 'KALEIDON6: レンズ ツール'\nui target 'KALEIDON6: レンズ ツール'\n") + c.tool +
              "ui type 1069 100\nui key Tab\nui type 1070 40\nui key Tab\nselect box\ndrag 115 -55 120 -60 1\n"
              "save tool.json\n");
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

// Edit again: Cancel gives back the instance as it was, OK stores the new values; a blend step
// with a twirl instance is a fish-eye of t times the first's amount; scaling keeps the ratios.
TEST_F(LensEffectInHost, EditedInterpolatedAndScaled) {
  runOpened("select box\nui queue click 1\n" + std::string(kLensMenu) + "save applied.json\n"
            "ui queue type 1803 25\nui queue key Tab\nui queue click 2\neffects edit box\nsave cancelled.json\n"
            "ui queue type 1803 25\nui queue key Tab\nui queue click 1823\nui queue click 1\neffects edit box\n"
            "save edited.json\n"
            "select group\nui queue click 1782\nui queue click 1\n" + kLensMenu +
            "effects interpolate box group 0.25 blend\nsave blended.json\n"
            "effects scale box 2\nsave scaled.json\n");
  const json applied = document("applied.json"), edited = document("edited.json");
  const json blended = document("blended.json"), scaledDocument = document("scaled.json");
  EXPECT_EQ(ArtNamed(document("cancelled.json"), "box"), ArtNamed(applied, "box"));
  const json& box = ArtNamed(edited, "box");
  EXPECT_DOUBLE_EQ(Parameter(box, "centerRatio.h"), 0.25);
  EXPECT_EQ(Parameter(box, "lensStyle"), 1);
  EXPECT_NE(box["liveResult"], ArtNamed(applied, "box")["liveResult"]);
  EXPECT_EQ(edited["layers"][0]["art"]["children"].size(), applied["layers"][0]["art"]["children"].size());

  const json& blend = ArtNamed(blended, "blend");
  ASSERT_TRUE(blend.contains("effects"));
  EXPECT_EQ(Parameter(blend, "transform"), 0);
  EXPECT_DOUBLE_EQ(Parameter(blend, "fishEyeAmount"), 0.25);
  EXPECT_DOUBLE_EQ(Parameter(blend, "centerRatio.h"), 0.25);
  EXPECT_EQ(Parameter(blend, "lensStyle"), 1);
  EXPECT_TRUE(AllFinite(blend));

  const json& scaled = ArtNamed(scaledDocument, "box");
  EXPECT_DOUBLE_EQ(Parameter(scaled, "centerRatio.h"), 0.25);
  EXPECT_TRUE(AllFinite(scaled));
}

// A stored style other than 0 is the circle round the bounds' diagonal, as style 1 is.
TEST_F(LensEffectInHost, AStoredStyleOtherThanTheEllipseDrawsTheCircle) {
  runOpened("select box\nui queue click 1823\nui queue click 1\n" + std::string(kLensMenu) + "save circle.json\n");
  const json circle = ArtNamed(document("circle.json"), "box")["liveResult"];
  runOpened("select box\nui queue click 1\n" + std::string(kLensMenu) + "save ellipse.json\n"
            "effects set box 0 lensStyle integer 2\nsave two.json\neffects set box 0 lensStyle integer -1\n"
            "save minus.json\n");
  EXPECT_NE(ArtNamed(document("ellipse.json"), "box")["liveResult"], circle);
  EXPECT_EQ(ArtNamed(document("two.json"), "box")["liveResult"], circle);
  EXPECT_EQ(ArtNamed(document("minus.json"), "box")["liveResult"], circle);
}

// Stored parameters from a damaged or foreign file: held to the dialog's ranges, a type without a
// map (or the tone lens) leaves the source as the result; nothing is lost, nothing not finite.
TEST_F(LensEffectInHost, HostileStoredParametersLeaveTheArtWhole) {
  const char* entries[] = {
      "lupeAmount real 0",        "lupeAmount real -5",       "fishEyeAmount real 1e300", "twirlCycle integer 0",
      "twirlCycle integer 99999", "sizeRatio.h real 0",       "sizeRatio.v real 1e308",   "centerRatio.h real 1e308",
      "lensStyle integer 7",      "twirlAmount real -1e300",  "transform integer 99",     "transform string lens",
  };
  for (const char* type : {"", "ui queue click 1781\n", "ui queue click 1782\n"}) {
    std::string script = std::string("select box line group\n") + type + "ui queue click 1\n" + kLensMenu;
    for (const char* entry : entries)
      for (const char* name : {"box", "line", "group"}) script += std::string("effects set ") + name + " 0 " + entry + "\n";
    runOpened(script + "save hostile.json\nopen hostile.json\nsave again.json\n");
    const json hostile = document("hostile.json");
    for (const char* name : {"box", "line", "group"}) {
      const json& art = ArtNamed(hostile, name);
      ASSERT_TRUE(art.contains("liveResult")) << name;
      EXPECT_TRUE(AllFinite(art)) << name;
    }
    EXPECT_EQ(document("again.json")["layers"], hostile["layers"]);
  }
  // The tone lens, reachable only through a stored dictionary, leaves the art as its result.
  runOpened("select box\nui queue click 1\n" + std::string(kLensMenu) + "effects set box 0 transform integer 3\nsave tone.json\n");
  const json tone = document("tone.json");
  EXPECT_EQ(ArtNamed(tone, "box")["liveResult"]["segments"], ArtNamed(tone, "box")["segments"]);
}

}  // namespace
