// The perspective warp live effect in the loaded KALEIDON.aip, driven by kaleidon-host as a user
// drives it: applied from the effect menu and edited with its dialog (styles, preview off and on,
// reset, a flyout preset, OK, Cancel, Alt with expand appearance), undo and redo, the grouping
// question, interpolation with the reversed convention, scaling, and hostile stored parameters. The
// live result is checked against the warp tool's kernel, linked in here.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "geometry/warp_maps.h"
#include "tests/geometry/geometry_test_support.h"
#include "tests/support/art_host.h"

namespace warp_effect_host {

using kaleidon::testing::AllFinite;
using kaleidon::testing::HostOutcome;
using nlohmann::json;

constexpr char kArt[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect id="box" x="20" y="20" width="200" height="80" fill="none" stroke="#0000ff"/>
  <g id="pair"><rect id="p1" x="20" y="150" width="60" height="60"/><rect id="p2" x="100" y="150" width="60" height="60"/></g>
  <rect id="loose1" x="250" y="20" width="40" height="40"/>
  <rect id="loose2" x="300" y="20" width="40" height="40"/>
  <rect id="loose3" x="350" y="20" width="40" height="40"/>
</svg>
)svg";

constexpr char kMenu[] = "遠近法ワープ...";
constexpr char kUndoText[] = "KALEIDON6: 遠近法ワープ 効果";

class WarpEffectInHost : public kaleidon::testing::ArtHostTest {
 protected:
  WarpEffectInHost() : ArtHostTest("art.svg", kArt) {}
  // Applies the effect to `art` with the dialog steps given, then OK.
  static std::string apply(const std::string& art, const std::string& steps = "") {
    return "select " + art + "\n" + steps + "ui queue click 1\neffects apply " + kMenu + "\n";
  }
};

const json* Named(const json& art, const std::string& name) {
  if (art.value("name", "") == name) return &art;
  if (art.contains("children"))
    for (const json& child : art["children"])
      if (const json* found = Named(child, name)) return found;
  return nullptr;
}
const json& Art(const json& document, const std::string& name) {
  const json* found = Named(document["layers"][0]["art"], name);
  if (found == nullptr) throw std::runtime_error("no art " + name);
  return *found;
}
const json& Layer(const json& document) { return document["layers"][0]["art"]; }

json Parameters(const json& document, const std::string& name) {
  const json& art = Art(document, name);
  return art.contains("effects") ? art["effects"][0]["parameters"] : json();
}
double Real(const json& parameters, const char* key) { return parameters[key]["value"].get<double>(); }
int Integer(const json& parameters, const char* key) { return parameters[key]["value"].get<int>(); }

std::vector<sdk::PathSegment> SegmentsOf(const json& path) {
  std::vector<sdk::PathSegment> out;
  for (const json& s : path["segments"]) {
    out.push_back({{s["anchor"][0], s["anchor"][1]}, {s["in"][0], s["in"][1]}, {s["out"][0], s["out"][1]},
                   s["corner"].get<bool>()});
  }
  return out;
}

// ---- Applying and editing

TEST_F(WarpEffectInHost, ApplyingFromTheMenuKeepsTheInstanceLiveAsOneUndoStep) {
  runOpened("select box\nsave before.json\n" + apply("box", "ui queue click 1733\n") +
            "save after.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  const json before = document("before.json"), after = document("after.json");
  const json& box = Art(after, "box");
  ASSERT_TRUE(box.contains("effects"));
  EXPECT_EQ(box["effects"][0]["effect"], "KALEIDON5_Warp");
  const json parameters = Parameters(after, "box");
  EXPECT_EQ(Integer(parameters, "transform"), 3);
  for (const char* key : {"transform", "orientation", "marginRatio", "bendRatio", "centerRatio", "perspective_f"})
    EXPECT_TRUE(parameters.contains(key)) << key;
  // The source stays; the result is bent.
  EXPECT_EQ(box["segments"], Art(before, "box")["segments"]);
  ASSERT_TRUE(box.contains("liveResult"));
  EXPECT_NE(box["liveResult"]["segments"], box["segments"]);
  EXPECT_TRUE(AllFinite(box["liveResult"]));
  EXPECT_EQ(document("host.json")["undo"]["undoText"], kUndoText);
  EXPECT_EQ(Layer(document("undone.json")), Layer(before));
  EXPECT_EQ(Layer(document("redone.json")), Layer(after));
}

// An edit of the art makes its live result again, from the edited art.
TEST_F(WarpEffectInHost, EditingTheArtMakesItsResultAgain) {
  runOpened(apply("box") + "save before.json\neffects scale box 0.5\neffects scale box 2\nsave same.json\n" +
            "tool 'KALEIDON6: 遠近法ワープ ツール'\ndrag 220 -60 220 -40\nsave after.json\n");
  const json before = document("before.json"), after = document("after.json");
  EXPECT_NEAR(Art(document("same.json"), "box")["liveResult"]["segments"][0]["anchor"][0].get<double>(),
              Art(before, "box")["liveResult"]["segments"][0]["anchor"][0].get<double>(), 1e-9);
  EXPECT_NE(Art(after, "box")["segments"], Art(before, "box")["segments"]);
  EXPECT_NE(Art(after, "box")["liveResult"]["segments"], Art(before, "box")["liveResult"]["segments"]);
  EXPECT_EQ(Parameters(after, "box"), Parameters(before, "box"));
  EXPECT_TRUE(AllFinite(Art(after, "box")));
}

// A saved document opens with its instances live and the same results, byte for byte: also the
// results inside plug-in art (the border filter around warped art shows one in its edit group and
// one in each copy it makes), and that of a blend step named after its look was made.
TEST_F(WarpEffectInHost, ASavedDocumentOpensWithTheSameLiveResults) {
  runOpened(apply("box", "ui queue click 1736\nui queue type 1757 35\n") + apply("p1") + apply("p2") +
            "effects interpolate p1 p2 0.5 step\n" + apply("loose1") +
            "action KdN4_Border_Action styl=1 uCpF=0 atSS=1 brgt=100#Prc brtR=0 stSy=3 step=3 ofst=60#Prc "
            "angl=-45#Ang shdF=0\nselect none\nsave saved.json\nsave saved.svg\n");
  const HostOutcome outcome = run("open saved.json\nsave reopened.json\nsave reopened.svg\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(read("reopened.json") == read("saved.json"));
  EXPECT_TRUE(read("reopened.svg") == read("saved.svg"));
  const json saved = document("saved.json");
  const auto results = [](const json& art) {
    const std::string text = art.dump();
    int n = 0;
    for (std::size_t at = text.find("\"liveResult\""); at != std::string::npos; at = text.find("\"liveResult\"", at + 1)) ++n;
    return n;
  };
  const json& border = Layer(saved)["children"][2];
  ASSERT_EQ(border["type"], "plugin");
  EXPECT_EQ(results(border["edit"]), 1);
  EXPECT_EQ(results(border["result"]), 4);
  EXPECT_EQ(Art(saved, "step")["liveResult"]["name"], "step");
}

// Cancel after previews of another style, bend and orientation leaves the art, its dictionary and
// its result exactly as they were; so do a refused grouping question and a Cancel of a new
// instance.
TEST_F(WarpEffectInHost, CancelLeavesTheArtAndItsDictionaryAsBefore) {
  runOpened(apply("box") + "save before.json\n" +
            "ui queue click 1740\nui queue type 1757 120\nui queue click 1753\nui queue click 2\neffects edit box\n"
            "save cancelled.json\n"
            "select p1\nsave before-new.json\nui queue click 1745\nui queue click 2\neffects apply " + kMenu +
            "\nsave cancelled-new.json\n");
  EXPECT_EQ(Layer(document("cancelled.json")), Layer(document("before.json")));
  EXPECT_EQ(Layer(document("cancelled-new.json")), Layer(document("before-new.json")));
}

TEST_F(WarpEffectInHost, ThreeLooseObjectsAskTheGroupingQuestion) {
  runOpened("select loose1 loose2 loose3\nsave before.json\nanswer no\neffects apply " + std::string(kMenu) +
            "\nsave refused.json\ndump refused.json.host\n" + "answer yes\nui queue click 1\neffects apply " + kMenu +
            "\nsave agreed.json\ndump host.json\nselect pair\nui queue click 1\neffects apply " + kMenu +
            "\ndump pair.json\n");
  EXPECT_EQ(Layer(document("refused.json")), Layer(document("before.json")));
  const json questions = document("host.json")["alerts"];
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions[0].dump().find("選択オブジェクトが同一グループまたは複合パスではありませんがよろしいですか。"), std::string::npos);
  for (const char* name : {"loose1", "loose2", "loose3"}) EXPECT_TRUE(Art(document("agreed.json"), name).contains("effects"));
  // One group asks nothing.
  EXPECT_EQ(document("pair.json")["alerts"].size(), questions.size());
}

// The dialog's fields: clamps, the slider, the disabled perspective box, preview off, reset and a
// flyout preset.
TEST_F(WarpEffectInHost, TheDialogClampsItsFieldsAndWritesThemOnOk) {
  struct Case {
    const char* steps;
    const char* key;
    double expected;
  };
  const Case cases[] = {
      {"ui queue type 1757 150\n", "bendRatio", 1.5},
      {"ui queue type 1757 300\n", "bendRatio", 3.0},
      {"ui queue type 1755 -20\n", "marginRatio", 0},
      {"ui queue type 1760 abc\n", "centerRatio", 0},
      {"ui queue type 1757 999999\n", "bendRatio", 200},
      // Unticked preview: the last change is still written on OK.
      {"ui queue click 1432\nui queue type 1757 40\n", "bendRatio", 0.4},
      // Reset: the defaults (bend 0.5) after a change.
      {"ui queue type 1757 80\nui queue click 1821\n", "bendRatio", 0.5},
      // The flyout's "初期設定".
      {"ui queue type 1757 80\nui queue pick 初期設定\nui queue click 1433\n", "bendRatio", 0.5},
      {"ui queue click 1753\n", "orientation", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    runOpened(apply("box", c.steps) + "save after.json\n");
    const json parameters = Parameters(document("after.json"), "box");
    if (std::string(c.key) == "orientation") EXPECT_EQ(Integer(parameters, c.key), c.expected);
    else EXPECT_NEAR(Real(parameters, c.key), c.expected, 1e-12);
  }
}

TEST_F(WarpEffectInHost, StylesWithoutPerspectiveDisableItsBoxButKeepItsValue) {
  const HostOutcome outcome =
      run("open art.svg\nselect box\nui queue click 1743\nui queue read 1754\nui queue type 1757 300\n"
          "ui queue key Tab\nui queue read 1759\nui queue click 1\neffects apply " + std::string(kMenu) + "\nsave after.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("1754: \"遠近感を付ける\" checked disabled"), std::string::npos) << outcome.output;
  // The slider stops at its end.
  EXPECT_NE(outcome.output.find("1759: \"\" position 200"), std::string::npos) << outcome.output;
  EXPECT_TRUE(Parameters(document("after.json"), "box")["perspective_f"]["value"].get<bool>());
}

// Alt with OK asks to expand the appearance: yes leaves the result in place of the art, no keeps
// the effect live.
TEST_F(WarpEffectInHost, AltWithOkExpandsTheAppearanceWhenTheUserAgrees) {
  for (const std::string answer : {"ok", "cancel"}) {
    SCOPED_TRACE(answer);
    runOpened("select box\nanswer " + answer + "\nui queue hold Alt\nui queue click 1\neffects apply " + kMenu +
              "\nui release Alt\nsave after.json\ndump host.json\n");
    const json after = document("after.json");
    const json& box = Art(after, "box");
    EXPECT_EQ(box.contains("effects"), answer == "cancel");
    // Expanded, the art is its bent result.
    EXPECT_EQ(box["segments"].size() == 4u, answer == "cancel");
    EXPECT_TRUE(AllFinite(box));
    EXPECT_NE(document("host.json")["alerts"].dump().find("アピアランスを分割"), std::string::npos);
  }
}

// ---- Interpolation and scaling

TEST_F(WarpEffectInHost, InterpolationBlendsWithTheFirstAtOne) {
  struct Case {
    const char* first;   // dialog steps of the first instance
    const char* second;  // of the second
    double t;
    int style;
    double bend;
    bool perspective;
  };
  const Case cases[] = {
      // Different styles: the second becomes a neutral copy of the first.
      {"ui queue click 1730\nui queue type 1757 50\n", "ui queue click 1733\nui queue type 1757 80\n", 0.5, 0, 0.25, true},
      // The same style: the bends blend, t = 1 gives the first.
      {"ui queue click 1731\nui queue type 1757 20\n", "ui queue click 1731\nui queue type 1757 60\n", 1, 1, 0.2, true},
      {"ui queue click 1731\nui queue type 1757 20\n", "ui queue click 1731\nui queue type 1757 60\n", 0.25, 1, 0.5, true},
      // Perspective in either gives perspective.
      {"ui queue click 1731\nui queue click 1754\n", "ui queue click 1754\n", 0.5, 1, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    runOpened(apply("p1", c.first) + apply("p2", c.second) + "effects interpolate p1 p2 " + std::to_string(c.t) +
              " step\nsave after.json\nsave after.svg\n");
    const json parameters = Parameters(document("after.json"), "step");
    // Named after its look was made, the step is written under its own name.
    EXPECT_NE(read("after.svg").find("id=\"step\""), std::string::npos);
    EXPECT_EQ(Integer(parameters, "transform"), c.style);
    EXPECT_NEAR(Real(parameters, "bendRatio"), c.bend, 1e-12);
    EXPECT_EQ(parameters["perspective_f"]["value"].get<bool>(), c.perspective);
  }
}

TEST_F(WarpEffectInHost, ScalingKeepsTheRatiosAndScalesTheResult) {
  runOpened(apply("box") + "save before.json\neffects scale box 2\nsave after.json\n");
  const json before = document("before.json"), after = document("after.json");
  EXPECT_EQ(Parameters(before, "box"), Parameters(after, "box"));
  const auto width = [](const json& path) {
    double low = 1e300, high = -1e300;
    for (const json& s : path["segments"]) {
      low = std::min(low, s["anchor"][0].get<double>());
      high = std::max(high, s["anchor"][0].get<double>());
    }
    return high - low;
  };
  EXPECT_NEAR(width(Art(after, "box")["liveResult"]), 2 * width(Art(before, "box")["liveResult"]), 1e-6);
}

// ---- One kernel, one answer

class WarpEffectKernel : public WarpEffectInHost {
 protected:
  void SetUp() override {
    WarpEffectInHost::SetUp();
    kaleidon::sRealMath = &host::realMathSuiteTable();
    kaleidon::sRealBezier = &host::realBezierSuiteTable();
    kaleidon::testing::TestBlocks::instance().reset();
    kaleidon::sBlocks = &kaleidon::testing::TestBlocks::instance().table();
  }
};

// The effect's result is what the tool's maps make of the drag the effect simulates: from the
// anchor line of the style to bendRatio x height beyond it, the smaller side raised to 5 %.
TEST_F(WarpEffectKernel, TheResultIsTheToolsMapForTheSameDrag) {
  struct Case {
    int style;
    int orientation;
    double bend, center;
  };
  const Case cases[] = {{0, 0, 0.5, 0}, {1, 0, 0.3, 0.2}, {2, 0, 0.4, -0.1}, {14, 0, 0.5, 0}, {5, 1, 0.25, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    runOpened("select box\n" + std::string("ui queue click ") + std::to_string(1730 + c.style) + "\n" +
              (c.orientation ? "ui queue click 1753\n" : "") + "ui queue type 1757 " + std::to_string(c.bend * 100) +
              "\nui queue type 1760 " + std::to_string(c.center * 100) + "\nui queue click 1\neffects apply " + kMenu +
              "\nsave after.json\n");
    const json after = document("after.json");
    const json& box = Art(after, "box");
    const std::vector<sdk::PathSegment> source = SegmentsOf(box);
    const std::vector<sdk::PathSegment> result = SegmentsOf(box["liveResult"]);
    // The box is 200 x 80 with its top left at (20, -20).
    const double l = 20, t = -20, r = 220, b = -100, w = r - l, h = t - b;
    const int anchors[22] = {0, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 2, 0, 1, 2, 0};
    const int a = anchors[c.style];
    kaleidon::ToolDragState drag;
    drag.selectionBounds = {l, t, r, b};
    if (c.orientation == 0) {
      const double x = (l + r) / 2 + c.center * w;
      const double y0 = a == 1 ? b : a == 2 ? t : (t + b) / 2;
      drag.mouseDownPoint = {x, y0};
      drag.currentPoint = {x, a == 2 ? y0 - c.bend * h : y0 + c.bend * h};
    } else {
      const double y = (t + b) / 2 + c.center * h;
      const double x0 = a == 1 ? l : a == 2 ? r : (l + r) / 2;
      drag.mouseDownPoint = {x0, y};
      drag.currentPoint = {a == 2 ? x0 - c.bend * w : x0 + c.bend * w, y};
    }
    drag.previousPoint = drag.mouseDownPoint;
    const kaleidon::WarpSetup setup = kaleidon::SetUpWarp(drag, static_cast<int16_t>(c.style), 0.05, true, c.orientation == 1);
    std::vector<sdk::PathSegment> buffer(kaleidon::kSegmentBufferSlots);
    int32_t count = 0;
    ASSERT_EQ(kaleidon::WarpSegments(setup, static_cast<int16_t>(c.style), source.data(),
                                     static_cast<int32_t>(source.size()), true, buffer.data(), count),
              sdk::kNoError);
    ASSERT_EQ(static_cast<std::size_t>(count), result.size());
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_NEAR(buffer[i].p.h, result[i].p.h, 1e-9);
      EXPECT_NEAR(buffer[i].p.v, result[i].p.v, 1e-9);
      EXPECT_NEAR(buffer[i].in.v, result[i].in.v, 1e-9);
      EXPECT_NEAR(buffer[i].out.h, result[i].out.h, 1e-9);
    }
  }
}

// ---- Hostile stored parameters

// A stored instance whose dictionary lacks keys, holds entries of other types or values beyond
// every range is made with the values it can use: nothing is lost, nothing is not finite.
TEST_F(WarpEffectInHost, HostileStoredParametersGiveAFiniteResultAndLoseNothing) {
  struct Case {
    const char* change;
    int unchanged;  // 1: the result is the plain art, 0: it is bent, -1: either
  };
  const Case cases[] = {
      {"effects erase box 0 transform\n", 1},
      {"effects set box 0 transform integer 22\n", 1},
      {"effects set box 0 transform integer -1\n", 1},
      {"effects set box 0 transform integer 2147483647\n", 1},
      {"effects set box 0 transform string zero\n", 1},
      {"effects set box 0 bendRatio string much\n", 1},
      {"effects erase box 0 bendRatio\n", 1},
      {"effects set box 0 bendRatio real 1e300\n", 0},
      {"effects set box 0 marginRatio real -1e300\n", 0},
      {"effects set box 0 centerRatio real 1e300\n", -1},
      {"effects set box 0 orientation integer 7\n", 0},
      {"effects set box 0 perspective_f integer 3\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    runOpened(apply("box") + c.change + "save after.json\nundo\nsave undone.json\nundo\nsave original.json\n");
    const json after = document("after.json");
    const json& box = Art(after, "box");
    ASSERT_TRUE(box.contains("liveResult"));
    EXPECT_TRUE(AllFinite(box));
    if (c.unchanged >= 0) {
      EXPECT_EQ(box["liveResult"]["segments"] == box["segments"], c.unchanged == 1);
    }
    // The stored entry is kept as it was written, and undo gives the earlier instance back.
    EXPECT_EQ(Art(document("undone.json"), "box")["effects"].size(), 1u);
    EXPECT_FALSE(Art(document("original.json"), "box").contains("effects"));
  }
  // A number that is not finite is refused and changes nothing.
  const HostOutcome refused = run("open art.svg\n" + apply("box") + "effects set box 0 bendRatio real nan\n");
  EXPECT_NE(refused.status, 0);
}

// A re-edited instance that lacks its first key starts the dialog from the last settings.
TEST_F(WarpEffectInHost, ReEditingAnInstanceWithoutParametersStartsFromTheLastSettings) {
  runOpened(apply("box", "ui queue type 1757 10\n") + apply("p1", "ui queue type 1757 70\n") +
            "effects erase box 0 transform\n" +
            "ui queue click 1\neffects edit box\nsave after.json\n");
  EXPECT_NEAR(Real(Parameters(document("after.json"), "box"), "bendRatio"), 0.7, 1e-12);
}

}  // namespace warp_effect_host
