// 血統分析: the repeated ancestors sorted by their exact share with their
// S/D form and 父内包 mark, both coefficients, the ancestors known per
// generation, the depth chosen by keys (the chart's own pedigree for five
// generations, a build of its own beyond), a failed read, the tooltips, a
// resize, the screen it fits, and the command of the 操作 menu.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include "database/name_format.h"
#include "dialogs/analysis_dlg.h"
#include "dialogs/dialog_commands.h"
#include "platform/notifier.h"
#include "resources/analysis_dialog_template.h"
#include "resources/dialog_follow.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::Sjis;
using guitest::TestDatabase;
using guitest::TestHorse;
namespace ids = res::dlg124;

namespace {

// The foal's sire and dam are both by c, whose sire a and dam b are full
// siblings by x out of y: c 2S×2D is inbred itself (F = 1/4). The sire's
// dam m1 is by p out of r, herself by p: p 3S×4S is the sire's own cross.
const std::vector<TestHorse>& AnalysisHorses() {
  static const std::vector<TestHorse> horses = {
      {0, "x", 1970, "", ""},      {1, "y", 1970, "", ""},       {0, "a", 1980, "x", "y"},
      {1, "b", 1980, "x", "y"},    {0, "c", 1990, "a", "b"},     {0, "p", 1975, "", ""},
      {1, "r", 1985, "p", ""},     {1, "m1", 1990, "p", "r"},    {1, "m2", 1990, "", ""},
      {0, "sire", 2000, "c", "m1"}, {1, "dam", 2000, "c", "m2"}, {2, "foal", 2010, "sire", "dam"},
  };
  return horses;
}

QString Shown(const char* stored, bool female = false) {
  return FromSjis(zelkova::FormatHorseName(Sjis(stored)), SjisText::kProgram) +
         (female ? QStringLiteral("(f)") : QString());
}

QList<QStringList> Rows(const QTreeView* view) {
  QList<QStringList> rows;
  const QAbstractItemModel* model = view->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
    rows << cells;
  }
  return rows;
}

QString LabelText(const CAnalysisDlg& dlg, int id) { return dlg.Controls().Get<QLabel>(id)->text(); }

QComboBox* Depth(const CAnalysisDlg& dlg) { return dlg.Controls().Get<QComboBox>(ids::kDepth); }

// Name, exact share, mark, S/D form.
const QList<QStringList> kCrossRows = {
    {Shown("c"), "50.00%", "", "2S×2D"},        {Shown("a"), "25.00%", "", "3S×3D"},
    {Shown("b", true), "25.00%", "", "3S×3D"},  {Shown("x"), "25.00%", "", "4S×4S×4D×4D"},
    {Shown("y", true), "25.00%", "", "4S×4S×4D×4D"}, {Shown("p"), "18.75%", "父内包", "3S×4S"},
};

}  // namespace

class TestAnalysisDlg : public QObject {
  Q_OBJECT

 private slots:
  void listsCrossesByShareWithTheirFigures();
  void depthByKeysReadsOnlyWhatTheChartLacks();
  void failedReadKeepsTheAnalysisShown();
  void tooltipsExplainTheFigures();
  void resizesGivingTheListsTheRoom();
  void staysOnItsScreen();
  void menuCommandLeavesChartAndHistory();
  void paintsTheRaisedFrame();

};

namespace {

// The database of AnalysisHorses with the foal shown.
struct CFoalShown {
  CGuiFixture fx{TestDatabase::kChart};
  bool Ready() { return fx.IsValid() && fx.UseDatabase(AnalysisHorses()) && fx.Open(2, "foal"); }
};

// Shows `dlg` and waits until it is on the screen.
bool ShowAndWait(QWidget& dlg) {
  dlg.show();
  return QTest::qWaitForWindowExposed(&dlg);
}

}  // namespace

void TestAnalysisDlg::listsCrossesByShareWithTheirFigures() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  QCOMPARE(dlg.Generations(), CAnalysisDlg::kFirstGenerations);
  QCOMPARE(Depth(dlg)->currentText(), QStringLiteral("9代"));
  QCOMPARE(Depth(dlg)->count(), 8);  // 5代 to 12代
  QCOMPARE(LabelText(dlg, ids::kTitle), Shown("foal") + QStringLiteral(" の血統分析"));
  QCOMPARE(Rows(dlg.Crosses()), kCrossRows);
  // c 2X2 adds 1/8; counting c's own 1/4 makes it 1/8 x 5/4.
  QCOMPARE(LabelText(dlg, ids::kCoefficient), QStringLiteral("近交係数 12.50%（9代）"));
  QCOMPARE(LabelText(dlg, ids::kAncestorCoefficient),
           QStringLiteral("祖先の近交を含む近交係数 15.63%（9代）"));
  const QList<QStringList> counts = Rows(dlg.GenerationCounts());
  QCOMPARE(counts.size(), 9);
  QCOMPARE(counts[0], (QStringList{"1代", "2/2", "100.00%", "2", "0.00%"}));
  QCOMPARE(counts[1], (QStringList{"2代", "4/4", "100.00%", "3", "25.00%"}));
  QCOMPARE(counts[2], (QStringList{"3代", "6/8", "75.00%", "4", "33.33%"}));
  QCOMPARE(counts[3], (QStringList{"4代", "9/16", "56.25%", "3", "66.67%"}));
  QCOMPARE(counts[8], (QStringList{"9代", "0/512", "0.00%", "0", "0.00%"}));
}

