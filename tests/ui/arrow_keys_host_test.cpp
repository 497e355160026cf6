// Up and Down in the number fields of every kind of view, in the loaded KALEIDON.aip through
// kaleidon-host as a user presses them: each steps the field as a click on its spin does, in a
// filter's panel, the 3D path panel, the tool panels and the effects' dialogs; the symbol path's
// reference width steps its whole-number part.
#include <string>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;

// Types `text` into the edit, presses Up once and Down twice, and checks what each shows; `ui` is
// "ui queue" in a modal dialog.
std::string StepByKeys(int edit, const std::string& text, const std::string& up, const std::string& down,
                       const std::string& ui = "ui") {
  const std::string id = std::to_string(edit);
  return ui + " type " + id + " '" + text + "'\n" + ui + " key Up\n" + ui + " expect " + id + " '" + up + "'\n" +
         ui + " key Down\n" + ui + " key Down\n" + ui + " expect " + id + " '" + down + "'\n";
}

std::string OpenPanel(const std::string& filter) {
  return "menu 'Live " + filter + "'\nui target 'KALEIDON6: Live " + filter + "'\n";
}

std::string SelectTool(const std::string& tool) {
  return "tool 'KALEIDON6: " + tool + "'\nui target 'KALEIDON6: " + tool + "'\n";
}

class ArrowKeysInHost : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure())
      write("line.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
            "<path id=\"line\" d=\"M10 50 L90 50\" fill=\"none\" stroke=\"#000000\"/></svg>\n");
  }
};

TEST_F(ArrowKeysInHost, StepTheFieldsOfThePanels) {
  const HostOutcome r = run("new\nunits 5\n" + OpenPanel("エンボス") + StepByKeys(1658, "5", "6", "4") +
                            OpenPanel("3Dパス") + StepByKeys(1437, "10", "11.000", "9.000") +
                            StepByKeys(1475, "12.5", "13.500", "11.500"));
  EXPECT_EQ(r.status, 0) << r.errors;
}

// The reference width and the fade steps step their whole-number part: 10.5 mm up is 11 mm.
TEST_F(ArrowKeysInHost, TheSymbolPathsReferenceWidthStepsItsWholeNumberPart) {
  const HostOutcome r = run("new\nunits 5\n" + OpenPanel("シンボル・パス") + "ui click 1151\n" +
                            StepByKeys(1155, "10.5", "11.000 mm", "9.000 mm") +
                            "ui type 1155 '10.5'\nui click 1183 1 1\nui expect 1155 '11.000 mm'\n"
                            "ui click 1268\n" +
                            StepByKeys(1159, "7", "8", "6"));
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(ArrowKeysInHost, StepTheFieldsOfTheToolPanels) {
  const HostOutcome r = run("open line.svg\nunits 3\n" + SelectTool("クラフト ツール") +
                            StepByKeys(1047, "100", "101.0000 pt", "99.0000 pt") + SelectTool("ラフ ツール") +
                            StepByKeys(1272, "50", "51.0000 pt", "49.0000 pt") + SelectTool("遠近法ワープ ツール") +
                            StepByKeys(1307, "5", "6.000", "4.000") + SelectTool("レンズ ツール") +
                            StepByKeys(1069, "100", "101.0000 pt", "99.0000 pt"));
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(ArrowKeysInHost, StepTheFieldsOfTheEffectDialogs) {
  const std::string cancel = "ui queue click 2\n";
  const HostOutcome r = run("open line.svg\nselect line\n" +
                            StepByKeys(1423, "5", "6.000", "4.000", "ui queue") + cancel +
                            "effects apply 'フラクタル化...'\n" + StepByKeys(1755, "5", "6.000", "4.000", "ui queue") +
                            cancel + "effects apply '遠近法ワープ...'\n" +
                            StepByKeys(1770, "5", "6.000", "4.000", "ui queue") + cancel +
                            "effects apply 'マルチウェーブ...'\n" +
                            StepByKeys(1809, "50", "51.000", "49.000", "ui queue") + cancel +
                            "effects apply 'レンズ...'\n");
  EXPECT_EQ(r.status, 0) << r.errors;
}

}  // namespace
