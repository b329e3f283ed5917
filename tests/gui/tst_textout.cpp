// The text output dialogs: the output and its restored chart and history,
// and the settings dialog's enabling, capitals and checks.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QtTest>

#include "analysis/text_output.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/horse_name_dlg.h"
#include "dialogs/text_out_dlg.h"
#include "dialogs/text_out_env_dlg.h"
#include "resources/name_dialog_template.h"
#include "resources/strings.h"
#include "resources/text_out_dialog_template.h"
#include "resources/text_out_env_dialog_template.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace keys = zelkova::keys;
namespace env = res::dlg112;

namespace {

// The generation digit of a pedigree block's first line.
constexpr int kGenerationColumn = 76;

// Counts overlapping matches too, because each search starts one byte past the last hit: "aa" in
// "aaa" gives 2. A needle that is not there gives 0, since indexOf returns -1 at once.
int Occurrences(const QByteArray& haystack, const QByteArray& needle) {
  int count = 0;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1))
    ++count;
  return count;
}

// The text output dialog for the horse the chart shows, as command 32770
// opens it.
std::unique_ptr<CTextOutDlg> ForChart(zelkova::CPedigreeDoc& doc) {
  // Name, category and position all come from the pedigree now shown, so a chart must be open
  // before this is called. Position 0 is the subject itself.
  const zelkova::Pedigree& shown = doc.Shown();
  return std::make_unique<CTextOutDlg>(shown.SubjectName(), doc, shown.m_nRootCategory,
                                       shown.Pos(0), nullptr);
}

