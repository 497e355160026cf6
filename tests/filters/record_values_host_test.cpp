// Numbers no panel offers, as a user meets them through kaleidon-host: in a replayed action, a
// preset file and a stored live object. Each is kept as its filter defines it and made so: a count
// of 0 makes no copies, an angle past a half turn is an angle, a choice outside its list acts as
// its filter says; only what a filter cannot take is held (see the record tests), and numbers that
// are none never reach the document.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::DataLine;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::kFilledSources;
using kaleidon::testing::LiveObjectOf;
using nlohmann::json;

// One source for each case; the pairs stand on each other, so that a choice outside its list and
// the choice it acts as make the same art.
constexpr char kSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="200">
  <rect id="ring" x="10" y="10" width="20" height="10" fill="#808080"/>
  <rect id="cut" x="60" y="10" width="20" height="10" fill="#3070d0"/>
  <rect id="relief" x="110" y="10" width="20" height="10" fill="#808080"/>
  <rect id="lit" x="160" y="10" width="20" height="10" fill="#808080"/>
  <rect id="chain" x="210" y="10" width="20" height="10" fill="#808080"/>
  <rect id="galaxy" x="260" y="10" width="20" height="10" fill="#808080"/>
  <rect id="mirror" x="310" y="10" width="20" height="10" fill="#808080"/>
  <rect id="style5" x="10" y="100" width="20" height="10" fill="#808080"/>
  <rect id="style0" x="10" y="100" width="20" height="10" fill="#808080"/>
  <rect id="spacing9" x="110" y="100" width="20" height="10" fill="#808080"/>
  <rect id="spacing1" x="110" y="100" width="20" height="10" fill="#808080"/>
  <rect id="round7" x="310" y="100" width="20" height="10" fill="#808080"/>
  <rect id="round0" x="310" y="100" width="20" height="10" fill="#808080"/>
</svg>
)svg";

// The art's kinds, nested as they are: "group[path,path]".
std::string Shape(const json& art) {
  std::string shape = art["type"];
  if (!art.contains("children")) return shape;
  shape += "[";
  for (std::size_t i = 0; i < art["children"].size(); ++i) shape += (i > 0 ? "," : "") + Shape(art["children"][i]);
  return shape + "]";
}

// The art without its names, which copies take from their source.
json Unnamed(json art) {
  art.erase("name");
  if (art.contains("children"))
    for (json& child : art["children"]) child = Unnamed(child);
  return art;
}

class RecordValuesInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kSources; }
  static const json& Live(const json& document, const std::string& source) {
    const json* live = LiveObjectOf(document, source);
    EXPECT_NE(live, nullptr) << source;
    static const json none = json::object();
    return live != nullptr ? *live : none;
  }
};

struct Case {
  const char* source;
  const char* action;
  const char* keys;
  const char* line;   // the record line the live object keeps
  const char* made;   // its result group
};

