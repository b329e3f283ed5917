/*
 * Edits a list of stallions and their tints, held in m_aSire; the list widget only mirrors it.
 * Each edit changes m_aSire, clears m_bStarting and calls ShowSires, which rebuilds the widget and
 * selects a row, so that row n of the widget is element n of the vector. Horses come from the name
 * search through OnAdd, tints from the palette through OnTint. Nothing is stored here: the caller
 * reads the result from Sires().
 */
#include "dialogs/line_colours_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "database/horse_category.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"
#include "database/sire_lines.h"
#include "dialogs/busy_cursor.h"
#include "dialogs/candidate_model.h"
#include "dialogs/horse_lookup.h"
#include "platform/notifier.h"
#include "resources/line_colours_template.h"
#include "resources/strings.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"
#include "view/line_palette.h"

namespace {

namespace ids = res::dlg123;

// A square of `rgb` with a dark edge, `side` pixels, for the list and the
// palette.
QIcon Swatch(QRgb rgb, int side, qreal ratio) {
  // The pixmap is sized in device pixels but painted in logical ones: side 16 at ratio 2 gives 32
  // by 32 pixels, drawn on as 16 by 16.
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(QColor(rgb));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // An outline reaches one pixel beyond the width given, so side - 1 keeps the right and bottom
  // edges inside the square.
  painter.drawRect(0, 0, side - 1, side - 1);
  return QIcon(pixmap);
}

// The tints of the lines, 0xRRGGBB.
std::vector<uint32_t> TintsOf(const std::vector<zelkova::LineSire>& sires) {
  std::vector<uint32_t> tints;
  for (const zelkova::LineSire& s : sires) tints.push_back(s.rgb);
  return tints;
}

}  // namespace

CLineColoursDlg::CLineColoursDlg(zelkova::CPedigreeDoc& doc, std::vector<zelkova::LineSire> sires,
                                 QWidget* parent)
    : QDialog(parent), m_pDoc(&doc), m_aSire(std::move(sires)) {
  m_controls = res::BuildDialog(*this, res::LineColoursTemplate());
  m_pLookup = new CHorseLookup(doc, m_controls.Get<QLineEdit>(ids::kName),
                               m_controls.Get<QListView>(ids::kCandidates),
                               m_controls.Get<QLabel>(ids::kDetail), this);
  // There is no category to choose in this dialog; typing searches stallions only, as FindExact
  // does in OnAdd.
  m_pLookup->SetCategorySource([] { return int(zelkova::kStallion); });
  connect(m_pLookup, &CHorseLookup::Chosen, this, &CLineColoursDlg::OnAdd);
  connect(m_controls.Get<QPushButton>(ids::kAdd), &QPushButton::clicked, this, &CLineColoursDlg::OnAdd);
  connect(m_controls.Get<QPushButton>(ids::kRemove), &QPushButton::clicked, this,
          &CLineColoursDlg::OnRemove);
  connect(m_controls.Get<QPushButton>(ids::kUp), &QPushButton::clicked, this, [this] { OnMove(-1); });
  connect(m_controls.Get<QPushButton>(ids::kDown), &QPushButton::clicked, this, [this] { OnMove(1); });
  connect(m_controls.Get<QPushButton>(zelkova::IDOK), &QPushButton::clicked, this, &QDialog::accept);
  connect(m_controls.Get<QPushButton>(zelkova::IDCANCEL), &QPushButton::clicked, this,
          &QDialog::reject);

  // The palette: one square a tint, its number as its tooltip.
  auto* palette = m_controls.Get<QListWidget>(ids::kPalette);
  palette->setAccessibleName(QString::fromUtf8("色"));
  // Two thirds of the text height, but at least 8: a height of 21 gives 14, a height of 9 would
  // give 6 and is raised to 8.
  const int side = std::max(8, fontMetrics().height() * 2 / 3);
  palette->setViewMode(QListView::IconMode);
  palette->setFlow(QListView::LeftToRight);
  palette->setWrapping(true);
  palette->setResizeMode(QListView::Adjust);
  palette->setMovement(QListView::Static);
  palette->setIconSize(QSize(side, side));
  palette->setGridSize(QSize(side + 6, side + 6));
  palette->setUniformItemSizes(true);
  // Item k shows tint k of LinePalette, and OnTint uses the palette's row as that index, so
  // nothing else may be put in this list.
  for (size_t k = 0; k < chart::LinePalette().size(); ++k) {
    auto* item = new QListWidgetItem(Swatch(chart::LinePalette()[k], side, devicePixelRatioF()),
                                     QString(), palette);
    item->setToolTip(QString::fromUtf8("色 %1").arg(k + 1));
  }
  // A click counts even on the tint that is already current, which a change of row would not
  // report; activation serves the keyboard. Where one gesture sends both signals, the second call
  // merely sets the same tint again.
  connect(palette, &QListWidget::itemClicked, this, &CLineColoursDlg::OnTint);
  connect(palette, &QListWidget::itemActivated, this, &CLineColoursDlg::OnTint);
  auto* lines = m_controls.Get<QListWidget>(ids::kLines);
  lines->setIconSize(QSize(fontMetrics().height(), fontMetrics().height()));
  connect(lines, &QListWidget::currentRowChanged, this, [this] { ShowNote(); });

  // An empty list: the starting list of the database, offered.
  if (m_aSire.empty()) {
    std::vector<zelkova::LineSireCount> starting;
    {
      // The inner block limits the busy cursor to the database read.
      const CBusyCursor busy;
      doc.SuggestLineSires(kStartingLines, &starting);
    }
    for (const zelkova::LineSireCount& head : starting) {
      // Heads without a name are left out, so fewer than kStartingLines lines may be offered; if
      // none remains, m_bStarting stays false.
      if (head.name.empty()) continue;
      // TintsOf is taken anew for each line, so the tints already given out count as used. The
      // mask keeps the low 24 bits: 0xFF4080C0 is stored as 0x4080C0.
      m_aSire.push_back({head.pos, chart::NextLineTint(TintsOf(m_aSire)) & 0xFFFFFF, head.name});
    }
    m_bStarting = !m_aSire.empty();
  }
  ShowSires(m_aSire.empty() ? -1 : 0);
  PlaceDialog(this);
  m_controls.Get<QLineEdit>(ids::kName)->setFocus();
}

