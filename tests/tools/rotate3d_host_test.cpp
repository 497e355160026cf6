// The live 3D rotate tool in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// drags turn the selected live 3D path object about the axis of their direction (checked against
// the same angles typed into the 3D path panel), Alt drags move its centre, the text beside the
// cursor, one undo step per drag, the panel's button and fields, and drags and objects that must
// leave the document whole.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

// Named, so that its names stay apart from the other files of the program's unity batches.
namespace rotate3d_host {

using kaleidon::testing::DataLine;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::TopArt;
using nlohmann::json;

// A 100 x 100 square centred on (150, -150) in artwork coordinates, and a plain path beside it.
constexpr char kSquare[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
  <rect id="square" x="100" y="100" width="100" height="100" fill="#e63946" stroke="#1d3557"/>
  <rect id="plain" x="300" y="100" width="50" height="50" fill="#2a9d8f"/>
</svg>
)svg";

constexpr char kTitle[] = "KALEIDON6: Live 3D回転 ツール";
constexpr char kRotateTool[] = "tool 'KALEIDON6: Live 3D回転 ツール'\n";
constexpr char kPanel[] = "menu \"Live 3Dパス\"\nui target \"KALEIDON6: Live 3Dパス\"\n";

class Rotate3DToolInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kSquare; }
  // The square made a live 3D path object of `style` with the panel, which stays open, and the
  // whole document selected.
  static std::string Applied(int style = 0) {
    return std::string("open sources.svg\n") + kPanel + "select square\nnotify selection\nui choose 1832 " +
           std::to_string(style) + "\nui click 1421\nselect all\nnotify selection\n";
  }
  HostOutcome runOk(const std::string& script) {
    HostOutcome outcome = run(script);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    return outcome;
  }
};

const json& LiveObject(const json& document) {
  for (const json& art : TopArt(document))
    if (art["type"] == "plugin") return art;
  static const json none;
  return none;
}

// The value of one key of the live object's record, as stored.
std::string Stored(const json& document, const char* key) {
  const std::string line = DataLine(LiveObject(document), key);
  return line.substr(line.find('\t') + 1);
}

// Every anchor and handle the live object generated.
void CollectPoints(const json& art, std::vector<double>& points) {
  if (art.contains("segments"))
    for (const json& segment : art["segments"])
      for (const char* part : {"anchor", "in", "out"})
        for (const json& value : segment[part]) points.push_back(value.get<double>());
  if (art.contains("children"))
    for (const json& child : art["children"]) CollectPoints(child, points);
}
std::vector<double> Generated(const json& document) {
  std::vector<double> points;
  CollectPoints(LiveObject(document)["result"], points);
  return points;
}

// The text drawn beside the cursor at the last drag event.
std::string AnnotationText(const json& host) {
  for (const json& call : host["lastAnnotation"]) {
    const std::string text = call;
    if (!text.starts_with("text ")) continue;
    // "text LEFT TOP RIGHT BOTTOM TEXT"
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) at = text.find(' ', at) + 1;
    return text.substr(at);
  }
  return "no text";
}

struct Turn {
  const char* name;
  int style;
  const char* stage;  // the panel's stage radio clicked before the drag, or none
  const char* drag;
  const char* key;    // the record's key of the angle turned
  const char* angle;  // its value after the drag
  int field;          // the panel's field of that angle
  const char* text;   // beside the cursor at the last drag event
};
// Half a view pixel (a point here) is one degree: down turns x back, right turns y on, Shift turns
// z by the larger movement; past ±360 the angle starts again at 0. Styles with the stage after
// the deformation turn X, Y and Z instead.
constexpr Turn kTurns[] = {
    {"down", 0, "", "drag 150 -150 150 -190", "G", "-90.000000", 1437, "x:-90.000°, y:0.000°, z:0.000°"},
    {"right", 0, "", "drag 150 -150 190 -150", "H", "20.000000", 1460, "x:-70.000°, y:20.000°, z:0.000°"},
    {"shift down", 0, "", "drag 150 -150 150 -190 shift", "I", "20.000000", 1463, "x:-70.000°, y:0.000°, z:20.000°"},
    {"shift left", 0, "", "drag 150 -150 110 -150 shift", "I", "-20.000000", 1463, "x:-70.000°, y:0.000°, z:-20.000°"},
    {"past 360", 0, "", "drag 150 -150 150 750 4", "G", "0.000000", 1437, "x:0.000°, y:0.000°, z:0.000°"},
    {"sphere down", 8, "", "drag 150 -150 150 -190", "J", "-5.000000", 1466, "X:-5.000°, Y:0.000°, Z:0.000°"},
    {"sphere right", 8, "", "drag 150 -150 190 -150", "K", "20.000000", 1469, "X:15.000°, Y:20.000°, Z:0.000°"},
    {"sphere before", 8, "ui click 1434\n", "drag 150 -150 190 -150", "H", "20.000000", 1460,
     "x:0.000°, y:20.000°, z:0.000°"},
};