// A centre mark is a group of two paths; the cut-out's clip group holds its clipping path and the
// shifted shape; the emboss's plain copy lies over the group its step copies go into.
const Case kCases[] = {
    {"ring", "KdN4_Circle_Action", "cpNm=0 revF=0 kpAg=0 oInd=3 hOfs=-36#Pxl vOfs=0#Pxl crsH=1 ovlR=100#Prc", "A\t0",
     "group[group[group[path,path]]]"},
    {"cut", "KdN4_Cutout_Action", "shad=50#Prc ofst=3#Pxl angl=90#Ang step=0", "D\t0", "group[group[group[path,path]]]"},
    {"relief", "KdN4_Emboss_Action", "emSt=0 cntr=50#Prc ofst=2#Pxl angl=0#Ang rvrs=0 step=0", "F\t0",
     "group[path,group[]]"},
    {"lit", "KdN4_Emboss_Action", "emSt=0 cntr=50#Prc ofst=2#Pxl angl=270#Ang rvrs=0 step=1", "D\t4.712389",
     "group[path,group[path,path]]"},
    {"chain", "KdN4_Generation_Action", "cpyN=0 mvSt=0 move=100#Prc sizR=90#Prc angl=0#Ang rotR=15#Ang styl=0", "A\t0",
     "group[group[]]"},
    {"galaxy", "KdN4_Galaxy_Action",
     "cpNm=0 rAng=0#Ang sgNm=16 segR=0#Ang sAng=90#Ang sAgR=0#Ang kpAg=0 mnRd=50#Pxl nRdR=0#Pxl crsH=1 mxRd=150#Pxl "
     "xRdR=0#Pxl pers=10#Prc rSiz=0#Prc styl=0 seed=5",
     "A\t0", "group[group[group[path,path]]]"},
    {"mirror", "KdN4_Reflections_Action", "axSt=7 hOfs=5#Pxl vOfs=5#Pxl axNm=4", "A\t7", "group[group[path]]"},
    {"style5", "KdN4_Emboss_Action", "emSt=5 cntr=50#Prc ofst=2#Pxl angl=45#Ang rvrs=0 step=2", "A\t5",
     "group[path,group[path,path,path,path]]"},
    {"style0", "KdN4_Emboss_Action", "emSt=0 cntr=50#Prc ofst=2#Pxl angl=45#Ang rvrs=0 step=2", "A\t0",
     "group[path,group[path,path,path,path]]"},
    {"spacing9", "KdN4_Explosion_Action",
     "cpNm=6 rAng=90#Ang kpAg=0 rdus=30#Pxl rRng=100#Pxl crsH=0 stKd=9 pers=50#Prc trpS=0 opaq=100#Prc seed=7", "F\t9",
     "group[group[path,path,path,path,path,path]]"},
    {"spacing1", "KdN4_Explosion_Action",
     "cpNm=6 rAng=90#Ang kpAg=0 rdus=30#Pxl rRng=100#Pxl crsH=0 stKd=1 pers=50#Prc trpS=0 opaq=100#Prc seed=7", "F\t1",
     "group[group[path,path,path,path,path,path]]"},
    {"round7", "KdN4_Frame_Action",
     "hCpy=2 vCpy=1 revF=0 kpAg=0 mvSt=0 move=100#Prc cMov=100#Prc styl=0#Prc cnAr=1 rund=7 rnSF=0", "I\t7",
     "group[group[path,path,path,path,path,path,path,path,path,path]]"},
    {"round0", "KdN4_Frame_Action",
     "hCpy=2 vCpy=1 revF=0 kpAg=0 mvSt=0 move=100#Prc cMov=100#Prc styl=0#Prc cnAr=1 rund=0 rnSF=0", "I\t0",
     "group[group[path,path,path,path,path,path,path,path,path,path]]"},
};

TEST_F(RecordValuesInHost, AReplayKeepsWhatTheFiltersDefineAndMakesIt) {
  std::string script = "open sources.svg\n";
  for (const Case& c : kCases) script += std::string("select ") + c.source + "\naction " + c.action + " " + c.keys + "\n";
  const HostOutcome outcome = run(script + "save out.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  EXPECT_FALSE(HoldsNull(out));
  EXPECT_TRUE(document("host.json")["alerts"].empty());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    const json& live = Live(out, c.source);
    EXPECT_EQ(DataLine(live, std::string(c.line).substr(0, std::string(c.line).find('\t'))), c.line);
    EXPECT_EQ(Shape(live["result"]), c.made);
  }
  // A light from 270 degrees comes from below: the light copy moves down, not to the left.
  const json& light = Live(out, "lit")["result"]["children"][1]["children"][0]["segments"][0];
  const json& source = Live(out, "lit")["edit"]["children"][0]["segments"][0];
  EXPECT_NEAR(light["anchor"][0].get<double>(), source["anchor"][0].get<double>(), 1e-6);
  EXPECT_NEAR(light["anchor"][1].get<double>(), source["anchor"][1].get<double>() - 2, 1e-6);
  // A choice outside its list makes what the choice it acts as makes.
  for (const auto& [other, listed] : {std::pair{"style5", "style0"}, {"spacing9", "spacing1"}, {"round7", "round0"}}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Unnamed(Live(out, other)["result"]), Unnamed(Live(out, listed)["result"]));
  }
}

