/*
 * Shows one run of AnalysePedigree as two lists and two coefficient lines. The constructor builds
 * the controls and models, connects the depth chooser and asks ShowGenerations for the first
 * depth; a later choice in the chooser reaches the same method by signal. ShowGenerations takes
 * the document's pedigree when it is deep enough, otherwise a local one built for the call, and
 * hands it to Fill, which replaces the rows and records the depth in m_nGenerations. SelectDepth
 * then brings the chooser in line without raising its signal again.
 */
#include "dialogs/analysis_dlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/ancestor_graph.h"
#include "analysis/inbreeding.h"
#include "analysis/pedigree_analysis.h"
#include "database/pedigree_doc.h"
#include "dialogs/raised_frame.h"
#include "resources/analysis_dialog_template.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg124;

// The dialog's own texts.
namespace text {
const char kTitle[] = " の血統分析";
const char kDepth[] = "%1代";
const char kDepthTip[] = "分析する世代数（5代〜12代）。父母が1代です";
// The columns, the long S/D form last.
const char* const kCrossHeaders[] = {"祖先", "血量", "内包", "クロス"};
// One tip per header, in the same order. Adjacent literals join into one string and only the
// commas part the tips; a lost comma shortens the array, and SetHeaders, which wants both arrays
// of one length, no longer compiles.
const char* const kCrossTips[] = {
    "この世代数の中に二度以上現れる祖先。(f) は牝馬です（同じ名の牡馬と牝馬は別の馬）",
    "現れるたびの血量 1/2^世代（4代 6.25%、5代 3.125%）を切り捨てずに合計したもの。"
    "血量の多い順に並べます",
    "父内包: すべての出現が父の血統の中にあり、父自身が持つクロスで、この配合が作ったもの"
    "ではありません。母内包: すべての出現が母の血統の中にあるもの",
    "現れる世代と側: S は父側、D は母側。父側を先に、それぞれ世代の若い順に並べます"
    "（例: 4S×3D。同じ側だけなら 5S×5S）",
};
const char* const kCountHeaders[] = {"世代", "既知", "充足率", "異なる祖先", "祖先の重複"};
const char* const kCountTips[] = {
    "父母を1代とした世代",
    "この世代の 2^世代 の枠のうち、馬のわかっている枠の数 / 枠の数（未登録と読めない"
    "レコードは不明）",
    "馬のわかっている枠の、この世代の枠に対する割合",
    "馬のわかっている枠にいる、異なる馬の数",
    "馬のわかっている枠のうち、同じ世代の別の枠と同じ馬である割合（祖先の損失: "
    "1 − 異なる祖先 ÷ 既知）",
};
// By this formula an ancestor at generation 4 on one side and 3 on the other adds (1/2)^(4+3-1) =
// 1/64, or 1.5625%.
const char kCoefficientTip[] =
    "ライトの式: 父側に現れる共通祖先（g1代）と母側に現れる同じ祖先（g2代）の組ごとに "
    "(1/2)^(g1+g2−1) を足します。父から祖先を経て母へ戻る経路が同じ馬を二度通る組は"
    "数えません。共通祖先自身の近交は数えません";
// The same 4 and 3 pair with F_A = 0.25 adds 1/64 × 1.25 = 1.953125%.
const char kAncestorCoefficientTip[] =
    "共通祖先 A 自身の近交係数 F_A も数えた係数（父と母の近縁係数）: 経路ごとに "
    "(1/2)^(g1+g2−1)×(1+F_A) を足します。F_A は、この世代数の血統表にいる馬と、"
    "その馬がどこかの枠に示す両親から求めます";
}  // namespace text

// Fill indexes both the row and kCrossTips with these, so their order must stay that of
// kCrossHeaders and kCrossTips.
enum CrossColumn { kName, kShare, kSource, kSides };

// The Japanese literals here are decoded as UTF-8, while the analysis functions return Shift-JIS,
// which goes through Program.
QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Program(const std::string& sjis) { return FromSjis(sjis, SjisText::kProgram); }

