// The breeder's commands of the chart: the planned mating dialog and its
// chart, Forward and the mouse's back and forward buttons, the recent
// horses, and 成績表示 while a planned foal is shown.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QFontInfo>
#include <QScreen>
#include <QtTest>

#include "database/pedigree_doc.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/candidate_model.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/planned_mating_dlg.h"
#include "resources/dialog_120.h"
#include "resources/cross_dialog_template.h"
#include "resources/name_dialog_template.h"
#include "dialogs/horse_name_dlg.h"
#include "settings/keys.h"
#include "settings/recent_horses.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_geometry.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;
namespace ids = res::dlg120;

namespace {

QStringList Lines(const CCandidateModel& model) {
  QStringList lines;
  for (int row = 0; row < model.Count(); ++row) lines << model.Text(row).trimmed();
  return lines;
}

QString LineUnder(const CPlannedMatingDlg& dlg, int id) {
  return dlg.Controls().Get<QLabel>(id)->text();
}

// The key of the kana keyboard that enters `input`, or -1.
int KeyOf(const QString& input) {
  for (int k = 0; k < CHorseLookup::kKanaKeyCount; ++k)
    if (CHorseLookup::KeyInput(k) == input) return k;
  return -1;
}

// Drives the planned mating dialog: types the two names and presses 配合.
void ChoosePair(QWidget* modal, const QString& sire, const QString& dam) {
  auto* dlg = qobject_cast<CPlannedMatingDlg*>(modal);
  QVERIFY(dlg);
  QTest::keyClicks(dlg->Controls().Get<QLineEdit>(ids::kSireName), sire);
  QTest::keyClicks(dlg->Controls().Get<QLineEdit>(ids::kDamName), dam);
  QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
}

// Chooses entry `number` (1 to 9) of the next popup menu by its access key
// as soon as the menu shows.
void OnNextPopup(int number) {
  guitest::OnNextPopup([number](QMenu* menu) {
    if (menu) QTest::keyClick(menu, Qt::Key(Qt::Key_0 + number));
  });
}

// Calls `seen` whenever `widget` is about to paint.
class CPaintWatch : public QObject {
 public:
  CPaintWatch(QWidget* widget, std::function<void()> seen) : m_seen(std::move(seen)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) m_seen();
    return false;
  }

 private:
  std::function<void()> m_seen;
};

}  // namespace

class TestBreeder : public QObject {
  Q_OBJECT

 private slots:
  void searchesListOnlyTheirCategory_data();
  void searchesListOnlyTheirCategory();
  void bothSearchesListEveryNameBeginningWithTheText_data();
  void bothSearchesListEveryNameBeginningWithTheText();
  void pairWithoutBothHorsesStaysOpen();
  void plannedMatingAndRecentHorsesInTheDialogsFont();
  void refusedPairKeepsBothLists();
  void kanaKeyListsTheSearchLastFocused();
  void plannedChartBackForwardAndResults();
  void settingsWrittenOnceTheChartIsPainted_data();
  void settingsWrittenOnceTheChartIsPainted();
  void recentHorsesOpenAndStaleEntryGoes();
  void hoverOutlinesEveryBoxOfTheGroup();
};

void TestBreeder::searchesListOnlyTheirCategory_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("stallions by s") << ids::kSireName << "s" << QStringList{"Sirius", "Summer", "Sunny Day"};
  QTest::newRow("no mare among stallions") << ids::kSireName << "v" << QStringList{};
  QTest::newRow("mares by v") << ids::kDamName << "v" << QStringList{"Vega"};
  QTest::newRow("no stallion among mares") << ids::kDamName << "s" << QStringList{};
}

void TestBreeder::searchesListOnlyTheirCategory() {
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(QStringList, lines);
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPlannedMatingDlg dlg(fx.Doc(), nullptr);
  CHorseLookup& lookup = box == ids::kSireName ? dlg.SireLookup() : dlg.DamLookup();
  QSignalSpy filled(&lookup, &CHorseLookup::TypedFill);
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(box), typed);
  QVERIFY(filled.wait(2000));
  QCOMPARE(filled.at(0).at(0).toInt(), box == ids::kSireName ? 0 : 1);
  QCOMPARE(Lines(lookup.Model()), lines);
}

