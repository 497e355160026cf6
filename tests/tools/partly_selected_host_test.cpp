// The deforming tools in the loaded KALEIDON.aip, driven by kaleidon-host, on selections that hold
// groups only partly selected (a member locked, or members selected one by one) and on selections
// over two layers: the host lists such a group as selected but not fully, before its selected
// members, so the tone lens scales each path about the centre of its own top-level group, and
// trace copies are made of the top-level art of each layer, hold every selected art and move nothing
// between groups or layers; locked art stays as it was; the rough tool's last copy of each layer is
// the live result. A selected live object is deformed through the art it was made from by every
// drag as by its trace copies. A JSON file that marks art selected inside a locked or hidden group
// opens with it unselected.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/json_text.h"
#include "tests/tools/tool_host_support.h"

namespace partly_selected_host {

using kaleidon::testing::AllNamed;
using kaleidon::testing::HasAttribute;
using kaleidon::testing::ParseJson;
using kaleidon::testing::WithAttributes;
using nlohmann::json;

// g0 {p, q} above g {a, b, a2}: g0's centre is (50, -20), g's (80, -120) in the document.
constexpr char kTone[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="700" height="700">
  <g id="g" fill="#00ffff" stroke="#0000ff"><rect id="a2" x="60" y="130" width="10" height="10"/>
    <rect id="b" x="80" y="120" width="20" height="20"/><rect id="a" x="60" y="100" width="20" height="20"/></g>
  <g id="g0" fill="#ffff00" stroke="#ff0000"><rect id="q" x="50" y="10" width="20" height="20"/>
    <rect id="p" x="30" y="10" width="20" height="20"/></g>
</svg>
)svg";

// Top first: g {a, b}, g2 {e}, x, w.
constexpr char kTrace[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <rect id="w" x="180" y="10" width="40" height="60" fill="#00ff00"/>
  <rect id="x" x="130" y="10" width="40" height="60" fill="#ff00ff"/>
  <g id="g2" fill="#00ffff"><rect id="e" x="80" y="10" width="40" height="60"/></g>
  <g id="g" fill="#ffff00" stroke="#ff0000"><rect id="b" x="20" y="20" width="40" height="40"/>
    <rect id="a" x="10" y="10" width="60" height="60"/></g>
</svg>
)svg";

// Layer 1 (on top) holds g0 {p, q} and x, Layer 2 w.
constexpr char kLayers[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="400" height="200">
  <g inkscape:groupmode="layer" id="Layer 2"><rect id="w" x="60" y="60" width="40" height="60" fill="#00ff00"/></g>
  <g inkscape:groupmode="layer" id="Layer 1"><rect id="x" x="10" y="60" width="40" height="60" fill="#ff00ff"/>
    <g id="g0" fill="#ffff00"><rect id="q" x="50" y="10" width="20" height="20"/><rect id="p" x="30" y="10" width="20" height="20"/></g></g>
</svg>
)svg";

// Layer 1 (on top) holds p, g {m, n}, u and t, Layer 2 w. kMakeLive makes p and m circle objects
// and t and u live 3D objects, each put on top of its layer.
constexpr char kLive[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="400" height="300">
  <g inkscape:groupmode="layer" id="Layer 2"><rect id="w" x="140" y="100" width="30" height="30" fill="#00ff00"/></g>
  <g inkscape:groupmode="layer" id="Layer 1"><rect id="t" x="60" y="60" width="20" height="30" fill="#ff00ff"/>
    <rect id="u" x="100" y="120" width="20" height="20"/>
    <g id="g"><rect id="n" x="60" y="110" width="30" height="20" fill="#ffff00"/>
      <rect id="m" x="150" y="60" width="30" height="30" fill="#0000ff"/></g>
    <rect id="p" x="100" y="60" width="40" height="40" fill="#ff0000"/></g>
</svg>
)svg";
constexpr char kMakeLive[] =
    "menu \"Live サークル\"\nui target \"KALEIDON6: Live サークル\"\nselect p m\nnotify selection\nui click 1421\n"
    "select none\nmenu \"Live 3Dパス\"\nui target \"KALEIDON6: Live 3Dパス\"\nselect t\nnotify selection\nui click 1421\n"
    "select u\nnotify selection\nui click 1421\n";

// Each tool with its panel's trace box and a drag that reaches the art of every document.
struct Tool {
  const char* title;
  const char* trace;
  const char* drag;
};
constexpr Tool kTools[] = {
    {"KALEIDON6: 遠近法ワープ ツール", "ui click 1305\n", "drag 70 -40 70 -20\n"},
    {"KALEIDON6: マルチウェーブ ツール", "ui click 1320\n", "drag 40 -40 40 -25\n"},
    {"KALEIDON6: レンズ ツール", "ui click 1067\nui type 1069 200\nui key Tab\nui type 1070 200\nui key Tab\n",
     "drag 160 -130 170 -140\n"},
    {"KALEIDON6: クラフト ツール", "ui click 1044\n", "drag 60 -30 75 -20\n"},
    {"KALEIDON6: ほうき ツール", "ui click 1028\n", "drag 60 -30 75 -20\n"},
    {"KALEIDON6: ラフ ツール", "ui click 1269\n", "drag 60 -30 75 -20\n"},
};

std::string Name(const json& art) { return art.value("name", ""); }
const json& Children(const json& art) {
  static const json none = json::array();
  return art.contains("children") ? art["children"] : none;
}
// Calls `visit(art, parent)` for the art of the layer's tree below its group, depth first.
void Walk(const json& art, const std::function<void(const json&, const json&)>& visit) {
  for (const json& child : Children(art)) {
    visit(child, art);
    Walk(child, visit);
  }
}
const json& Layer(const json& document, const std::string& name) {
  for (const json& layer : document["layers"])
    if (layer["name"] == name) return layer["art"];
  throw std::runtime_error("no layer " + name);
}
// The names of the art's children, top first.
std::vector<std::string> Names(const json& art) {
  std::vector<std::string> names;
  for (const json& child : Children(art)) names.push_back(Name(child));
  return names;
}

// The point a path was scaled about, from two of its anchors apart on each axis before and after;
// none on an axis it was not scaled along.
struct Centre {
  double x = NAN, y = NAN;
};
Centre ScaleCentre(const json& before, const json& after) {
  const json &was = before["segments"], &now = after["segments"];
  Centre centre;
  for (const int axis : {0, 1}) {
    const double a = was[0]["anchor"][axis], a2 = now[0]["anchor"][axis];
    for (std::size_t i = 1; i < was.size(); ++i) {
      const double b = was[i]["anchor"][axis], b2 = now[i]["anchor"][axis];
      if (b == a) continue;
      const double scale = (b2 - a2) / (b - a);
      if (scale != 1) (axis == 0 ? centre.x : centre.y) = (a2 - scale * a) / (1 - scale);
      break;
    }
  }
  return centre;
}

// The paths of the art and in it, a live object's source and result included, in document order.
void Paths(const json& art, std::vector<json>& paths) {
  if (art.contains("segments")) paths.push_back(art);
  for (const json& child : Children(art)) Paths(child, paths);
  for (const char* part : {"edit", "result"})
    if (art.contains(part)) Paths(art[part], paths);
}
// The paths the live objects in the art were made from, in document order.
void Sources(const json& art, std::vector<json>& paths) {
  if (art.contains("edit")) Paths(art["edit"], paths);
  for (const json& child : Children(art)) Sources(child, paths);
}
// The largest distance between the anchors and handles of two runs of paths alike; infinite when
// they differ in kind or size.
double Apart(const std::vector<json>& a, const std::vector<json>& b) {
  if (a.size() != b.size()) return INFINITY;
  double apart = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const json &s = a[i]["segments"], &t = b[i]["segments"];
    if (s.size() != t.size()) return INFINITY;
    for (std::size_t k = 0; k < s.size(); ++k)
      for (const char* point : {"anchor", "in", "out"})
        for (const int axis : {0, 1})
          apart = std::max(apart, std::fabs(s[k][point][axis].get<double>() - t[k][point][axis].get<double>()));
  }
  return apart;
}

