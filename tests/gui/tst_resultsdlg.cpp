// The results dialog: the four texts of a horse with graded races, the
// fixed-pitch font they need, the message for a horse without a record,
// and the raised frame.
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/cross_dlg.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/results_dlg.h"
#include "records/results_text.h"
#include "resources/results_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace ids = res::dlg119;

// Qt Test runs each private slot as a separate test. Every slot builds its own CGuiFixture on the
// kCrosses database and opens the horse it needs, so no test relies on what an earlier one left
// behind. QVERIFY and QCOMPARE return from the enclosing function on failure, so the validity
// check on the fixture stops a test before it uses a fixture that failed to set up.
class TestResultsDlg : public QObject {
  Q_OBJECT

 private slots:
  void showsTextsOfHorseWithGradedRaces();
  void textsUseByteColumnFont();
  void noRecordShowsMessageAndNoDialog();
  void chartAndHistoryUnchanged();
  void viewCommand();
  void paintsRaisedFrame();
  void templateAsTable();
};

void TestResultsDlg::showsTextsOfHorseWithGradedRaces() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  QVERIFY(dlg.HasRecord());
  // A horse with a record must be built silently: the notifier is the same one that receives the
  // no-record message in the "fonly" tests.
  QVERIFY(fx.Notifier().m_aMessages.empty());
  auto text = [&](int id) { return dlg.Controls().Get<QPlainTextEdit>(id)->toPlainText(); };
  QCOMPARE(text(ids::kTitle), QStringLiteral("Mixed 通算成績"));
  QCOMPARE(text(ids::kCareer), QStringLiteral("通算成績 12戦  3勝"));
  // The age rows add up to the career line: 5 + 7 = 12 starts and 2 + 1 = 3 wins. The trailing
  // newlines are part of the expected text, so trimming them in the dialog breaks this comparison.
  QCOMPARE(text(ids::kAges), QStringLiteral("３歳時    5戦  2勝\n４歳時    7戦  1勝\n\n\n\n\n"));
  // Race names are padded to 20 columns, "Arima Kinen" with 9 spaces and "Local Cup" with 11, so
  // the grades line up. Where the first row has 芝, the second has two spaces, the width of one
  // full-width character.
  QCOMPARE(text(ids::kRaces), QString::fromUtf8("Arima Kinen         ＧⅠ:  2500芝: 1着\n"
                                                "Local Cup           地方:  1800  : 2失\n"));
  for (int id : {ids::kTitle, ids::kRaces, ids::kCareer, ids::kAges}) {
    QVERIFY(!dlg.Controls().Get<QPlainTextEdit>(id)->isEnabled());
  }
  // The members hold the texts the boxes show, with their CR LF.
  QCOMPARE(dlg.m_strAge.substr(18, 2), std::string("\r\n"));
  QCOMPARE(dlg.m_results.RaceNames().size(), size_t(2));
}

void TestResultsDlg::textsUseByteColumnFont() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  // In the face of the other dialogs (the cross table's, set in "System").
  CCrossDlg cross(fx.Doc(), nullptr);
  // QFontInfo reports the font actually in use, while QFont::family() would only repeat the
  // requested name.
  const QString dialogFace = QFontInfo(cross.font()).family();
  for (int id : {ids::kTitle, ids::kRaces, ids::kCareer, ids::kAges}) {
    const QFont font = dlg.Controls().Get<QPlainTextEdit>(id)->font();
    QVERIFY2(IsByteColumnFont(font), qPrintable(QFontInfo(font).family()));
    QCOMPARE(QFontInfo(font).family(), dialogFace);
  }
  QCOMPARE(QFontInfo(dlg.font()).family(), dialogFace);
  // A proportional face is replaced by a fixed-pitch one.
  QFont proportional(QStringLiteral("DejaVu Sans"), 12);
  // Where DejaVu Sans is missing, Qt substitutes another face that may already pass the check, so
  // the replacement is tested only if the face really fails it.
  if (!IsByteColumnFont(proportional)) QVERIFY(IsByteColumnFont(FixedPitchFont(proportional)));
}

