/*
 * Moves four directory strings between the document, the dialog's members and its edit boxes. The
 * constructor copies them from the document and shows them. An import replaces all four members
 * and shows them again, while a folder choice changes only the edit's text, so the members can lag
 * behind the boxes until OK collects them. OK works in a fixed order: collect with the length
 * checks, test the directories on disk, hand them to the document, close. A failure in either of
 * the first two steps leaves the document untouched.
 */
#include "dialogs/path_dlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "database/path_def.h"
#include "database/pedigree_doc.h"
#include "dialogs/dialog_exchange.h"
#include "platform/notifier.h"
#include "resources/path_dialog_template.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg114;

// Measured on the Shift-JIS text, where a full-width character takes two bytes: 127 of them and
// one half-width character fill the 255.
constexpr int kMaxDirChars = 255;
const QLatin1String kPathDefPattern("[Pp][Aa][Tt][Hh].[Dd][Ee][Ff]");

// Each edit and the "..." button that fills it.
constexpr std::pair<int, int> kFolderButtons[] = {
    {ids::kDataDir, ids::kChooseDataDir},
    {ids::kTxtDir, ids::kChooseTxtDir},
    {ids::kSeisekiDir, ids::kChooseSeisekiDir},
    {ids::kG1Dir, ids::kChooseG1Dir},
};

// Each edit and the label of its row, from top to bottom.
constexpr std::pair<int, const char*> kDirectoryLabels[] = {
    {ids::kDataDir, "DAT PATH"},
    {ids::kTxtDir, "TEXT PATH"},
    {ids::kSeisekiDir, "SEISEKI PATH"},
    {ids::kG1Dir, "G1 PATH"},
};

// The refusals of OK: %1 the row's label, %2 the directory as typed.
const char kNoDirectory[] = "%1 に指定したディレクトリ %2 が見つかりません。";
const char kNotDirectory[] = "%1 に指定した %2 はディレクトリではありません。";
const char kUnreadableDirectory[] = "%1 に指定したディレクトリ %2 を読めません。";

}  // namespace

// Both choosers are static, so one replacement serves every instance of the dialog and stays in
// force until it is put back.
CPathDlg::FileChooser CPathDlg::s_pChooseFile = &CPathDlg::ChoosePathDefFile;
CPathDlg::FolderChooser CPathDlg::s_pChooseFolder = &CPathDlg::ChooseFolder;

QString CPathDlg::ChoosePathDefFile(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The file may carry its name in any letter case ("path.def",
  // "Path.Def"), and some folder views match patterns case-sensitively:
  // the pattern spells out both cases; the filter shows its name alone.
  dialog.setNameFilter(QString::fromUtf8("PATH.DEF ﾌｧｲﾙ (%1)").arg(kPathDefPattern));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setDirectory(QDir::currentPath());
  // first() needs a list with at least one entry, hence the second test even after the dialog was
  // accepted.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString CPathDlg::ChooseFolder(QWidget* parent, const QString& start) {
  return QFileDialog::getExistingDirectory(parent, QString(), start);
}

CPathDlg::CPathDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent),
      m_strDataDir(doc.Directories().m_strDataDir),
      m_strTxtDir(doc.Directories().m_strTxtDir),
      m_strSeisekiDir(doc.Directories().m_strSeisekiDir),
      m_strG1Dir(doc.Directories().m_strG1Dir),
      m_pDoc(&doc) {
  const res::DialogTemplate& tmpl = res::PathDialogTemplate();
  m_controls = res::BuildDialog(*this, tmpl);
  dlgx::MoveToTemplatePosition(this, tmpl, m_controls.baseUnits);
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &CPathDlg::accept);
  connect(m_controls.Get<QPushButton>(2), &QPushButton::clicked, this, &QDialog::reject);
  connect(m_controls.Get<QPushButton>(ids::kImport), &QPushButton::clicked, this,
          &CPathDlg::OnImport);
  // The init-capture copies the id: a structured binding cannot be captured directly before C++20,
  // and the slot runs long after the loop's variables are gone.
  for (auto [edit, button] : kFolderButtons) {
    connect(m_controls.Get<QPushButton>(button), &QPushButton::clicked, this,
            [this, edit = edit] { OnChooseFolder(edit); });
  }
  DoDataExchange(false);
}

