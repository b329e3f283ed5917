// The viewer over a settings file that is not a regular file (a FIFO, a
// directory): it starts at once, silently, with the defaults, and leaves the
// thing at the settings path as it was when it closes.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_frame.h"
#include "database/pedigree_doc.h"
#include "support/gui_support.h"
#include "dialogs/dialog_commands.h"
#include "settings/profile.h"
#include "view/pedigree_view.h"

class TestOutsideSettings : public QObject {
  Q_OBJECT

 private slots:
  void viewerStartsAndCloses_data();
  void viewerStartsAndCloses();
};

void TestOutsideSettings::viewerStartsAndCloses_data() {
  QTest::addColumn<bool>("fifo");
  QTest::newRow("FIFO") << true;
  QTest::newRow("directory") << false;
}

void TestOutsideSettings::viewerStartsAndCloses() {
  QFETCH(bool, fifo);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = QDir(dir.path()).filePath("ZELKOVA.INI").toStdString();
  if (fifo)
    QCOMPARE(::mkfifo(path.c_str(), 0600), 0);  // no writer: an open that waited would hang
  else
    QCOMPARE(::mkdir(path.c_str(), 0755), 0);
  ::alarm(60);  // a start that waited would end the test here
  zelkova::CProfile profile(path);
  guitest::CRecordingNotifier notifier;
  {
    zelkova::CPedigreeDoc doc(profile, notifier);
    QCOMPARE(doc.Directories().m_strDataDir, std::string());
    CMainFrame frame(profile);
    auto* view = new CPedigreeView(doc, profile, frame, &frame);
    RegisterDialogCommands(*view, doc);
    frame.SetView(view);
    frame.ActivateFrame(zelkova::kShowNormal);
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    zelkova::testing::SetDirectory(doc, &zelkova::DocDirectories::m_strDataDir, "/somewhere");  // written, and failing, at the close
  }
  ::alarm(0);
  QVERIFY(notifier.m_aMessages.empty());
  struct stat st;
  QCOMPARE(::lstat(path.c_str(), &st), 0);
  QVERIFY(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{QStringLiteral("ZELKOVA.INI")});
  if (!fifo) QVERIFY(QDir(QString::fromStdString(path)).isEmpty());
}

QTEST_MAIN(TestOutsideSettings)
#include "tst_outsidesettings.moc"
