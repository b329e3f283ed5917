// The lines of the family dialogs: one line per horse of a family, in the
// columns 馬名, 生年, 種別, (全兄弟,) 母 or 父, 出走, 勝利, 重賞勝ち, each
// cell with a key to sort by (names in the byte order of their Shift-JIS
// form, as the program orders names; figures as numbers), and the name's
// cell with the record of its horse. Also the count lines below the list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "database/family.h"
#include "database/pedigree_subject.h"

class QModelIndex;
class QStandardItem;

// The role of a cell's sort key.
inline constexpr int kFamilySortRole = 0x0101;  // Qt::UserRole + 1

// The columns of one family list.
struct FamilyColumns {
  bool full = false;          // siblings: a column that marks the full ones
  bool otherIsDam = false;    // a stallion's offspring show their dams, others their sires
  int Count() const { return full ? 8 : 7; }
  int Year() const { return 1; }
  int Starts() const { return full ? 5 : 4; }
};

QStringList FamilyHeaders(const FamilyColumns& columns);

// The cells of `horse`'s line.
QList<QStandardItem*> FamilyLine(const zelkova::FamilyHorse& horse, const FamilyColumns& columns);

// The horse of the line of `index` (any of its cells, of the model or of a
// sorting proxy over it); none for an invalid index.
std::optional<zelkova::PedigreeSubject> HorseOfLine(const QModelIndex& index);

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