void TestBreeder::bothSearchesListEveryNameBeginningWithTheText_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("lines");
  // The whole name first, then the longer ones; each search its own category.
  QTest::newRow("stallions") << ids::kSireName << "sea" << QStringList{"Sea", "Sea High", "Seabird"};
  QTest::newRow("mares") << ids::kDamName << "sea" << QStringList{"Sea", "Sea Breeze", "Sea Mist"};
  QTest::newRow("similar stallions")
      << ids::kSireName << "seabirt" << QStringList{QString::fromUtf8("もしかして:"), "Seabird"};
}

void TestBreeder::bothSearchesListEveryNameBeginningWithTheText() {
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(QStringList, lines);
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.UseDatabase({{0, "sea", 2001, "", ""},
                          {0, "sea high", 2002, "", ""},
                          {0, "seabird", 2003, "", ""},
                          {1, "sea breeze", 2000, "", ""},
                          {1, "sea", 1999, "", ""},
                          {1, "sea mist", 1998, "", ""}}));
  CPlannedMatingDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  CHorseLookup& lookup = box == ids::kSireName ? dlg.SireLookup() : dlg.DamLookup();
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(box), typed);
  QTRY_COMPARE(Lines(lookup.Model()), lines);
  // The last line is chosen by a double click: the stallion moves on to
  // the mare; the mare, with the stallion typed in whole, makes the pair.
  if (box == ids::kDamName) QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kSireName), "sea");
  auto* list = dlg.Controls().Get<QListView>(box == ids::kSireName ? ids::kSireList : ids::kDamList);
  const QPoint at = list->visualRect(list->model()->index(lines.size() - 1, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  const uint32_t last = lookup.Model().Position(int(lines.size()) - 1);
  QVERIFY(last != 0);
  if (box == ids::kSireName) {
    QTRY_VERIFY(dlg.Controls().Get<QLineEdit>(ids::kDamName)->hasFocus());
    QVERIFY(dlg.isVisible());
  } else {
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.m_nSirePos, fx.PositionOf(0, "sea"));
    QCOMPARE(dlg.m_nDamPos, last);
  }
}

void TestBreeder::pairWithoutBothHorsesStaysOpen() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPlannedMatingDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  const QString chooseSire = QString::fromUtf8("種牡馬を選んで下さい");
  const QString chooseDam = QString::fromUtf8("繁殖牝馬を選んで下さい");
  // Neither: the stallions' search says so.
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QCOMPARE(LineUnder(dlg, ids::kSireDetail), chooseSire);
  QVERIFY(LineUnder(dlg, ids::kDamDetail).isEmpty());
  QCOMPARE(fx.Notifier().m_nBeeps, 1);
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kSireName), "galaxy");
  QVERIFY(LineUnder(dlg, ids::kSireDetail).isEmpty());  // the text changed
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_nBeeps, 2);
  QCOMPARE(dlg.m_nDamPos, 0u);
  QCOMPARE(LineUnder(dlg, ids::kDamDetail), chooseDam);
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kDamName), "nobody");
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(fx.Notifier().m_nBeeps, 3);
  QCOMPARE(LineUnder(dlg, ids::kDamDetail), chooseDam);
  // Nothing like "nobody" either: the line says that once it is known.
  QTRY_COMPARE(LineUnder(dlg, ids::kDamDetail), QString::fromUtf8("該当する馬はいません"));
  dlg.Controls().Get<QLineEdit>(ids::kDamName)->clear();
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kDamName), "moonlight");
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nSirePos, fx.PositionOf(0, "galaxy"));
  QCOMPARE(dlg.m_nDamPos, fx.PositionOf(1, "moonlight"));
}

