// The panels' length fields in the loaded KALEIDON.aip, worked through kaleidon-host as a user
// works them: the border panel's shadow offset shown, stepped and typed in the document's ruler
// unit, whatever unit the rulers are in, and kept in points.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;
using nlohmann::json;

constexpr char kShape[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
  <rect id="box" x="20" y="20" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
  <rect id="other" x="100" y="100" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
</svg>
)svg";

// The border panel opened from the menu with its shadow on, as the worked fields need it.
constexpr char kOpenPanel[] =
    "menu \"Live ボーダー\"\n"
    "ui target \"KALEIDON6: Live ボーダー\"\n"
    "ui click 1589\n";
// One click on the upper arrow of the shadow offset's spin.
constexpr char kSpinUp[] = "ui click 1595 1 1\n";

class LengthFieldsInHost : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write("shape.svg", kShape);
  }
};

// The record text that the saved live object made from `source` keeps its parameters in.
std::string RecordOfLiveObject(const json& document, const std::string& source) {
  for (const json& art : document["layers"][0]["art"]["children"])
    if (art["type"] == "plugin" && art["edit"]["children"][0]["name"] == source) return art["data"]["text"];
  return {};
}

TEST_F(LengthFieldsInHost, InMillimetresTheShadowOffsetShowsStepsAndReadsMillimetresAndStoresPoints) {
  const HostOutcome r = run(std::string("open shape.svg\nunits 5\n") + kOpenPanel +
                            "ui expect 1594 \"0.3528 mm\"\n" + kSpinUp +
                            "ui expect 1594 \"0.4528 mm\"\n"
                            "select box\nnotify selection\nui click 1421\n"
                            "select other\nnotify selection\n"
                            "ui type 1594 \"2 + 1pt\"\nui key Tab\n"
                            "ui expect 1594 \"2.3528 mm\"\n"
                            "ui click 1421\n"
                            "save out.json\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  const json document = ParseJson(read("out.json"));
  // 0.4528 mm is 1.283528 points; read as millimetres from "1.1000" it would be 3.118110.
  EXPECT_NE(RecordOfLiveObject(document, "box").find("J\t1.283528\r\n"), std::string::npos) << document.dump();
  EXPECT_NE(RecordOfLiveObject(document, "other").find("J\t6.669354\r\n"), std::string::npos) << document.dump();
}

// One point in each ruler unit, and one click up of the spin from there.
struct UnitCase {
  int code;
  const char* onePoint;
  const char* stepped;
};
const UnitCase kUnitCases[] = {
    {1, "0.0139 in", "0.1139 in"}, {2, "0.0353 cm", "0.1353 cm"}, {3, "1.0000 pt", "1.1000 pt"},
    {4, "0.0833 pc", "0.1833 pc"}, {5, "0.3528 mm", "0.4528 mm"}, {6, "1.0000 px", "1.1000 px"},
    {7, "1.4111 Q", "1.5111 Q"},   {8, "0.0012 ft", "0.1012 ft"}, {9, "0.0004 yd", "0.1004 yd"},
    {10, "0.0004 m", "0.1004 m"},  {11, "1.4111 H", "1.5111 H"},
};

TEST_F(LengthFieldsInHost, EveryRulerUnitShowsAndStepsItsOwnLengths) {
  // Each case starts from one point typed with the rulers in points; the panel, shown, follows
  // each change of the rulers.
  std::string script = std::string("new\n") + kOpenPanel;
  for (const UnitCase& u : kUnitCases) {
    script += "units 3\nui type 1594 1\nui key Tab\nui expect 1594 \"1.0000 pt\"\n";
    script += "units " + std::to_string(u.code) + "\nui expect 1594 \"" + u.onePoint + "\"\n";
    script += std::string(kSpinUp) + "ui expect 1594 \"" + u.stepped + "\"\n";
  }
  const HostOutcome r = run(script);
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(LengthFieldsInHost, APanelHiddenWhileTheRulersChangedStepsTheUnitItStillShows) {
  // A hidden panel is not refreshed when the rulers change; shown again it shows millimetres
  // in an inch document, and its spin steps those millimetres.
  const HostOutcome r = run(std::string("new\nunits 5\n") + kOpenPanel +
                            "ui expect 1594 \"0.3528 mm\"\n"
                            "panel hide \"KALEIDON6: Live ボーダー\"\n"
                            "units 1\n"
                            "panel show \"KALEIDON6: Live ボーダー\"\n"
                            "ui expect 1594 \"0.3528 mm\"\n" +
                            kSpinUp + "ui expect 1594 \"0.0178 in\"\n");
  EXPECT_EQ(r.status, 0) << r.errors;
}

}  // namespace
