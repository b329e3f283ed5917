// The lines of the family dialogs: one line per horse of a family, in the
// columns 馬名, 生年, 種別, (全兄弟,) 母 or 父, 出走, 勝利, 重賞勝ち; the text
// of each cell, what a column orders its lines by (names in the byte order
// of their Shift-JIS form, as the program orders names; figures as numbers,
// a horse without a race record before every 0), and the count lines below
// the list.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "database/family.h"

enum class FamilyColumn { kName, kYear, kCategory, kFull, kOtherParent, kStarts, kWins, kGraded };

// The columns of one family list.
class FamilyColumns {
 public:
  // `full`: siblings, with a column that marks the full ones.
  // `otherIsDam`: a stallion's offspring, beside their dams; others beside
  // their sires.
  FamilyColumns(bool full, bool otherIsDam);

  int Count() const { return static_cast<int>(m_columns.size()); }
  // Column `c` (0 .. Count() - 1); kName outside.
  FamilyColumn At(int c) const;
  // The number of `column`, or -1 when the list has none.
  int Of(FamilyColumn column) const;
  QString Header(int c) const;
  QString Text(const zelkova::FamilyHorse& horse, int c) const;
  // Right-aligned: the year and the figures; centred: the full mark.
  bool IsNumber(int c) const;
  // What column c orders its lines by: the text of a name, compared byte
  // by byte (OrdersByText, TextKey), or else a number, the smaller first
  // (NumberKey). Neither uses anything of the window's, so that a sort may
  // run on another thread.
  bool OrdersByText(int c) const;
  const std::string& TextKey(const zelkova::FamilyHorse& horse, int c) const;
  int32_t NumberKey(const zelkova::FamilyHorse& horse, int c) const;

 private:
  std::vector<FamilyColumn> m_columns;
  bool m_bOtherIsDam;
};

// "産駒 N頭 出走 M頭 勝ち上がり K頭"
QString OffspringCountText(const std::vector<zelkova::FamilyHorse>& offspring);
// "兄弟 N頭 (全兄弟 F頭) 出走 M頭 勝ち上がり K頭"
QString SiblingCountText(const std::vector<zelkova::FamilyHorse>& siblings);
// The mare's offspring as OffspringCountText counts them, and every horse
// of the family down to its depth: "... (3代で T頭)".
QString FamilyCountText(const zelkova::FemaleFamily& family);

// The line under the count naming the race-record and graded-race files
// (Shift-JIS names) that could not be read; empty when there are none.
QString UnopenedFilesText(const std::vector<std::string>& files);
