// The directory settings dialog: typing, the two 255-byte checks, the
// folder choosers, the PATH.DEF import and what reaches the document.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "dialogs/dialog_commands.h"
#include "dialogs/path_dlg.h"
#include "resources/path_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace ids = res::dlg114;

namespace {

QString g_chosen;  // what the replaced file chooser answers
int g_nChooserCalls = 0;

QString ChooseForTest(QWidget*) {
  ++g_nChooserCalls;
  return g_chosen;
}

struct Dirs {
  std::string data, txt, seiseki, g1;
  bool operator==(const Dirs&) const = default;
};

Dirs DocDirs(const zelkova::CPedigreeDoc& doc) {
  return Dirs{doc.Directories().m_strDataDir, doc.Directories().m_strTxtDir, doc.Directories().m_strSeisekiDir, doc.Directories().m_strG1Dir};
}

// Writes `bytes` as a PATH.DEF under the fixture's directory.
QString WritePathDef(const CGuiFixture& fx, const QByteArray& bytes) {
  const QString path = fx.Path("PATH.DEF");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  file.write(bytes);
  return path;
}

const QByteArray kGoodPathDef =
    "SEISEKIPATH=/srv/seiseki\r\n"
    "DATPATH=/srv/horse\r\n"
    "ignored line\r\n"
    "TEXTPATH=/srv/text\r\n"
    "G1PATH=/srv/g1\r\n";

QString Text(const CPathDlg& dlg, int id) { return dlg.Controls().Get<QLineEdit>(id)->text(); }

}  // namespace

class TestPathDlg : public QObject {
  Q_OBJECT

 private slots:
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
};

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
  auto* g1 = dlg.Controls().Get<QLineEdit>(ids::kG1Dir);
  g1->clear();
  QTest::keyClicks(g1, QStringLiteral("/tmp/G1"));
  const std::string before = fx.Doc().Directories().m_strG1Dir;
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, before);  // typing alone changes nothing
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, std::string("/tmp/G1"));
  QCOMPARE(fx.Doc().Directories().m_strDataDir, fx.Path("data").toStdString());
}