// Tells a key that is missing from one stored with an empty value: the default handed in is a byte
// no setting here holds, so getting it back means nothing was written under the key.
bool HasKey(zelkova::CProfile& profile, const char* key) {
  return profile.GetProfileString(keys::kEnviron, key, "\x01") != "\x01";
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot named with _data feeds its rows
// to the slot of the same name. Each test builds its own CGuiFixture, so settings, text files and
// history start fresh and the tests can run in any order.
class TestTextOut : public QObject {
  Q_OBJECT

 private slots:
  void defaultSettingsWriteFiveGenerationFile();
  void sevenGenerationsAppendToFileName();
  void outputRestoresChartAndHistory_data();
  void outputRestoresChartAndHistory();
  void failedOutputStaysOpenThenCancelKeepsChart();
  void outputWithoutChartKeepsHistoryEmpty();
  void viewCommandThenBackGoesWhereItWent();
  void plannedFoalWritesItsOwnPedigree();
  void nameDialogCheckBoxWritesAndStaysOpen();
  void dataModeOutsideRangeReadsAsFive_data();
  void dataModeOutsideRangeReadsAsFive();
  void settingsButtonOpensSettingsDialog();
  void settingsEnablingFollowsAppend();
  void settingsFileNameInCapitals();
  void settingsRefuseThirteenCharacters();
  void settingsOverLongNameStillFollowsCheckBox();
  void settingsEmptyNameBeeps();
  void settingsCancelWritesNothing();
  void templatesAsTables();
};

// No setting is written first, so the defaults apply: data mode 2, which is five generations, and
// append off, which names the file after the horse.
void TestTextOut::defaultSettingsWriteFiveGenerationFile() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  auto dlg = ForChart(fx.Doc());
  QCOMPARE(dlg->Controls().Get<QLabel>(res::dlg113::kHorseName)->text(), QStringLiteral("Mixed"));
  dlg->show();
  // Button 1 accepts the dialog and button 2 rejects it; the tests use these bare ids throughout.
  QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(dlg->result(), int(QDialog::Accepted));
  QVERIFY(!dlg->isVisible());
  const QByteArray file = fx.TextFile(QStringLiteral("Mixed_5.TXT"));
  QVERIFY(!file.isEmpty());
  QCOMPARE(file.at(kGenerationColumn), '5');
  // With append off the block starts at the first byte. The append test below finds an empty line
  // before it, which shifts the generation digit by two.
  QVERIFY(file.startsWith("="));
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

void TestTextOut::sevenGenerationsAppendToFileName() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  {
    // 七代 and append on, through the settings dialog.
    CTextOutEnvDlg settings(fx.Profile(), fx.Notifier(), nullptr);
    settings.show();
    // Five buttons stand for modes 0 to 4, and the generations are the mode plus three, so this
    // one stores 4.
    QTest::mouseClick(settings.Controls().Get<QRadioButton>(env::kSeven), Qt::LeftButton);
    QTest::mouseClick(settings.Controls().Get<QCheckBox>(env::kAppend), Qt::LeftButton);
    QTest::mouseClick(settings.Controls().Get<QPushButton>(1), Qt::LeftButton);
    QCOMPARE(settings.result(), int(QDialog::Accepted));
  }
  QCOMPARE(fx.Profile().GetProfileInt(keys::kEnviron, keys::kDataMode, -1), 4);
  QCOMPARE(fx.Profile().GetProfileInt(keys::kEnviron, keys::kAppend, -1), 1);
  // The name was not touched in the dialog, yet OK stores it, so the default the field showed is
  // now a real setting.
  QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kFileName, ""),
           std::string("ped.txt"));

  // Both horses go to the one file. The settings are read from the profile, so a new dialog for
  // each horse needs nothing passed on.
  for (const char* horse : {"mixed", "fonly"}) {
    QVERIFY(fx.Open(2, horse));
    auto dlg = ForChart(fx.Doc());
    dlg->show();
    dlg->accept();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
  }
  const QByteArray file = fx.TextFile(QStringLiteral("ped.txt"));
  // An appended block is led by an empty line even when it is the first in a new file. The digit
  // is therefore looked for at 2 + 76, past the CR and LF.
  QVERIFY(file.startsWith("\r\n="));
  QCOMPARE(file.at(2 + kGenerationColumn), '7');
  // One such line per block, so 2 shows that the second output did not replace the first.
  QCOMPARE(Occurrences(file, "By Kestrelix"), 2);
  // Each block names its horse in the heading, the table and the cross heading.
  QCOMPARE(Occurrences(file, " Mixed 2005 "), 3);
  QCOMPARE(Occurrences(file, " Fonly 2006 "), 3);
  // The first block's line break stands at the very start of the file with no other before it, so
  // it does not match; a count of 1 is the gap between the two blocks.
  QCOMPARE(Occurrences(file, "\r\n\r\n="), 1);     // the second block's empty line
  // With append on, no file named after the horse may appear beside the shared one.
  QVERIFY(fx.TextFile(QStringLiteral("Mixed_7.TXT")).isNull());
}

// Rows differ from the chart's five generations on both sides, and the last also writes a horse
// other than the one shown. The output has to build a pedigree of its own in each case, which is
// what could disturb the chart.
void TestTextOut::outputRestoresChartAndHistory_data() {
  QTest::addColumn<int>("dataMode");
  QTest::addColumn<bool>("fromNameDialog");
  QTest::newRow("three generations") << 0 << false;
  QTest::newRow("seven generations") << 4 << false;
  QTest::newRow("another horse, six generations") << 3 << true;
}

void TestTextOut::outputRestoresChartAndHistory() {
  QFETCH(int, dataMode);
  QFETCH(bool, fromNameDialog);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kDataMode, dataMode);
  QVERIFY(fx.Open(2, "mixed"));
  // Index 1 is the sire of whichever horse is shown, so two equal calls climb two generations. The
  // history then holds mixed, bravo and alpha.
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  QVERIFY(fx.Doc().MoveToAncestor(1));  // bravo's sire, alpha
  // Taken after the moves and before the dialog exists, so the later comparison covers the whole
  // output.
  const guitest::ChartState before = fx.State();
  // The name dialog's way passes name, category and position directly, here a broodmare with a
  // half-width kana name; the other way reads them from the chart.
  std::unique_ptr<CTextOutDlg> dlg =
      fromNameDialog ? std::make_unique<CTextOutDlg>(guitest::Sjis("ﾕｷ"), fx.Doc(), zelkova::kBroodmare,
                                                     fx.PositionOf(1, "ﾕｷ"), nullptr)
                     : ForChart(fx.Doc());
  dlg->show();
  dlg->accept();
  QCOMPARE(dlg->result(), int(QDialog::Accepted));
  QVERIFY(fx.State() == before);
  // Back reads the entry before the last: bravo, the horse shown before.
  QCOMPARE(fx.Doc().History().size(), size_t(3));
  // Entry 1 of the three is bravo. An entry left behind by the output would change the size or
  // push bravo out of this place.
  QCOMPARE(zelkova::testing::HistoryPositions(fx.Doc())[1], fx.PositionOf(0, "bravo"));
  QCOMPARE(fx.Pedigree().SubjectName(), guitest::Sjis("Alpha"));
}

