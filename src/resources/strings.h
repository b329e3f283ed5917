// The string table: the title, the idle text of the status bar, the
// prompt of every command under the number of its command, and the texts
// of the dialogs' own lines and messages.
#pragma once

#include <QString>

namespace res {

inline constexpr int kIdsTitle = 2;           // title string of resource 2
inline constexpr int kIdsAppTitle = 57344;    // application title
inline constexpr int kIdsIdleMessage = 57345; // status-bar pane 0 when idle
inline constexpr int kIdsRecentStale = 1001;  // a recent horse the database no longer holds
inline constexpr int kIdsRecentEmpty = 1002;  // no recent horses yet
inline constexpr int kIdsMoveHere = 1003;     // the chart's context menu: move to the box's horse
inline constexpr int kIdsFamilyNoRecord = 1004;  // a family asked of a horse the database lost
inline constexpr int kIdsNoSuchHorse = 1005;  // under a candidate list: nothing found, nothing like it
inline constexpr int kIdsLowerCaseFirst = 1006;  // under a candidate list: a capital typed first
inline constexpr int kIdsSimilarNames = 1007;  // the heading above the similar names in a list
inline constexpr int kIdsChooseSire = 1008;   // 配合 without a stallion
inline constexpr int kIdsChooseDam = 1009;    // 配合 without a mare
inline constexpr int kIdsLinesStarting = 1020;  // 系統色の設定: the starting list offered
inline constexpr int kIdsLinesCount = 1021;     // 系統色の設定: how many lines of the most
inline constexpr int kIdsLinesFull = 1022;      // 系統色の設定: no room for another line
inline constexpr int kIdsLinesListed = 1023;    // 系統色の設定: the stallion is listed already
inline constexpr int kIdsChooseStallion = 1024; // 系統色の設定: 追加 without a stallion
inline constexpr int kIdsTextWritten = 1010;  // pane 0 after ファイルに出力: %1 the file
inline constexpr int kIdsImageSaved = 1011;   // pane 0 after 画像として保存: %1 the file
inline constexpr int kIdsChooseCandidate = 1012;  // under a candidate list: OK without an exact name

// The entry of `id`, or an empty string when the table has none.
QString LoadString(int id);

// The application title, the caption of the framework's own message boxes.
QString AppTitle();

}  // namespace res
