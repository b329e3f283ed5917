// Command numbers: the program's own (32769..32787, 32790.., 32800.., 32810..
// for the chart's display) and the framework's.
#pragma once

namespace cmd {
inline constexpr int kOpenPedigree = 32769;  // 血統オープン, Ctrl+K
inline constexpr int kTextOut = 32770;       // ファイルに出力, Ctrl+F
inline constexpr int kHelpIndex = 32773;     // 目次, F1
inline constexpr int kBack = 32775;          // トピックを戻す, F5
inline constexpr int kCrossTable = 32778;    // クロスを表示, Ctrl+B
inline constexpr int kDirectories = 32780;   // 環境
inline constexpr int kResults = 32781;       // 成績表示, F4
inline constexpr int kForward = 32782;       // トピックを進む, Shift+F5
inline constexpr int kPlannedMating = 32783; // 仮想配合...
inline constexpr int kRecentHorses = 32784;  // 最近の馬...
// A horse's family, each in a dialog of its own.
inline constexpr int kOffspring = 32785;     // 産駒一覧...
inline constexpr int kSiblings = 32786;      // 兄弟...
inline constexpr int kFemaleFamily = 32787;  // 牝系...
// Sharing the chart: printing, files and the clipboard.
inline constexpr int kPrint = 32790;         // 印刷...
inline constexpr int kPrintPreview = 32791;  // 印刷プレビュー
inline constexpr int kSaveImage = 32792;     // 画像として保存...
inline constexpr int kCopy = 32793;          // コピー, Ctrl+C
// The analysis of a deep pedigree.
inline constexpr int kPedigreeAnalysis = 32800;  // 血統分析...
// The chart's display: its generations, its zoom and the sire lines' colours.
inline constexpr int kGenerations5 = 32810;  // 5世代 ... kGenerations5 + 4: 9世代
inline constexpr int kGenerations9 = 32814;
inline constexpr int kZoomIn = 32815;        // 拡大, Ctrl++
inline constexpr int kZoomOut = 32816;       // 縮小, Ctrl+-
inline constexpr int kZoomFit = 32817;       // ウィンドウに合わせる, Ctrl+0
inline constexpr int kLineColours = 32818;   // 系統色の設定...
// The generations command `id` shows (5..9), or 0 for another command.
constexpr int GenerationsOfCommand(int id) {
  return id >= kGenerations5 && id <= kGenerations9 ? id - kGenerations5 + 5 : 0;
}
inline constexpr int kAbout = 57664;         // バージョン情報
inline constexpr int kExit = 57665;          // 終了
inline constexpr int kToolbar = 59392;       // ツールバー
inline constexpr int kStatusBar = 59393;     // ステータス バー
}  // namespace cmd
