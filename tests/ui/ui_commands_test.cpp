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

// Every panel and dialog of the plug-in, in each state that shows other controls, drawn as the
// user sees it: a drawing fails the run when it cuts a text short or puts a control over another,
// across a group box's lines or past its window's edge.
TEST_F(UiCommandsTest, EveryPanelAndDialogOfThePlugInDrawsWholeInEachOfItsStates) {
  write("line.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="line" d="M0 0 L100 0" stroke="black"/></svg>)");
  int pictures = 0;
  const auto picture = [&] { return " " + std::to_string(pictures++) + ".png\n"; };
  const auto panel = [&](const std::string& title, const std::string& work = "") {
    return "ui target '" + title + "'\n" + work + "panel render '" + title + "'" + picture();
  };
  std::string script = "open line.svg\nselect line\n";
  for (const char* filter : {"3Dパス", "エクスプロージョン", "エンボス", "カットアウト", "ギャラクシー", "サークル", "シャドウ",
                             "シンボル・パス", "ジェネレーション", "タイリング", "トレイル", "ネオン", "フレーム", "ボーダー",
                             "リフレクション"})
    script += std::string("menu 'Live ") + filter + "'\n" + panel(std::string("KALEIDON6: Live ") + filter);
  // The other states: absolute spacing of the tiling and the frame, the trail's own colours.
  script += "menu 'Live タイリング'\n" + panel("KALEIDON6: Live タイリング", "ui choose 1536 1\n") +
            "menu 'Live フレーム'\n" + panel("KALEIDON6: Live フレーム", "ui choose 1550 1\n") +
            "menu 'Live トレイル'\n" + panel("KALEIDON6: Live トレイル", "ui click 1375\nui click 1380\n");
  for (const char* tool : {"ほうき", "クラフト", "マルチウェーブ", "ラフ", "レンズ", "遠近法ワープ"})
    script += std::string("tool 'KALEIDON6: ") + tool + " ツール'\n" + panel(std::string("KALEIDON6: ") + tool + " ツール");
  // Each lens type's rows, and the steps row of the trace.
  script += "tool 'KALEIDON6: レンズ ツール'\n";
  for (const char* type : {"1063", "1064", "1065"})
    script += panel("KALEIDON6: レンズ ツール", std::string("ui click ") + type + "\n");
  script += panel("KALEIDON6: レンズ ツール", "ui click 1067\nui choose 1068 1\n");
  // The effect dialogs, narrow and with the help pane, the lens effect's types; the preset editor
  // and the about box from a flyout; the preferences.
  script += "ui target active\n";
  for (const char* effect : {"フラクタル化...", "マルチウェーブ...", "レンズ...", "遠近法ワープ..."})
    script += "ui queue render" + picture() + "ui queue click 1055\nui queue render" + picture() +
              "ui queue click 2\neffects apply '" + effect + "'\n";
  script += "ui queue click 1781\nui queue render" + picture() + "ui queue click 1782\nui queue render" + picture() +
            "ui queue click 2\neffects apply 'レンズ...'\n";
  script += "ui queue pick プリセットを編集...\nui queue click 1433\nui queue render" + picture() +
            "ui queue click 1708\nui queue pick このプラグインについて...\nui queue click 1433\nui queue render" + picture() +
            "ui queue key Escape\nui queue click 2\neffects apply 'フラクタル化...'\nui queue render" + picture() +
            "ui queue click 2\nmenu 環境設定...\n";
  const HostOutcome r = run(script);
  EXPECT_EQ(r.status, 0) << r.errors;
  // The only alert is the one the trail's trace box shows as it is ticked.
  EXPECT_EQ(r.errors, kaleidon::testing::AlertLine(
                          "warning", "トレースの対象やステップ数によっては大量のパスが作成されます。\n使用時には充分ご注意ください。"));
  EXPECT_TRUE(fs::exists(dir() / (std::to_string(pictures - 1) + ".png")));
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
      {"ui open nothing.dlg\n", "script.kal:1: nothing.dlg: cannot open the file: there is no "},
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
