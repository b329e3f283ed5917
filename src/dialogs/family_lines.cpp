#include "dialogs/family_lines.h"

#include <QModelIndex>
#include <QStandardItem>

#include "shell/sjis.h"

namespace {

// The record of a line's horse, on its name cell.
constexpr int kCategoryRole = kFamilySortRole + 1;
constexpr int kPositionRole = kFamilySortRole + 2;

const char* const kCategoryText[] = {"種牡馬", "繁殖牝馬", "現役馬"};

QStandardItem* TextCell(const QString& text, const QVariant& key) {
  auto* cell = new QStandardItem(text);
  cell->setData(key, kFamilySortRole);
  cell->setEditable(false);
  return cell;
}

// A name, shown as the files hold it and sorted by its bytes.
QStandardItem* NameCell(const std::string& name) {
  return TextCell(FromSjis(name, SjisText::kFromFiles), QByteArray::fromStdString(name));
}

// A figure of the race record, right-aligned; blank when the race-record
// files do not hold the horse, and then sorted before every 0.
QStandardItem* FigureCell(bool known, int value) {
  QStandardItem* cell = TextCell(known ? QString::number(value) : QString(), known ? value : -1);
  cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return cell;
}

int CountNodes(const std::vector<zelkova::FamilyNode>& nodes) {
  int n = 0;
  for (const zelkova::FamilyNode& node : nodes) n += 1 + CountNodes(node.offspring);
  return n;
}

}  // namespace

QStringList FamilyHeaders(const FamilyColumns& columns) {
  QStringList headers{QStringLiteral("馬名"), QStringLiteral("生年"), QStringLiteral("種別")};
  if (columns.full) headers << QStringLiteral("全兄弟");
  headers << (columns.otherIsDam ? QStringLiteral("母") : QStringLiteral("父"))
          << QStringLiteral("出走") << QStringLiteral("勝利") << QStringLiteral("重賞勝ち");
  return headers;
}

QList<QStandardItem*> FamilyLine(const zelkova::FamilyHorse& horse, const FamilyColumns& columns) {
  QList<QStandardItem*> line;
  QStandardItem* name = NameCell(horse.name);
  name->setData(int(horse.category), kCategoryRole);
  name->setData(uint(horse.pos), kPositionRole);
  line << name;
  QStandardItem* year =
      TextCell(horse.year ? QString::number(horse.year) : QString(), int(horse.year));
  year->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line << year;
  const int category = int(horse.category);
  line << TextCell(category >= 0 && category <= 2 ? QString::fromUtf8(kCategoryText[category])
                                                  : QString(),
                   category);
  if (columns.full) {
    QStandardItem* full = TextCell(horse.full ? QStringLiteral("○") : QString(), int(horse.full));
    full->setTextAlignment(Qt::AlignCenter);
    line << full;
  }
  line << NameCell(columns.otherIsDam ? horse.dam.name : horse.sire.name);
  const zelkova::RaceFigures& race = horse.race;
  line << FigureCell(race.found, race.starts) << FigureCell(race.found, race.wins)
       << FigureCell(race.found, race.gradedWins);
  return line;
}

std::optional<zelkova::PedigreeSubject> HorseOfLine(const QModelIndex& index) {
  if (!index.isValid()) return std::nullopt;
  const QModelIndex name = index.siblingAtColumn(0);
  const QVariant category = name.data(kCategoryRole);
  const QVariant pos = name.data(kPositionRole);
  if (!category.isValid() || !pos.isValid()) return std::nullopt;
  return zelkova::PedigreeSubject{static_cast<zelkova::HorseCategory>(category.toInt()),
                                  pos.toUInt()};
}

QString OffspringCountText(const std::vector<zelkova::FamilyHorse>& offspring) {
  const zelkova::OffspringCounts n = zelkova::CountOffspring(offspring);
  return QStringLiteral("産駒 %1頭 出走 %2頭 勝ち上がり %3頭")
      .arg(n.horses)
      .arg(n.starters)
      .arg(n.winners);
}

QString SiblingCountText(const std::vector<zelkova::FamilyHorse>& siblings) {
  const zelkova::OffspringCounts n = zelkova::CountOffspring(siblings);
  size_t full = 0;
  for (const zelkova::FamilyHorse& h : siblings) full += h.full;
  return QStringLiteral("兄弟 %1頭 (全兄弟 %2頭) 出走 %3頭 勝ち上がり %4頭")
      .arg(n.horses)
      .arg(full)
      .arg(n.starters)
      .arg(n.winners);
}

QString FamilyCountText(const zelkova::FemaleFamily& family) {
  std::vector<zelkova::FamilyHorse> offspring;
  for (const zelkova::FamilyNode& node : family.offspring) offspring.push_back(node.horse);
  return OffspringCountText(offspring) +
         QStringLiteral(" (%1代で %2頭)").arg(family.depth).arg(CountNodes(family.offspring));
}

QString UnopenedFilesText(const std::vector<std::string>& files) {
  if (files.empty()) return QString();
  QStringList names;
  for (const std::string& file : files) names << FromSjis(file, SjisText::kFromFiles);
  return QStringLiteral("開けない成績ファイル: ") + names.join(QLatin1Char(' '));
}
