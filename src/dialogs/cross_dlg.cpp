#include "dialogs/cross_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "database/pedigree_doc.h"
#include "dialogs/raised_frame.h"
#include "dialogs/tab_stop_delegate.h"
#include "resources/cross_dialog_template.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg117;

constexpr int kSixGenerations = 6;
constexpr int kNameBytes = 25;  // the name field of a cross line

// " - Cross List 0%以上"
const char kTitleSuffix[] = " - Cross List 0%\x88\xC8\x8F\xE3";

// A table line as shown: the name field holds bytes from files; the last
// tab, which the table puts before the figures, and the figures are its own.
QString TableLineText(const std::string& line) {
  const size_t tab = line.rfind('\t');
  if (tab == std::string::npos) return FromSjis(line, SjisText::kFromFiles);
  return FromSjis(line.substr(0, tab), SjisText::kFromFiles) + QLatin1Char('\t') +
         FromSjis(line.substr(tab + 1), SjisText::kProgram);
}

}  // namespace

CCrossDlg::CCrossDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  m_controls = res::BuildDialog(*this, res::CrossDialogTemplate());
  m_pTabs = new CTabStopDelegate(this);
  m_controls.Get<QListWidget>(ids::kCrossList)->setItemDelegate(m_pTabs);
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);
  connect(m_controls.Get<QPushButton>(ids::kSixGenerations), &QPushButton::clicked, this,
          &CCrossDlg::OnSixGenerations);

  DoDataExchange(false);
  PlaceDialog(this);
  m_strTitle = doc.Shown().SubjectName() + kTitleSuffix;
  FillList(doc.Shown());
}

void CCrossDlg::DoDataExchange(bool save) {
  auto* title = m_controls.Get<QLabel>(ids::kTitle);
  if (save) {
    m_strTitle = ToSjis(title->text());
  } else {
    title->setText(FromSjis(m_strTitle, SjisText::kProgram));
  }
}

void CCrossDlg::FillList(const zelkova::Pedigree& pedigree) {
  auto* list = m_controls.Get<QListWidget>(ids::kCrossList);
  list->clear();
  const int generations = pedigree.m_nGenerations;
  QStringList lines;
  const zelkova::CrossList crosses = zelkova::CrossesOf(pedigree, generations);
  for (const std::string& line : zelkova::CrossTableLines(crosses)) lines << TableLineText(line);
  // The year column starts past the widest name (25 bytes at most).
  m_pTabs->SetTabStop(TabStopForLines(list->font(), lines, kNameBytes));
  list->addItems(lines);
  m_controls.Get<QLabel>(ids::kCoefficient)
      ->setText(FromSjis(zelkova::CoefficientLine(zelkova::CoefficientOf(pedigree, generations),
                                                  generations),
                         SjisText::kProgram));
  DoDataExchange(false);
}

void CCrossDlg::OnSixGenerations() {
  if (m_nSixGen == 1) return;
  const std::optional<zelkova::PedigreeSubject> shown = m_pDoc->ShownSubject();
  zelkova::Pedigree six;
  // Without the record files the message has been shown; the list stays.
  if (!shown || !m_pDoc->BuildPedigree(*shown, kSixGenerations, &six)) return;
  FillList(six);
  m_nSixGen = 1;
}

void CCrossDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawRaisedFrame(painter, size());
}
