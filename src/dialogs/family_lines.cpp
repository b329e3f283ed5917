/*
 * Turns the horses of a family into cell texts, sort keys and the count and note lines around the
 * list. FamilyColumns holds the kinds of column in display order; a column number is first
 * translated to its kind by At, so texts, alignment and sorting follow the same layout. Sorting
 * uses separate keys, not the displayed texts, so that figures order as numbers and blanks have a
 * fixed place. The free functions below build the summary lines from the same horse data.
 */
#include "dialogs/family_lines.h"

#include "shell/sjis.h"

namespace {

// Indexed by the category's value, 0 to 2; Text checks that range before it looks here.
const char* const kCategoryText[] = {"種牡馬", "繁殖牝馬", "現役馬"};

// Counts whole branches: two horses, one of them with three offspring, give (1 + 3) + (1 + 0) = 5.
int CountNodes(const std::vector<zelkova::FamilyNode>& nodes) {
  int n = 0;
  for (const zelkova::FamilyNode& node : nodes) n += 1 + CountNodes(node.offspring);
  return n;
}

// A race figure as it sorts: a horse the race-record files do not hold
// before every 0.
int FigureKey(const zelkova::FamilyHorse& h, uint8_t value) { return h.race.found ? value : -1; }

}  // namespace

// The full-sibling column goes in before the other parent, so the later columns shift by one: 出走
// is column 4 without it and column 5 with it. Code that needs a certain column should therefore
// ask Of and not assume a number.
FamilyColumns::FamilyColumns(bool full, bool otherIsDam) : m_bOtherIsDam(otherIsDam) {
  using C = FamilyColumn;
  m_columns = {C::kName, C::kYear, C::kCategory};
  if (full) m_columns.push_back(C::kFull);
  m_columns.insert(m_columns.end(), {C::kOtherParent, C::kStarts, C::kWins, C::kGraded});
}

FamilyColumn FamilyColumns::At(int c) const {
  // A number out of range is treated as the name column, so callers get a usable kind and no read
  // past the vector.
  return c >= 0 && c < Count() ? m_columns[size_t(c)] : FamilyColumn::kName;
}

int FamilyColumns::Of(FamilyColumn column) const {
  for (int c = 0; c < Count(); ++c)
    if (m_columns[size_t(c)] == column) return c;
  // Happens for 全兄弟 in a layout built without it; the result must be checked before it is used as
  // a column.
  return -1;
}

QString FamilyColumns::Header(int c) const {
  switch (At(c)) {
    case FamilyColumn::kName: return QStringLiteral("馬名");
    case FamilyColumn::kYear: return QStringLiteral("生年");
    case FamilyColumn::kCategory: return QStringLiteral("種別");
    case FamilyColumn::kFull: return QStringLiteral("全兄弟");
    case FamilyColumn::kOtherParent: return m_bOtherIsDam ? QStringLiteral("母") : QStringLiteral("父");
    case FamilyColumn::kStarts: return QStringLiteral("出走");
    case FamilyColumn::kWins: return QStringLiteral("勝利");
    case FamilyColumn::kGraded: return QStringLiteral("重賞勝ち");
  }
  return QString();
}

QString FamilyColumns::Text(const zelkova::FamilyHorse& h, int c) const {
  const bool raced = h.race.found;
  switch (At(c)) {
    case FamilyColumn::kName: return FromSjis(h.name, SjisText::kFromFiles);
    // Year 0 is shown as blank, though it still sorts as 0, before the known years.
    case FamilyColumn::kYear: return h.year ? QString::number(h.year) : QString();
    case FamilyColumn::kCategory:
      return h.category >= 0 && h.category <= 2 ? QString::fromUtf8(kCategoryText[h.category])
                                                : QString();
    case FamilyColumn::kFull: return h.full ? QStringLiteral("○") : QString();
    case FamilyColumn::kOtherParent:
      return FromSjis(m_bOtherIsDam ? h.dam.name : h.sire.name, SjisText::kFromFiles);
    // Blank where the race-record files do not hold the horse.
    case FamilyColumn::kStarts: return raced ? QString::number(h.race.starts) : QString();
    case FamilyColumn::kWins: return raced ? QString::number(h.race.wins) : QString();
    case FamilyColumn::kGraded: return raced ? QString::number(h.race.gradedWins) : QString();
  }
  return QString();
}

bool FamilyColumns::IsNumber(int c) const {
  switch (At(c)) {
    case FamilyColumn::kYear:
    case FamilyColumn::kStarts:
    case FamilyColumn::kWins:
    case FamilyColumn::kGraded: return true;
    default: return false;
  }
}

// Tells which key a column sorts by: TextKey where this is true, NumberKey otherwise, which gives
// only 0 for these two columns.
bool FamilyColumns::OrdersByText(int c) const {
  return At(c) == FamilyColumn::kName || At(c) == FamilyColumn::kOtherParent;
}

// Returns a reference into `h`, so the key lives only as long as the horse. The bytes are compared
// as stored, without the conversion Text makes for display.
const std::string& FamilyColumns::TextKey(const zelkova::FamilyHorse& h, int c) const {
  if (At(c) == FamilyColumn::kOtherParent) return m_bOtherIsDam ? h.dam.name : h.sire.name;
  return h.name;
}

int32_t FamilyColumns::NumberKey(const zelkova::FamilyHorse& h, int c) const {
  switch (At(c)) {
    case FamilyColumn::kYear: return h.year;
    case FamilyColumn::kCategory: return int32_t(h.category);
    case FamilyColumn::kFull: return h.full;
    case FamilyColumn::kStarts: return FigureKey(h, h.race.starts);
    case FamilyColumn::kWins: return FigureKey(h, h.race.wins);
    case FamilyColumn::kGraded: return FigureKey(h, h.race.gradedWins);
    case FamilyColumn::kName:
    case FamilyColumn::kOtherParent: break;
  }
  return 0;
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
  // `full` is a flag, so each full sibling adds 1 and each half sibling 0.
  for (const zelkova::FamilyHorse& h : siblings) full += h.full;
  return QStringLiteral("兄弟 %1頭 (全兄弟 %2頭) 出走 %3頭 勝ち上がり %4頭")
      .arg(n.horses)
      .arg(full)
      .arg(n.starters)
      .arg(n.winners);
}

QString FamilyCountText(const zelkova::FemaleFamily& family) {
  std::vector<zelkova::FamilyHorse> offspring;
  // Only the mare's own offspring go into the first counts; the later generations enter through
  // CountNodes alone. With 5 offspring and 7 horses below them, the line starts with 産駒 5頭 and its
  // bracket says 12頭.
  for (const zelkova::FamilyNode& node : family.offspring) offspring.push_back(node.horse);
  return OffspringCountText(offspring) +
         QStringLiteral(" (%1代で %2頭)").arg(family.depth).arg(CountNodes(family.offspring));
}

QString UnopenedFilesText(const std::vector<std::string>& files) {
  // With no unopened files the note is empty, without even its heading.
  if (files.empty()) return QString();
  QStringList names;
  for (const std::string& file : files) names << FromSjis(file, SjisText::kFromFiles);
  return QStringLiteral("開けない成績ファイル: ") + names.join(QLatin1Char(' '));
}