// The same numbers as a preset file's "Last Setting" and as a stored live object's record: the
// panel shows them, and what it applies keeps and makes them.
TEST_F(RecordValuesInHost, APresetFileAndAStoredLiveObjectKeepThemToo) {
  const fs::path presets = dir() / "profile" / "KALEIDON6 User Settings";
  fs::create_directories(presets);
  write(presets / "KALEIDON4_PST_Emboss.txt",
        "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\tKALEIDON4_PST_Emboss.txt\r\n"
        "$\tDefault Setting\r\nA\t0\r\nB\t0.666700\r\nC\t1.000000\r\nD\t2.356194\r\nE\t0\r\nF\t1\r\n"
        "$\tLast Setting\r\nA\t5\r\nB\t0.500000\r\nC\t2.000000\r\nD\t4.712389\r\nE\t0\r\nF\t0\r\n");
  HostOutcome outcome = run("open sources.svg\nmenu \"Live エンボス\"\nui target \"KALEIDON6: Live エンボス\"\n"
                            "ui expect 1656 270.000\nui expect 1658 0\nselect relief\nnotify selection\n"
                            "ui click 1421\nsave preset.json\n",
                            "--settings profile");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json presetDocument = document("preset.json");
  const json& preset = Live(presetDocument, "relief");
  EXPECT_EQ(DataLine(preset, "A"), "A\t5");
  EXPECT_EQ(DataLine(preset, "D"), "D\t4.712389");
  EXPECT_EQ(DataLine(preset, "F"), "F\t0");
  EXPECT_EQ(Shape(preset["result"]), "group[path,group[]]");

  ASSERT_EQ(run("open sources.svg\nselect galaxy\naction KdN4_Galaxy_Action cpNm=3 rAng=0#Ang sgNm=4 segR=0#Ang "
                "sAng=90#Ang sAgR=0#Ang kpAg=0 mnRd=50#Pxl nRdR=0#Pxl crsH=1 mxRd=150#Pxl xRdR=0#Pxl pers=10#Prc "
                "rSiz=0#Prc styl=0 seed=5\nsave stored.json\n")
                .status,
            0);
  json stored = document("stored.json");
  for (json& art : stored["layers"][0]["art"]["children"]) {
    if (art["type"] != "plugin") continue;
    art["name"] = "live";
    std::string text = art["data"]["text"];
    text.replace(text.find("\r\nA\t3\r\n"), 7, "\r\nA\t0\r\n");
    art["data"]["text"] = text;
  }
  write("stored.json", stored.dump());
  outcome = run("open stored.json\nmenu \"Live ギャラクシー\"\nui target \"KALEIDON6: Live ギャラクシー\"\n"
                "select live\nnotify selection\nui expect 1492 0\nui click 1421\nsave again.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json againDocument = document("again.json");
  const json& again = Live(againDocument, "galaxy");
  EXPECT_EQ(DataLine(again, "A"), "A\t0");
  EXPECT_EQ(Shape(again["result"]), "group[group[group[path,path]]]");
}

// A number as a record line writes it.
std::string SixDecimals(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// A stored live object whose record holds numbers past every range and none, selected with the
// panel open and applied again, and a preset file whose "Last Setting" holds such numbers: the
// panel shows what the filter keeps, and nothing that is not finite reaches the document.
struct HostileRecord {
  const char* filter;       // its menu item, and its panel's title after "KALEIDON6: "
  const char* store;        // after the sources open: what makes the live objects of stored.json
  const char* record;       // the record text the first of them is given
  const char* reapply;      // with the panel open on the stored document, up to the click on 適用
  std::vector<std::pair<const char*, std::string>> kept;  // the record lines then kept, by key
  const char* presetFile;
  const char* presets;      // the preset file's records
  const char* presetPanel;  // what the panel then shows
};

const HostileRecord kHostileRecords[] = {
    {"Live カットアウト", "select path\naction KdN4_Cutout_Action shad=50#Prc ofst=3 angl=0#Ang step=2\n",
     "$\t\r\nA\tnan\r\nB\t100\r\nC\t-inf\r\nD\t-7\r\n",
     "select live\nnotify selection\nui expect 1649 -7\nui expect 1644 \"100.0000 pt\"\nui click 1421\n",
     {{"B", "B\t100.000000"}, {"D", "D\t-7"}}, "KALEIDON4_PST_Cutout.txt",
     "$\tDefault Setting\r\nA\t0.666700\r\nB\t5.000000\r\nC\t2.356194\r\nD\t5\r\n"
     "$\tLast Setting\r\nA\t-7\r\nB\tnan\r\nC\t4.712389\r\nD\t1000000000\r\n",
     "ui expect 1642 -100.000\nui expect 1644 \"5.0000 pt\"\nui expect 1647 270.000\nui expect 1649 1000000000\n"},
    {"Live エンボス", "select path\naction KdN4_Emboss_Action emSt=0 cntr=40#Prc ofst=2 angl=0#Ang rvrs=0 step=2\n",
     "$\t\r\nA\t7\r\nB\tinf\r\nC\t-1e300\r\nD\tnan\r\nE\t1\r\nF\t1000000000\r\n",
     "select live\nnotify selection\nui expect 1658 1000000000\nui type 1658 4\nui key Tab\nui click 1421\n",
     {{"A", "A\t7"}, {"C", "C\t" + SixDecimals(-1e300)}, {"F", "F\t4"}}, "KALEIDON4_PST_Emboss.txt",
     "$\tDefault Setting\r\nA\t0\r\nB\t0.666700\r\nC\t1.000000\r\nD\t2.356194\r\nE\t0\r\nF\t1\r\n"
     "$\tLast Setting\r\nA\t-1\r\nB\t-3\r\nC\tnan\r\nD\t-7.853982\r\nE\t0\r\nF\t0\r\n",
     "ui expect 1651 -100.000\nui expect 1653 \"1.0000 pt\"\nui expect 1656 -450.000\nui expect 1658 0\n"},
    // A style out of range: angles past a turn are kept; the style's parameters are held to the
    // style's limits and the perspective to 0..100 %, which keeps the viewer outside the art.
    {"Live 3Dパス",
     "menu \"Live 3Dパス\"\nui target \"KALEIDON6: Live 3Dパス\"\n"
     "select path\nnotify selection\nui choose 1832 8\nui click 1421\n"
     "select group\nnotify selection\nui choose 1832 8\nui click 1421\n"
     "select compound\nnotify selection\nui choose 1832 8\nui click 1421\n"
     "select clipped\nnotify selection\nui choose 1832 8\nui click 1421\n",
     "$\t\r\nA\t99\r\nC\tnan\r\nD\t1e9\r\nE\t-1e300\r\nF\tinf\r\nG\t1e9\r\nH\t-361\r\nI\tnan\r\nJ\t30\r\nK\t0\r\n"
     "L\t0\r\nM\t-5\r\nN\t7\r\nO\t1\r\nP\tnan,1e9\r\n",
     "ui choose 1832 8\nselect live\nnotify selection\n"
     "ui expect 1441 360.000\nui expect 1445 36000.000\nui expect 1449 -36000.000\n"
     "ui expect 1437 1000000000.000\nui expect 1460 -361.000\nui expect 1457 0.000\n"
     "ui expect 1475 0.000\nui expect 1477 200.000\nui click 1421\n",
     {}, "KALEIDON4_PST_3DRotate.txt",
     "$\tDefault Setting\r\nA\t0\r\n$\tLast Setting\r\nA\t0\r\nG\tnan\r\nH\t720\r\nM\t1e9\r\nP\t-1e9,0.25\r\n",
     "ui expect 1832 回転\nui expect 1437 0.000\nui expect 1460 720.000\nui expect 1457 100.000\n"
     "ui expect 1475 -20000.000\nui expect 1477 25.000\n"},
};

class HostileRecordsInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kFilledSources; }
};