void TestAnalysisDlg::depthByKeysReadsOnlyWhatTheChartLacks() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  // Alt+G is the chooser's access key.
  QTest::keyClick(&dlg, Qt::Key_G, Qt::AltModifier);
  QTRY_VERIFY(Depth(dlg)->hasFocus());
  // Five generations are the chart's own: no file is read for them.
  fx.BreakDataDir();
  QTest::keyClick(Depth(dlg), Qt::Key_Home);
  QCOMPARE(dlg.Generations(), 5);
  QCOMPARE(Depth(dlg)->currentText(), QStringLiteral("5代"));
  QVERIFY(fx.Notifier().m_aMessages.empty());
  QCOMPARE(Rows(dlg.Crosses()), kCrossRows);
  QCOMPARE(Rows(dlg.GenerationCounts()).size(), 5);
  QCOMPARE(LabelText(dlg, ids::kCoefficient), QStringLiteral("近交係数 12.50%（5代）"));
  fx.RestoreDataDir();
  QTest::keyClick(Depth(dlg), Qt::Key_End);
  QCOMPARE(dlg.Generations(), 12);
  QCOMPARE(Rows(dlg.GenerationCounts()).size(), 12);
  QCOMPARE(Rows(dlg.GenerationCounts())[11], (QStringList{"12代", "0/4096", "0.00%", "0", "0.00%"}));
  QTest::keyClick(Depth(dlg), Qt::Key_Up);
  QCOMPARE(dlg.Generations(), 11);
  QCOMPARE(LabelText(dlg, ids::kAncestorCoefficient),
           QStringLiteral("祖先の近交を含む近交係数 15.63%（11代）"));
}

void TestAnalysisDlg::failedReadKeepsTheAnalysisShown() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  const guitest::ChartState before = fx.State();
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  const QList<QStringList> counts = Rows(dlg.GenerationCounts());
  fx.BreakDataDir();
  QTest::keyClick(Depth(dlg), Qt::Key_End);
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().m_aMessages[0].text, std::string(zelkova::msg::kBadDirectory));
  QCOMPARE(dlg.Generations(), CAnalysisDlg::kFirstGenerations);
  QCOMPARE(Depth(dlg)->currentText(), QStringLiteral("9代"));
  QCOMPARE(Rows(dlg.GenerationCounts()), counts);
  QCOMPARE(Rows(dlg.Crosses()), kCrossRows);
  QVERIFY(fx.State() == before);
  // Opened while the files are missing, it shows the chart's own generations.
  CAnalysisDlg again(fx.Doc(), nullptr);
  QCOMPARE(again.Generations(), 5);
  QCOMPARE(Depth(again)->currentText(), QStringLiteral("5代"));
  QCOMPARE(Rows(again.Crosses()), kCrossRows);
}

void TestAnalysisDlg::tooltipsExplainTheFigures() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  const QAbstractItemModel* crosses = dlg.Crosses()->model();
  const auto headerTip = [](const QAbstractItemModel* model, int column) {
    return model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
  };
  QVERIFY(headerTip(crosses, 1).contains(QStringLiteral("1/2^世代")));
  QVERIFY(headerTip(crosses, 2).contains(QStringLiteral("父内包")));
  QVERIFY(headerTip(crosses, 3).contains(QStringLiteral("S は父側、D は母側")));
  // Each share shows its sum.
  QCOMPARE(crosses->index(0, 1).data(Qt::ToolTipRole).toString(),
           QStringLiteral("2代×2 50.00% = 50.00%"));
  QCOMPARE(crosses->index(5, 1).data(Qt::ToolTipRole).toString(),
           QStringLiteral("3代 12.50% + 4代 6.25% = 18.75%"));
  QCOMPARE(crosses->index(3, 1).data(Qt::ToolTipRole).toString(),
           QStringLiteral("4代×4 25.00% = 25.00%"));
  const QAbstractItemModel* counts = dlg.GenerationCounts()->model();
  for (int c = 0; c < counts->columnCount(); ++c) QVERIFY(!headerTip(counts, c).isEmpty());
  QVERIFY(headerTip(counts, 4).contains(QStringLiteral("祖先の損失")));
  QVERIFY(dlg.Controls().Get<QLabel>(ids::kCoefficient)->toolTip().contains(
      QStringLiteral("(1/2)^(g1+g2−1)")));
  QVERIFY(dlg.Controls().Get<QLabel>(ids::kAncestorCoefficient)->toolTip().contains(
      QStringLiteral("(1+F_A)")));
  QVERIFY(!Depth(dlg)->toolTip().isEmpty());
}