// A refused 配合 leaves both lists as they were, the stallion found by his
// whole name selected in his list, and the mares' list asks for a mare.
void TestBreeder::refusedPairKeepsBothLists() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPlannedMatingDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kSireName), "galaxy");
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kDamName), "m");
  CCandidateModel& sires = dlg.SireLookup().Model();
  CCandidateModel& dams = dlg.DamLookup().Model();
  QTRY_COMPARE(Lines(sires), QStringList{"Galaxy"});
  QTRY_COMPARE(Lines(dams), QStringList{"Moonlight"});
  QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QCOMPARE(Lines(sires), QStringList{"Galaxy"});
  QCOMPARE(Lines(dams), QStringList{"Moonlight"});
  QCOMPARE(dlg.SireLookup().SelectedRow(), 0);
  QCOMPARE(LineUnder(dlg, ids::kDamDetail), QString::fromUtf8("繁殖牝馬を選んで下さい"));
}

// 仮想配合's controls and the 最近の馬 menu in the font of the other
// dialogs (the name dialog's, the cross table's).
void TestBreeder::plannedMatingAndRecentHorsesInTheDialogsFont() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  const QFont dialogs = res::TemplateFont(res::NameDialogTemplate());
  auto same = [&dialogs](const QFont& font) {
    return QFontInfo(font).family() == QFontInfo(dialogs).family() &&
           font.pointSize() == dialogs.pointSize();
  };
  CPlannedMatingDlg mating(fx.Doc(), nullptr);
  CHorseNameDlg names(fx.Doc(), nullptr);
  QVERIFY(same(res::TemplateFont(res::CrossDialogTemplate())));
  for (const QDialog* dlg : {static_cast<QDialog*>(&mating), static_cast<QDialog*>(&names)})
    for (const QWidget* control : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      QVERIFY2(same(control->font()), qPrintable(dlg->windowTitle() + control->objectName()));

  QVERIFY(zelkova::WriteRecentHorses(
      fx.Profile(), {zelkova::RecentHorse{0, fx.PositionOf(0, "galaxy"), "galaxy", 0, ""}}));
  CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
  view.resize(600, 400);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QFont shown;
  QRect at;
  guitest::OnNextPopup([&](QMenu* menu) {
    if (!menu) return;
    shown = menu->font();
    at = menu->geometry();
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  view.OnCommand(cmd::kRecentHorses);
  QVERIFY(same(shown));
  QVERIFY(view.screen()->availableGeometry().contains(at));
}

void TestBreeder::kanaKeyListsTheSearchLastFocused() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPlannedMatingDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  auto* keyboard = dlg.Controls().Get<QListWidget>(ids::kKanaKeyboard);
  QCOMPARE(keyboard->count(), CHorseLookup::kKanaKeyCount);
  // At first the key serves the stallions' search, and lists without the
  // typing pause.
  keyboard->setCurrentRow(KeyOf(QStringLiteral("s")));
  QCOMPARE(dlg.Controls().Get<QLineEdit>(ids::kSireName)->text(), QStringLiteral("s"));
  QVERIFY(dlg.SireLookup().TypedPending());
  QTRY_COMPARE(Lines(dlg.SireLookup().Model()), (QStringList{"Sirius", "Summer", "Sunny Day"}));
  // After the mares' name box had the focus, the mares' search.
  dlg.Controls().Get<QLineEdit>(ids::kDamName)->setFocus();
  QTRY_VERIFY(dlg.Controls().Get<QLineEdit>(ids::kDamName)->hasFocus());
  keyboard->setCurrentRow(KeyOf(QString::fromUtf8("ﾊ")));
  QCOMPARE(dlg.Controls().Get<QLineEdit>(ids::kDamName)->text(), QString::fromUtf8("ﾊ"));
  QTRY_COMPARE(Lines(dlg.DamLookup().Model()), QStringList{QString::fromUtf8("ﾊﾅｺ")});
  QCOMPARE(dlg.Controls().Get<QLineEdit>(ids::kSireName)->text(), QStringLiteral("s"));
  QCOMPARE(Lines(dlg.SireLookup().Model()), (QStringList{"Sirius", "Summer", "Sunny Day"}));
  // The key stays highlighted while its text is where it put it: typing in
  // the other search leaves it, typing on after its text clears it.
  QCOMPARE(keyboard->selectedItems().size(), 1);
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kSireName), "i");
  QCOMPARE(keyboard->selectedItems().size(), 1);
  QTest::keyClicks(dlg.Controls().Get<QLineEdit>(ids::kDamName), "n");
  QVERIFY(keyboard->selectedItems().isEmpty());
  QTRY_COMPARE(Lines(dlg.SireLookup().Model()), QStringList{"Sirius"});
}