// How far the topmost trace copy in the layer lies from what the plain drag made of the layer's art
// (the copy of the group gathering several top-level art, or of the one).
double TopmostCopyApart(const json& plain, const json& traced, const std::string& layer) {
  const json& dragged = Children(Layer(plain, layer));
  const json& top = Children(Layer(traced, layer)).at(0);
  std::vector<json> drag, copy;
  for (const json& art : dragged) Paths(art, drag);
  for (const json& art : dragged.size() == 1 ? json::array({top}) : Children(top)) Paths(art, copy);
  return Apart(drag, copy);
}

class PartlySelectedInHost : public kaleidon::testing::ArtHostTest {
 protected:
  PartlySelectedInHost() : ArtHostTest("tone.svg", kTone) {}
  void SetUp() override {
    ArtHostTest::SetUp();
    if (HasFatalFailure()) return;
    write("trace.svg", kTrace);
    write("layers.svg", kLayers);
    write("live.svg", kLive);
    // b locked: its groups cannot be selected whole.
    runOpened("save tone0.json\nopen trace.svg\nsave trace0.json\n");
    write("tone.json", WithAttributes(ParseJson(read("tone0.json")), {"b"}, {"locked"}).dump());
    write("trace.json", WithAttributes(ParseJson(read("trace0.json")), {"b"}, {"locked"}).dump());
  }
};

