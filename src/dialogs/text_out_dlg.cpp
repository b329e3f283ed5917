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

constexpr int kFirstDataModeGenerations = 3;  // DataMode 0 = three generations

}  // namespace

CTextOutDlg::CTextOutDlg(const std::string& name, zelkova::CPedigreeDoc& doc,
                         zelkova::HorseCategory category, uint32_t pos, QWidget* parent)
    : QDialog(parent),
      m_strName(name),
      m_pDoc(&doc),
      m_nCategory(category),
      m_nPos(pos) {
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
    name->setText(FromSjis(m_strName));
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
  const int append = ReadAppend(doc.Profile());
  int written = 0;
  std::string fileName;
  const zelkova::PedigreeSubject subject{m_nCategory, m_nPos};
  const bool built = doc.BuildAndRestore(subject, generations, [&doc, append, &written, &fileName] {
    if (!zelkova::PedigreeTextFileName(doc, append, &fileName)) fileName.clear();
    written = doc.WritePedigreeText(append);
    if (written == 0) doc.ReportBadDirectory();
  });
  if (!built) return;  // the message has been shown; stay open
  if (written != 1) return;
  m_strWrittenFile = QString::fromStdString(zelkova::JoinPath(doc.m_strTxtDir, fileName));
  QDialog::accept();
}
