#include "dialogs/cross_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "app/place_dialog.h"
#include "app/sjis.h"
#include "database/pedigree_doc.h"
#include "dialogs/raised_frame.h"
#include "resources/dialog_117.h"

namespace {

namespace ids = res::dlg117;

// " - Cross List 0%以上"
const char kTitleSuffix[] = " - Cross List 0%\x88\xC8\x8F\xE3";

}  // namespace

CCrossDlg::CCrossDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  m_controls = res::BuildDialog(*this, res::Dialog117());
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);
  connect(m_controls.Get<QPushButton>(ids::kSixGenerations), &QPushButton::clicked, this,
          &CCrossDlg::OnSixGenerations);

  DoDataExchange(false);
  PlaceDialog(this);
  m_strTitle = (doc.m_aName.empty() ? std::string() : doc.m_aName[0]) + kTitleSuffix;
  FillList();
}

void CCrossDlg::DoDataExchange(bool save) {
  auto* title = m_controls.Get<QLabel>(ids::kTitle);
  if (save) {
    m_strTitle = ToSjis(title->text());
  } else {
    title->setText(FromSjis(m_strTitle));
  }
}

void CCrossDlg::FillList() {
  auto* list = m_controls.Get<QListWidget>(ids::kCrossList);
  list->clear();
  m_pDoc->BuildCrossList();
  for (const std::string& line : zelkova::CrossTableLines(m_pDoc->m_aCross)) {
    list->addItem(FromSjis(line));
  }
  m_pDoc->ClearCrossList();
  m_controls.Get<QLabel>(ids::kCoefficient)
      ->setText(FromSjis(zelkova::CoefficientLine(
          zelkova::InbreedingCoefficient(m_pDoc->m_aDupGroup), m_pDoc->m_nGenerations)));
  DoDataExchange(false);
}

void CCrossDlg::OnSixGenerations() {
  if (m_nSixGen == 1) return;
  zelkova::CPedigreeDoc& doc = *m_pDoc;
  if (doc.m_aPos.empty() || !doc.OpenProFiles()) return;  // the message has been shown
  const uint32_t pos = doc.m_aPos[0];
  for (int generations : {6, 5}) {
    doc.m_nCategory = doc.m_nRootCategory;
    doc.m_nGenerations = static_cast<int16_t>(generations);
    doc.BuildPedigree(pos);
    if (generations == 6) FillList();
    doc.DropLastHistory();
  }
  doc.CloseProFiles();
  m_nSixGen = 1;
}

void CCrossDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawRaisedFrame(painter, size());
}
