// The check boxes, radio buttons and picture buttons of the tools' panels in the loaded
// KALEIDON.aip, driven by kaleidon-host as a user clicks them: each click is kept in the tool's
// record, which the panel shows again when the tool is chosen anew.
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;

// A click: a box shows the other tick than before, a radio button is checked, a picture button
// pressed.
enum class Shows { kFlipped, kChecked, kPushed };

struct ToolClick {
  int control;
  Shows shows;
};

struct ToolPanel {
  const char* title;
  std::vector<ToolClick> clicks;  // a box that enables another first
};

const ToolPanel kToolPanels[] = {
    {"KALEIDON6: 遠近法ワープ ツール", {{1304, Shows::kFlipped}, {1305, Shows::kFlipped}}},
    {"KALEIDON6: マルチウェーブ ツール", {{1320, Shows::kFlipped}}},
    {"KALEIDON6: レンズ ツール", {{1067, Shows::kFlipped}}},
    {"KALEIDON6: クラフト ツール", {{1044, Shows::kFlipped}, {1042, Shows::kPushed}}},
    {"KALEIDON6: ラフ ツール",
     {{1269, Shows::kFlipped}, {1270, Shows::kFlipped}, {1275, Shows::kChecked}}},
    {"KALEIDON6: ほうき ツール", {{1027, Shows::kFlipped}, {1028, Shows::kFlipped}, {1024, Shows::kPushed}}},
};

bool Has(const std::string& line, const char* state) { return line.find(state) != std::string::npos; }

class ToolChoicesInHost : public kaleidon::testing::HostScriptTest {};

// Every tool in one run: each control read, clicked, and read again after the tool is chosen anew.
TEST_F(ToolChoicesInHost, EveryClickIsKeptInTheToolsRecord) {
  std::string script = "new\n";
  for (const ToolPanel& panel : kToolPanels) {
    const std::string choose = "tool '" + std::string(panel.title) + "'\nui target '" + panel.title + "'\n";
    std::string reads;
    for (const ToolClick& click : panel.clicks) reads += "ui read " + std::to_string(click.control) + "\n";
    script += choose + reads;
    for (const ToolClick& click : panel.clicks) script += "ui click " + std::to_string(click.control) + "\n";
    script += "tool none\n" + choose + reads;
  }
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  std::istringstream output(outcome.output);
  for (const ToolPanel& panel : kToolPanels) {
    SCOPED_TRACE(panel.title);
    std::vector<std::string> before(panel.clicks.size()), after(panel.clicks.size());
    for (std::string& line : before) std::getline(output, line);
    for (std::string& line : after) std::getline(output, line);
    for (std::size_t k = 0; k < panel.clicks.size(); ++k) {
      SCOPED_TRACE(after[k]);
      switch (panel.clicks[k].shows) {
        case Shows::kFlipped: EXPECT_NE(Has(before[k], " checked"), Has(after[k], " checked")); break;
        case Shows::kChecked: EXPECT_TRUE(Has(after[k], " checked")); break;
        case Shows::kPushed: EXPECT_TRUE(Has(after[k], " pushed")); break;
      }
    }
  }
}

}  // namespace
