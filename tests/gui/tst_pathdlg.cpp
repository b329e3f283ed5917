// The directory settings dialog: typing, the two 255-byte checks, the
// folder choosers, the PATH.DEF import and what reaches the document.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "dialogs/dialog_commands.h"
#include "dialogs/path_dlg.h"
#include "resources/path_dialog_template.h"
#include "resources/path_edit.h"
#include "settings/profile.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace ids = res::dlg114;

namespace {

// A global, because ChooseForTest gets nothing but the parent widget and has no other place to
// read its answer from. An empty string plays the user who cancels the chooser, and init() puts it
// back to that.
QString g_chosen;  // what the replaced file chooser answers
int g_nChooserCalls = 0;

QString ChooseForTest(QWidget*) {
  ++g_nChooserCalls;
  return g_chosen;
}

// A copy of the four directories for before-and-after checks. The defaulted == compares member by
// member, so a change in any one of them shows.
struct Dirs {
  std::string data, txt, seiseki, g1;
  bool operator==(const Dirs&) const = default;
};

// Returns copies, so a snapshot taken before OK keeps the old values when the document changes.
// The braces fill Dirs by position, and all four are strings: two swapped here would still compile
// and would mix up the directories.
Dirs DocDirs(const zelkova::CPedigreeDoc& doc) {
  return Dirs{doc.Directories().m_strDataDir, doc.Directories().m_strTxtDir, doc.Directories().m_strSeisekiDir, doc.Directories().m_strG1Dir};
}

// Writes `bytes` as a PATH.DEF under the fixture's directory.
QString WritePathDef(const CGuiFixture& fx, const QByteArray& bytes) {
  // Gives back the path for g_chosen, or a null string if the file cannot be opened, which the
  // dialog would take for a cancelled chooser. The bytes reach the disk when `file` closes at the
  // end of the function, before the dialog reads them.
  const QString path = fx.Path("PATH.DEF");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  file.write(bytes);
  return path;
}

// `path` made as a directory, with its parents, and given back: OK takes
// only directories that exist.
QString MadeDir(const QString& path) {
  // mkpath also succeeds on a directory that is already there, so the same path can be asked for
  // again and again.
  QDir().mkpath(path);
  return path;
}

// A directory of the fixture whose path is `bytes` Shift-JIS bytes long:
// the fixture's directory, `lead`, then "d"s in folders of at most 100.
QString DirOfBytes(const CGuiFixture& fx, const QString& lead, size_t bytes) {
  // Each turn adds one ASCII character, which is one byte in Shift-JIS, so the loop stops at
  // exactly `bytes`, provided the start is not longer already. With an empty `lead` it adds 100
  // "d", a slash, 100 more "d" and so on. The folders are split because common file systems refuse
  // a single name over 255 bytes. Nothing is made on disk here; a caller that needs the directory
  // passes the result to MadeDir.
  QString dir = fx.Dir() + QLatin1Char('/') + lead;
  int segment = int(lead.size());
  while (ToSjis(dir).size() < bytes) {
    dir += segment == 100 ? QLatin1Char('/') : QLatin1Char('d');
    segment = segment == 100 ? 0 : segment + 1;
  }
  return dir;
}

// The fixture's directory of each line of a PATH.DEF, made.
QString SrvDir(const CGuiFixture& fx, const char* name) {
  // Tests call this both to build the PATH.DEF and to state the value they expect from it, so the
  // two cannot drift apart.
  return MadeDir(fx.Path("srv/") + QLatin1String(name));
}

QByteArray GoodPathDef(const CGuiFixture& fx) {
  return "SEISEKIPATH=" + SrvDir(fx, "seiseki").toUtf8() + "\r\n" +
         "DATPATH=" + SrvDir(fx, "horse").toUtf8() + "\r\n" +
         "ignored line\r\n" +
         "TEXTPATH=" + SrvDir(fx, "text").toUtf8() + "\r\n" +
         "G1PATH=" + SrvDir(fx, "g1").toUtf8() + "\r\n";
}

// Reads the box itself, not the dialog's m_str members, which can differ from it: after a refused
// OK a box holds the new text while its member still has the old one.
QString Text(const CPathDlg& dlg, int id) { return dlg.Controls().Get<QLineEdit>(id)->text(); }

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending then runs once for each row, reading its columns with
// QFETCH. The column names in the two must agree.
class TestPathDlg : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test and before each row of a table. The chooser pointer is
  // static and shared by all dialogs, so setting it here keeps a click on the import button from
  // opening a real file dialog that nobody would answer.
  void init() {
    CPathDlg::s_pChooseFile = &ChooseForTest;
    g_chosen.clear();
    g_nChooserCalls = 0;
  }