TEST_F(Rotate3DToolInHost, ADragTurnsTheAngleOfItsDirectionAsThePanelWouldInOneUndoStep) {
  for (const Turn& turn : kTurns) {
    SCOPED_TRACE(turn.name);
    const std::string field = std::to_string(turn.field);
    const HostOutcome dragged = runOk(Applied(turn.style) + turn.stage + kRotateTool + "save before.json\n" +
                                      turn.drag + "\nsave after.json\ndump host.json\nui read " + field +
                                      "\nundo\nsave undone.json\nredo\nsave redone.json\n");
    const json before = document("before.json"), after = document("after.json"), host = document("host.json");
    EXPECT_EQ(Stored(after, turn.key), turn.angle);
    EXPECT_EQ(AnnotationText(host), turn.text);
    EXPECT_EQ(host["undo"]["undoText"], kTitle);
    // The panel shows the turned record, with three decimals.
    const std::string angle = turn.angle;
    EXPECT_EQ(dragged.output, field + ": \"" + angle.substr(0, angle.size() - 3) + "\"\n");
    EXPECT_NE(Generated(after), Generated(before));
    EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
    EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));

    // The engine's own rendering of the same angle, typed into the panel and applied.
    runOk(std::string("open sources.svg\n") + kPanel + "select square\nnotify selection\nui choose 1832 " +
          std::to_string(turn.style) + "\n" + turn.stage + "ui type " + field + " " + angle +
          "\nui key Tab\nui click 1421\nsave typed.json\n");
    const std::vector<double> typed = Generated(document("typed.json")), turned = Generated(after);
    ASSERT_EQ(typed.size(), turned.size());
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_NEAR(typed[i], turned[i], 1e-9) << i;
  }
}

// With Alt the drag puts the deformation centre under the cursor, as fractions of the width and
// height (at most ±200), and the text beside the cursor shows them in percent until the release.
TEST_F(Rotate3DToolInHost, AnAltDragMovesTheCentreAndShowsItInPercent) {
  struct Case {
    const char* drag;
    const char* stored;
    const char* text;
    const char* fields;
  };
  const Case cases[] = {
      {"drag 150 -150 170 -130 alt", "0.200000,0.200000", "H:20.000%, V:20.000%",
       "1475: \"20.000\"\n1477: \"20.000\"\n1437: \"-70.000\"\n"},
      {"drag 150 -150 1e9 -1e9 alt", "200.000000,-200.000000", "H:20000.000%, V:-20000.000%",
       "1475: \"20000.000\"\n1477: \"-20000.000\"\n1437: \"-70.000\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    const HostOutcome outcome = runOk(Applied() + kRotateTool + c.drag +
                                      "\ncursor expect 16050\nsave after.json\ndump host.json\nui read 1475\nui read 1477\nui read 1437\n");
    EXPECT_EQ(Stored(document("after.json"), "P"), c.stored);
    EXPECT_EQ(AnnotationText(document("host.json")), c.text);
    EXPECT_EQ(outcome.output, c.fields);
  }
}

// The panel's button makes the tool current (its cursor, no tool panel) and shows pressed until
// another tool is chosen; the panel stays as it was meanwhile, and shows the button pressed when it
// opens with the tool current.
TEST_F(Rotate3DToolInHost, ThePanelsButtonSelectsTheToolAndShowsItPressed) {
  const HostOutcome outcome =
      runOk(Applied() + "ui read 1861\nui click 1861\nui read 1861\ndump selected.json\n"
                        "drag 150 -150 150 -190\ncursor expect 17060\npanel expect KALEIDON6 hidden\n"
                        "save dragged.json\n"
                        "tool 'KALEIDON6: 遠近法ワープ ツール'\nui read 1861\n"
                        "panel expect 'KALEIDON6: Live 3Dパス' shown\n"
                        "ui click 1861\nui click 1861\ndump again.json\n"
                        "panel hide 'KALEIDON6: Live 3Dパス'\n" + kPanel + "ui read 1861\n");
  EXPECT_EQ(outcome.output, "1861: \"\"\n1861: \"\" pushed focus\n1861: \"\" focus\n1861: \"\" pushed\n");
  EXPECT_EQ(document("selected.json")["plugin"]["currentTool"], kTitle);
  EXPECT_EQ(document("again.json")["plugin"]["currentTool"], kTitle);
  EXPECT_EQ(Stored(document("dragged.json"), "G"), "-90.000000");
}