// Covers two causes of failure in turn, a missing text directory and then missing record files.
// After each the dialog must still be open and the chart unchanged.
void TestTextOut::failedOutputStaysOpenThenCancelKeepsChart() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  const guitest::ChartState before = fx.State();
  // Points the output at a directory that does not exist; the chart was built before this and is
  // not affected.
  zelkova::testing::SetDirectory(fx.Doc(), &zelkova::DocDirectories::m_strTxtDir, fx.Path("no such dir").toStdString());
  auto dlg = ForChart(fx.Doc());
  // The handler has to be registered before exec(), which does not return until the dialog closes.
  guitest::OnNextModal([&](QWidget* modal) {
    QVERIFY(modal == dlg.get());
    dlg->accept();  // fails: no text directory
    QVERIFY(dlg->isVisible());
    QVERIFY(fx.State() == before);
    QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
    QCOMPARE(fx.Notifier().m_aMessages[0].text, std::string(zelkova::msg::kBadDirectory));
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(2), Qt::LeftButton);
  });
  QCOMPARE(dlg->exec(), int(QDialog::Rejected));
  // Still one message: cancelling after a failure reports nothing more.
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QVERIFY(fx.State() == before);

  // Record files missing: the message, no output, still open.
  zelkova::testing::SetDirectory(fx.Doc(), &zelkova::DocDirectories::m_strTxtDir, fx.Path("text").toStdString());
  // The text directory is good again by now, so the failure that follows can come only from the
  // record files.
  fx.BreakDataDir();
  dlg->show();
  dlg->accept();
  QVERIFY(dlg->isVisible());
  // The notifier keeps its earlier messages, so the second failure brings the count to 2.
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(2));
  // The file would be named after bravo, the horse shown since the move, and not after mixed.
  QVERIFY(fx.TextFile(QStringLiteral("Bravo_5.TXT")).isNull());
  QVERIFY(fx.State() == before);
}

void TestTextOut::outputWithoutChartKeepsHistoryEmpty() {
  // From the name dialog before any pedigree: nothing to restore.
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kDataMode, 4);
  // Built by hand because ForChart reads the shown pedigree, and there is none yet.
  CTextOutDlg dlg(guitest::Sjis("Mixed"), fx.Doc(), zelkova::kInTraining, fx.PositionOf(2, "mixed"), nullptr);
  dlg.show();
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(!fx.TextFile(QStringLiteral("Mixed_7.TXT")).isEmpty());
  QVERIFY(fx.Doc().History().empty());
  QVERIFY(!fx.Pedigree().IsBuilt());  // nothing is shown
  // The next build is the chart's again.
  QVERIFY(fx.Open(2, "mixed"));
  // The output used seven generations (mode 4), so a 5 here shows that its depth did not carry
  // over to the chart.
  QCOMPARE(fx.Pedigree().m_nGenerations, 5);
}