void TestBreeder::plannedChartBackForwardAndResults() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
  RegisterDialogCommands(view, fx.Doc());
  RegisterBreederCommands(view, fx.Doc());
  view.resize(800, 600);
  guitest::OnNextModal([](QWidget* modal) { ChoosePair(modal, "galaxy", "moonlight"); });
  view.OnCommand(cmd::kPlannedMating);
  const zelkova::Pedigree& shown = fx.Pedigree();
  QCOMPARE(FromSjis(shown.SubjectName(), SjisText::kProgram), QString::fromUtf8("Galaxy×Moonlight"));
  QVERIFY(shown.IsPlanned());
  QCOMPARE(view.m_bPedigree, int16_t(1));
  QVERIFY(view.IsCommandEnabled(cmd::kCrossTable));
  QVERIFY(view.IsCommandEnabled(cmd::kTextOut));
  QVERIFY(!view.IsCommandEnabled(cmd::kResults));
  QVERIFY(!view.IsCommandEnabled(cmd::kForward));

  // To the stallion, then back by the mouse's back button to the planned
  // chart, and forward again by its forward button.
  QVERIFY(fx.Doc().MoveToAncestor(1));
  QVERIFY(view.IsCommandEnabled(cmd::kResults));
  QTest::mousePress(&view, Qt::BackButton, Qt::NoModifier, QPoint(10, 10));
  QCOMPARE(FromSjis(shown.SubjectName(), SjisText::kProgram), QString::fromUtf8("Galaxy×Moonlight"));
  QVERIFY(!view.IsCommandEnabled(cmd::kResults));
  QVERIFY(view.IsCommandEnabled(cmd::kForward));
  QCOMPARE(fx.Host().m_pane[1], QString(25, ' '));
  QCOMPARE(fx.Host().m_pane[2], QString::fromUtf8("仮想配合"));
  QTest::mousePress(&view, Qt::ForwardButton, Qt::NoModifier, QPoint(10, 10));
  QCOMPARE(FromSjis(shown.SubjectName(), SjisText::kProgram), QString::fromUtf8("Galaxy"));
  QCOMPARE(fx.Host().m_pane[1], QString::fromUtf8("← Galaxy×Moonlight"));
  QCOMPARE(fx.Host().m_pane[2], QString::fromUtf8("種牡馬"));
  QVERIFY(!view.IsCommandEnabled(cmd::kForward));
  // Back and Forward by command as well.
  view.OnCommand(cmd::kBack);
  view.OnCommand(cmd::kForward);
  QCOMPARE(FromSjis(shown.SubjectName(), SjisText::kProgram), QString::fromUtf8("Galaxy"));
}

void TestBreeder::settingsWrittenOnceTheChartIsPainted_data() {
  QTest::addColumn<bool>("viewGoesFirst");
  QTest::newRow("painted") << false;
  // A view that goes before it paints writes what waits on its way out.
  QTest::newRow("view gone") << true;
}