CLineColoursDlg::~CLineColoursDlg() = default;

// Rebuilds the widget from m_aSire and makes `select` the current row, -1 for none. Call it after
// every change of m_aSire, or the rows and the elements no longer match.
void CLineColoursDlg::ShowSires(int select) {
  auto* lines = m_controls.Get<QListWidget>(ids::kLines);
  const int side = lines->iconSize().height();
  // Clearing and selecting would each emit currentRowChanged and run ShowNote on a half-built
  // list; it is called once at the end instead.
  const QSignalBlocker quiet(lines);
  lines->clear();
  // The OR with opaque black puts back the alpha byte that the stored tint lacks: 0x4080C0 becomes
  // 0xFF4080C0.
  for (const zelkova::LineSire& s : m_aSire)
    new QListWidgetItem(Swatch(qRgb(0, 0, 0) | s.rgb, side, devicePixelRatioF()),
                        FromSjis(s.name, SjisText::kFromFiles), lines);
  lines->setCurrentRow(select);
  ShowNote();
}

void CLineColoursDlg::ShowNote() {
  // The buttons as the selected line allows.
  const int select = SelectedLine();
  // Of three lines, row 0 can only go down, row 2 only up and row 1 both ways. With none selected
  // (-1) all three buttons are off.
  m_controls.Get<QPushButton>(ids::kRemove)->setEnabled(select >= 0);
  m_controls.Get<QPushButton>(ids::kUp)->setEnabled(select > 0);
  m_controls.Get<QPushButton>(ids::kDown)->setEnabled(select >= 0 &&
                                                      select + 1 < int(m_aSire.size()));
  m_controls.Get<QLabel>(ids::kNote)->setText(
      m_bStarting ? res::LoadString(res::kIdsLinesStarting)
                  : res::LoadString(res::kIdsLinesCount)
                        .arg(m_aSire.size())
                        .arg(zelkova::kMaxLineSires));
}