void TestResultsDlg::noRecordShowsMessageAndNoDialog() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "fonly"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  QVERIFY(!dlg.HasRecord());
  // The message is already there before exec() is called; the second count below proves that
  // exec() adds no other.
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  const auto& message = fx.Notifier().m_aMessages[0];
  // The notifier keeps the text as Shift-JIS bytes, so it is decoded before being compared with a
  // Unicode literal.
  QCOMPARE(FromSjis(message.text, SjisText::kProgram), QStringLiteral("成績情報はありません"));
  QCOMPARE(message.caption, std::string(zelkova::msg::kCaption));
  QCOMPARE(message.type, unsigned(zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION));
  QCOMPARE(dlg.exec(), int(QDialog::Accepted));  // returns at once
  QVERIFY(!dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
}

void TestResultsDlg::chartAndHistoryUnchanged() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  const guitest::ChartState before = fx.State();
  {
    CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
    // The callback has to be registered first, since exec() blocks until the Escape key rejects
    // the dialog.
    guitest::OnNextModal([&](QWidget* modal) {
      QVERIFY(modal == &dlg);
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
  }
  QVERIFY(fx.State() == before);
}

void TestResultsDlg::viewCommand() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  RegisterDialogCommands(view, fx.Doc());
  QVERIFY(!view.IsCommandEnabled(cmd::kResults));
  QVERIFY(fx.Open(2, "mixed"));
  view.m_bPedigree = 1;
  const guitest::ChartState before = fx.State();
  QString title;
  // OnCommand blocks in the dialog's modal loop, so the title is read and the button clicked from
  // inside this callback. Capturing title by reference works because the local outlives that call.
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CResultsDlg*>(modal);
    QVERIFY(dlg);
    title = dlg->Controls().Get<QPlainTextEdit>(ids::kTitle)->toPlainText();
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kResults);
  QCOMPARE(title, QStringLiteral("Mixed 通算成績"));
  QVERIFY(fx.State() == before);

  // Without a record only the message appears; no modal loop is entered.
  QVERIFY(fx.Open(2, "fonly"));
  // The flag is shared and captured by value, so it stays alive for a callback that runs after a
  // failed comparison has already left this function.
  auto appeared = std::make_shared<bool>(false);
  guitest::OnNextModal(
      [appeared](QWidget* modal) {
        if (!modal) return;
        *appeared = true;
        modal->close();
      },
      50);
  view.OnCommand(cmd::kResults);
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("成績情報はありません"));
  // Runs the event loop so that a pending callback can fire before the flag is read; without the
  // wait the flag could be false merely because nothing had run yet.
  QTest::qWait(100);
  QVERIFY(!*appeared);
}

void TestResultsDlg::paintsRaisedFrame() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  // grab() renders the widget into a pixmap without the dialog being shown or executed.
  const QImage image = dlg.grab().toImage();
  QVERIFY(guitest::HasRaisedFrame(image, dlg.width() / 3));
}

void TestResultsDlg::templateAsTable() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  // Expected sizes are converted with the dialog's own base units, so the comparisons hold
  // whatever pixel size the font has on the machine running the test.
  const QSize base = dlg.Controls().baseUnits;
  QCOMPARE(dlg.windowTitle(), QStringLiteral("成績表示"));
  QCOMPARE(dlg.size(), res::DuToPixels(QRect(0, 0, 254, 140), base).size());
  QCOMPARE(dlg.Controls().Get<QPlainTextEdit>(ids::kRaces)->geometry(),
           res::DuToPixels(QRect(89, 26, 159, 85), base));
  QCOMPARE(dlg.Controls().Get<QPlainTextEdit>(ids::kTitle)->geometry(),
           res::DuToPixels(QRect(55, 7, 144, 13), base));
}

QTEST_MAIN(TestResultsDlg)
#include "tst_resultsdlg.moc"
