/*
 * Runs the family dialogs: a shared base owns the list, its model, the column fitting and the
 * choice of a horse, and the two derived dialogs supply the lines. A fill goes through BeginFill,
 * Add and EndFill on the model, then FinishLines, which sorts, opens the branches and measures the
 * columns. A chosen line ends in Choose, which stores the horse before it accepts the dialog. The
 * female family dialog can be filled again and again, one generation at a time, through the reader
 * it was given.
 */
#include "dialogs/family_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <algorithm>

#include "dialogs/raised_frame.h"
#include "resources/family_dialog_template.h"
#include "shell/freed_memory_soon.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlgfamily;

// The name column keeps room for this many letters at least.
constexpr int kLeastNameChars = 12;

// Indexed by generation, in the same order as the mares of FemaleLine and the radio buttons.
const char* const kMareLabel[3] = {"母", "祖母", "曾祖母"};

QString Title(const std::string& name, const char* what) {
  return FromSjis(name, SjisText::kFromFiles) + QString::fromUtf8(what);
}

}  // namespace

CFamilyDlg::CFamilyDlg(const res::DialogTemplate& tmpl, QWidget* parent) : QDialog(parent) {
  m_controls = res::BuildDialog(*this, tmpl);
  m_pLines = new CFamilyModel(this);
  QTreeView* horses = Horses();
  horses->setModel(m_pLines);
  horses->setExpandsOnDoubleClick(false);  // a double-click moves to the horse
  // Every column as wide as its texts, the figures beside each other.
  horses->header()->setStretchLastSection(false);
  // Both filters are needed: key presses go to the view itself, while the resizes that matter for
  // the columns go to its viewport.
  horses->installEventFilter(this);
  horses->viewport()->installEventFilter(this);
  connect(horses, &QAbstractItemView::doubleClicked, this, &CFamilyDlg::Choose);
  // OK accepts too, but leaves m_chosen empty, so a caller must test Chosen() as well as the
  // result of exec().
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);
  PlaceDialog(this);
}

// The lines go with the dialog, and the list it was given with its command
// just after: their pages go back once the window has shown the chart.
CFamilyDlg::~CFamilyDlg() { ReleaseFreedMemorySoon(); }

QTreeView* CFamilyDlg::Horses() const { return m_controls.Get<QTreeView>(ids::kHorses); }

void CFamilyDlg::FinishLines() {
  QTreeView* horses = Horses();
  QHeaderView* header = horses->header();
  if (m_bFirstLines) {
    // Sorted by 生年 at first; later fills keep the user's column.
    const QSignalBlocker quiet(header);
    // The header's signals are blocked so that setting the indicator starts no sort of its own;
    // the one sort below serves first and later fills alike.
    header->setSortIndicator(m_pLines->Columns().Of(FamilyColumn::kYear), Qt::AscendingOrder);
    m_bFirstLines = false;
  }
  // The section number stays valid between fills because the female family dialog, the only one
  // filled more than once, uses the same columns each time.
  m_pLines->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  // Only a tree has branches: the view keeps every line it expands as a
  // persistent index, which each sort moves one by one.
  if (horses->itemsExpandable()) horses->expandAll();
  // Measured only after the branches are open, since a tree view sizes a column by its visible
  // lines and not by collapsed ones. The widths are stored because FitColumns overwrites the name
  // column's width, from which the full text width could not be read back.
  m_aContentWidth.clear();
  for (int c = 0; c < m_pLines->columnCount(); ++c) {
    horses->resizeColumnToContents(c);
    m_aContentWidth.push_back(header->sectionSize(c));
  }
  FitColumns();
  horses->setCurrentIndex(m_pLines->index(0, 0));
  horses->setFocus();
}

// Works from the stored content widths, not from the current sections, so repeated calls for the
// same viewport give the same result.
void CFamilyDlg::FitColumns() {
  QTreeView* horses = Horses();
  const int count = int(m_aContentWidth.size());
  // The viewport can be resized before the first fill, when no widths have been measured yet.
  if (count == 0) return;
  const int name = m_pLines->Columns().Of(FamilyColumn::kName);
  int others = 0;
  for (int c = 0; c < count; ++c) {
    if (c == name) continue;
    horses->setColumnWidth(c, m_aContentWidth[size_t(c)]);
    others += m_aContentWidth[size_t(c)];
  }
  if (name < 0 || name >= count) return;
  // The name takes the rest, its longest names cut with "…" where it is
  // short of room; a name column narrower than a few letters scrolls
  // instead.
  const int least = std::min(m_aContentWidth[size_t(name)],
                             horses->fontMetrics().averageCharWidth() * kLeastNameChars);
  // With other columns of 300, names needing 260 and letters 8 wide, `least` is min(260, 96) = 96.
  // A viewport of 500 gives the names 200, so the longest are cut; one of 350 would leave 50, so
  // they get 96 and the list scrolls.
  horses->setColumnWidth(name, std::max(least, horses->viewport()->width() - others));
}

void CFamilyDlg::SetTexts(const QString& title, const QString& count, const QString& note) {
  m_controls.Get<QLabel>(ids::kTitle)->setText(title);
  m_controls.Get<QLabel>(ids::kCount)->setText(count);
  auto* noteLabel = m_controls.Get<QLabel>(ids::kNote);
  // The files may be many: the line shows what fits, the tip all of them.
  noteLabel->setText(noteLabel->fontMetrics().elidedText(note, Qt::ElideRight, noteLabel->width()));
  noteLabel->setToolTip(note);
}