  void showsDocumentDirectoriesInOrder();
  void typedThenOkSetsDocument();
  void importThenCancelLeavesDocument();
  void importThenOkSetsDocument();
  void chooserCancelledChangesNothing();
  void badPathDefChangesNothing_data();
  void badPathDefChangesNothing();
  void overLongDirectoryKeepsDialogOpen_data();
  void overLongDirectoryKeepsDialogOpen();
  void ordinaryLongDirectoriesAccepted();
  void folderButtonsFillTheirField_data();
  void folderButtonsFillTheirField();
  void pathDefFilterIgnoresCase();
  void dataDirectoryCheckedBeforeTextDirectory();
  void uncheckedDirectoriesAcceptLongTexts();
  void chartAndHistoryUnchanged();
  void viewCommandAlwaysEnabled();
  void templateAsTable();
  void okWritesTheDirectoriesAtOnce();
  void missingDirectoryRefusedNamingIt_data();
  void missingDirectoryRefusedNamingIt();
  void longPathShownCutInItsMiddle();
  void widerDialogWidensTheFields();
};

// The constructor alone fills the boxes; the dialog is never shown here. The fixture gives each
// directory a different name, so two boxes exchanged would fail.
void TestPathDlg::showsDocumentDirectoriesInOrder() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  QCOMPARE(Text(dlg, ids::kDataDir), fx.Path("data"));
  QCOMPARE(Text(dlg, ids::kTxtDir), fx.Path("text"));
  QCOMPARE(Text(dlg, ids::kSeisekiDir), fx.Path("seiseki"));
  QCOMPARE(Text(dlg, ids::kG1Dir), fx.Path("g1"));
  // Tab order: the four boxes from top to bottom, then OK.
  QCOMPARE(dlg.Controls().Get<QLineEdit>(ids::kDataDir)->nextInFocusChain(),
           dlg.Controls().Get<QLineEdit>(ids::kTxtDir));
  QVERIFY(dlg.Controls().Get<QLineEdit>(ids::kDataDir)->geometry().top() <
          dlg.Controls().Get<QLineEdit>(ids::kTxtDir)->geometry().top());
}

void TestPathDlg::typedThenOkSetsDocument() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  // The box already holds the document's directory, and typed keys are added to the text that is
  // there, so it is cleared first.
  auto* g1 = dlg.Controls().Get<QLineEdit>(ids::kG1Dir);
  g1->clear();
  // Differs from the fixture's own "g1" only in letter case, so the last checks also show that the
  // document takes the text exactly as typed.
  const QString typed = MadeDir(fx.Path("G1"));
  QTest::keyClicks(g1, typed);
  const std::string before = fx.Doc().Directories().m_strG1Dir;
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, before);  // typing alone changes nothing
  // Buttons are looked up by their Windows ids throughout these tests: 1 is OK and 2 is Cancel.
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, typed.toStdString());
  QCOMPARE(fx.Doc().Directories().m_strDataDir, fx.Path("data").toStdString());
}

void TestPathDlg::importThenCancelLeavesDocument() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // Has to be set before the import button is clicked, since the dialog asks ChooseForTest during
  // that click.
  g_chosen = WritePathDef(fx, GoodPathDef(fx));
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  // exec() below does not return until the dialog closes, so the clicks are handed over beforehand
  // and run from inside its event loop. The Cancel click at the end is what lets exec() return.
  guitest::OnNextModal([&](QWidget* modal) {
    QVERIFY(modal == &dlg);
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
    // The import has filled the boxes, so the Cancel that follows really has something to throw
    // away.
    QCOMPARE(Text(dlg, ids::kDataDir), SrvDir(fx, "horse"));
    QVERIFY(DocDirs(fx.Doc()) == before);  // the import alone changes nothing
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(2), Qt::LeftButton);
  });
  QCOMPARE(dlg.exec(), int(QDialog::Rejected));
  QCOMPARE(g_nChooserCalls, 1);
  QVERIFY(DocDirs(fx.Doc()) == before);
}