// No live 3D path object selected, or one whose record this version cannot read: the drag changes
// nothing and labels nothing; the unreadable one is reported.
TEST_F(Rotate3DToolInHost, ADragWithoutAReadableLive3DObjectChangesNothing) {
  runOk(Applied() + "save applied.json\n" + kRotateTool +
        "select plain\nnotify selection\nsave before.json\ndrag 150 -150 150 -190\nsave plain.json\n"
        "dump plain-host.json\n");
  EXPECT_EQ(TopArt(document("plain.json")), TopArt(document("before.json")));
  EXPECT_NE(document("plain-host.json")["undo"]["undoText"], kTitle);

  json foreign = document("applied.json");
  for (json& art : foreign["layers"][0]["art"]["children"])
    if (art["type"] == "plugin") art["data"]["version"] = json::array({7, 0});
  write("foreign.json", foreign.dump());
  runOk(std::string("open foreign.json\nselect all\n") + kRotateTool +
        "drag 150 -150 150 -190\nsave after.json\ndump host.json\n");
  EXPECT_EQ(TopArt(document("after.json")), TopArt(foreign));
  const json host = document("host.json");
  EXPECT_NE(host["undo"]["undoText"], kTitle);
  ASSERT_EQ(host["alerts"].size(), 1u);
  EXPECT_EQ(host["alerts"][0]["kind"], "error");
}

TEST_F(Rotate3DToolInHost, HostileDragsAndObjectsLeaveTheDocumentWhole) {
  // A line (no height) under every hostile drag; 100,000 segments in 50 paths under the two drags
  // near the largest real; and a record holding what no panel gives.
  write("line.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">\n"
                    "<path id=\"line\" d=\"M100 100 L200 100\" stroke=\"#000\"/>\n</svg>\n");
  std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">\n<g id=\"big\">\n";
  for (int p = 0; p < 50; ++p) {
    big += "<path fill=\"none\" stroke=\"#000\" d=\"M" + std::to_string(p * 8) + " 0";
    for (int i = 1; i < 2000; ++i) big += " L" + std::to_string(p * 8 + i % 9) + " " + std::to_string(i % 350);
    big += "\"/>\n";
  }
  write("big.svg", big + "</g>\n</svg>\n");
  const std::string nearLargest = "drag 1.7e308 -10 1.7e308 -1.7e308\ndrag -1.7e308 1.7e308 1.7e308 -1.7e308 alt\n";
  const std::string drags =
      "drag 150 -100 150 -300\n" + nearLargest + "drag 1e300 1e300 -1e300 -1e300 shift\ndrag 150 -100 150 -100 5\n";
  const std::pair<const char*, std::string> runs[] = {{"line", drags}, {"big", nearLargest}};
  for (const auto& [source, sourceDrags] : runs) {
    SCOPED_TRACE(source);
    runOk(std::string("open ") + source + ".svg\n" + kPanel + "select " + source + "\nnotify selection\nui click 1421\n" +
          "select all\nnotify selection\n" + kRotateTool + sourceDrags + "save " + source + ".json\ndump host.json\n");
    const json hostile = document(std::string(source) + ".json");
    EXPECT_FALSE(HoldsNull(TopArt(hostile)));
    EXPECT_EQ(Stored(hostile, "P"), "200.000000,-200.000000");
    EXPECT_TRUE(document("host.json")["alerts"].empty());
  }

  json damaged = document("line.json");
  for (json& art : damaged["layers"][0]["art"]["children"])
    if (art["type"] == "plugin") art["data"]["text"] = "$\t\r\nA\t99\r\nG\tnan\r\nH\t1e308\r\nP\tinf,-inf\r\nM\t-5\r\n";
  write("damaged.json", damaged.dump());
  runOk(std::string("open damaged.json\nselect all\n") + kRotateTool + drags + "save after.json\n");
  const json after = document("after.json");
  EXPECT_FALSE(HoldsNull(TopArt(after)));
  EXPECT_EQ(Stored(after, "P"), "200.000000,-200.000000");
}

}  // namespace rotate3d_host