void TestPathDlg::importThenCancelLeavesDocument() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  g_chosen = WritePathDef(fx, kGoodPathDef);
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  guitest::OnNextModal([&](QWidget* modal) {
    QVERIFY(modal == &dlg);
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
    QCOMPARE(Text(dlg, ids::kDataDir), QStringLiteral("/srv/horse"));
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
  g_chosen = WritePathDef(fx, kGoodPathDef + "sixth line is not read\r\n");
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QCOMPARE(Text(dlg, ids::kDataDir), QStringLiteral("/srv/horse"));
  QCOMPARE(Text(dlg, ids::kTxtDir), QStringLiteral("/srv/text"));
  QCOMPARE(Text(dlg, ids::kSeisekiDir), QStringLiteral("/srv/seiseki"));
  QCOMPARE(Text(dlg, ids::kG1Dir), QStringLiteral("/srv/g1"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(DocDirs(fx.Doc()) == (Dirs{"/srv/horse", "/srv/text", "/srv/seiseki", "/srv/g1"}));
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

void TestPathDlg::chooserCancelledChangesNothing() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  auto* data = dlg.Controls().Get<QLineEdit>(ids::kDataDir);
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
  QTest::newRow("missing file") << QByteArray() << false
                                << QStringLiteral("PATH.DEF を開けません");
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
  g_chosen = exists ? WritePathDef(fx, bytes) : fx.Path("NOFILE.DEF");
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), message);
  QCOMPARE(fx.Notifier().m_aMessages[0].caption, std::string(zelkova::msg::kCaption));
  QCOMPARE(Text(dlg, ids::kDataDir), fx.Path("data"));
  QCOMPARE(Text(dlg, ids::kSeisekiDir), fx.Path("seiseki"));
  QCOMPARE(FromSjis(dlg.m_strSeisekiDir, SjisText::kProgram), fx.Path("seiseki"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(DocDirs(fx.Doc()) == before);
}

void TestPathDlg::overLongDirectoryKeepsDialogOpen_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("longDir");  // 256 Shift-JIS bytes
  const QString ascii = QStringLiteral("/") + QString(255, QLatin1Char('d'));
  const QString kanji = QStringLiteral("/血") + QString(253, QLatin1Char('d'));  // 1 + 2 + 253
  QTest::newRow("typed data directory") << ids::kDataDir << ascii;
  QTest::newRow("typed text directory") << ids::kTxtDir << ascii;
  QTest::newRow("bytes, not characters") << ids::kDataDir << kanji;
}

void TestPathDlg::overLongDirectoryKeepsDialogOpen() {
  QFETCH(int, id);
  QFETCH(QString, longDir);
  QCOMPARE(ToSjis(longDir).size(), size_t(256));
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const Dirs before = DocDirs(fx.Doc());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  dlg.Controls().Get<QLineEdit>(id)->setText(longDir);
  dlg.Controls().Get<QLineEdit>(ids::kG1Dir)->setText(QStringLiteral("/later"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("255 文字以内で入力してください。"));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(id));
  QVERIFY(DocDirs(fx.Doc()) == before);
  QCOMPARE(dlg.m_strG1Dir, before.g1);  // not taken

  // 255 bytes pass.
  longDir.chop(1);
  dlg.Controls().Get<QLineEdit>(id)->setText(longDir);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(FromSjis(id == ids::kDataDir ? fx.Doc().Directories().m_strDataDir : fx.Doc().Directories().m_strTxtDir, SjisText::kProgram),
           longDir);
  QCOMPARE(fx.Doc().Directories().m_strG1Dir, std::string("/later"));
}

// An ordinary path of a checkout (120 bytes) passes OK unchanged, and so
// does the longest value a PATH.DEF line can carry.
void TestPathDlg::ordinaryLongDirectoriesAccepted() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const QString dir = QStringLiteral("/home/someone/projects/") +
                      QString(120 - 23 - 5, QLatin1Char('x')) + QStringLiteral("/data");
  QCOMPARE(dir.size(), 120);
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
  const QByteArray imported = "/" + QByteArray(68, 'i');
  g_chosen = WritePathDef(fx, "SEISEKIPATH=/s\r\nDATPATH=" + imported +
                                  "\r\nx\r\nTEXTPATH=/t\r\nG1PATH=/g\r\n");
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
  QCOMPARE(s_start, Text(dlg, edit));
  const int all[] = {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir};
  for (int i = 0; i < 4; ++i) QCOMPARE(Text(dlg, all[i]), texts[i]);
  s_answer = fx.Path("chosen");
  QTest::mouseClick(push, Qt::LeftButton);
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
  const std::string* field = edit == ids::kDataDir  ? &after.data
                             : edit == ids::kTxtDir ? &after.txt
                             : edit == ids::kSeisekiDir ? &after.seiseki
                                                        : &after.g1;
  QCOMPARE(*field, fx.Path("chosen").toStdString());
  CPathDlg::s_pChooseFolder = &CPathDlg::ChooseFolder;
}

// The open-file dialog of the import offers PATH.DEF in any letter case.
void TestPathDlg::pathDefFilterIgnoresCase() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QStringList names{"PATH.DEF", "path.def", "Path.Def", "other.txt"};
  for (const QString& name : names) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  const QString oldCurrent = QDir::currentPath();
  QDir::setCurrent(dir.path());
  // The files the dialog lists and lets the user pick, once it has read
  // the folder (it reads in the background).
  const QStringList expected{"PATH.DEF", "Path.Def", "path.def"};
  QStringList offered, filters, caseSensitiveMatches;
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    filters = dialog->nameFilters();
    // The pattern itself, as a folder view that matches case-sensitively
    // reads it.
    const QString filter = filters.value(0);
    const QString pattern =
        filter.mid(filter.indexOf('(') + 1, filter.lastIndexOf(')') - filter.indexOf('(') - 1);
    const QRegularExpression re = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    for (const QString& name : names)
      if (re.match(name).hasMatch()) caseSensitiveMatches << name;
    caseSensitiveMatches.sort();
    if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      filters << combo->currentText();
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto listed = [&] {
      QStringList names;
      const QModelIndex root = model->index(dir.path());
      for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex index = model->index(r, 0, root);
        if (model->flags(index) & Qt::ItemIsEnabled) names << model->fileName(index);
      }
      names.sort();
      return names;
    };
    if (model) {
      QElapsedTimer clock;
      clock.start();
      while (listed() != expected && clock.elapsed() < 5000) QTest::qWait(10);
      offered = listed();
    }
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

  dlg.Controls().Get<QLineEdit>(ids::kDataDir)->setText(QStringLiteral("/d"));
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(2));
  QCOMPARE(QApplication::focusWidget(), dlg.Controls().Get<QLineEdit>(ids::kTxtDir));
  QCOMPARE(dlg.m_strDataDir, std::string("/d"));  // taken before the failing box
  QCOMPARE(dlg.m_strSeisekiDir, before.seiseki);
  QVERIFY(DocDirs(fx.Doc()) == before);
}

void TestPathDlg::uncheckedDirectoriesAcceptLongTexts() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  const QString longDir(300, QLatin1Char('x'));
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
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  const guitest::ChartState before = fx.State();
  g_chosen = WritePathDef(fx, kGoodPathDef);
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
  RegisterDialogCommands(view, fx.Doc());
  QVERIFY(view.IsCommandEnabled(cmd::kDirectories));  // before any pedigree
  g_chosen = WritePathDef(fx, kGoodPathDef);
  QWidget* parent = nullptr;
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CPathDlg*>(modal);
    QVERIFY(dlg);
    parent = dlg->parentWidget();
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kImport), Qt::LeftButton);
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kDirectories);
  QCOMPARE(parent, &view);
  QCOMPARE(fx.Doc().Directories().m_strDataDir, std::string("/srv/horse"));
}

void TestPathDlg::templateAsTable() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPathDlg dlg(fx.Doc(), nullptr);
  const QSize base = dlg.Controls().baseUnits;
  QCOMPARE(dlg.windowTitle(), QStringLiteral("ディレクトリ設定"));
  QCOMPARE(dlg.size(), res::DuToPixels(QRect(0, 0, 200, 98), base).size());
  const int rows[] = {ids::kDataDir, ids::kTxtDir, ids::kSeisekiDir, ids::kG1Dir};
  const int buttons[] = {ids::kChooseDataDir, ids::kChooseTxtDir, ids::kChooseSeisekiDir,
                         ids::kChooseG1Dir};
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

QTEST_MAIN(TestPathDlg)
#include "tst_pathdlg.moc"