void TestPathDlg::importThenOkSetsDocument() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // Five lines are needed, but more are no error: the sixth is passed over and no message appears.
  g_chosen = WritePathDef(fx, GoodPathDef(fx) + "sixth line is not read\r\n");
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QCOMPARE(Text(dlg, ids::kDataDir), SrvDir(fx, "horse"));
  QCOMPARE(Text(dlg, ids::kTxtDir), SrvDir(fx, "text"));
  QCOMPARE(Text(dlg, ids::kSeisekiDir), SrvDir(fx, "seiseki"));
  QCOMPARE(Text(dlg, ids::kG1Dir), SrvDir(fx, "g1"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // The parentheses around Dirs{...} are needed: QVERIFY is a macro, and the commas between bare
  // braces would split its argument.
  QVERIFY(DocDirs(fx.Doc()) == (Dirs{SrvDir(fx, "horse").toStdString(), SrvDir(fx, "text").toStdString(),
                                     SrvDir(fx, "seiseki").toStdString(), SrvDir(fx, "g1").toStdString()}));
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

// init() has emptied g_chosen, so the chooser answers as if cancelled.
void TestPathDlg::chooserCancelledChangesNothing() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  auto* data = dlg.Controls().Get<QLineEdit>(ids::kDataDir);
  // A text that differs from the document's value: if the cancelled import refilled the boxes from
  // the document, the typed text would be lost and the test would see it. The directory need not
  // exist, as OK is not pressed.
  data->setText(QStringLiteral("/typed"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QCOMPARE(g_nChooserCalls, 1);
  QCOMPARE(data->text(), QStringLiteral("/typed"));
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

void TestPathDlg::badPathDefChangesNothing_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("exists");
  QTest::addColumn<QString>("message");
  // With `exists` false no file is written, and the empty bytes are not used.
  QTest::newRow("missing file") << QByteArray() << false
                                << QStringLiteral("PATH.DEF を開けません");
  // Only the count is wrong here. The unused third line still counts towards the five.
  QTest::newRow("four lines") << QByteArray("SEISEKIPATH=/a\r\nDATPATH=/b\r\nx\r\nTEXTPATH=/c\r\n")
                              << true << QStringLiteral("PATH.DEF の行が足りません (5 行必要です)");
  QTest::newRow("short line 2") << QByteArray("SEISEKIPATH=/a\r\nDAT\r\nx\r\nTEXTPATH=/c\r\nG1PATH=/d\r\n")
                                << true << QStringLiteral("PATH.DEF の 2 行目が短すぎます");
}

void TestPathDlg::badPathDefChangesNothing() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, exists);
  QFETCH(QString, message);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // NOFILE.DEF is never written, so opening it has to fail.
  g_chosen = exists ? WritePathDef(fx, bytes) : fx.Path("NOFILE.DEF");
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), message);
  QCOMPARE(fx.Notifier().m_aMessages[0].caption, std::string(zelkova::msg::kCaption));
  QCOMPARE(Text(dlg, ids::kDataDir), fx.Path("data"));
  // In two of the rows the file's first line offers "/a" for this directory. Neither the box nor
  // the dialog's member may have taken it: an import goes in whole or not at all.
  QCOMPARE(Text(dlg, ids::kSeisekiDir), fx.Path("seiseki"));
  QCOMPARE(FromSjis(dlg.m_strSeisekiDir, SjisText::kProgram), fx.Path("seiseki"));
  // OK after the failed import sends the untouched boxes back, so the document ends with the
  // values it had.
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(DocDirs(fx.Doc()) == before);
}

void TestPathDlg::overLongDirectoryKeepsDialogOpen_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("lead");  // of a path of 256 Shift-JIS bytes
  QTest::newRow("typed data directory") << ids::kDataDir << QString();
  QTest::newRow("typed text directory") << ids::kTxtDir << QString();
  // "血" takes two bytes in Shift-JIS, so when the rest of the path is ASCII, 256 bytes are only
  // 255 characters. A check that counted characters would let this path through.
  QTest::newRow("bytes, not characters") << ids::kDataDir << QStringLiteral("血");
}

