// The border filter's values as kaleidon-host brings them to the loaded plug-in: a replayed
// action's keys reach it with the types its recording writes, numbers that a replay or a stored
// live object holds that are not finite never reach the document, and numbers no panel offers are
// kept as the filter defines them.
#include <map>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseDocument;
using nlohmann::json;

constexpr char kSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <rect id="box" x="10" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
  <rect id="other" x="110" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
  <rect id="third" x="210" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
</svg>
)svg";

// The keys of a live object's data and their numbers.
using DataKeys = std::map<std::string, double>;

// The action's line with `keys` and, for the keys they leave out, an inside border of two given
// steps without shadow.
std::string Action(const std::string& keys) {
  std::string line = "action KdN4_Border_Action " + keys;
  for (const char* key : {"styl=1", "uCpF=0", "atSS=1", "brgt=0#Prc", "brtR=0", "stSy=3", "step=2", "ofst=0#Prc",
                          "angl=0#Ang", "shdF=0"}) {
    if (line.find(std::string(" ") + std::string(key, 5)) == std::string::npos) line += std::string(" ") + key;
  }
  return line + "\n";
}

class BorderValues : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write("sources.svg", kSources);
  }

  // Opens the sources, replays the action with `keys` on the art named `source` and saves.
  HostOutcome Replay(const std::string& keys, const std::string& source = "box") const {
    return run("open sources.svg\nselect " + source + "\n" + Action(keys) + "save out.json\n");
  }
  json Document(const std::string& name) const { return ParseDocument(read(name)); }

  // The live object made from the art named `source`.
  static const json& LiveOf(const json& document, const std::string& source) {
    for (const json& art : document["layers"][0]["art"]["children"])
      if (art["type"] == "plugin" && art["edit"]["children"][0]["name"] == source) return art;
    ADD_FAILURE() << "no live object of " << source;
    static const json none = json::object();
    return none;
  }

  // The data of the live object made from the art named `source`.
  static DataKeys DataOf(const json& document, const std::string& source) {
    for (const json& art : document["layers"][0]["art"]["children"]) {
      if (art["type"] != "plugin" || art["edit"]["children"][0]["name"] != source) continue;
      DataKeys keys;
      const std::string text = art["data"]["text"];
      for (std::size_t line = text.find("\r\n") + 2; line < text.size(); line = text.find("\r\n", line) + 2) {
        const std::size_t tab = text.find('\t', line);
        keys[text.substr(line, tab - line)] = std::stod(text.substr(tab + 1, text.find("\r\n", tab) - tab - 1));
      }
      return keys;
    }
    ADD_FAILURE() << "no live object of " << source;
    return {};
  }
};

// Nulls are what the document's JSON makes of numbers that are not finite.
bool HoldsNull(const json& value) {
  if (value.is_null()) return true;
  for (const json& item : value)
    if ((item.is_structured() || item.is_null()) && HoldsNull(item)) return true;
  return false;
}