// Runs the output through the view's command and then Back, which would show the wrong horse if
// the output had left an entry in the history.
void TestTextOut::viewCommandThenBackGoesWhereItWent() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  RegisterDialogCommands(view, fx.Doc());
  // Asked before any chart is open, when there is no horse to write.
  QVERIFY(!view.IsCommandEnabled(cmd::kTextOut));
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kDataMode, 4);
  QVERIFY(fx.Open(2, "mixed"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  // The test opens the document directly, so it sets the view's flag for a shown chart as well.
  view.m_bPedigree = 1;
  const guitest::ChartState before = fx.State();
  // Registered first because the command opens a modal dialog and returns only when that has
  // closed.
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CTextOutDlg*>(modal);
    QVERIFY(dlg);
    QCOMPARE(dlg->Controls().Get<QLabel>(res::dlg113::kHorseName)->text(),
             QStringLiteral("Bravo"));
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kTextOut);
  QVERIFY(!fx.TextFile(QStringLiteral("Bravo_7.TXT")).isEmpty());
  QVERIFY(fx.State() == before);
  // The status bar names the file written.
  QCOMPARE(host.m_aMessages, QStringList{QString::fromUtf8("血統表を %1 に出力しました")
                                             .arg(QDir(fx.Path("text")).filePath("Bravo_7.TXT"))});
  view.OnCommand(cmd::kBack);
  QCOMPARE(fx.Pedigree().SubjectName(), guitest::Sjis("Mixed"));
  // The history held mixed and bravo; Back drops bravo and leaves the one entry.
  QCOMPARE(fx.Doc().History().size(), size_t(1));
}

// The text output of a planned chart writes the foal's pedigree, named
// after its stallion, as the tools write it.
void TestTextOut::plannedFoalWritesItsOwnPedigree() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // The pair is the stallion's position in category 0 and the mare's in category 1; the foal has
  // no record of its own.
  const zelkova::PedigreeSubject pair =
      zelkova::PedigreeSubject::Planned(fx.PositionOf(0, "bravo"), fx.PositionOf(1, "delta"));
  QVERIFY(fx.Doc().OpenSubject(pair));
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  view.m_bPedigree = 1;
  RegisterDialogCommands(view, fx.Doc());
  guitest::OnNextModal([](QWidget* modal) {
    QVERIFY(qobject_cast<CTextOutDlg*>(modal));
    QTest::mouseClick(static_cast<CTextOutDlg*>(modal)->Controls().Get<QPushButton>(1),
                      Qt::LeftButton);
  });
  view.OnCommand(cmd::kTextOut);
  const QByteArray file = fx.TextFile(QStringLiteral("Bravo_5.TXT"));
  QVERIFY(!file.isEmpty());
  // The expected text comes from a separate pedigree of the same pair. Its five generations must
  // match the default data mode, or the opening lines could differ.
  zelkova::Pedigree foal;
  QVERIFY(fx.Doc().BuildPedigree(pair, 5, &foal));
  const std::vector<std::string> lines = zelkova::PedigreeTextLines(foal);
  QVERIFY(file.startsWith(QByteArray::fromStdString(lines[0] + "\r\n" + lines[1] + "\r\n")));
  // The foal is named by both parents joined with ×, and the file holds Shift JIS, so the text is
  // converted before the search.
  QVERIFY(file.contains(QByteArray::fromStdString(guitest::Sjis("Bravo×Delta"))));
  QVERIFY(file.contains("Alpha"));  // the stallion's sire
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

// The chart shows mixed while the name dialog asks for fonly, so the test can tell whether the
// output used the named horse and left the chart alone.
void TestTextOut::nameDialogCheckBoxWritesAndStaysOpen() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  RegisterDialogCommands(view, fx.Doc());  // installs the name dialog's hook
  QVERIFY(fx.Open(2, "mixed"));
  const guitest::ChartState before = fx.State();
  CHorseNameDlg names(fx.Doc(), &view);
  names.show();
  // Category, check box and name are set directly, then accept() acts on all three; fonly is
  // looked up among the horses in training, category 2.
  names.Controls().Get<QRadioButton>(res::dlg101::kInTraining)->setChecked(true);
  names.Controls().Get<QCheckBox>(res::dlg101::kTextOut)->setChecked(true);
  names.Controls().Get<QLineEdit>(res::dlg101::kNameBox)->setText(QStringLiteral("fonly"));
  // The checks in the handler run only if a dialog opens, so this flag turns a dialog that never
  // came into a failure.
  bool shown = false;
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CTextOutDlg*>(modal);
    QVERIFY(dlg);
    shown = true;
    QCOMPARE(dlg->m_nPos, fx.PositionOf(2, "fonly"));
    QCOMPARE(dlg->m_nCategory, int16_t(2));
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  names.accept();
  QVERIFY(shown);
  QVERIFY(names.isVisible());  // the name dialog stays open
  QVERIFY(!fx.TextFile(QStringLiteral("Fonly_5.TXT")).isEmpty());
  // The chart still shows mixed, although a pedigree of fonly was built and written.
  QVERIFY(fx.State() == before);
  QCOMPARE(host.m_aMessages, QStringList{QString::fromUtf8("血統表を %1 に出力しました")
                                             .arg(QDir(fx.Path("text")).filePath("Fonly_5.TXT"))});
}