void TestPathDlg::overLongDirectoryKeepsDialogOpen() {
  QFETCH(int, id);
  QFETCH(QString, lead);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // This path is not made on disk, yet the message expected below is the one about length: length
  // is checked before existence.
  QString longDir = DirOfBytes(fx, lead, 256);
  QCOMPARE(ToSjis(longDir).size(), size_t(256));
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  // QApplication::focusWidget() finds a widget only in the active window, so the focus check below
  // needs the dialog to be active.
  QApplication::setActiveWindow(&dlg);
  dlg.Controls().Get<QLineEdit>(id)->setText(longDir);
  // A good value in the last box. It must not be taken while an earlier box is refused, and it
  // must still be there to be taken when OK passes later.
  const QString later = MadeDir(fx.Path("later"));
  dlg.Controls().Get<QLineEdit>(ids::kG1Dir)->setText(later);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("255 文字以内で入力してください。"));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(id));
  QVERIFY(DocDirs(fx.Doc()) == before);
  QCOMPARE(dlg.m_strG1Dir, before.g1);  // not taken

  // 255 bytes pass.
  longDir.chop(1);
  // Now that the length passes, OK goes on to look for the directory, so it has to exist.
  MadeDir(longDir);
  dlg.Controls().Get<QLineEdit>(id)->setText(longDir);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(!dlg.isVisible());
  // The document holds Shift-JIS bytes. For the row with "血" these differ from UTF-8, so they are
  // converted back before comparing; the plain toStdString() used elsewhere works because those
  // paths are ASCII.
  QCOMPARE(FromSjis(id == ids::kDataDir ? fx.Doc().Directories().m_strDataDir : fx.Doc().Directories().m_strTxtDir, SjisText::kProgram),
           longDir);
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, later.toStdString());
}

// An ordinary path of a checkout (120 bytes) passes OK unchanged, and so
// does the longest value a PATH.DEF line can carry.
void TestPathDlg::ordinaryLongDirectoriesAccepted() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const QString projects = fx.Dir() + QStringLiteral("/projects/");
  // The 5 is the length of "/data": with `projects` 30 characters long, 85 "x" follow, and 30 + 85
  // + 5 = 120. The check below fails if the fixture's own path is too long for this.
  const QString dir = MadeDir(projects + QString(120 - projects.size() - 5, QLatin1Char('x')) +
                              QStringLiteral("/data"));
  QCOMPARE(dir.size(), 120);
  MadeDir(dir + QStringLiteral("/t"));
  {
    CPathDlg dlg(fx.Doc(), nullptr);
    dlg.show();
    dlg.Controls().Get<QLineEdit>(ids::kDataDir)->setText(dir);
    dlg.Controls().Get<QLineEdit>(ids::kTxtDir)->setText(dir + QStringLiteral("/t"));
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
  }
  QCOMPARE(fx.Doc().Directories().m_strDataDir, dir.toStdString());
  QCOMPARE(fx.Doc().Directories().m_strTxtDir, (dir + QStringLiteral("/t")).toStdString());
  QVERIFY(fx.Notifier().m_aMessages.empty());

  // A line of 79 characters with its line end: 69 after "DATPATH=".
  const QByteArray root = fx.Dir().toUtf8() + "/";
  // "DATPATH=" is 8 characters and the line end 2, and 8 + 69 + 2 = 79. The padding makes up what
  // the fixture's path leaves: a root of 25 bytes gets 44 "i". The root itself has to fit into the
  // 69.
  const QByteArray imported = root + QByteArray(69 - root.size(), 'i');
  MadeDir(QString::fromUtf8(imported));
  g_chosen = WritePathDef(fx, "SEISEKIPATH=" + SrvDir(fx, "s").toUtf8() + "\r\nDATPATH=" + imported +
                                  "\r\nx\r\nTEXTPATH=" + SrvDir(fx, "t").toUtf8() + "\r\nG1PATH=" +
                                  SrvDir(fx, "g").toUtf8() + "\r\n");
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(fx.Doc().Directories().m_strDataDir, imported.toStdString());
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

// Each "..." button offers a folder chooser at its field's text and puts
// the chosen folder into that field alone; a cancelled choice changes
// nothing. The document changes only with OK.
void TestPathDlg::folderButtonsFillTheirField_data() {
  // The rows pair each button with its box, so a button wired to a neighbour's box fails in its
  // own row.
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("edit");
  QTest::newRow("DAT PATH") << ids::kChooseDataDir << ids::kDataDir;
  QTest::newRow("TEXT PATH") << ids::kChooseTxtDir << ids::kTxtDir;
  QTest::newRow("SEISEKI PATH") << ids::kChooseSeisekiDir << ids::kSeisekiDir;
  QTest::newRow("G1 PATH") << ids::kChooseG1Dir << ids::kG1Dir;
}