void TestAnalysisDlg::resizesGivingTheListsTheRoom() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  res::ForgetKeptSizes();
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  QVERIFY(ShowAndWait(dlg));
  const QSize base = dlg.size();
  // Resizable as the other list dialogs: smaller down to lists of a third.
  QVERIFY(dlg.minimumSize().width() < base.width());
  QVERIFY(dlg.minimumSize().height() < base.height());
  QVERIFY(dlg.maximumSize().width() > base.width());
  const QRect crosses = dlg.Crosses()->geometry();
  const QRect counts = dlg.GenerationCounts()->geometry();
  const QRect ok = dlg.Controls().Get<QPushButton>(1)->geometry();
  const QRect depth = Depth(dlg)->geometry();
  dlg.resize(base + QSize(160, 120));
  QTRY_COMPARE(dlg.Crosses()->geometry().size(), crosses.size() + QSize(80, 120));
  // The counts beside the crosses share the width.
  QCOMPARE(dlg.GenerationCounts()->geometry(),
           QRect(counts.topLeft() + QPoint(80, 0), counts.size() + QSize(80, 120)));
  QCOMPARE(dlg.Controls().Get<QPushButton>(1)->geometry(), ok.translated(160, 120));
  QCOMPARE(Depth(dlg)->geometry(), depth);
  // Smaller, the lists give the room up and OK stays inside.
  dlg.resize(base - QSize(50, 50));
  QTRY_COMPARE(dlg.Crosses()->geometry().size(), crosses.size() - QSize(25, 50));
  QCOMPARE(dlg.Controls().Get<QPushButton>(1)->geometry(), ok.translated(-50, -50));
  // Below its smallest size it does not go.
  dlg.resize(QSize(10, 10));
  QTRY_COMPARE(dlg.size(), dlg.minimumSize());
  dlg.reject();
  res::ForgetKeptSizes();
}

void TestAnalysisDlg::staysOnItsScreen() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  // An owner near the screen's bottom right corner would put the dialog
  // below the screen's edge.
  QWidget owner;
  const QRect area = owner.screen()->availableGeometry();
  owner.setGeometry(area.right() - 200, area.bottom() - 150, 180, 120);
  QVERIFY(ShowAndWait(owner));
  CAnalysisDlg dlg(fx.Doc(), &owner);
  QVERIFY(ShowAndWait(dlg));
  QVERIFY2(area.contains(dlg.frameGeometry()),
           qPrintable(QStringLiteral("%1,%2 %3x%4")
                          .arg(dlg.frameGeometry().x())
                          .arg(dlg.frameGeometry().y())
                          .arg(dlg.frameGeometry().width())
                          .arg(dlg.frameGeometry().height())));
}

void TestAnalysisDlg::menuCommandLeavesChartAndHistory() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.UseDatabase(AnalysisHorses()));
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  RegisterDialogCommands(view, fx.Doc());
  QVERIFY(!view.IsCommandEnabled(cmd::kPedigreeAnalysis));  // no pedigree shown yet
  QVERIFY(fx.Open(2, "foal"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire
  view.m_bPedigree = 1;
  QVERIFY(view.IsCommandEnabled(cmd::kPedigreeAnalysis));
  const guitest::ChartState before = fx.State();
  QString title;
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CAnalysisDlg*>(modal);
    QVERIFY(dlg);
    title = LabelText(*dlg, ids::kTitle);
    QTest::keyClick(Depth(*dlg), Qt::Key_End);  // twelve generations, built apart
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kPedigreeAnalysis);
  QCOMPARE(title, Shown("sire") + QStringLiteral(" の血統分析"));
  QVERIFY(fx.State() == before);
  view.OnCommand(cmd::kBack);
  QCOMPARE(fx.Pedigree().SubjectName(), Sjis("Foal"));
}

void TestAnalysisDlg::paintsTheRaisedFrame() {
  CFoalShown shown;
  QVERIFY2(shown.Ready(), shown.fx.Error().c_str());
  CGuiFixture& fx = shown.fx;
  CAnalysisDlg dlg(fx.Doc(), nullptr);
  QVERIFY(ShowAndWait(dlg));
  QVERIFY(guitest::HasRaisedFrame(dlg.grab().toImage(), dlg.width() / 3));
  dlg.resize(dlg.size() + QSize(90, 40));
  QTRY_VERIFY(guitest::HasRaisedFrame(dlg.grab().toImage(), dlg.width() / 3));
}

QTEST_MAIN(TestAnalysisDlg)
#include "tst_analysisdlg.moc"