TEST_F(HostileRecordsInHost, AStoredLiveObjectAndAPresetFileKeepWhatTheFilterDefines) {
  int row = 0;
  for (const HostileRecord& c : kHostileRecords) {
    SCOPED_TRACE(c.filter);
    const std::string settings = "profile" + std::to_string(row++);
    const std::string panel = std::string("menu \"") + c.filter + "\"\nui target \"KALEIDON6: " + c.filter + "\"\n";
    // The live objects "適用" leaves selected are saved unselected: the panel's first step must not
    // rewrite the hostile record before it is read.
    ASSERT_EQ(run(std::string("open sources.svg\n") + c.store + "select none\nsave stored.json\n").status, 0);
    json stored = document("stored.json");
    json* found = nullptr;
    for (json& art : stored["layers"][0]["art"]["children"])
      if (art["type"] == "plugin" && found == nullptr) found = &art;
    ASSERT_NE(found, nullptr);
    (*found)["name"] = "live";
    (*found)["data"]["text"] = c.record;
    write("hostile.json", stored.dump());
    HostOutcome outcome =
        run("open hostile.json\n" + panel + c.reapply + "save again.json\nopen again.json\ndump host.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json again = document("again.json");
    EXPECT_FALSE(HoldsNull(again));
    EXPECT_TRUE(document("host.json")["alerts"].empty()) << document("host.json")["alerts"];
    for (const auto& [key, line] : c.kept) EXPECT_EQ(DataLine(again, "path", key), line);

    const fs::path presets = dir() / settings / "KALEIDON6 User Settings";
    fs::create_directories(presets);
    write(presets / c.presetFile, std::string("<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\t") +
                                      c.presetFile + "\r\n" + c.presets);
    outcome = run(panel + c.presetPanel, "--settings " + settings);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
  }
}

// A replay that stops at a key it cannot read leaves the filter's whole record as it was, the keys
// read before that one included: the "Last Setting" the open panel saves at the end is the one it
// loaded, as in a session without the replay.
TEST_F(HostileRecordsInHost, AReplayThatStopsLeavesTheWholeRecord) {
  struct Case {
    const char* panel;
    const char* presetFile;
    const char* action;  // its first keys changed, a key the replay needs after them missing
  };
  const Case cases[] = {
      {"Live ボーダー", "KALEIDON4_PST_Border.txt", "KdN4_Border_Action styl=1 uCpF=1"},
      {"Live サークル", "KALEIDON4_PST_Circle.txt", "KdN4_Circle_Action cpNm=77"},
      {"Live カットアウト", "KALEIDON4_PST_Cutout.txt", "KdN4_Cutout_Action shad=37#Prc"},
      {"Live エンボス", "KALEIDON4_PST_Emboss.txt", "KdN4_Emboss_Action emSt=2"},
      {"Live エクスプロージョン", "KALEIDON4_PST_Explosion.txt", "KdN4_Explosion_Action cpNm=77"},
      {"Live フレーム", "KALEIDON4_PST_Frame.txt", "KdN4_Frame_Action hCpy=77"},
      {"Live ギャラクシー", "KALEIDON4_PST_Galaxy.txt", "KdN4_Galaxy_Action cpNm=77"},
      {"Live ジェネレーション", "KALEIDON4_PST_Generation.txt", "KdN4_Generation_Action cpyN=77"},
      {"Live ネオン", "KALEIDON4_PST_Neon.txt", "KdN4_Neon_Action uCpF=1 atSS=0"},
      {"Live リフレクション", "KALEIDON4_PST_Reflections.txt", "KdN4_Reflections_Action axSt=3"},
      {"Live シャドウ", "KALEIDON4_PST_Shadow.txt", "KdN4_DropShadow_Action dnst=37#Prc"},
  };
  // The "Last Setting" record of the preset file under the settings folder.
  const auto lastSetting = [&](const std::string& settings, const char* presetFile) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir() / settings)) {
      if (entry.path().filename() != presetFile) continue;
      const std::string text = read(entry.path());
      const std::size_t start = text.find("$\tLast Setting\r\n");
      return start == std::string::npos ? std::string() : text.substr(start, text.find("\r\n$", start + 1) - start);
    }
    return std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::string panel = std::string("open sources.svg\nmenu '") + c.panel + "'\nselect path\nnotify selection\n";
    ASSERT_EQ(run(panel, "--settings kept").status, 0);
    const HostOutcome stopped = run(panel + "action " + c.action + "\n", "--settings stopped");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.errors.find("the plug-in answered"), std::string::npos) << stopped.errors;
    const std::string kept = lastSetting("kept", c.presetFile);
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(lastSetting("stopped", c.presetFile), kept);
    fs::remove_all(dir() / "kept");
    fs::remove_all(dir() / "stopped");
  }
}

}  // namespace