void TestPathDlg::folderButtonsFillTheirField() {
  QFETCH(int, button);
  QFETCH(int, edit);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // Static, so that the lambda can use them without capturing anything. They keep their values
  // from row to row, so each use sets the answer first.
  static QString s_start, s_answer;
  CPathDlg::s_pChooseFolder = [](QWidget*, const QString& start) {
    s_start = start;
    return s_answer;
  };
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QStringList texts;
  for (int id : {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir})
    texts << Text(dlg, id);
  auto* push = dlg.Controls().Get<QPushButton>(button);
  QVERIFY(push);
  QCOMPARE(push->text(), QStringLiteral("..."));

  s_answer.clear();  // cancelled
  QTest::mouseClick(push, Qt::LeftButton);
  // The chooser was offered the box's present text as its starting folder. Comparing afterwards is
  // sound, as the cancelled choice must have left that text alone.
  QCOMPARE(s_start, Text(dlg, edit));
  const int all[] = {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir};
  for (int i = 0; i < 4; ++i) QCOMPARE(Text(dlg, all[i]), texts[i]);
  s_answer = MadeDir(fx.Path("chosen"));
  QTest::mouseClick(push, Qt::LeftButton);
  // Counts the matches so that the loop cannot pass by finding only unchanged boxes: exactly one
  // of the four must be the row's own.
  int changed = 0;
  for (int i = 0; i < 4; ++i) {
    if (all[i] == edit) {
      QCOMPARE(Text(dlg, all[i]), fx.Path("chosen"));
      ++changed;
    } else {
      QCOMPARE(Text(dlg, all[i]), texts[i]);
    }
  }
  QCOMPARE(changed, 1);
  QVERIFY(DocDirs(fx.Doc()) == before);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  const Dirs after = DocDirs(fx.Doc());
  // Points into `after`, which therefore has to be a named copy that outlives the comparison.
  const std::string* field = edit == ids::kDataDir  ? &after.data
                             : edit == ids::kTxtDir ? &after.txt
                             : edit == ids::kSeisekiDir ? &after.seiseki
                                                        : &after.g1;
  QCOMPARE(*field, fx.Path("chosen").toStdString());
  // init() resets only the file chooser, so this test puts the real folder chooser back itself;
  // the static pointer would otherwise keep the lambda for later dialogs.
  CPathDlg::s_pChooseFolder = &CPathDlg::ChooseFolder;
}

// The open-file dialog of the import offers PATH.DEF in any letter case.
void TestPathDlg::pathDefFilterIgnoresCase() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The first three names can stand side by side only on a file system that tells letter case
  // apart. Elsewhere they would be one file and the expected list could not come about.
  const QStringList names{"PATH.DEF", "path.def", "Path.Def", "other.txt"};
  for (const QString& name : names) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  const QString oldCurrent = QDir::currentPath();
  // The chooser is expected to list the current directory. That setting belongs to the whole
  // process, so it is put back right after the call and before the checks, any of which may end
  // the test early.
  QDir::setCurrent(dir.path());
  // The files the dialog lists and lets the user pick, once it has read
  // the folder (it reads in the background).
  const QStringList expected{"PATH.DEF", "Path.Def", "path.def"};
  QStringList offered, filters, caseSensitiveMatches;
  // The callback only collects what it sees into the outer variables, and the checks follow once
  // the dialog is closed. If the modal widget is no QFileDialog the lists stay empty and those
  // checks fail.
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    filters = dialog->nameFilters();
    // The pattern itself, as a folder view that matches case-sensitively
    // reads it.
    const QString filter = filters.value(0);
    const QString pattern =
        filter.mid(filter.indexOf('(') + 1, filter.lastIndexOf(')') - filter.indexOf('(') - 1);
    // fromWildcard matches whole names, and here it respects case. To find all three spellings,
    // the pattern itself must therefore allow both cases of the letters.
    const QRegularExpression re = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    for (const QString& name : names)
      if (re.match(name).hasMatch()) caseSensitiveMatches << name;
    caseSensitiveMatches.sort();
    // The combo box is found by the object name it has inside Qt's own file dialog. Its text joins
    // the one name filter, which makes the two entries counted at the end.
    if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      filters << combo->currentText();
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto listed = [&] {
      QStringList names;
      const QModelIndex root = model->index(dir.path());
      for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex index = model->index(r, 0, root);
        // The file model may show files that do not match the filter greyed out instead of hiding
        // them, so only enabled entries count as offered.
        if (model->flags(index) & Qt::ItemIsEnabled) names << model->fileName(index);
      }
      names.sort();
      return names;
    };
    if (model) {
      // Bounds the wait for the background reading to about five seconds. After that the list is
      // taken as it stands, so a wrong filter fails the comparison instead of hanging the test.
      QElapsedTimer clock;
      clock.start();
      while (listed() != expected && clock.elapsed() < 5000) QTest::qWait(10);
      offered = listed();
    }
    // Closes the dialog without a choice, so ChoosePathDefFile returns an empty string.
    dialog->reject();
  });
  const QString chosen = CPathDlg::ChoosePathDefFile(nullptr);
  QDir::setCurrent(oldCurrent);
  QVERIFY(chosen.isEmpty());
  QCOMPARE(offered, expected);
  QCOMPARE(caseSensitiveMatches, expected);
  QCOMPARE(filters.size(), 2);
  QCOMPARE(filters.last(), QString::fromUtf8("PATH.DEF ﾌｧｲﾙ"));  // shown without the pattern
}