// The values are stored as text because one of them is not a number, which WriteProfileInt could
// not write.
void TestTextOut::dataModeOutsideRangeReadsAsFive_data() {
  QTest::addColumn<QByteArray>("stored");
  QTest::newRow("negative") << QByteArray("-1");
  QTest::newRow("too large") << QByteArray("9");
  QTest::newRow("not a number") << QByteArray("seven");  // reads as 0: 三代
}

void TestTextOut::dataModeOutsideRangeReadsAsFive() {
  QFETCH(QByteArray, stored);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  fx.Profile().WriteProfileString(keys::kEnviron, keys::kDataMode, stored.toStdString());
  // -1 and 9 lie outside 0 to 4 and fall back to 2. The word reads as 0, which is a valid mode, so
  // it stays three generations and gets no fallback.
  const int expected = stored == "seven" ? 0 : 2;
  QCOMPARE(ReadDataMode(fx.Profile()), expected);
  CTextOutEnvDlg settings(fx.Profile(), fx.Notifier(), nullptr);
  // The group is found by its first button, and its checked id is the data mode itself.
  QCOMPARE(settings.Controls().RadioGroup(env::kThree)->checkedId(), expected);
  QVERIFY(fx.Open(2, "mixed"));
  auto dlg = ForChart(fx.Doc());
  dlg->show();
  dlg->accept();
  // Mode plus three gives the digit in the name: 2 writes Mixed_5.TXT and 0 writes Mixed_3.TXT.
  const QString file = QStringLiteral("Mixed_%1.TXT").arg(expected + 3);
  QVERIFY(!fx.TextFile(file).isEmpty());
}

void TestTextOut::settingsButtonOpensSettingsDialog() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  auto dlg = ForChart(fx.Doc());
  dlg->show();
  bool seen = false;
  // Must come before the click on the settings button, which blocks until the inner dialog is
  // closed.
  guitest::OnNextModal([&](QWidget* modal) {
    auto* settings = qobject_cast<CTextOutEnvDlg*>(modal);
    QVERIFY(settings);
    seen = true;
    QTest::mouseClick(settings->Controls().Get<QRadioButton>(env::kThree), Qt::LeftButton);
    settings->accept();
  });
  QTest::mouseClick(dlg->Controls().Get<QPushButton>(res::dlg113::kSettings), Qt::LeftButton);
  QVERIFY(seen);
  QVERIFY(dlg->isVisible());
  // The change applies at once.
  dlg->accept();
  // The output dialog was open before the setting changed, so a three-generation file shows that
  // the mode is read when the output is made and not when the dialog is built.
  QVERIFY(!fx.TextFile(QStringLiteral("Mixed_3.TXT")).isEmpty());
}