// The tone lens, 1000 x 1000 with its centre at (100, -100), "グループ単位" on: each path about the
// centre of the top-level group it stands in, whichever other group or layer the selection holds.
TEST_F(PartlySelectedInHost, TheToneLensScalesEachPathAboutItsOwnTopLevelGroupsCentre) {
  const std::string lens =
      "tool 'KALEIDON6: レンズ ツール'\nui target 'KALEIDON6: レンズ ツール'\nui click 1065\n"
      "ui type 1069 1000\nui key Tab\nui type 1070 1000\nui key Tab\n";
  const auto drag = [](const std::string& name) {
    return "save " + name + "-before.json\ndrag 600 -600 600 -600 1\nsave " + name + "-after.json\n";
  };
  runOpened(lens + "select all\n" + drag("locked") + "open tone.svg\nselect g0 a\n" + drag("picked") +
                "open layers.svg\nselect all\n" + drag("layers"),
            "tone.json");
  struct Case {
    const char* run;
    const char* path;
    double x, y;  // NaN: unchanged
  };
  const Case cases[] = {
      {"locked", "p", 50, -20},  {"locked", "q", 50, -20},    {"locked", "a", 80, -120},
      {"locked", "a2", 80, -120}, {"locked", "b", NAN, NAN}, {"picked", "a", 80, -120},
      {"picked", "a2", NAN, NAN}, {"picked", "p", 50, -20},    {"layers", "w", 80, -90},
      {"layers", "x", 30, -90},   {"layers", "p", 50, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.run) + " " + c.path);
    const json before = AllNamed(document(std::string(c.run) + "-before.json"), c.path).at(0);
    const json after = AllNamed(document(std::string(c.run) + "-after.json"), c.path).at(0);
    if (std::isnan(c.x)) {
      EXPECT_EQ(after["segments"], before["segments"]);
      continue;
    }
    const Centre centre = ScaleCentre(before, after);
    EXPECT_NEAR(centre.x, c.x, 1e-9);
    EXPECT_NEAR(centre.y, c.y, 1e-9);
  }
}

// Checks one layer's art after the trace: every art at its top is a copy (or the base) of the
// layer's selected top-level art, a group gathering `gathered` when there are several, and nothing
// else is found there but `untouched`; a member stays in its own group, no group is empty, and the
// locked path b is as it was. Answers how many copies there are.
std::size_t CheckCopies(const json& layer, const std::vector<std::string>& gathered,
                        const std::vector<std::string>& untouched, const json& lockedBefore) {
  std::size_t copies = 0;
  for (const json& art : Children(layer)) {
    if (std::find(untouched.begin(), untouched.end(), Name(art)) != untouched.end()) continue;
    ++copies;
    if (gathered.size() == 1) {
      EXPECT_EQ(Name(art), gathered[0]);
    } else {
      EXPECT_EQ(Names(art), gathered);
    }
  }
  Walk(layer, [&](const json& art, const json& parent) {
    if (art["type"] == "group") {
      EXPECT_FALSE(Children(art).empty()) << "an empty group";
    }
    if (Name(art) == "a" || Name(art) == "b") {
      EXPECT_EQ(Name(parent), "g");
    }
    if (Name(art) == "e") {
      EXPECT_EQ(Name(parent), "g2");
    }
    if (Name(art) == "b") {
      EXPECT_TRUE(HasAttribute(art, "locked"));
      EXPECT_EQ(art["segments"], lockedBefore["segments"]);
    }
  });
  return copies;
}