// The share as the sum of its generations: "2代 25.00% + 3代 12.50% = 37.50%".
QString ShareSum(const zelkova::AnalysedCross& cross) {
  // Both sides are merged in a copy and sorted, so that equal generations lie together and the
  // loop can step over a whole group at once.
  std::vector<int> generations = cross.m_aSireSide;
  generations.insert(generations.end(), cross.m_aDamSide.begin(), cross.m_aDamSide.end());
  std::sort(generations.begin(), generations.end());
  QStringList terms;
  for (size_t k = 0; k < generations.size();) {
    const int g = generations[k];
    const size_t count = size_t(std::count(generations.begin(), generations.end(), g));
    // Shares are integers in units of 1/2^kShareShift, so one appearance at generation g is 1 <<
    // (kShareShift - g) and nothing is rounded; g must not exceed kShareShift. Two appearances at
    // generation 4 make 2/16, shown as "4代×2 12.50%".
    const uint64_t share = uint64_t(count) << (zelkova::kShareShift - g);
    terms << QString::fromUtf8(text::kDepth).arg(g) +
                 (count > 1 ? QStringLiteral("×%1").arg(count) : QString()) + QLatin1Char(' ') +
                 Program(zelkova::ExactPercentText(share, zelkova::kShareShift)) + QLatin1Char('%');
    k += count;
  }
  return terms.join(QStringLiteral(" + ")) + QStringLiteral(" = ") +
         Program(zelkova::ExactPercentText(cross.m_nShare, zelkova::kShareShift)) +
         QLatin1Char('%');
}

// The item has no owner until it is appended to a model, which then deletes it. Items are editable
// by default, so that is turned off here.
QStandardItem* Cell(const QString& shown, const QString& tip, bool right = false) {
  auto* item = new QStandardItem(shown);
  item->setEditable(false);
  item->setToolTip(tip);
  if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Gives `model` its column headers, each with its tooltip.
template <size_t N>
void SetHeaders(QStandardItemModel* model, const char* const (&headers)[N],
                const char* const (&tips)[N]) {
  // The columns must exist first: setHeaderData refuses a section beyond the column count.
  model->setColumnCount(int(N));
  for (size_t c = 0; c < N; ++c) {
    model->setHeaderData(int(c), Qt::Horizontal, Utf8(headers[c]));
    model->setHeaderData(int(c), Qt::Horizontal, Utf8(tips[c]), Qt::ToolTipRole);
  }
}

// A list of lines in columns, each as wide as its texts.
void SetUpList(QTreeView* view, QStandardItemModel* model) {
  view->setModel(model);
  // A tree view stretches its last column by default, which would override the width fitted to the
  // texts.
  view->header()->setStretchLastSection(false);
  view->header()->setSectionsMovable(false);
}

}  // namespace

CAnalysisDlg::CAnalysisDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  m_controls = res::BuildDialog(*this, res::AnalysisDialogTemplate());

  m_pCrosses = new QStandardItemModel(this);
  SetHeaders(m_pCrosses, text::kCrossHeaders, text::kCrossTips);
  SetUpList(Crosses(), m_pCrosses);
  m_pGenerations = new QStandardItemModel(this);
  SetHeaders(m_pGenerations, text::kCountHeaders, text::kCountTips);
  SetUpList(GenerationCounts(), m_pGenerations);
  m_controls.Get<QLabel>(ids::kCoefficient)->setToolTip(Utf8(text::kCoefficientTip));
  m_controls.Get<QLabel>(ids::kAncestorCoefficient)
      ->setToolTip(Utf8(text::kAncestorCoefficientTip));

  auto* depth = m_controls.Get<QComboBox>(ids::kDepth);
  // Each entry carries its generation as item data, so the rest of the code works with depths and
  // never with list indexes.
  for (int g = zelkova::kMinAnalysisGenerations; g <= zelkova::kMaxAnalysisGenerations; ++g)
    depth->addItem(QString::fromUtf8(text::kDepth).arg(g), g);
  depth->setToolTip(Utf8(text::kDepthTip));
  m_controls.Get<QLabel>(ids::kDepthLabel)->setBuddy(depth);
  // Connected after the entries are in: the first entry added to an empty combo box becomes
  // current and emits this signal, which would run an analysis at the minimum depth for nothing.
  connect(depth, &QComboBox::currentIndexChanged, this,
          [this, depth](int index) { ShowGenerations(depth->itemData(index).toInt()); });
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);

  m_controls.Get<QLabel>(ids::kTitle)
      ->setText(FromSjis(doc.Shown().SubjectName(), SjisText::kFromFiles) + Utf8(text::kTitle));
  PlaceDialog(this);
  // Without the record files the message has been shown: the chart's own
  // generations are analysed instead.
  if (!ShowGenerations(kFirstGenerations)) {
    // A chart of fewer generations than the minimum is still analysed at the minimum, so that the
    // depth is one the chooser offers.
    Fill(doc.Shown(), std::max(doc.Shown().m_nGenerations, zelkova::kMinAnalysisGenerations));
    // The failed call selected depth 0, which no entry has, and so left the chooser blank; Fill
    // has since set m_nGenerations.
    SelectDepth(m_nGenerations);
  }
  Crosses()->setFocus();
}

QTreeView* CAnalysisDlg::Crosses() const { return m_controls.Get<QTreeView>(ids::kCrosses); }
QTreeView* CAnalysisDlg::GenerationCounts() const {
  return m_controls.Get<QTreeView>(ids::kGenerations);
}

