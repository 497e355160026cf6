// The check boxes, radio groups, picture buttons and lists of the filters' panels in the loaded
// KALEIDON.aip, driven by kaleidon-host as a user clicks them: each click keeps its choice in the panel's record,
// which the live update gives the selected live object, and the filter's recorded action carries
// what the panel keeps.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::DataOf;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ParseJson;

// The number a box keeps after its click: the other flag than before.
constexpr double kFlip = -1;

// A click (or, with a row, a list's choice), the number its row keeps by the row's key (kFlip for
// a box), and the row's key in the recorded action (null: none).
struct Click {
  int control;
  const char* key;
  double kept;
  const char* action;
  int row = -1;  // a list's row to choose; -1: a click
};

struct Panel {
  const char* filter;
  std::vector<Click> clicks;
  const char* setup = "";  // what the panel needs before its live object is made
};

// Each panel's clicks: every box (a box that governs others first), radio button, picture button
// and list; the last click of a row leaves what the recorded action carries.
const Panel kPanels[] = {
    {"エクスプロージョン",
     {{1484, "F", 1, nullptr}, {1483, "F", 0, "stKd"}, {1845, "K", 2, nullptr}, {1844, "K", 1, "trpS"},
      {1521, "B", kFlip, "kpAg"}, {1522, "G", kFlip, "crsH"}}},
    {"ギャラクシー",
     {{1519, "O", 1, nullptr}, {1518, "O", 0, nullptr}, {1519, "O", 1, "styl"}, {1508, "C", kFlip, "kpAg"},
      {1509, "L", kFlip, "crsH"}}},
    {"ジェネレーション", {{1687, "G", 1, nullptr}, {1686, "G", 0, "styl"}}},
    {"トレイル",
     {{1372, "D", 2, nullptr}, {1371, "D", 1, nullptr}, {1370, "D", 0, nullptr}, {1369, "A", 1, nullptr},
      {1368, "A", 0, nullptr}, {1369, "A", 1, nullptr}, {1862, "S", kFlip, nullptr}}},
    {"サークル",
     {{1699, "C", 8, nullptr}, {1691, "C", 0, nullptr}, {1695, "C", 4, "oInd"}, {1690, "B", kFlip, "kpAg"},
      {1704, "F", kFlip, "crsH"}, {1571, "W", kFlip, "revF"}, {1593, "X", kFlip, "rnSF"}, {1592, "T", kFlip, "odRF"},
      {1576, "H", kFlip, "pRHF"}, {1577, "I", kFlip, "pRVF"}, {1580, "L", kFlip, "iRHF"}, {1583, "M", kFlip, "iRVF"},
      {1586, "P", kFlip, "oRHF"}, {1589, "Q", kFlip, "oRVF"}}},
    {"フレーム",
     {{1569, "I", 0, nullptr}, {1570, "I", 1, nullptr}, {1569, "I", 0, "rund"}, {1563, "C", kFlip, "kpAg"}, {1564, "H", kFlip, "cnAr"}, {1571, "Z", kFlip, "revF"},
      {1593, "a", kFlip, "rnSF"}, {1592, "W", kFlip, "odRF"}, {1576, "K", kFlip, "pRHF"}, {1577, "L", kFlip, "pRVF"},
      {1580, "O", kFlip, "iRHF"}, {1583, "P", kFlip, "iRVF"}, {1586, "S", kFlip, "oRHF"}, {1589, "T", kFlip, "oRVF"}}},
    {"ボーダー",
     {{1572, "G", 1, nullptr}, {1950, "M", kFlip, nullptr}, {1571, "G", 0, "styl"}, {1580, "C", 3, nullptr, 3},
      {1580, "C", 1, "stSy", 1}, {1579, "B", kFlip, "brtR"}, {1589, "H", kFlip, "shdF"}, {1847, "L", kFlip, "atSS"}}},
    {"ネオン",
     {{1612, "D", 3, nullptr, 3}, {1612, "D", 0, "stSy", 0}, {1621, "H", kFlip, "shdF"}, {1608, "J", kFlip, "shRF"},
      {1846, "M", kFlip, "atSS"}, {1632, "N", kFlip, "lusF"}, {1949, "R", kFlip, "uCpF"}}},
    {"エンボス", {{1660, "A", 2, "emSt", 2}, {1661, "E", kFlip, "rvrs"}}},
    {"リフレクション", {{1662, "A", 0, nullptr, 0}, {1662, "A", 3, "axSt", 3}}},
    {"タイリング",
     {{1547, "F", 1, nullptr}, {1546, "F", 0, nullptr}, {1840, "F2", 1, nullptr}, {1837, "N", 1, nullptr},
      {1836, "N", 0, nullptr}, {1541, "K", kFlip, nullptr}, {1707, "L", kFlip, nullptr}, {1838, "O", kFlip, nullptr},
      {1863, "a", kFlip, nullptr}, {1868, "b", kFlip, nullptr}, {1870, "g", kFlip, nullptr}, {1871, "h", kFlip, nullptr},
      {1873, "i", kFlip, nullptr}, {1874, "j", kFlip, nullptr}, {1875, "k", kFlip, nullptr}, {1872, "P", kFlip, nullptr},
      {1876, "R", kFlip, nullptr}, {1877, "V", kFlip, nullptr}, {1878, "X", kFlip, nullptr}, {1879, "T", kFlip, nullptr}}},
    // Expanding ticks the strokes' scaling, which only expanded instances offer, whichever way
    // the box goes: the scaling cleared, then expansion cleared and ticked again, leaves it ticked.
    {"シンボル・パス",
     {{1150, "L", 1, nullptr}, {1147, "Q", 0, nullptr}, {1150, "L", 0, nullptr}, {1150, "L", 1, nullptr},
      {1147, "Q", 0, nullptr}, {1145, "C", kFlip, nullptr}, {1156, "H", kFlip, nullptr}, {1151, "J", kFlip, nullptr},
      {1100, "A", 2, nullptr}, {1098, "A", 0, nullptr}, {1105, "B", 3, nullptr}, {1103, "B", 1, nullptr},
      {1831, "I", 2, nullptr}, {1829, "I", 0, nullptr}, {1268, "D", 2, nullptr}, {1267, "D", 1, nullptr},
      {1111, "f3", kFlip, nullptr}, {1109, "f4", kFlip, nullptr}, {1107, "W2", 1, nullptr}, {1108, "X2", 1, nullptr},
      {1148, "V2", 0, nullptr, 0}, {1148, "V2", 1, nullptr, 1}, {1134, "D2", kFlip, nullptr}, {1112, "h", kFlip, nullptr},
      {1124, "t", kFlip, nullptr}, {1122, "r", kFlip, nullptr}, {1144, "N2", kFlip, nullptr}, {1245, "W", 3, nullptr},
      {1243, "W", 1, nullptr}, {1224, "g", 2, nullptr}},
     "symbols select dot\n"},
};