// Whether some copy of `name` differs from it as it was.
bool SomeBent(const json& before, const json& after, const std::string& name) {
  const json was = AllNamed(before, name).at(0)["segments"];
  for (const json& path : AllNamed(after, name))
    if (path["segments"] != was) return true;
  return false;
}

TEST_F(PartlySelectedInHost, TraceCopiesHoldEverySelectedArtOfEveryLayerAndMoveNothingBetweenGroups) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.title);
    const std::string traced = std::string("answer yes\n") + tool.drag;
    runOpened(std::string("tool '") + tool.title + "'\nui target '" + tool.title + "'\n" + tool.trace +
                  "select all\nsave all-before.json\n" + traced + "save all.json\n" +
                  "open trace.json\nselect a e\n" + traced + "save picked.json\n" +
                  "open layers.svg\nselect all\nsave layers-before.json\n" + traced + "save layers.json\n",
              "trace.json");
    const json before = document("all-before.json"), all = document("all.json"), picked = document("picked.json");
    const json lockedBefore = AllNamed(before, "b").at(0);
    // Everything selected: one group gathers the layer's four top-level art in every copy.
    EXPECT_GE(CheckCopies(Layer(all, "Layer 1"), {"g", "g2", "x", "w"}, {}, lockedBefore), 2u);
    EXPECT_TRUE(SomeBent(before, all, "a"));
    EXPECT_EQ(AllNamed(all, "a").size(), AllNamed(all, "x").size());
    // a and e: their groups are gathered, x and w stay where they are.
    EXPECT_GE(CheckCopies(Layer(picked, "Layer 1"), {"g", "g2"}, {"x", "w"}, lockedBefore), 2u);
    EXPECT_TRUE(SomeBent(before, picked, "a"));
    EXPECT_TRUE(SomeBent(before, picked, "e"));
    EXPECT_EQ(AllNamed(picked, "x").size(), 1u);
    // Two layers: each layer's art is copied in its own layer.
    const json layersBefore = document("layers-before.json"), layers = document("layers.json");
    const std::size_t first = CheckCopies(Layer(layers, "Layer 1"), {"g0", "x"}, {}, lockedBefore);
    EXPECT_GE(first, 2u);
    EXPECT_EQ(CheckCopies(Layer(layers, "Layer 2"), {"w"}, {}, lockedBefore), first);
    EXPECT_TRUE(SomeBent(layersBefore, layers, "w"));
  }
}