void TestPathDlg::dataDirectoryCheckedBeforeTextDirectory() {
  // Both too long: the exchange stops at the data directory (130) with one
  // message; once it is mended, the text directory (129) is next.
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const Dirs before = DocDirs(fx.Doc());
  // One slash and 255 "d" make 256 characters, one too many; the text directory below gets 257.
  // Neither is made, since the length check refuses them first.
  const QString longDir = QStringLiteral("/") + QString(255, QLatin1Char('d'));  // 256
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  dlg.Controls().Get<QLineEdit>(ids::kDataDir)->setText(longDir);
  dlg.Controls().Get<QLineEdit>(ids::kTxtDir)->setText(longDir + QStringLiteral("t"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("255 文字以内で入力してください。"));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(ids::kDataDir));
  QCOMPARE(dlg.m_strTxtDir, before.txt);  // not reached

  // Short enough to pass the length check, though the test never makes this directory. The focus
  // still moves on to the text box, so existence is looked at only after the lengths of both boxes
  // have passed.
  dlg.Controls().Get<QLineEdit>(ids::kDataDir)->setText(QStringLiteral("/d"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(2));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(ids::kTxtDir));
  QCOMPARE(dlg.m_strDataDir, std::string("/d"));  // taken before the failing box
  // The boxes after the failing one are not taken, so this member keeps the document's value.
  QCOMPARE(dlg.m_strSeisekiDir, before.seiseki);
  QVERIFY(DocDirs(fx.Doc()) == before);
}

void TestPathDlg::uncheckedDirectoriesAcceptLongTexts() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  // Grows to 300 characters, well over the limit of the other two boxes. A slash goes in wherever
  // the length reaches a multiple of 100, which keeps each folder name short enough for the file
  // system.
  QString longDir = fx.Dir();
  while (longDir.size() < 300) longDir += longDir.size() % 100 == 0 ? QLatin1Char('/') : QLatin1Char('x');
  MadeDir(longDir);
  dlg.Controls().Get<QLineEdit>(ids::kSeisekiDir)->setText(longDir);
  dlg.Controls().Get<QLineEdit>(ids::kG1Dir)->setText(longDir);
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(fx.Doc().Directories().m_strSeisekiDir, longDir.toStdString());
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, longDir.toStdString());
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

void TestPathDlg::chartAndHistoryUnchanged() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  // Moves on from the horse just opened, so the state to be kept is more than that of a fresh
  // chart.
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  const guitest::ChartState before = fx.State();
  g_chosen = WritePathDef(fx, GoodPathDef(fx));
  // Cancel comes first, while the document still has its old directories. OK then switches it to
  // the new ones, which hold no data files, and the chart must stay as it is even so.
  for (bool ok : {false, true}) {
    CPathDlg dlg(fx.Doc(), nullptr);
    dlg.show();
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(ok ? 1 : 2), Qt::LeftButton);
    QVERIFY(fx.State() == before);
  }
}

void TestPathDlg::viewCommandAlwaysEnabled() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  // Ties the command to the dialog; a command of this kind without a handler counts as disabled.
  RegisterDialogCommands(view, fx.Doc());
  QVERIFY(view.IsCommandEnabled(cmd::kDirectories));  // before any pedigree
  g_chosen = WritePathDef(fx, GoodPathDef(fx));
  QWidget* parent = nullptr;
  // Set up before OnCommand, which returns only when the modal dialog has closed. The parent is
  // noted inside the callback, while the dialog is sure to exist.
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CPathDlg*>(modal);
    QVERIFY(dlg);
    parent = dlg->parentWidget();
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kDirectories);
  QCOMPARE(parent, &view);
  QCOMPARE(fx.Doc().Directories().m_strDataDir, SrvDir(fx, "horse").toStdString());
}