void TestBreeder::settingsWrittenOnceTheChartIsPainted() {
  QFETCH(bool, viewGoesFirst);
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  namespace keys = zelkova::keys;
  auto code = [&fx] { return fx.Profile().GetProfileInt(keys::kWindowInfo, keys::kCode, -99); };
  auto recent = [&fx] { return zelkova::ReadRecentHorses(fx.Profile()).size(); };
  auto view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
  RegisterBreederCommands(*view, fx.Doc());
  view->resize(800, 600);
  view->show();
  QVERIFY(QTest::qWaitForWindowExposed(view.get()));
  // What the settings hold when the new chart paints for the first time.
  struct Seen {
    bool painted = false;
    int code = 0;
    size_t recent = 0;
  } seen;
  CPaintWatch watch(view.get(), [&] {
    if (seen.painted || FromSjis(fx.Pedigree().SubjectName(), SjisText::kProgram) != QStringLiteral("Galaxy")) return;
    seen = Seen{true, code(), recent()};
  });
  guitest::OnNextModal([](QWidget* modal) {
    QVERIFY(modal);
    QTest::keyClicks(QApplication::focusWidget(), "galaxy");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  view->OnCommand(cmd::kOpenPedigree);
  QCOMPARE(FromSjis(fx.Pedigree().SubjectName(), SjisText::kProgram), QStringLiteral("Galaxy"));
  QCOMPARE(code(), -99);  // not yet: the chart comes first
  QCOMPARE(recent(), size_t(0));
  if (viewGoesFirst) {
    view.reset();
  } else {
    QTRY_VERIFY(seen.painted);
    QCOMPARE(seen.code, -99);
    QCOMPARE(seen.recent, size_t(0));
  }
  QTRY_COMPARE(code(), int(zelkova::kStallion));
  QCOMPARE(recent(), size_t(1));
  QCOMPARE(zelkova::ReadRecentHorses(fx.Profile())[0].pos, fx.PositionOf(0, "galaxy"));
}

void TestBreeder::recentHorsesOpenAndStaleEntryGoes() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  {
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    RegisterBreederCommands(view, fx.Doc());
    guitest::OnNextModal([](QWidget* modal) { ChoosePair(modal, "galaxy", "moonlight"); });
    view.OnCommand(cmd::kPlannedMating);
  }
  // A view and document started again, as after a restart, on the same settings.
  zelkova::CProfile again(fx.Profile().Path());
  const std::vector<zelkova::RecentHorse> kept = zelkova::ReadRecentHorses(again);
  QCOMPARE(kept.size(), size_t(1));
  QVERIFY(kept[0].IsPair());
  QVERIFY(fx.Doc().OpenSubject({zelkova::kStallion, fx.PositionOf(0, "summer")}));
  CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
  OnNextPopup(1);
  view.OnCommand(cmd::kRecentHorses);
  QCOMPARE(FromSjis(fx.Pedigree().SubjectName(), SjisText::kProgram), QString::fromUtf8("Galaxy×Moonlight"));
  QCOMPARE(fx.Doc().History().size(), size_t(1));

  // An entry whose record now holds another name goes, with its message.
  const std::vector<std::string> names = zelkova::testing::Names(fx.Pedigree());
  std::vector<zelkova::RecentHorse> horses = zelkova::ReadRecentHorses(fx.Profile());
  horses.insert(horses.begin(), zelkova::RecentHorse{0, fx.PositionOf(0, "summer"), "winter", 0, ""});
  QVERIFY(zelkova::WriteRecentHorses(fx.Profile(), horses));
  OnNextPopup(1);
  view.OnCommand(cmd::kRecentHorses);
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(FromSjis(fx.Notifier().m_aMessages[0].text, SjisText::kProgram),
           QString::fromUtf8("Winter は今のデータベースにありません。最近の馬から削除しました。"));
  QCOMPARE(zelkova::testing::Names(fx.Pedigree()), names);
  QCOMPARE(zelkova::ReadRecentHorses(fx.Profile()).size(), size_t(1));
}

void TestBreeder::hoverOutlinesEveryBoxOfTheGroup() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));  // sirius at 3 and 5, ﾊﾅｺ at 4 and 6
  CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
  view.m_bPedigree = 1;
  view.resize(800, 600);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  const QImage before = view.grab().toImage();
  const auto& groups = zelkova::testing::Groups(fx.Pedigree());
  const int group = groups[3];
  QVERIFY(group != 0);
  QCOMPARE(int(groups[5]), group);
  auto boxOf = [&](int a) {
    const chart::Rect r = chart::ToDevice(chart::NameBox(a), view.width(), view.height());
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  };
  const QPoint over = boxOf(5).center();
  QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(view.mapToGlobal(over)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  QCOMPARE(view.HoverGroup(), group);
  QCOMPARE(view.CrossTipText(group), QString::fromUtf8("Sirius 1995  2X2  50.00%"));
  const QImage hovered = view.grab().toImage();
  QCOMPARE(hovered.size(), before.size());

  // Every changed pixel is outline colour on the ring one device pixel
  // around a box of the group, and every box of the group has some. The
  // names keep a pixel clear inside their boxes: no text on the edge rows
  // and columns of an outlined box, so the outline never touches a letter.
  const QRgb outline = qRgb(255, 0, 255);
  const qreal ratio = hovered.devicePixelRatio();
  auto deviceBox = [&](int a) {
    const chart::Rect r = guitest::DeviceNameBox(a, view.size(), ratio);
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  };
  auto onRing = [](const QRect& box, int x, int y) {
    const QRect ring = box.adjusted(-1, -1, 1, 1);
    return ring.contains(x, y) && !box.contains(x, y);
  };
  auto isText = [](QRgb p) { return qRed(p) < 170 && qGreen(p) < 110 && qBlue(p) < 110; };
  QMap<int, int> outlined;
  int changed = 0;
  for (int y = 0; y < hovered.height(); ++y) {
    for (int x = 0; x < hovered.width(); ++x) {
      QCOMPARE(before.pixel(x, y) == outline, false);
      if (hovered.pixel(x, y) == before.pixel(x, y)) continue;
      ++changed;
      QCOMPARE(hovered.pixel(x, y), outline);
      int in = 0;
      for (int a = 1; a <= chart::kLastIndex; ++a)
        if (groups[size_t(a)] == group && onRing(deviceBox(a), x, y)) in = a;
      QVERIFY2(in != 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      ++outlined[in];
    }
  }
  QVERIFY(changed > 0);
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    QCOMPARE(outlined.contains(a), groups[size_t(a)] == group);
    if (groups[size_t(a)] != group) continue;
    const QRect box = deviceBox(a);
    for (int x = box.left(); x <= box.right(); ++x)
      for (int y : {box.top(), box.bottom()})
        QVERIFY2(!isText(hovered.pixel(x, y)), qPrintable(QStringLiteral("%1: %2,%3").arg(a).arg(x).arg(y)));
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x : {box.left(), box.right()})
        QVERIFY2(!isText(hovered.pixel(x, y)), qPrintable(QStringLiteral("%1: %2,%3").arg(a).arg(x).arg(y)));
  }

  // Leaving the chart removes the outlines; Render never draws them.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  QCOMPARE(view.HoverGroup(), 0);
  QCOMPARE(view.grab().toImage(), before);
  QApplication::sendEvent(&view, &move);
  QImage rendered(view.size(), QImage::Format_RGB32);
  {
    QPainter painter(&rendered);
    view.Render(painter, view.size());
  }
  for (int y = 0; y < rendered.height(); ++y)
    for (int x = 0; x < rendered.width(); ++x) QVERIFY(rendered.pixel(x, y) != outline);
  // Over a horse that occurs once there is nothing to outline.
  const QPoint single = boxOf(1).center();
  QMouseEvent away(QEvent::MouseMove, QPointF(single), QPointF(view.mapToGlobal(single)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &away);
  QCOMPARE(view.HoverGroup(), 0);
}

QTEST_MAIN(TestBreeder)
#include "tst_breeder.moc"