// A path to make a live object of and one to apply the panel to while recording, and a symbol to
// place along them.
constexpr char kSquares[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <defs><symbol id="dot"><circle r="5" fill="#0000ff"/></symbol></defs>
  <rect id="square" x="10" y="10" width="30" height="30" fill="#808080" stroke="#000000"/>
  <rect id="other" x="60" y="60" width="30" height="30" fill="#808080" stroke="#000000"/>
</svg>
)svg";

// The number of the key's value in an action line ("stKd=1", "rund=0:時計回り", "move=2#Prc").
double ActionNumber(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::stod(line.substr(at + key.size() + 2));
}

class ChoiceFieldsInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kSquares; }
};

// Every click in turn, each checked against the live object's record after it, then the panel
// applied to another path while recording: one run a panel.
TEST_F(ChoiceFieldsInHost, EveryClickKeepsItsChoiceInTheRecordAndTheRecordedAction) {
  for (const Panel& panel : kPanels) {
    SCOPED_TRACE(panel.filter);
    std::string script = "open sources.svg\nmenu 'Live " + std::string(panel.filter) + "'\nui target 'KALEIDON6: Live " +
                         panel.filter + "'\n" + panel.setup + "select square\nnotify selection\nui click 1421\nsave start.json\n";
    for (std::size_t k = 0; k < panel.clicks.size(); ++k) {
      const Click& c = panel.clicks[k];
      script += c.row < 0 ? "ui click " + std::to_string(c.control) + "\n"
                          : "ui choose " + std::to_string(c.control) + " " + std::to_string(c.row) + "\n";
      script += "save after" + std::to_string(k) + ".json\n";
    }
    script += "select other\nnotify selection\nrecording on\nui click 1421\nrecording off\nsave recorded.json\ndump host.json\n";
    const HostOutcome outcome = run(script);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const nlohmann::json start = document("start.json");
    ASSERT_NE(LiveObjectOf(start, "square"), nullptr);
    std::map<std::string, double> kept = DataOf(*LiveObjectOf(start, "square"));
    for (std::size_t k = 0; k < panel.clicks.size(); ++k) {
      const Click& c = panel.clicks[k];
      SCOPED_TRACE(c.control);
      kept[c.key] = c.kept == kFlip ? 1 - kept.at(c.key) : c.kept;
      const nlohmann::json saved = document("after" + std::to_string(k) + ".json");
      const nlohmann::json* live = LiveObjectOf(saved, "square");
      ASSERT_NE(live, nullptr);
      EXPECT_EQ(DataOf(*live).at(c.key), kept.at(c.key));
    }
    const nlohmann::json appliedDocument = document("recorded.json");
    const nlohmann::json* applied = LiveObjectOf(appliedDocument, "other");
    ASSERT_NE(applied, nullptr);
    const nlohmann::json recorded = ParseJson(read("host.json"))["plugin"]["recordedActions"];
    const std::string line = recorded.empty() ? "" : recorded.back().get<std::string>();
    for (const Click& c : panel.clicks) {
      if (c.action == nullptr) continue;
      SCOPED_TRACE(c.action);
      EXPECT_EQ(DataOf(*applied).at(c.key), kept.at(c.key));
      EXPECT_EQ(ActionNumber(line, c.action), kept.at(c.key)) << line;
    }
  }
}

}  // namespace
