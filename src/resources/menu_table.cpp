/*
 * Keeps the commands, the menu layout and the toolbar layout in separate constant tables that are
 * joined by command id. A menu item or toolbar button carries just the id; its text, key and check
 * state come from FindCommand, and its picture from ToolbarImageOf. The spans and pointers handed
 * out refer to these static tables, so they stay valid for the whole run and nobody frees them.
 */
#include "resources/menu_table.h"

#include <iterator>

#include "shell/command_ids.h"

namespace res {
namespace {

// Ids must be unique here, as FindCommand returns the first match. The generations from 5 to 8 use
// consecutive ids counted from kGenerations5, so 7 generations is kGenerations5 + 2.
constexpr CommandEntry kCommands[] = {
    {cmd::kOpenPedigree, "血統オープン(&K)", "Ctrl+K", false},
    {cmd::kTextOut, "ファイルに出力(&F)", "Ctrl+F", false},
    {cmd::kPrint, "印刷(&P)...", "", false},
    {cmd::kPrintPreview, "印刷プレビュー(&V)", "", false},
    {cmd::kSaveImage, "画像として保存(&I)...", "", false},
    {cmd::kCopy, "コピー(&C)", "Ctrl+C", false},
    {cmd::kDirectories, "環境(&E)", "", false},
    {cmd::kExit, "終了(&X)", "", false},
    {cmd::kCrossTable, "クロスを表示(&C)", "Ctrl+B", false},
    {cmd::kPedigreeAnalysis, "血統分析(&A)...", "", false},
    {cmd::kResults, "成績表示(&R)", "F4", false},
    {cmd::kBack, "トピックを戻す(&R)", "F5", false},
    {cmd::kForward, "トピックを進む(&G)", "Shift+F5", false},
    {cmd::kPlannedMating, "仮想配合(&M)...", "", false},
    {cmd::kRecentHorses, "最近の馬(&H)...", "", false},
    {cmd::kOffspring, "産駒一覧(&O)...", "", false},
    {cmd::kSiblings, "兄弟(&S)...", "", false},
    {cmd::kFemaleFamily, "牝系(&F)...", "", false},
    {cmd::kGenerations5, "5世代(&5)", "", true},
    {cmd::kGenerations5 + 1, "6世代(&6)", "", true},
    {cmd::kGenerations5 + 2, "7世代(&7)", "", true},
    {cmd::kGenerations5 + 3, "8世代(&8)", "", true},
    {cmd::kGenerations9, "9世代(&9)", "", true},
    {cmd::kZoomIn, "拡大(&I)", "Ctrl++", false},
    {cmd::kZoomOut, "縮小(&O)", "Ctrl+-", false},
    {cmd::kZoomFit, "ウィンドウに合わせる(&W)", "Ctrl+0", false},
    {cmd::kLineColours, "系統色の設定(&L)...", "", false},
    {cmd::kToolbar, "ツールバー(&T)", "", true},
    {cmd::kStatusBar, "ステータス バー(&S)", "", true},
    {cmd::kHelpIndex, "目次(&H)", "F1", false},
    {cmd::kAbout, "バージョン情報(&A)...", "", false},
};

using K = MenuEntry::Kind;
// The nesting is flat: a kPopup entry runs until the next kPopup or the end of the table, while a
// submenu needs its kEndSubmenu. Without that entry the zoom items would land among the
// generations. Items have a null text because theirs is in kCommands, so each id used here needs
// an entry there; at present each command appears in the menu exactly once.
constexpr MenuEntry kMenu[] = {
    {K::kPopup, "ﾌｧｲﾙ(&F)", 0},
    {K::kItem, nullptr, cmd::kOpenPedigree},
    {K::kItem, nullptr, cmd::kTextOut},
    {K::kItem, nullptr, cmd::kPrint},
    {K::kItem, nullptr, cmd::kPrintPreview},
    {K::kItem, nullptr, cmd::kSaveImage},
    {K::kItem, nullptr, cmd::kCopy},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kDirectories},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kExit},
    {K::kPopup, "操作(&B)", 0},
    {K::kItem, nullptr, cmd::kCrossTable},
    {K::kItem, nullptr, cmd::kPedigreeAnalysis},
    {K::kItem, nullptr, cmd::kResults},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kOffspring},
    {K::kItem, nullptr, cmd::kSiblings},
    {K::kItem, nullptr, cmd::kFemaleFamily},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kBack},
    {K::kItem, nullptr, cmd::kForward},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kPlannedMating},
    {K::kItem, nullptr, cmd::kRecentHorses},
    {K::kPopup, "表示(&V)", 0},
    {K::kItem, nullptr, cmd::kToolbar},
    {K::kItem, nullptr, cmd::kStatusBar},
    {K::kSeparator, nullptr, 0},
    {K::kSubmenu, "世代(&G)", 0},
    {K::kItem, nullptr, cmd::kGenerations5},
    {K::kItem, nullptr, cmd::kGenerations5 + 1},
    {K::kItem, nullptr, cmd::kGenerations5 + 2},
    {K::kItem, nullptr, cmd::kGenerations5 + 3},
    {K::kItem, nullptr, cmd::kGenerations9},
    {K::kEndSubmenu, nullptr, 0},
    {K::kItem, nullptr, cmd::kZoomIn},
    {K::kItem, nullptr, cmd::kZoomOut},
    {K::kItem, nullptr, cmd::kZoomFit},
    {K::kSeparator, nullptr, 0},
    {K::kItem, nullptr, cmd::kLineColours},
    {K::kPopup, "ﾍﾙﾌﾟ(&H)", 0},
    {K::kItem, nullptr, cmd::kHelpIndex},
    {K::kItem, nullptr, cmd::kAbout},
};

// Button order and image order differ: kForward is the fifth command from the left, yet its
// picture has index 7. Look the image up with ToolbarImageOf instead of counting buttons.
constexpr int kToolbar[] = {
    cmd::kExit,       0,          cmd::kOpenPedigree,  cmd::kTextOut, cmd::kBack, cmd::kForward,
    0,                cmd::kCrossTable, cmd::kResults, cmd::kPlannedMating, 0, cmd::kHelpIndex,
};

// The commands of the toolbar bitmap's images, in their order there: the
// first seven as they always stood, new images after them.
constexpr int kToolbarImages[] = {
    cmd::kExit,    cmd::kOpenPedigree, cmd::kTextOut, cmd::kBack,
    cmd::kCrossTable, cmd::kResults,   cmd::kHelpIndex, cmd::kForward, cmd::kPlannedMating,
};

}  // namespace

std::span<const CommandEntry> Commands() { return kCommands; }

// Scans the table from the start; an id without an entry, which includes the 0 of a separator as
// long as no command uses 0, gives nullptr, so callers check before reading the entry.
const CommandEntry* FindCommand(int id) {
  for (const CommandEntry& entry : kCommands)
    if (entry.id == id) return &entry;
  return nullptr;
}

std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const int> ToolbarButtons() { return kToolbar; }

// The position in kToolbarImages is the image index, for instance 3 for kBack, so reordering that
// table changes the pictures.
int ToolbarImageOf(int id) {
  for (size_t k = 0; k < std::size(kToolbarImages); ++k)
    if (kToolbarImages[k] == id) return int(k);
  return -1;
}

}  // namespace res
