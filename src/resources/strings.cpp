/*
 * Holds the interface's fixed texts in one compile-time table and finds them by number. The
 * numbers come from the kIds constants and from the command ids, so a single lookup serves dialog
 * messages and command prompts alike. Callers get the text converted from UTF-8, with any %1 or %2
 * marker still in it for them to fill.
 */
#include "resources/strings.h"

#include <iterator>

#include "shell/command_ids.h"

namespace res {
namespace {

struct StringEntry {
  // kIds constants and command ids share this one number space, so a value used twice would hide
  // the later entry.
  int id;
  const char* text;  // UTF-8
};

// Order carries no meaning for distinct ids. The entries kGenerations5 + 1 to + 3 need the command
// ids for 5 to 8 generations to be consecutive: 7 generations is + 2.
constexpr StringEntry kStrings[] = {
    {kIdsTitle, "ZELKOVA ゼルコバ血統ビューア"},
    {kIdsAppTitle, "ZELKOVA ゼルコバ血統ビューア"},
    {kIdsIdleMessage, "Ready"},
    {cmd::kOpenPedigree, "馬名を入力して血統を表示します"},
    {cmd::kTextOut, "テキストファイルに血統表を出力します"},
    {cmd::kHelpIndex, "ヘルプ目次を表示"},
    {cmd::kBack, "トピックを１つ戻します"},
    {cmd::kCrossTable, "クロスを表示"},
    {cmd::kPedigreeAnalysis, "世代を選んで、繰り返し現れる祖先、近交係数と血統の充足率を表示します"},
    {cmd::kDirectories, "パスの設定を行います"},
    {cmd::kResults, "成績情報を表示します"},
    {cmd::kForward, "トピックを１つ進みます"},
    {cmd::kPlannedMating, "種牡馬と繁殖牝馬を選んで仮想配合の血統を表示します"},
    {cmd::kRecentHorses, "最近開いた馬の血統を表示します"},
    {kIdsRecentStale, "%1 は今のデータベースにありません。最近の馬から削除しました。"},
    {kIdsRecentEmpty, "最近の馬はありません。"},
    {cmd::kOffspring, "産駒の一覧を成績とともに表示します"},
    {cmd::kSiblings, "兄弟の一覧を成績とともに表示します"},
    {cmd::kFemaleFamily, "母・祖母・曾祖母からの牝系を表示します"},
    {kIdsMoveHere, "この馬へ移動(&M)"},
    {kIdsFamilyNoRecord, "%1 は今のデータベースにありません。"},
    {kIdsNoSuchHorse, "該当する馬はいません"},
    {kIdsLowerCaseFirst, "英字は小文字で入力して下さい"},
    {kIdsSimilarNames, "もしかして:"},
    {kIdsChooseSire, "種牡馬を選んで下さい"},
    {kIdsChooseDam, "繁殖牝馬を選んで下さい"},
    {kIdsLinesStarting, "現役馬の多い父系から選んだ最初の一覧です"},
    {kIdsLinesCount, "%1 系統 (最大 %2)"},
    {kIdsLinesFull, "系統は %1 までです"},
    {kIdsLinesListed, "%1 はもう一覧にあります"},
    {kIdsChooseStallion, "種牡馬を選んで下さい"},
    {kIdsTextWritten, "血統表を %1 に出力しました"},
    {kIdsImageSaved, "画像を %1 に保存しました"},
    {kIdsChooseCandidate, "候補から選んで下さい"},
    {cmd::kPrint, "血統表を印刷します"},
    {cmd::kPrintPreview, "血統表の印刷イメージを表示します"},
    {cmd::kSaveImage, "血統表を画像ファイルに保存します"},
    {cmd::kCopy, "血統表をクリップボードにコピーします"},
    {cmd::kGenerations5, "5 代の血統表を表示します"},
    {cmd::kGenerations5 + 1, "6 代の血統表を表示します"},
    {cmd::kGenerations5 + 2, "7 代の血統表を表示します"},
    {cmd::kGenerations5 + 3, "8 代の血統表を表示します"},
    {cmd::kGenerations9, "9 代の血統表を表示します"},
    {cmd::kZoomIn, "血統表を拡大します"},
    {cmd::kZoomOut, "血統表を縮小します"},
    {cmd::kZoomFit, "血統表をウィンドウの大きさに合わせます"},
    {cmd::kLineColours, "系統ごとの色を設定します"},
    {cmd::kAbout, "ﾌﾟﾛｸﾞﾗﾑ情報､ﾊﾞｰｼﾞｮﾝ､版権の表示"},
    {cmd::kExit, "終了します"},
    {cmd::kToolbar, "ﾂｰﾙﾊﾞｰの表示または非表示"},
    {cmd::kStatusBar, "ｽﾃｰﾀｽﾊﾞｰの表示または非表示"},
};

}  // namespace

QString LoadString(int id) {
  // A linear scan that stops at the first match, so the table needs no sorting.
  for (const StringEntry& entry : kStrings)
    if (entry.id == id) return QString::fromUtf8(entry.text);
  return QString();
}

QString AppTitle() { return LoadString(kIdsAppTitle); }

}  // namespace res
