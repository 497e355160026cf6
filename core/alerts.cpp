/*
 * Turns a host error code into the alert text shown to the user and sets the labels of the host's
 * undo and redo entries. ShowErrorAlert looks the code up in a fixed table whose size and message
 * lengths are checked at compile time, falls back to a general message, adds a readable form of
 * the code on a new line and hands the text to the host. SetUndoText gives one label to both undo
 * and redo.
 */
#include "core/alerts.h"

#include <iterator>
#include <string>

#include "core/host_string.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

struct ErrorMessage {
  sdk::ErrorCode code;
  const char* text;  // UTF-8
};

// ErrorMessageTable.
constexpr ErrorMessage kErrorMessages[] = {
    {-108, "十分なメモリがないので実行できません。"},
    {271, "十分なメモリがないので実行できません。"},
    {sdk::fourCC("SEGM"), "パスにアンカーポイントが多すぎて実行できません。"},
    {sdk::fourCC("NESS"), "レイヤーがロックされているか不可視になっているので実行できません。"},
    {sdk::fourCC("!sel"), "パスを選択してください。"},
    {sdk::fourCC("!eOF"), "ファイルの終りに達しています。"},
    {sdk::fourCC("!oPn"), "ファイルをオープンできません。"},
    {sdk::fourCC("!oVf"), "計算途中でオーバーフローが発生しました。設定または選択オブジェクトの全体サイズを変更してみてください。"},
    {sdk::fourCC("sPsL"), "同一レイヤーのパスを選択してください。"},
    {sdk::fourCC("spPo"), "パスオブジェクトだけを選択してください。"},
    {sdk::fourCC("OpGs"), "グループ（複合）パスの一部だけが選択されています。全体を選択してください。"},
    {sdk::fourCC("tSgp"), "「間隔」の設定値が小さ過ぎます。"},
    {sdk::fourCC("!imP"), "インポートできるファイルが見つかりませんでした。"},
    {sdk::fourCC("!exP"), "エクスポートできるファイルが見つかりませんでした。"},
    {sdk::fourCC("spSt"), "同一ファイル間ではインポート／エクスポートはできません。"},
    {sdk::fourCC("fLtP"), "テキストパスの場合は、パスだけを部分選択してください。"},
    {sdk::fourCC("iNtP"), "テキストパスを含んでいます。"},
    {sdk::fourCC("iUnT"), "グループの中にロックまたは非表示オブジェクトを含んでいます。"},
    {sdk::fourCC("AqsF"), "Suite の獲得に失敗しました。"},
    {sdk::fourCC("ioEr"), "KALEIDON6 の起動に必要なファイルが無いか読み込めません。"},
    {sdk::fourCC("ELIO"), "処理対象外のオブジェクトが含まれています。"},
    {sdk::fourCC("DOC?"), "ドキュメントがありません。"},
    {sdk::fourCC("UnEx"), "基本アピアランス以外のパス（パスファインダによる複合シェイプを含む）は、分割・拡張されていなければなりません。"},
    {sdk::fourCC("xxxx"), "不明のエラーです。"},
};
// The row count is fixed at compile time, so adding or removing a row must change it too.
static_assert(std::size(kErrorMessages) == 24);

constexpr char kOtherError[] = "その他のエラーです。";
// The alert holds at most this many bytes of message; a cut could split a character, so every
// message must fit whole.
constexpr std::size_t kMaxMessageBytes = 239;

// Evaluated at compile time: any empty message, or one over 239 bytes, stops the build.
constexpr bool EveryMessageFits() {
  for (const ErrorMessage& row : kErrorMessages) {
    const std::size_t length = std::char_traits<char>::length(row.text);
    if (length == 0 || length > kMaxMessageBytes) return false;
  }
  return true;
}
static_assert(EveryMessageFits());

// A linear search where the first matching row wins; the two memory codes share one message.
std::string ErrorMessageText(sdk::ErrorCode code) {
  for (const ErrorMessage& row : kErrorMessages) {
    if (row.code == code) return row.text;
  }
  return kOtherError;
}

// 'SEGM' has upper bits other than 0 and 0xFFFF and gives "SEGM", characters taken from the
// highest byte down. -108 has upper bits 0xFFFF and 271 has 0, so both print as decimal.
std::string ErrorCodeText(sdk::ErrorCode code) {
  const auto bits = static_cast<uint32_t>(code);
  const uint32_t upper = bits >> 16;
  if (upper == 0 || upper == 0xFFFF) return std::to_string(code);
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
          static_cast<char>(bits)};
}

}  // namespace

void ShowErrorAlert(sdk::ErrorCode code) {
  // Success and cancellation show no alert.
  if (code == sdk::kNoError || code == sdk::kCancelled) return;
  const HostString text(ErrorMessageText(code) + "\n" + ErrorCodeText(code));
  sdk::check(sUser->errorAlert(text.handle()));
}

void SetUndoText(const std::string& text, bool withPrefix) {
  const HostString label(withPrefix ? kUndoPrefix + text : text);
  // The same host string serves as both the undo and the redo text.
  sdk::check(sUndo->setUndoRedoText(label.handle(), label.handle()));
}

}  // namespace kaleidon