// The file name matters only when appending, so the field and its label are on exactly while the
// box is checked.
void TestTextOut::settingsEnablingFollowsAppend() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);
  dlg.show();
  auto* field = dlg.Controls().Get<QLineEdit>(env::kFileName);
  auto* label = dlg.Controls().Get<QLabel>(env::kFileLabel);
  auto* append = dlg.Controls().Get<QCheckBox>(env::kAppend);
  QCOMPARE(dlg.Controls().RadioGroup(env::kThree)->checkedId(), 2);  // 五代
  QCOMPARE(field->text(), QStringLiteral("ped.txt"));
  QVERIFY(!append->isChecked());
  QVERIFY(!field->isEnabled());
  QVERIFY(!label->isEnabled());
  QTest::mouseClick(append, Qt::LeftButton);
  QVERIFY(field->isEnabled());
  QVERIFY(label->isEnabled());
  // The member changes with the click itself, before OK is pressed.
  QCOMPARE(dlg.m_nAppend, 1);
  QTest::mouseClick(append, Qt::LeftButton);
  QVERIFY(!field->isEnabled());
  QVERIFY(!label->isEnabled());

  // Opened with append on, both start enabled.
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kAppend, 1);
  // The first dialog was never accepted, so the append value this one reads is the one the test
  // has just stored.
  CTextOutEnvDlg on(fx.Profile(), fx.Notifier(), nullptr);
  QVERIFY(on.Controls().Get<QCheckBox>(env::kAppend)->isChecked());
  QVERIFY(on.Controls().Get<QLineEdit>(env::kFileName)->isEnabled());
  QVERIFY(on.Controls().Get<QLabel>(env::kFileLabel)->isEnabled());
}

void TestTextOut::settingsFileNameInCapitals() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // Append has to be on, because a disabled field takes no typed keys.
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kAppend, 1);
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);
  dlg.show();
  auto* field = dlg.Controls().Get<QLineEdit>(env::kFileName);
  field->clear();
  // Typed key by key so that the field's own handling of input runs. A name loaded from the
  // settings keeps its small letters, as ped.txt does in the test above.
  QTest::keyClicks(field, QStringLiteral("out1.txt"));
  QCOMPARE(field->text(), QStringLiteral("OUT1.TXT"));
  dlg.accept();
  QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kFileName, ""),
           std::string("OUT1.TXT"));
}

// The limit is twelve characters, an 8.3 name with its dot. The test tries 13, expects a message
// and nothing stored, then 12, which is accepted.
void TestTextOut::settingsRefuseThirteenCharacters() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  fx.Profile().WriteProfileInt(keys::kEnviron, keys::kAppend, 1);
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);
  dlg.show();
  // focusWidget() answers for the active window, so the focus check below needs this dialog to be
  // active.
  QApplication::setActiveWindow(&dlg);
  auto* field = dlg.Controls().Get<QLineEdit>(env::kFileName);
  field->setText(QStringLiteral("ABCDEFGH.TXTX"));  // 13 characters
  QTest::mouseClick(dlg.Controls().Get<QRadioButton>(env::kSix), Qt::LeftButton);
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("12 文字以内で入力してください。"));
  QCOMPARE(fx.Notifier().m_aMessages[0].type,
           unsigned(zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION));
  QCOMPARE(FromSjis(fx.Notifier().m_aMessages[0].caption, SjisText::kProgram), res::AppTitle());
  QCOMPARE(QApplication::focusWidget(), field);
  // The click on six generations reached the member, but the refused name stopped the write, so
  // the profile has neither key. Append is left out of these checks because the test stored it
  // itself.
  QCOMPARE(dlg.m_nDataMode, 3);  // taken before the file name
  QVERIFY(!HasKey(fx.Profile(), keys::kDataMode));
  QVERIFY(!HasKey(fx.Profile(), keys::kFileName));

  field->setText(QStringLiteral("ABCDEFGH.TXT"));  // 12 characters
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kFileName, ""),
           std::string("ABCDEFGH.TXT"));
  // The choice of six generations survived the refusal and is stored now without a second click.
  QCOMPARE(fx.Profile().GetProfileInt(keys::kEnviron, keys::kDataMode, -1), 3);
  QCOMPARE(fx.Profile().GetProfileInt(keys::kEnviron, keys::kAppend, -1), 1);
}