// The current row if it is an element of m_aSire, else -1, so a result of 0 or more can be used as
// an index.
int CLineColoursDlg::SelectedLine() const {
  const int row = m_controls.Get<QListWidget>(ids::kLines)->currentRow();
  return row >= 0 && row < int(m_aSire.size()) ? row : -1;
}

void CLineColoursDlg::Refuse(const QString& why) {
  m_pDoc->Notifier().Beep();
  m_pLookup->ShowFeedback(why);
}

void CLineColoursDlg::OnAdd() {
  // The selected line, or the exact match of the typed name.
  uint32_t pos = 0;
  std::string name;
  // A selected candidate wins over the typed text, which is looked up only when no line is
  // selected.
  const int row = m_pLookup->SelectedRow();
  const std::string typed = m_pLookup->TypedName();
  if (row < 0 && !typed.empty() && !(typed[0] >= 'A' && typed[0] <= 'Z')) {
    // The stored name typed whole: the record's name is the text itself.
    pos = m_pLookup->FindExact(zelkova::kStallion, typed);
    if (pos != 0) name = zelkova::DisplayHorseName(typed);
  } else if (row >= 0) {
    pos = m_pLookup->Model().Position(row);
    name = m_pLookup->Model().Sjis(row);
  }
  // Reached with pos 0 when nothing was typed, when the text begins with a capital, or when no
  // stallion has exactly that name.
  if (pos == 0 || name.empty()) {
    Refuse(res::LoadString(res::kIdsChooseStallion));
    return;
  }
  // Compared by record position, so a stallion counts as listed whether it was found by its typed
  // name or by its line. This comes before the limit, so a full list still reports a duplicate as
  // one.
  if (std::any_of(m_aSire.begin(), m_aSire.end(),
                  [pos](const zelkova::LineSire& s) { return s.pos == pos; })) {
    Refuse(res::LoadString(res::kIdsLinesListed).arg(FromSjis(name, SjisText::kFromFiles)));
    return;
  }
  // Not a test for equality, since the list given to the constructor is not cut to the limit.
  if (m_aSire.size() >= zelkova::kMaxLineSires) {
    Refuse(res::LoadString(res::kIdsLinesFull).arg(zelkova::kMaxLineSires));
    return;
  }
  m_aSire.push_back({pos, chart::NextLineTint(TintsOf(m_aSire)) & 0xFFFFFF, name});
  m_bStarting = false;
  ShowSires(int(m_aSire.size()) - 1);
}

void CLineColoursDlg::OnRemove() {
  const int select = SelectedLine();
  if (select < 0) return;
  m_aSire.erase(m_aSire.begin() + select);
  m_bStarting = false;
  // Selects the line that moved into the gap, or the new last one. Of three lines, removing row 1
  // selects row 1 and removing row 2 selects min(2, 1) = 1; removing the only line gives min(0,
  // -1) = -1, no selection.
  ShowSires(std::min(select, int(m_aSire.size()) - 1));
}

void CLineColoursDlg::OnMove(int by) {
  const int select = SelectedLine();
  const int to = select + by;
  // `select` needs its own test: with no line selected and by = 1, `to` is 0, which is a valid
  // row.
  if (select < 0 || to < 0 || to >= int(m_aSire.size())) return;
  // Whole elements change places, so each stallion keeps its tint.
  std::swap(m_aSire[size_t(select)], m_aSire[size_t(to)]);
  m_bStarting = false;
  ShowSires(to);
}

void CLineColoursDlg::OnTint() {
  const int select = SelectedLine();
  const int tint = m_controls.Get<QListWidget>(ids::kPalette)->currentRow();
  if (select < 0 || tint < 0 || size_t(tint) >= chart::LinePalette().size()) return;
  // Tints may repeat: a tint picked by hand is not checked against the other lines, unlike the one
  // NextLineTint gives a new line.
  m_aSire[size_t(select)].rgb = chart::LinePalette()[size_t(tint)] & 0xFFFFFF;
  m_bStarting = false;
  ShowSires(select);
}
