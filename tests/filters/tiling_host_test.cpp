// The tiling filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel's Apply on a path, a group, a compound path and a clip group, undo and redo, exact copies
// and rectangle edges for each layout, the same seed giving the same art, the spacing conversion,
// hostile stored settings and the bundled scenario.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using nlohmann::json;

constexpr char kPanel[] = "'KALEIDON6: Live タイリング'";

// A 20 x 10 rectangle from (10, -10) to (30, -20) in the document's coordinates.
constexpr char kTilingSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="20" height="10" fill="#ffff00"/>
  <g id="group" fill="#ffff00"><rect x="110" y="10" width="10" height="10"/><rect x="120" y="10" width="10" height="10"/></g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00"><rect x="300" y="0" width="80" height="80"/></g>
</svg>
)svg";

class TilingInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kTilingSources; }
};

struct Box {
  double left = 1e300, top = -1e300, right = -1e300, bottom = 1e300;
};
void Extend(const json& art, Box& box) {
  if (art.contains("segments"))
    for (const json& s : art["segments"]) {
      const double x = s["anchor"][0], y = s["anchor"][1];
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
    }
  if (art.contains("children"))
    for (const json& c : art["children"]) Extend(c, box);
}
Box BoxOf(const json& art) {
  Box box;
  Extend(art, box);
  return box;
}

// Every number of the art tree is finite.
bool AllFinite(const json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured())
    for (const json& item : value)
      if (!AllFinite(item)) return false;
  return true;
}

// The tiling group of a live object: the rectangle on top, then the line groups.
const json& TilingGroup(const json& live) { return live["result"]["children"][0]; }

std::string ApplyWith(const std::string& source, const std::string& settings) {
  return "open sources.svg\nmenu 'Live タイリング'\nui target " + std::string(kPanel) + "\n" + settings +
         "select " + source + "\nnotify selection\nui click 1421\n";
}

TEST_F(TilingInHost, ThePanelsApplyTilesEveryKindOfSourceAndUndoAndRedoGiveItBack) {
  std::string script = "open sources.svg\nmenu 'Live タイリング'\nui target " + std::string(kPanel) +
                       "\nui type 1524 3\nui key Tab\nui type 1526 2\nui key Tab\n";
  for (const char* name : {"path", "group", "compound", "clipped"})
    script += std::string("select ") + name + "\nnotify selection\nui click 1421\n";
  const HostOutcome outcome =
      run(script + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : {"path", "group", "compound", "clipped"}) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Tiling  ver5 ");
    const json& tiling = TilingGroup(*live)["children"];
    ASSERT_EQ(tiling.size(), 3u);  // the rectangle and two rows
    EXPECT_EQ(tiling[0]["type"], "path");
    for (int row = 1; row <= 2; ++row) {
      ASSERT_EQ(tiling[row]["children"].size(), 3u);
      for (const json& copy : tiling[row]["children"]) EXPECT_EQ(copy["type"], (*live)["edit"]["children"][0]["type"]);
    }
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live タイリング");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  EXPECT_EQ(document("redone.json"), applied);
}