bool CPathDlg::DoDataExchange(bool save) {
  struct Field {
    int id;
    std::string* member;
    int maxChars;  // 0 = no check
  };
  const Field fields[] = {
      {ids::kDataDir, &m_strDataDir, kMaxDirChars},
      {ids::kTxtDir, &m_strTxtDir, kMaxDirChars},
      {ids::kSeisekiDir, &m_strSeisekiDir, 0},
      {ids::kG1Dir, &m_strG1Dir, 0},
  };
  for (const Field& f : fields) {
    auto* edit = m_controls.Get<QLineEdit>(f.id);
    if (!save) {
      edit->setText(FromSjis(*f.member, SjisText::kProgram));
      continue;
    }
    *f.member = ToSjis(edit->text());
    // The member has been overwritten before this check. If the text path is too long, the first
    // two members hold the new texts, the over-long one included, and the last two their former
    // values. That does no harm to the document, because accept stops on false.
    if (f.maxChars > 0 &&
        !dlgx::CheckMaxChars(m_pDoc->Notifier(), edit, *f.member, f.maxChars)) {
      return false;
    }
  }
  return true;
}

void CPathDlg::accept() {
  // The order matters: the disk is looked at only once the lengths have passed, so one press of OK
  // reports one problem at most.
  if (!DoDataExchange(true) || !CheckDirectories()) return;
  // Written now, not when the program ends: a crash or a kill cannot lose
  // them, and the command-line tool sees them at once.
  m_pDoc->SaveDirectories({m_strDataDir, m_strTxtDir, m_strSeisekiDir, m_strG1Dir});
  QDialog::accept();
}

bool CPathDlg::CheckDirectories() {
  for (const auto& [id, label] : kDirectoryLabels) {
    auto* edit = m_controls.Get<QLineEdit>(id);
    const QString dir = edit->text();
    if (dir.isEmpty()) continue;  // not set
    const QFileInfo info(dir);
    // The tests run from the broadest to the narrowest. isDir() is also false for a missing path,
    // so without exists() first a mistyped directory would be reported as something that is not a
    // directory. On Unix a directory needs the execute permission as well before the files in it
    // can be opened.
    const char* problem = !info.exists()                                   ? kNoDirectory
                          : !info.isDir()                                  ? kNotDirectory
                          : !info.isReadable() || !info.isExecutable() ? kUnreadableDirectory
                                                                           : nullptr;
    if (!problem) continue;
    // The two-argument arg() fills %1 and %2 in one pass, so a directory whose own name contains
    // "%1" is still shown as typed.
    zelkova::ProgramMessageBox(m_pDoc->Notifier(),
                               ToSjis(QString::fromUtf8(problem).arg(QLatin1String(label), dir)),
                               zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
  }
  return true;
}

void CPathDlg::OnImport() {
  const QString chosen = s_pChooseFile ? s_pChooseFile(this) : QString();
  if (chosen.isEmpty()) return;
  zelkova::PathDefDirs dirs;
  zelkova::PathDefError error;
  // The file is read into a local set, and the members are assigned only after success; this is
  // what keeps a failed import from leaving them half replaced.
  if (!zelkova::ReadPathDef(QFile::encodeName(chosen).toStdString(), &dirs, &error)) {
    zelkova::ProgramMessageBox(m_pDoc->Notifier(), zelkova::PathDefMessage(error),
                               zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
    return;
  }
  // Nothing is checked here: over-long or missing directories from the file are shown and then
  // refused by OK. Text typed before the import is overwritten.
  m_strSeisekiDir = dirs.m_strSeisekiDir;
  m_strDataDir = dirs.m_strDataDir;
  m_strTxtDir = dirs.m_strTxtDir;
  m_strG1Dir = dirs.m_strG1Dir;
  DoDataExchange(false);
}

void CPathDlg::OnChooseFolder(int editId) {
  auto* edit = m_controls.Get<QLineEdit>(editId);
  if (!edit || !s_pChooseFolder) return;
  const QString chosen = s_pChooseFolder(this, edit->text());
  if (chosen.isEmpty()) return;
  // Only the edit changes; the member follows when OK runs the exchange. On Windows the separators
  // become backslashes, elsewhere the path stays as it is.
  edit->setText(QDir::toNativeSeparators(chosen));
  edit->setFocus(Qt::OtherFocusReason);
}