void TestPathDlg::templateAsTable() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  // The template is laid out in dialog units, whose size in pixels depends on the font. Converting
  // the expected rectangles with the dialog's own base units keeps the test independent of it.
  const QSize base = dlg.Controls().baseUnits;
  QCOMPARE(dlg.windowTitle(), QStringLiteral("ディレクトリ設定"));
  QCOMPARE(dlg.size(), res::DuToPixels(QRect(0, 0, 200, 98), base).size());
  const int rows[] = {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir};
  const int buttons[] = {ids::kChooseDataDir, ids::kChooseTxtDir, ids::kChooseSeisekiDir,
                         ids::kChooseG1Dir};
  // Rows are 16 units apart, with tops at 7, 23, 39 and 55. A box runs from 56 to 177 and its
  // button from 180 to 193, which leaves a gap of 3 and a margin of 7 in the width of 200.
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(dlg.Controls().Get<QLineEdit>(rows[i])->geometry(),
             res::DuToPixels(QRect(56, 7 + 16 * i, 121, 12), base));
    QCOMPARE(dlg.Controls().Get<QPushButton>(buttons[i])->geometry(),
             res::DuToPixels(QRect(180, 7 + 16 * i, 13, 12), base));
  }
  // The folder buttons come after Cancel in the tab order.
  QCOMPARE(dlg.Controls().Get<QPushButton>(2)->nextInFocusChain(),
           dlg.Controls().Get<QPushButton>(ids::kChooseDataDir));
  QCOMPARE(dlg.Controls().Get<QPushButton>(ids::kImport)->text(),
           QStringLiteral("PATH.DEF 取込み"));
}

// OK writes the four directories to the settings file at once, not when
// the program ends: a second reader of the file sees them while the
// document still lives.
void TestPathDlg::okWritesTheDirectoriesAtOnce() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const QString dirs[] = {MadeDir(fx.Path("new/data")), MadeDir(fx.Path("new/text")),
                          MadeDir(fx.Path("new/seiseki")), MadeDir(fx.Path("new/g1"))};
  const int edits[] = {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir};
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  for (int i = 0; i < 4; ++i) dlg.Controls().Get<QLineEdit>(edits[i])->setText(dirs[i]);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // A separate object made after OK, so it has to read the file and cannot see values that the
  // fixture's profile holds only in memory.
  const zelkova::CProfile reader(fx.Profile().Path());
  // In the same order as `edits` and `dirs`, since one index runs through all three. A key missing
  // from the file reads as the empty default and fails the comparison.
  const char* const keys[] = {"Dir", "TxtDir", "SeisekiDir", "G1Dir"};
  for (int i = 0; i < 4; ++i)
    QCOMPARE(QString::fromStdString(reader.GetProfileString("Environ.", keys[i], "")), dirs[i]);
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

// A directory that does not exist, is no directory or cannot be read is
// refused at OK with a message that names its row and the directory; the
// dialog stays open with the focus on it, and neither the document nor
// the settings file changes. An empty field sets no directory and passes.
void TestPathDlg::missingDirectoryRefusedNamingIt_data() {
  // The %1 in each message stands for the refused path, which is known only once the fixture
  // exists, so the test body fills it in.
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing data directory") << ids::kDataDir << "missing"
                                          << "DAT PATH に指定したディレクトリ %1 が見つかりません。";
  QTest::newRow("missing text directory") << ids::kTxtDir << "missing"
                                          << "TEXT PATH に指定したディレクトリ %1 が見つかりません。";
  QTest::newRow("a file as the race records") << ids::kSeisekiDir << "file"
                                              << "SEISEKI PATH に指定した %1 はディレクトリではありません。";
  QTest::newRow("unreadable graded races") << ids::kG1Dir << "unreadable"
                                           << "G1 PATH に指定したディレクトリ %1 を読めません。";
}