// The 20 x 10 rectangle, 3 columns and 2 rows: where each copy of row 1 (the second row) starts and
// the tiling rectangle, for each layout and offset mode.
TEST_F(TilingInHost, CopiesAndRectangleEdgesAreExactForEachLayout) {
  struct Case {
    const char* settings;
    double secondLineStart;  // the left (or bottom) of the second line's first copy
    Box rect;
  };
  // Relative gaps of 50 % (10 and 5), an offset of 50 %.
  const std::string base = "ui type 1528 50\nui key Tab\nui type 1530 50\nui key Tab\nui click 1863\n";
  const Case cases[] = {
      // Horizontal, alternating: the second row moves by half a pitch (15) and up by 15.
      {"", 25, {10, 10, 100, -20}},
      // Vertical, alternating: the second column moves up by half a pitch (7.5), right by 30.
      {"ui click 1837\n", -12.5, {10, 10, 100, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const HostOutcome outcome =
        run(ApplyWith("path", "ui type 1524 3\nui key Tab\nui type 1526 2\nui key Tab\n" + base + c.settings) +
            "save out.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json out = document("out.json");
    const json& tiling = TilingGroup(*LiveObjectOf(out, "path"))["children"];
    const Box rect = BoxOf(tiling[0]);
    EXPECT_NEAR(rect.left, c.rect.left, 1e-9);
    EXPECT_NEAR(rect.top, c.rect.top, 1e-9);
    EXPECT_NEAR(rect.right, c.rect.right, 1e-9);
    EXPECT_NEAR(rect.bottom, c.rect.bottom, 1e-9);
    // Copies stack upward: the last child of a line is its first copy.
    const json& second = tiling[tiling.size() - 2]["children"];
    const Box first = BoxOf(second[second.size() - 1]);
    const bool vertical = std::string(c.settings).find("1837") != std::string::npos;
    EXPECT_NEAR(vertical ? first.bottom : first.left, c.secondLineStart, 1e-9);
  }
}

// Jitters on every axis: the art of a seed is the same at every regeneration and for every object
// made with the same settings; a new random sequence changes it.
TEST_F(TilingInHost, TheSameSeedGivesTheSameArt) {
  const std::string jitters = "ui click 1872\nui type 1890 40\nui key Tab\nui click 1879\nui type 1894 30\nui key Tab\n";
  const HostOutcome outcome =
      run(ApplyWith("path", jitters) + "save first.json\nselect all\nnotify selection\nui click 1863\nui click 1863\n"
                                       "save again.json\n"
                                       "ui click 1948\nsave reseeded.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json first = TilingGroup(*LiveObjectOf(document("first.json"), "path"));
  EXPECT_EQ(TilingGroup(*LiveObjectOf(document("again.json"), "path")), first);
  EXPECT_NE(TilingGroup(*LiveObjectOf(document("reseeded.json"), "path")), first);
}

// Relative 10 % / 20 % on a 100 x 50 selection is 10 and 10 points, and back.
TEST_F(TilingInHost, TheSpacingConversionRoundTrips) {
  write("wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="wide" x="0" y="0" width="100" height="50"/></svg>)");
  const HostOutcome outcome = run(
      "open wide.svg\nmenu 'Live タイリング'\nui target " + std::string(kPanel) +
      "\nselect wide\nnotify selection\nui type 1528 10\nui key Tab\nui type 1530 20\nui key Tab\n"
      "ui choose 1536 1\nui expect 1532 '10.0000 pt'\nui expect 1534 '10.0000 pt'\nui choose 1536 0\n"
      "ui expect 1528 10.000\nui expect 1530 20.000\nselect none\nnotify selection\nui choose 1536 1\n"
      "ui expect 1528 10.000\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
}

// Stored settings past every range: counts of 1e9 are kept, 1e18 copies past the output cap, so the
// object keeps an empty tiling and the user is told; a scale of 0 on one axis and gaps that are not
// numbers leave nothing non-finite.
TEST_F(TilingInHost, HostileStoredSettingsAreHeldAndBounded) {
  ASSERT_EQ(run(ApplyWith("path", "") + "save stored.json\n").status, 0);
  const json stored = document("stored.json");
  std::size_t index = 0;
  while (TopArt(stored)[index]["type"] != "plugin") ++index;
  const std::string record = TopArt(stored)[index]["data"]["text"];
  // The stored record with some keys' values replaced.
  const auto with = [&](const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = record;
    for (const auto& [key, value] : values) {
      const size_t at = text.find("\n" + key + "\t") + 1;
      const size_t end = text.find("\r\n", at);
      text = text.substr(0, at) + key + "\t" + value + text.substr(end);
    }
    json changed = stored;
    changed["layers"][0]["art"]["children"][index]["data"]["text"] = text;
    return changed;
  };
  write("huge.json", with({{"A", "1000000000"}, {"B", "1000000000"}}).dump());
  HostOutcome outcome = run("open huge.json\nmenu 'Live タイリング'\nui target " + std::string(kPanel) +
                            "\nselect all\nnotify selection\nui expect 1524 1000000000\nui expect 1526 1000000000\nui click 1863\n"
                            "save result.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json alerts = document("host.json")["alerts"];
  ASSERT_FALSE(alerts.empty());
  for (const json& alert : alerts) EXPECT_NE(alert["text"].get<std::string>().find("!oVf"), std::string::npos);
  EXPECT_EQ(TilingGroup(*LiveObjectOf(document("result.json"), "path"))["children"].size(), 0u);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"G", "0"}, {"D", "nan"}, {"I", "inf"}, {"c", "-1e300"}}) {
    SCOPED_TRACE(key + "=" + value);
    write("hostile.json", with({{key, value}, {"h", "1"}, {"b", "1"}}).dump());
    outcome = run("open hostile.json\nmenu 'Live タイリング'\nui target " + std::string(kPanel) +
                  "\nselect all\nnotify selection\nui click 1863\nsave result.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json result = document("result.json");
    EXPECT_TRUE(AllFinite(result));
    EXPECT_EQ(TilingGroup(*LiveObjectOf(result, "path"))["children"].size(), 9u);
  }
}

TEST_F(TilingInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(examples / "tiling.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"tiling.svg", "tiling.png", "tiling.json", "tiling-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