void TestTextOut::settingsOverLongNameStillFollowsCheckBox() {
  // Clicking the box takes the values, so the length message appears; the
  // field still follows the box, so that the name can be corrected.
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // Fourteen characters, put straight into the profile since the dialog would refuse them; append
  // is off, so the field opens disabled.
  fx.Profile().WriteProfileString(keys::kEnviron, keys::kFileName, "ABCDEFGHIJKLMN");
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);
  dlg.show();
  auto* field = dlg.Controls().Get<QLineEdit>(env::kFileName);
  QVERIFY(!field->isEnabled());
  QTest::mouseClick(dlg.Controls().Get<QCheckBox>(env::kAppend), Qt::LeftButton);
  QCOMPARE(fx.Notifier().LastText(), QStringLiteral("12 文字以内で入力してください。"));
  QVERIFY(field->isEnabled());
  // The click changed the dialog only; nothing reaches the profile before an accepted OK.
  QVERIFY(!HasKey(fx.Profile(), keys::kAppend));
}

// An empty name blocks OK even with append off, when the name would not be used and the field is
// disabled. It gives a beep and no message, and none of the three settings is written.
void TestTextOut::settingsEmptyNameBeeps() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);  // append off
  dlg.show();
  // clear() works on a disabled field; typed keys would not.
  dlg.Controls().Get<QLineEdit>(env::kFileName)->clear();
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(fx.Notifier().m_nBeeps, 1);
  QVERIFY(fx.Notifier().m_aMessages.empty());
  QVERIFY(dlg.isVisible());
  QVERIFY(!HasKey(fx.Profile(), keys::kFileName));
  QVERIFY(!HasKey(fx.Profile(), keys::kDataMode));
  QVERIFY(!HasKey(fx.Profile(), keys::kAppend));
}

void TestTextOut::settingsCancelWritesNothing() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CTextOutEnvDlg dlg(fx.Profile(), fx.Notifier(), nullptr);
  // The choice is changed before cancelling, so that there is something a wrong write could store.
  guitest::OnNextModal([&](QWidget* modal) {
    QVERIFY(modal == &dlg);
    QTest::mouseClick(dlg.Controls().Get<QRadioButton>(res::dlg112::kSeven), Qt::LeftButton);
    QTest::mouseClick(dlg.Controls().Get<QPushButton>(2), Qt::LeftButton);
  });
  QCOMPARE(dlg.exec(), int(QDialog::Rejected));
  QVERIFY(!HasKey(fx.Profile(), keys::kDataMode));
}

void TestTextOut::templatesAsTables() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CTextOutEnvDlg settings(fx.Profile(), fx.Notifier(), nullptr);
  // Template sizes are in dialog units, and each dialog has its own base units for turning them
  // into pixels. That is why base is read again for the second dialog below.
  QSize base = settings.Controls().baseUnits;
  QCOMPARE(settings.windowTitle(), QStringLiteral("テキスト出力環境"));
  QCOMPARE(settings.size(), res::DuToPixels(QRect(0, 0, 126, 100), base).size());
  QCOMPARE(settings.Controls().Get<QLineEdit>(env::kFileName)->geometry(),
           res::DuToPixels(QRect(38, 59, 80, 12), base));
  QButtonGroup* modes = settings.Controls().RadioGroup(env::kThree);
  QCOMPARE(modes->buttons().size(), 5);
  // Five buttons with the last at id 4 fix the ids at 0 to 4, which the stored data mode relies
  // on.
  QCOMPARE(modes->id(settings.Controls().Get<QRadioButton>(env::kSeven)), 4);

  QVERIFY(fx.Open(2, "mixed"));
  auto dlg = ForChart(fx.Doc());
  base = dlg->Controls().baseUnits;
  QCOMPARE(dlg->windowTitle(), QStringLiteral("テキスト出力"));
  QCOMPARE(dlg->size(), res::DuToPixels(QRect(0, 0, 156, 48), base).size());
  QCOMPARE(dlg->Controls().Get<QPushButton>(res::dlg113::kSettings)->geometry(),
           res::DuToPixels(QRect(105, 32, 40, 11), base));
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestTextOut)
#include "tst_textout.moc"