void TestPathDlg::missingDirectoryRefusedNamingIt() {
  QFETCH(int, id);
  QFETCH(QString, kind);
  QFETCH(QString, message);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QString bad = fx.Path("no/such/dir");
  if (kind == QLatin1String("file")) bad = WritePathDef(fx, "not a directory\r\n");
  if (kind == QLatin1String("unreadable")) {
    bad = MadeDir(fx.Path("closed"));
    // Leaves the owner only the right to write. A user such as root can read the directory all the
    // same, and the refusal could not happen, so the row is skipped then.
    QFile::setPermissions(bad, QFileDevice::WriteOwner);
    if (QFileInfo(bad).isReadable()) QSKIP("run with rights that read any directory");
  }
  const Dirs before = DocDirs(fx.Doc());
  // The settings file byte for byte before OK, to be compared after the refusal; empty if it
  // cannot be opened.
  const QByteArray settings = [&] {
    QFile file(QString::fromStdString(fx.Profile().Path()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  // Must come before the bad path is set: in the row for the text directory the next line fills
  // this same box again.
  dlg.Controls().Get<QLineEdit>(ids::kTxtDir)->clear();  // an empty one passes
  dlg.Controls().Get<QLineEdit>(id)->setText(bad);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  // Gives the rights back before the first check that could end the test, so that the fixture's
  // directory can be removed. In the other rows there is no such directory and the call does
  // nothing.
  QFile::setPermissions(fx.Path("closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), message.arg(bad));
  QCOMPARE(fx.Notifier().m_aMessages[0].caption, std::string(zelkova::msg::kCaption));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(id));
  QVERIFY(DocDirs(fx.Doc()) == before);
  QFile file(QString::fromStdString(fx.Profile().Path()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), settings);
  // Mended, OK passes with the empty text directory.
  dlg.Controls().Get<QLineEdit>(id)->setText(MadeDir(fx.Path("mended")));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(!dlg.isVisible());
  // In its own row the text directory gets the mended path; in the others it is the box cleared
  // earlier, and the empty value reaches the document.
  QCOMPARE(fx.Doc().Directories().m_strTxtDir, id == ids::kTxtDir ? fx.Path("mended").toStdString() : std::string());
}

// A path longer than its field shows its beginning and its end with "…"
// between while another control has the focus; the whole path is the
// field's text and its tooltip. A short one shows whole.
void TestPathDlg::longPathShownCutInItsMiddle() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  // Get() hands out the plain line edit, while ShownText() belongs to the derived class. The cast
  // also proves that the dialog really uses that class for this box.
  auto* edit = qobject_cast<res::CPathEdit*>(dlg.Controls().Get<QLineEdit>(ids::kSeisekiDir));
  QVERIFY(edit);
  // 21 + 80 + 8 = 109 characters, far wider than the field, with a start and an end that are easy
  // to recognise after the cut.
  const QString path = QStringLiteral("/home/someone/horses/") + QString(80, QLatin1Char('m')) +
                       QStringLiteral("/seiseki");
  edit->setText(path);
  // The shortened form appears only without the focus, so the focus is sent to another box first.
  dlg.Controls().Get<QLineEdit>(ids::kDataDir)->setFocus();
  QVERIFY(!edit->hasFocus());
  const QString shown = edit->ShownText();
  QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
  QVERIFY2(shown.startsWith(QStringLiteral("/home/")), qPrintable(shown));
  QVERIFY2(shown.endsWith(QStringLiteral("/seiseki")), qPrintable(shown));
  // The shortened text has to fit the field in pixels, so its width is measured in the field's own
  // font.
  QVERIFY(edit->fontMetrics().horizontalAdvance(shown) < edit->width());
  QCOMPARE(edit->text(), path);
  QCOMPARE(edit->toolTip(), path);
  edit->setText(QStringLiteral("/srv"));
  QCOMPARE(edit->ShownText(), QStringLiteral("/srv"));
}

// The dialog can be made wider, for long paths: the fields take the room,
// the "..." buttons stay at their right; it keeps its height.
void TestPathDlg::widerDialogWidensTheFields() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  // Equal maximum and present height mean the dialog cannot grow taller, while the next check
  // leaves room in the width.
  QCOMPARE(dlg.maximumHeight(), dlg.height());
  QVERIFY(dlg.maximumWidth() > dlg.width());
  auto* edit = dlg.Controls().Get<QLineEdit>(ids::kDataDir);
  auto* choose = dlg.Controls().Get<QPushButton>(ids::kChooseDataDir);
  const int width = edit->width();
  // right() is the last pixel inside the box, so this is one more than the blank pixels between.
  // Only its staying the same matters.
  const int gap = choose->x() - edit->geometry().right();
  dlg.resize(dlg.width() + 200, dlg.height());
  QCOMPARE(edit->width(), width + 200);
  QCOMPARE(choose->x() - edit->geometry().right(), gap);
  QVERIFY(choose->geometry().right() < dlg.width());
  dlg.resize(dlg.width() - 200, dlg.height());  // as it was, for the next dialog
}

// Supplies main() with a QApplication and runs the slots. The .moc file has to be included below
// it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestPathDlg)
#include "tst_pathdlg.moc"