// 'uCpF' is registered as a choice and recorded as a boolean: the plug-in reads the boolean.
TEST_F(BorderValues, AReplayedBooleanReachesThePluginAsItsRecordingWritesIt) {
  struct Case {
    const char* keys;
    double unite;
  };
  const Case cases[] = {
      {"styl=1 uCpF=1", 1},
      {"styl=1:内側 uCpF=true", 1},
      {"styl=1 uCpF=false", 0},
      {"styl=1 uCpF=0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const HostOutcome outcome = Replay(c.keys);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(DataOf(Document("out.json"), "box").at("M"), c.unite);
  }
}

// A replay of the outside style does not read uniting: the block keeps what the last one left.
TEST_F(BorderValues, TheOutsideStyleLeavesUnitingAsItWas) {
  const HostOutcome outcome = run("open sources.svg\nselect box\n" + Action("styl=1 uCpF=1") + "select other\n" +
                                  Action("styl=0 uCpF=0") + "save out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const DataKeys data = DataOf(Document("out.json"), "other");
  EXPECT_EQ(data.at("G"), 0);
  EXPECT_EQ(data.at("M"), 1);
}

// A number that is not finite, a flag that is no boolean and a step count that is no number end the
// replay with the plug-in's error: the run stops there and nothing is applied or saved.
TEST_F(BorderValues, AReplayOfValuesThatAreNoneIsRefused) {
  for (const char* keys : {
           "ofst=nan#Prc",
           "angl=inf#Ang",
           "shdF=1 shdw=50#Prc shOf=-inf#Pxl shAg=0#Ang",
           "shdF=1 shdw=nan#Prc shOf=1#Pxl shAg=0#Ang",
           "brgt=-nan#Prc",
           "uCpF=2",
           "step=none",
       }) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome = Replay(keys);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Border_Action: the plug-in answered 'PARM'"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(dir() / "out.json"));
  }
}

// Numbers no panel offers are kept: an angle past a half turn, an offset beyond the panel's, a step
// count below 1 (no steps: the outside style's closing copy alone), a style outside the list (the
// inside style); the mixes of colours are held where they leave the range of inks.
TEST_F(BorderValues, AReplayKeepsNumbersThePanelWouldNotOffer) {
  const HostOutcome outcome =
      run("open sources.svg\nselect box\n"
          + Action("styl=0 brgt=-300#Prc stSy=1 step=自動（中密度） ofst=50000#Prc angl=720#Ang shdF=1 shdw=250#Prc "
                   "shOf=1e308#Pxl shAg=-1e9#Ang") +
          "save out.json\nselect other\n" + Action("styl=0 step=-5 ofst=-1#Prc") + "save other.json\n" +
          "select third\n" + Action("styl=2 step=1") + "save inside.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const DataKeys data = DataOf(Document("out.json"), "box");
  const DataKeys expected = {{"A", -1}, {"E", 500}, {"F", 12.566371}, {"I", 1}, {"J", 1e308}, {"K", -17453292.519943}};
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
  const json other = Document("other.json");
  EXPECT_EQ(DataOf(other, "other").at("D"), -5);
  EXPECT_EQ(DataOf(other, "other").at("E"), -0.01);
  EXPECT_EQ(LiveOf(other, "other")["result"]["children"][0]["children"].size(), 1u);
  const json inside = Document("inside.json");
  EXPECT_EQ(DataOf(inside, "third").at("G"), 2);
  EXPECT_EQ(LiveOf(inside, "third")["result"]["children"][0]["clip"], true);  // the inside style clips its stack
}

// A document whose border object stores numbers no panel gives (an offset of 1e308, lengths that
// are not finite): selected with the panel open and applied again, it keeps those its filter
// defines, takes none that is not finite, and what is saved opens again.
TEST_F(BorderValues, AStoredLiveObjectKeepsWhatItsFilterDefines) {
  ASSERT_EQ(Replay("").status, 0);
  json stored = Document("out.json");
  json* found = nullptr;
  for (json& art : stored["layers"][0]["art"]["children"])
    if (art["type"] == "plugin") found = &art;
  ASSERT_NE(found, nullptr);
  json& live = *found;
  live["name"] = "live";
  live["data"]["text"] =
      "$\t\r\nA\t-2.000000\r\nB\t0\r\nC\t3\r\nD\t3\r\nE\t1" + std::string(308, '0') +
      ".000000\r\nF\tinf\r\nG\t0\r\nH\t1\r\nI\t7\r\nJ\tnan\r\nK\t-1e300\r\nL\t1\r\nM\t0\r\n";
  write("stored.json", stored.dump());

  const HostOutcome outcome =
      run("open stored.json\nmenu \"Live ボーダー\"\nui target \"KALEIDON6: Live ボーダー\"\n"
          "select live\nnotify selection\nui click 1421\nsave again.json\nopen again.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json again = Document("again.json");
  EXPECT_FALSE(HoldsNull(again));
  const DataKeys data = DataOf(again, "box");
  const DataKeys expected = {{"A", -1}, {"D", 3}, {"F", -0.785398}, {"I", 1}, {"J", 1}, {"K", -1e300}};
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
  EXPECT_EQ(data.at("E"), 1e308);
}

}  // namespace
