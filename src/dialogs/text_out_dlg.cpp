/*
 * Writes the pedigree of one stored subject to a text file when OK is pressed. OK reads the
 * settings from the document's profile, builds a separate pedigree, derives the file name and
 * writes into the document's text directory. A failed build or write returns early and leaves the
 * dialog open. The settings dialog works on the same profile, which is how its changes reach the
 * next OK.
 */
#include "dialogs/text_out_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "analysis/text_output.h"
#include "database/pedigree_doc.h"
#include "platform/paths.h"
#include "dialogs/dialog_exchange.h"
#include "dialogs/text_out_env_dlg.h"
#include "resources/text_out_dialog_template.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg113;

// Added to the stored mode: mode 2 gives 2 + 3 = 5 generations.
constexpr int kFirstDataModeGenerations = 3;  // DataMode 0 = three generations

}  // namespace

// The public category and position are copies; accept builds from m_subject, so changing them
// later does not change the output.
CTextOutDlg::CTextOutDlg(const std::string& name, zelkova::CPedigreeDoc& doc,
                         const zelkova::PedigreeSubject& subject, QWidget* parent)
    : QDialog(parent),
      m_strName(name),
      m_pDoc(&doc),
      m_nCategory(subject.category),
      m_nPos(subject.pos),
      m_subject(subject) {
  const res::DialogTemplate& tmpl = res::TextOutDialogTemplate();
  m_controls = res::BuildDialog(*this, tmpl);
  dlgx::MoveToTemplatePosition(this, tmpl, m_controls.baseUnits);
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &CTextOutDlg::accept);
  connect(m_controls.Get<QPushButton>(2), &QPushButton::clicked, this, &QDialog::reject);
  connect(m_controls.Get<QPushButton>(ids::kSettings), &QPushButton::clicked, this,
          &CTextOutDlg::OnSettings);
  DoDataExchange(false);
}

void CTextOutDlg::DoDataExchange(bool save) {
  auto* name = m_controls.Get<QLabel>(ids::kHorseName);
  if (save) {
    m_strName = ToSjis(name->text());
  } else {
    name->setText(FromSjis(m_strName, SjisText::kProgram));
  }
}

void CTextOutDlg::OnSettings() {
  CTextOutEnvDlg settings(m_pDoc->Profile(), m_pDoc->Notifier(), dlgx::OwnerWindow(this));
  settings.exec();
}

void CTextOutDlg::accept() {
  zelkova::CPedigreeDoc& doc = *m_pDoc;
  // The settings are read now, so a change made through 設定 applies at once.
  const int generations = ReadDataMode(doc.Profile()) + kFirstDataModeGenerations;
  const bool append = ReadAppend(doc.Profile()) != 0;
  zelkova::Pedigree pedigree;
  if (!doc.BuildPedigree(m_subject, generations, &pedigree)) return;  // the message has been shown
  const std::string& txtDir = doc.Directories().m_strTxtDir;
  std::string fileName;
  // The name is derived apart from the write, so both calls must get the same pedigree, profile
  // and append flag for the recorded path to fit.
  if (!zelkova::PedigreeTextFileName(pedigree, doc.Profile(), append, &fileName)) fileName.clear();
  if (zelkova::WritePedigreeText(pedigree, doc.Profile(), txtDir, append) == 0) {
    doc.ReportBadDirectory();
    return;
  }
  // Set only after a successful write, so a failed attempt keeps the path of the previous one.
  m_strWrittenFile = QString::fromStdString(zelkova::JoinPath(txtDir, fileName));
  QDialog::accept();
}
