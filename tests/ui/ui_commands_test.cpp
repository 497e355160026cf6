// kaleidon-host's "ui" commands, run as a user runs them: a dialog template opened on its own,
// worked with clicks, typing and keys, read back and drawn; mistakes stop the script at their line.
#include <filesystem>
#include <string>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;

constexpr char kTemplate[] = R"(dialog 9100 200 120 "KALEIDON6: テスト"
style popup caption sysmenu
autoradio 1571 10 8 40 10 "外側" group tabstop
autoradio 1572 60 8 40 10 "内側"
autocheck 1950 10 22 150 10 "結合する"
edit 1573 10 36 40 12
combo 1580 10 52 110 60 dropdownlist
push 1421 10 90 50 14 "適用" disabled
defpush 1 140 90 50 14 "OK"
)";

class UiCommandsTest : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write("panel.dlg", kTemplate);
  }
};

TEST_F(UiCommandsTest, ADialogIsWorkedReadBackAndDrawn) {
  HostOutcome r = run(
      "ui open panel.dlg\n"
      "ui click 1572\n"
      "ui click 1950\n"
      "ui type 1573 12.5\n"
      "ui key Backspace\n"
      "ui read 1572\n"
      "ui read 1950\n"
      "ui read 1421\n"
      "ui expect 1573 12.\n"
      "ui render panel.png 2\n"
      "ui click 1\n"
      "ui windows\n");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.output.find("1572: \"内側\" checked\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1950: \"結合する\" checked\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1421: \"適用\" disabled\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("dialog 9100"), std::string::npos) << "OK closed the dialog";
  EXPECT_TRUE(fs::exists(dir() / "panel.png"));
}

TEST_F(UiCommandsTest, QueuedCommandsWorkAModalDialogWhileItWaits) {
  HostOutcome r = run(
      "ui queue type 1573 42\n"
      "ui queue read 1573\n"
      "ui queue render modal.png\n"
      "ui queue key Enter\n"
      "ui open panel.dlg modal\n"
      "ui windows\n");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.output.find("1573: \"42\" focus\n"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir() / "modal.png"));
  EXPECT_EQ(r.output.find("dialog 9100"), std::string::npos) << "Enter pressed OK";
  EXPECT_EQ(r.errors, "");
}

TEST_F(UiCommandsTest, AModalDialogWithNothingQueuedIsCancelledAndSaysSo) {
  HostOutcome r = run("ui open panel.dlg modal\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.errors.find("no queued command was left"), std::string::npos) << r.errors;
}

TEST_F(UiCommandsTest, MistakesStopTheScriptAtTheirLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"ui open panel.dlg\nui click 4242\n", "script.kal:2: window \"KALEIDON6: テスト\" has no control 4242"},
      {"ui open panel.dlg\nui click 1421\n", "script.kal:2: control 1421 is hidden or disabled"},
      {"ui open panel.dlg\nui expect 1573 x\n", "script.kal:2: control 1573 shows \"\", not \"x\""},
      {"ui open panel.dlg\nui key Hyper\n", "script.kal:2: no key named \"Hyper\""},
      {"ui open nothing.dlg\n", "script.kal:1: nothing.dlg: cannot read the template"},
      {"ui target 777\n", "script.kal:1: no window \"777\" is open"},
      {"ui open panel.dlg\nui choose 1580 0\n", "script.kal:2: control 1580 has no row 0"},
      {"ui frobnicate\n", "script.kal:1: no ui command \"frobnicate\""},
  };
  for (const Case& c : cases) {
    HostOutcome r = run(c.script);
    EXPECT_NE(r.status, 0) << c.script;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
}

}  // namespace
