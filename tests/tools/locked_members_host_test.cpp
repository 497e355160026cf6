// Every deforming tool in the loaded KALEIDON.aip, driven by kaleidon-host, on a group that holds a
// plain, a locked and a hidden path: selecting the group (by name or with "select all") selects
// the plain path only, so a drag, with or without trace copies, bends the plain path and leaves
// the locked and the hidden one as they were (a trace copy of the group holds them unbent).
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/json_text.h"
#include "tests/tools/tool_host_support.h"

namespace {

using kaleidon::testing::AllNamed;
using kaleidon::testing::HasAttribute;
using kaleidon::testing::ParseJson;
using kaleidon::testing::WithAttributes;
using nlohmann::json;

// Three squares about one centre, so that any tool's area over the plain one reaches the others.
constexpr char kGroup[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="plain" x="10" y="10" width="60" height="60"/>
    <rect id="locked" x="20" y="20" width="40" height="40"/>
    <rect id="hidden" x="25" y="25" width="30" height="30" display="none"/>
  </g>
</svg>
)svg";

struct Tool {
  const char* title;
  const char* trace;  // the panel's steps that turn trace copies on
  const char* drag;
};
constexpr Tool kTools[] = {
    {"KALEIDON6: 遠近法ワープ ツール", "ui click 1305\n", "drag 70 -40 70 -20\n"},
    {"KALEIDON6: マルチウェーブ ツール", "ui click 1320\n", "drag 40 -40 40 -25\n"},
    {"KALEIDON6: レンズ ツール", "ui click 1067\n", "drag 80 -80 90 -90\n"},
    {"KALEIDON6: クラフト ツール", "ui click 1044\n", "drag 40 -40 55 -30\n"},
    {"KALEIDON6: ほうき ツール", "ui click 1028\n", "drag 40 -40 55 -30\n"},
    {"KALEIDON6: ラフ ツール", "ui click 1269\n", "drag 40 -40 55 -30\n"},
};

class LockedMembersInHost : public kaleidon::testing::ArtHostTest {
 protected:
  LockedMembersInHost() : ArtHostTest("group.svg", kGroup) {}
  // The document with its middle square locked, as doc.json.
  void SetUp() override {
    ArtHostTest::SetUp();
    if (HasFatalFailure()) return;
    runOpened("save base.json\n");
    write("doc.json", WithAttributes(ParseJson(read("base.json")), {"locked"}, {"locked"}).dump());
  }
};

TEST_F(LockedMembersInHost, NoToolChangesTheLockedAndHiddenMembersOfASelectedGroup) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.title);
    const std::string panel = std::string("tool '") + tool.title + "'\nui target '" + tool.title + "'\n";
    runOpened(panel + "save before.json\nselect group\nsave selected.json\n" + tool.drag + "save bent.json\nundo\n" +
                  tool.trace + "select all\nanswer yes\n" + tool.drag + "save traced.json\n",
              "doc.json");
    const json before = document("before.json"), selected = document("selected.json");
    ASSERT_EQ(AllNamed(before, "locked").size(), 1u);
    ASSERT_EQ(AllNamed(before, "hidden").size(), 1u);
    EXPECT_FALSE(HasAttribute(AllNamed(selected, "group").at(0), "selected"));  // selected only as a whole
    EXPECT_TRUE(HasAttribute(AllNamed(selected, "plain").at(0), "selected"));
    EXPECT_FALSE(HasAttribute(AllNamed(selected, "locked").at(0), "selected"));
    EXPECT_FALSE(HasAttribute(AllNamed(selected, "hidden").at(0), "selected"));
    for (const char* file : {"bent.json", "traced.json"}) {
      SCOPED_TRACE(file);
      const json after = document(file);
      const json was = AllNamed(before, "plain").at(0)["segments"];
      const std::vector<json> plain = AllNamed(after, "plain");
      EXPECT_TRUE(std::any_of(plain.begin(), plain.end(), [&](const json& path) { return path["segments"] != was; }));
      // Trace copies of the group copy its locked and hidden members as they are.
      for (const char* untouched : {"locked", "hidden"}) {
        const std::vector<json> found = AllNamed(after, untouched);
        ASSERT_FALSE(found.empty()) << untouched;
        for (const json& path : found)
          EXPECT_EQ(path["segments"], AllNamed(before, untouched).at(0)["segments"]) << untouched;
      }
    }
  }
}

}  // namespace