void CFamilyDlg::Choose(const QModelIndex& index) {
  m_chosen = m_pLines->HorseAt(index);
  // A line that yields no horse leaves the dialog open, so a choice that closes it always comes
  // with m_chosen set.
  if (m_chosen) accept();
}

bool CFamilyDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Horses()->viewport() && event->type() == QEvent::Resize) FitColumns();
  if (watched == Horses() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QModelIndex current = Horses()->currentIndex();
    // The key is consumed here; passed on, it could reach the dialog's default button and close
    // the dialog without a choice.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
      Choose(current);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CFamilyDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawRaisedFrame(painter, size());
}

// --- 産駒一覧, 兄弟 -------------------------------------------------------------

CFamilyListDlg::CFamilyListDlg(const zelkova::OffspringList& list, QWidget* parent)
    : CFamilyDlg(res::FamilyListDialogTemplate(), parent) {
  setWindowTitle(QStringLiteral("産駒一覧"));
  Fill(list.offspring, FamilyColumns(false, list.parent.category == zelkova::kStallion));
  SetTexts(Title(list.parent.name, " の産駒"), OffspringCountText(list.offspring),
           UnopenedFilesText(list.unopenedFiles));
}

CFamilyListDlg::CFamilyListDlg(const zelkova::SiblingList& list, QWidget* parent)
    : CFamilyDlg(res::FamilyListDialogTemplate(), parent) {
  setWindowTitle(QStringLiteral("兄弟"));
  Fill(list.siblings, FamilyColumns(true, false));
  SetTexts(Title(list.horse.name, " の兄弟"), SiblingCountText(list.siblings),
           UnopenedFilesText(list.unopenedFiles));
}

void CFamilyListDlg::Fill(const std::vector<zelkova::FamilyHorse>& horses,
                          const FamilyColumns& columns) {
  Lines()->BeginFill(columns, font());
  for (const zelkova::FamilyHorse& horse : horses) Lines()->Add(CFamilyModel::kTop, horse);
  Lines()->EndFill();
  FinishLines();
}

// --- 牝系 -------------------------------------------------------------------

CFemaleFamilyDlg::CFemaleFamilyDlg(const std::string& name, uint16_t year, const FemaleLine& line,
                                   Reader read, QWidget* parent)
    : CFamilyDlg(res::FemaleFamilyDialogTemplate(), parent),
      m_strName(name),
      m_nYear(year),
      m_line(line),
      m_read(std::move(read)) {
  Horses()->setRootIsDecorated(true);
  Horses()->setItemsExpandable(true);
  const int radios[3] = {ids::kDam, ids::kGrandDam, ids::kThirdDam};
  for (int g = 0; g < 3; ++g) {
    auto* radio = Controls().Get<QAbstractButton>(radios[g]);
    const std::string& mare = m_line.mares[g].name;
    radio->setText(QString::fromUtf8(kMareLabel[g]) +
                   (mare.empty() ? QString() : QLatin1Char(' ') + FromSjis(mare, SjisText::kFromFiles)));
    // A mare without a name cannot be picked; ShowFamilyOf refuses her as well, for calls that do
    // not come from a click.
    radio->setEnabled(!mare.empty());
  }
  connect(Controls().RadioGroup(ids::kDam), &QButtonGroup::idClicked, this,
          [this](int generation) { ShowFamilyOf(generation); });
}

// Reads first and changes the dialog only after a good read, so a failure leaves the old tree,
// texts and generation together.
bool CFemaleFamilyDlg::ShowFamilyOf(int generation) {
  if (generation < 0 || generation > 2 || m_line.mares[generation].name.empty()) {
    // A click has already moved the radio mark by now, so it is put back on the generation still
    // shown.
    CheckRadio(m_nGeneration);
    return false;
  }
  const zelkova::FemaleFamily family = m_read(m_line.mares[generation]);
  if (family.status != zelkova::FamilyStatus::kOk) {
    CheckRadio(m_nGeneration);
    return false;
  }
  m_nGeneration = generation;
  CheckRadio(generation);
  Lines()->BeginFill(FamilyColumns(false, false), font());
  // The mare is added first because the number of her line is the parent under which her offspring
  // are hung.
  AddNodes(AddLine(CFamilyModel::kTop, family.mare), family.offspring);
  Lines()->EndFill();
  FinishLines();
  SetTexts(Title(family.mare.name, " の牝系"), FamilyCountText(family),
           UnopenedFilesText(family.unopenedFiles));
  return true;
}

// A horse is recognised by name and year together, so a namesake born in another year is not
// marked.
int CFemaleFamilyDlg::AddLine(int parent, const zelkova::FamilyHorse& horse) {
  // The horse whose family this is stands out.
  return Lines()->Add(parent, horse, horse.name == m_strName && horse.year == m_nYear);
}

// Goes depth first: each horse's line is added before its offspring, which need its number as
// their parent. A horse with no offspring ends the recursion.
void CFemaleFamilyDlg::AddNodes(int parent, const std::vector<zelkova::FamilyNode>& nodes) {
  for (const zelkova::FamilyNode& node : nodes) AddNodes(AddLine(parent, node.horse), node.offspring);
}

// Does nothing when the group has no button for `generation`, as with the -1 that stands before
// the first family. Checking a button from code does not emit idClicked, so this cannot start
// another read.
void CFemaleFamilyDlg::CheckRadio(int generation) {
  QButtonGroup* group = Controls().RadioGroup(ids::kDam);
  if (QAbstractButton* button = group->button(generation)) button->setChecked(true);
}
