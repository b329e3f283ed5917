// The viewer's first start: with no settings file the directories dialog
// (環境) opens once after the main window appears; with one it does not.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/first_start.h"
#include "app/main_frame.h"
#include "database/pedigree_doc.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/path_dlg.h"
#include "settings/profile.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

namespace {

// One start of the viewer as main() makes it, over the settings file at
// `path`; counts the directories dialogs that opened (each is cancelled)
// and whether the main window was on the screen when they did.
struct StartResult {
  int dialogs = 0;
  bool frameVisibleFirst = true;
};

StartResult StartOnce(const std::string& path) {
  StartResult result;
  zelkova::CProfile profile(path);
  const bool existed = SettingsFileExists(path.c_str());
  guitest::CRecordingNotifier notifier;
  zelkova::CPedigreeDoc doc(profile, notifier);
  CMainFrame frame(profile);
  auto* view = new CPedigreeView(doc, profile, frame, &frame);
  RegisterDialogCommands(*view, doc);
  frame.SetView(view);
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* dlg = qobject_cast<CPathDlg*>(QApplication::activeModalWidget())) {
      ++result.dialogs;
      result.frameVisibleFirst = result.frameVisibleFirst && frame.isVisible();
      dlg->reject();
    }
  });
  watcher.start(10);
  frame.ActivateFrame(zelkova::kShowNormal);
  OpenDirectoriesOnFirstStart(frame, existed);
  QTest::qWait(300);
  watcher.stop();
  return result;
}

}  // namespace

class TestFirstStart : public QObject {
  Q_OBJECT

 private slots:
  void noSettingsFileOpensTheDirectoriesOnceThenNeverAgain() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("zelkova/ZELKOVA.INI").toStdString();
    StartResult first = StartOnce(path);
    QCOMPARE(first.dialogs, 1);
    QVERIFY(first.frameVisibleFirst);
    // The first run wrote its settings at exit: the next start asks nothing.
    QVERIFY(SettingsFileExists(path.c_str()));
    StartResult second = StartOnce(path);
    QCOMPARE(second.dialogs, 0);
  }

  void aSettingsFileMeansNoQuestion() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("ZELKOVA.INI");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Environ.]\r\nDir=/srv/horse\r\n");
    file.close();
    QCOMPARE(StartOnce(path.toStdString()).dialogs, 0);
  }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