bool CAnalysisDlg::ShowGenerations(int generations) {
  generations =
      std::clamp(generations, zelkova::kMinAnalysisGenerations, zelkova::kMaxAnalysisGenerations);
  const zelkova::Pedigree& shown = m_pDoc->Shown();
  const std::optional<zelkova::PedigreeSubject> subject = m_pDoc->ShownSubject();
  // A deeper pedigree serves a smaller depth, since Fill passes the depth on: a chart of 9
  // generations answers 5 to 9 without opening files, and 10 needs a build.
  if (shown.m_nGenerations >= generations) {
    Fill(shown, generations);
  } else {
    // Lives only for this call, so Fill must leave nothing in the models that points into it; the
    // cells hold strings of their own.
    zelkova::Pedigree deep;
    if (!subject || !m_pDoc->BuildPedigree(*subject, generations, &deep)) {
      // The user's choice already stands in the chooser, so it is put back to the depth still
      // shown in the lists.
      SelectDepth(m_nGenerations);
      return false;
    }
    Fill(deep, generations);
  }
  SelectDepth(generations);
  return true;
}

void CAnalysisDlg::SelectDepth(int generations) {
  auto* depth = m_controls.Get<QComboBox>(ids::kDepth);
  // Without the blocker, setCurrentIndex would emit currentIndexChanged and enter ShowGenerations
  // again from within itself, repeating the analysis.
  const QSignalBlocker quiet(depth);
  depth->setCurrentIndex(depth->findData(generations));
}

void CAnalysisDlg::Fill(const zelkova::Pedigree& pedigree, int generations) {
  const zelkova::PedigreeAnalysis analysis = zelkova::AnalysePedigree(pedigree, generations);
  // Set here and not by the callers, so that the constructor's fallback records its depth too.
  m_nGenerations = generations;
  // Removing the rows deletes their items but keeps the column headers and tooltips, which clear()
  // would drop.
  m_pCrosses->setRowCount(0);
  for (const zelkova::AnalysedCross& cross : analysis.m_aCross) {
    const QString name = FromSjis(cross.m_strName, SjisText::kFromFiles) +
                         (cross.m_bMale ? QString() : QStringLiteral("(f)"));
    // Starts as four null pointers; each CrossColumn value must be filled before the row is
    // appended.
    QList<QStandardItem*> row(4);
    row[kName] = Cell(name, Utf8(text::kCrossTips[kName]));
    row[kShare] = Cell(
        Program(zelkova::ExactPercentText(cross.m_nShare, zelkova::kShareShift)) + QLatin1Char('%'),
        ShareSum(cross), true);
    row[kSource] =
        Cell(Program(zelkova::CrossSourceText(cross.m_nSource)), Utf8(text::kCrossTips[kSource]));
    row[kSides] = Cell(Program(zelkova::SideFormText(cross)), Utf8(text::kCrossTips[kSides]));
    m_pCrosses->appendRow(row);
  }
  m_controls.Get<QLabel>(ids::kCoefficient)
      ->setText(Program(
          zelkova::CoefficientLine(analysis.m_nCoefficient, generations, zelkova::kPathShift)));
  m_controls.Get<QLabel>(ids::kAncestorCoefficient)
      ->setText(
          Program(zelkova::AncestorCoefficientLine(analysis.m_dAncestorCoefficient, generations)));
  m_pGenerations->setRowCount(0);
  for (const zelkova::GenerationCount& count : analysis.m_aGeneration) {
    // The cells follow kCountHeaders by position. With 6 of the 8 places of generation 3 known,
    // the row begins "3代", "6/8".
    m_pGenerations->appendRow(
        {Cell(QString::fromUtf8(text::kDepth).arg(count.m_nGeneration), Utf8(text::kCountTips[0]),
              true),
         Cell(QStringLiteral("%1/%2").arg(count.m_nKnown).arg(count.m_nPlaces),
              Utf8(text::kCountTips[1]), true),
         Cell(Program(zelkova::KnownPercentText(count)) + QLatin1Char('%'),
              Utf8(text::kCountTips[2]), true),
         Cell(QString::number(count.m_nDistinct), Utf8(text::kCountTips[3]), true),
         Cell(Program(zelkova::LossPercentText(count)) + QLatin1Char('%'),
              Utf8(text::kCountTips[4]), true)});
  }
  // Column widths do not follow new texts by themselves, so they are fitted again after each fill.
  for (QTreeView* list : {Crosses(), GenerationCounts()})
    for (int c = 0; c < list->model()->columnCount(); ++c) list->resizeColumnToContents(c);
}

void CAnalysisDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawRaisedFrame(painter, size());
}