// Art a JSON file marks selected inside a locked or a hidden group opens unselected, and a tool
// leaves it as it is; the other selected art is bent.
TEST_F(PartlySelectedInHost, AFileOpensWithNothingSelectedInLockedOrHiddenGroups) {
  runOpened("select all\nsave marked.json\n", "trace0.json");
  json marked = ParseJson(read("marked.json"));
  for (json& art : marked["layers"][0]["art"]["children"]) {
    if (art["name"] == "g") art["attributes"] = json::array({"locked"});
    if (art["name"] == "g2") art["attributes"] = json::array({"hidden"});
  }
  write("marked.json", marked.dump());
  runOpened("save opened.json\ntool 'KALEIDON6: 遠近法ワープ ツール'\ndrag 70 -40 70 -20\nsave bent.json\n", "marked.json");
  const json opened = document("opened.json"), bent = document("bent.json");
  for (const char* name : {"a", "b", "e"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(HasAttribute(AllNamed(opened, name).at(0), "selected"));
    EXPECT_EQ(AllNamed(bent, name).at(0)["segments"], AllNamed(opened, name).at(0)["segments"]);
  }
  EXPECT_TRUE(HasAttribute(AllNamed(opened, "x").at(0), "selected"));
  EXPECT_NE(AllNamed(bent, "x").at(0)["segments"], AllNamed(opened, "x").at(0)["segments"]);
}

// A selected live object (a circle object and a live 3D object, at top level and in a group) is
// deformed through the art it was made from by a drag as by its trace copies: each layer's topmost
// copy is what the plain drag made, over both layers, the rough tool's also with "乱数列変更";
// the broom moves the live object at top level as in its group.
TEST_F(PartlySelectedInHost, EachLayersTopmostTraceCopyOfLiveObjectsIsThePlainDragsResult) {
  struct Case {
    const char* title;
    const char* size;  // the lens's type and size, set before both drags
    const char* trace;
    const char* drag;
  };
  const Case cases[] = {
      {"KALEIDON6: 遠近法ワープ ツール", "", "ui click 1305\n", "drag 120 -60 120 -30\n"},
      {"KALEIDON6: マルチウェーブ ツール", "", "ui click 1320\n", "drag 120 -60 120 -40\n"},
      {"KALEIDON6: レンズ ツール", "ui type 1069 200\nui key Tab\nui type 1070 200\nui key Tab\n", "ui click 1067\n",
       "drag 215 -175 222 -182\n"},
      {"KALEIDON6: レンズ ツール", "ui click 1065\nui type 1069 200\nui key Tab\nui type 1070 200\nui key Tab\n",
       "ui click 1067\n", "drag 215 -175 222 -182\n"},
      {"KALEIDON6: クラフト ツール", "", "ui click 1044\n", "drag 120 -80 135 -70\n"},
      {"KALEIDON6: ほうき ツール", "", "ui click 1028\n", "drag 120 -80 135 -70\n"},
      {"KALEIDON6: ラフ ツール", "", "ui click 1269\n", "drag 120 -80 150 -50\n"},
      {"KALEIDON6: ラフ ツール", "", "ui click 1269\nui click 1270\n", "drag 120 -80 150 -50\n"},
  };
  // The live 3D object of u goes into g, the group's bottom art.
  runOpened(std::string(kMakeLive) + "save made.json\n", "live.svg");
  json made = ParseJson(read("made.json"));
  json& top = made["layers"][0]["art"]["children"];
  const auto u = std::find_if(top.begin(), top.end(), [](const json& art) {
    return art.contains("edit") && art["edit"].dump().find("\"name\":\"u\"") != std::string::npos;
  });
  ASSERT_NE(u, top.end());
  const json moved = *u;
  top.erase(u);
  for (json& art : top)
    if (art.value("name", "") == "g") art["children"].push_back(moved);
  write("live.json", made.dump());
  const json live = document("live.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.trace);
    runOpened(std::string("select all\ntool '") + c.title + "'\nui target '" + c.title + "'\n" + c.size + c.drag +
                  "save plain.json\nopen live.json\nselect all\n" + c.trace + "answer yes\n" + c.drag + "save traced.json\n",
              "live.json");
    const json plain = document("plain.json"), traced = document("traced.json");
    for (const char* name : {"Layer 1", "Layer 2"}) {
      SCOPED_TRACE(name);
      EXPECT_LT(TopmostCopyApart(plain, traced, name), 1e-9);
      // The drag deformed every live object's source.
      std::vector<json> before, after;
      for (const json& art : Children(Layer(live, name))) Sources(art, before);
      for (const json& art : Children(Layer(plain, name))) Sources(art, after);
      ASSERT_EQ(before.size(), after.size());
      for (std::size_t k = 0; k < before.size(); ++k) EXPECT_GT(Apart({before[k]}, {after[k]}), 0) << Name(before[k]);
    }
  }
}

// The rough tool's last trace copy of each layer's art is the live result, with and without
// "乱数列変更": the random sequence runs on from layer to layer as in the drag.
TEST_F(PartlySelectedInHost, EachLayersLastRoughTraceCopyIsTheLiveResult) {
  const std::string rough = "select all\ntool 'KALEIDON6: ラフ ツール'\nui target 'KALEIDON6: ラフ ツール'\n";
  const std::string drag = "drag 60 -60 90 -30\n";
  runOpened(rough + drag + "save plain.json\n", "layers.svg");
  for (const char* random : {"", "ui click 1270\n"}) {
    SCOPED_TRACE(random);
    runOpened(rough + "ui click 1269\n" + random + "answer yes\n" + drag + "save traced.json\n", "layers.svg");
    const json plain = document("plain.json"), traced = document("traced.json");
    for (const char* layer : {"Layer 1", "Layer 2"}) EXPECT_LT(TopmostCopyApart(plain, traced, layer), 1e-9) << layer;
  }
}

}  // namespace partly_selected_host
