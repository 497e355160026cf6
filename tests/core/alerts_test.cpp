// The error alert's texts and the undo-text rule, as the host receives them.
#include "core/alerts.h"
#include "tests/core/core_test_support.h"

namespace kaleidon::testing {
namespace {

// Fixture built on HostSuitesTest, so ShowErrorAlert and SetUndoText reach the host's tables
// through the module-level suite pointers that the base constructor sets.
class Alerts : public HostSuitesTest {
 protected:
  // Returns the text of the alert that this one ShowErrorAlert call added, or "(nothing)" when the
  // log did not grow. The log size is taken before the call so that an older alert is never
  // mistaken for this one, and any alert that does appear must be of kind "error".
  std::string shown(sdk::ErrorCode code) {
    const std::size_t before = app.alerts().log().size();
    ShowErrorAlert(code);
    if (app.alerts().log().size() == before) return "(nothing)";
    const host::AlertRecord& alert = app.alerts().log().back();
    EXPECT_EQ(alert.kind, "error");
    return alert.text;
  }
};

// Each pair is a code and its full expected text: the row's message, a newline, then the code.
// Both -108 and 271 share one message, and a four-character code is printed as its four
// characters.
TEST_F(Alerts, EveryTableCodeShowsItsMessageAndTheCode) {
  const std::pair<sdk::ErrorCode, std::string> expected[] = {
    {-108, "十分なメモリがないので実行できません。\n-108"},
    {271, "十分なメモリがないので実行できません。\n271"},
    {sdk::fourCC("SEGM"), "パスにアンカーポイントが多すぎて実行できません。\nSEGM"},
    {sdk::fourCC("NESS"), "レイヤーがロックされているか不可視になっているので実行できません。\nNESS"},
    {sdk::fourCC("!sel"), "パスを選択してください。\n!sel"},
    {sdk::fourCC("!eOF"), "ファイルの終りに達しています。\n!eOF"},
    {sdk::fourCC("!oPn"), "ファイルをオープンできません。\n!oPn"},
    {sdk::fourCC("!oVf"), "計算途中でオーバーフローが発生しました。設定または選択オブジェクトの全体サイズを変更してみてください。\n!oVf"},
    {sdk::fourCC("sPsL"), "同一レイヤーのパスを選択してください。\nsPsL"},
    {sdk::fourCC("spPo"), "パスオブジェクトだけを選択してください。\nspPo"},
    {sdk::fourCC("OpGs"), "グループ（複合）パスの一部だけが選択されています。全体を選択してください。\nOpGs"},
    {sdk::fourCC("tSgp"), "「間隔」の設定値が小さ過ぎます。\ntSgp"},
    {sdk::fourCC("!imP"), "インポートできるファイルが見つかりませんでした。\n!imP"},
    {sdk::fourCC("!exP"), "エクスポートできるファイルが見つかりませんでした。\n!exP"},
    {sdk::fourCC("spSt"), "同一ファイル間ではインポート／エクスポートはできません。\nspSt"},
    {sdk::fourCC("fLtP"), "テキストパスの場合は、パスだけを部分選択してください。\nfLtP"},
    {sdk::fourCC("iNtP"), "テキストパスを含んでいます。\niNtP"},
    {sdk::fourCC("iUnT"), "グループの中にロックまたは非表示オブジェクトを含んでいます。\niUnT"},
    {sdk::fourCC("AqsF"), "Suite の獲得に失敗しました。\nAqsF"},
    {sdk::fourCC("ioEr"), "KALEIDON6 の起動に必要なファイルが無いか読み込めません。\nioEr"},
    {sdk::fourCC("ELIO"), "処理対象外のオブジェクトが含まれています。\nELIO"},
    {sdk::fourCC("DOC?"), "ドキュメントがありません。\nDOC?"},
    {sdk::fourCC("UnEx"), "基本アピアランス以外のパス（パスファインダによる複合シェイプを含む）は、分割・拡張されていなければなりません。\nUnEx"},
    {sdk::fourCC("xxxx"), "不明のエラーです。\nxxxx"},
  };
  // The code is streamed after a failure so that a mismatch names its row.
  for (const auto& [code, text] : expected) EXPECT_EQ(shown(code), text) << code;
}

TEST_F(Alerts, CodesWithoutARowShowTheOtherErrorMessage) {
  // A four-character code with no row of its own takes the catch-all message and is still printed
  // as its characters.
  EXPECT_EQ(shown(sdk::fourCC("EPN ")), "その他のエラーです。\nEPN ");
  EXPECT_EQ(shown(sdk::fourCC("CANT")), "その他のエラーです。\nCANT");
  // Codes whose upper 16 bits are all zero or all one show as numbers.
  EXPECT_EQ(shown(361), "その他のエラーです。\n361");
  EXPECT_EQ(shown(65535), "その他のエラーです。\n65535");
  EXPECT_EQ(shown(-1), "その他のエラーです。\n-1");
  // -65536 is 0xFFFF0000, with the upper half all ones and the lower half zero, so it is still
  // printed as a signed decimal.
  EXPECT_EQ(shown(-65536), "その他のエラーです。\n-65536");
}

// The cancel code and zero both leave the alert log unchanged, so shown returns its "(nothing)"
// marker.
TEST_F(Alerts, NothingIsShownForCancelAndSuccess) {
  EXPECT_EQ(shown(sdk::fourCC("STOP")), "(nothing)");
  EXPECT_EQ(shown(0), "(nothing)");
}

// With the flag true the text gets a prefix and a separator in front of it. With false it reaches
// the host unchanged. Undo and redo are set to the same string in both cases.
TEST_F(Alerts, UndoTextTakesThePrefixOnRequest) {
  SetUndoText("Live ボーダー", true);
  EXPECT_EQ(app.undoText(), "KALEIDON6: Live ボーダー");
  EXPECT_EQ(app.redoText(), "KALEIDON6: Live ボーダー");
  SetUndoText("拡張", false);
  EXPECT_EQ(app.undoText(), "拡張");
  EXPECT_EQ(app.redoText(), "拡張");
}

// The argument is a single byte that is not complete text, so the host cannot convert it and
// SetUndoText throws a HostError with a non-zero code.
TEST_F(Alerts, TextTheHostCannotTakeIsThrown) {
  try {
    SetUndoText("\xC3", false);
    FAIL() << "no exception";
  } catch (const sdk::HostError& error) {
    EXPECT_NE(error.code(), sdk::kNoError);
  }
  // After the throw the undo text is still empty and no host string is left alive, so the failing
  // path releases what it allocated.
  EXPECT_EQ(app.undoText(), "");
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
