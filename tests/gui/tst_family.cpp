// A horse's family in the viewer: 産駒一覧, 兄弟 and 牝系 of the 操作 menu
// and of a chart box's context menu, their enabling, the dialogs' lines,
// count lines, sorting and tree, and a line chosen that becomes the shown
// horse, with Back returning.
#include <QButtonGroup>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTreeView>
#include <QtTest>

#include "dbbuild/race_files.h"
#include "dialogs/family_commands.h"
#include "dialogs/family_dlg.h"
#include "dialogs/family_model.h"
#include "platform/notifier.h"
#include "resources/dialog_follow.h"
#include "resources/family_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_geometry.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::OnNextPopup;
using guitest::TestDatabase;
using guitest::TestHorse;
namespace ids = res::dlgfamily;

namespace {

// The view is resized to this and BoxCentre scales by it, so the two must stay equal for a click
// to land on its box. The hit-test rows are also worked out for this size.
const QSize kViewSize(1000, 640);

// Stored names. queen's line: origin -> queen -> mist -> dawn -> echo ->
// fern, each the dam of the next. ace, bolt and mist are full siblings (king
// x queen); cyan, dawn and gale full siblings (ace x mist), hail their half
// brother (bolt x mist). lone's dam and nell's parents are unknown.
const std::vector<TestHorse>& FamilyHorses() {
  // The fields are category, name, year of birth, sire and dam, with 0 for a stallion, 1 for a
  // broodmare and 2 for a horse in training. An empty parent is unknown. The expected lists,
  // counts and trees below all follow from this table, so a horse added here can change several of
  // them.
  static const std::vector<TestHorse> horses = {
      {0, "ace", 1990, "king", "queen"},  {0, "king", 1975, "", ""},
      {0, "bolt", 1992, "king", "queen"}, {0, "cyan", 2000, "ace", "mist"},
      {1, "origin", 1970, "", ""},        {1, "queen", 1978, "", "origin"},
      {1, "mist", 1993, "king", "queen"}, {1, "dawn", 2001, "ace", "mist"},
      {1, "echo", 2006, "bolt", "dawn"},  {1, "fern", 2011, "cyan", "echo"},
      {1, "lone", 1999, "ace", ""},       {1, "nell", 1996, "", ""},
      {2, "gale", 2004, "ace", "mist"},   {2, "hail", 2005, "bolt", "mist"},
      {2, "iris", 2012, "ace", "echo"},   {2, "jade", 2015, "cyan", "fern"},
      {2, "kite", 2008, "bolt", "nell"},
  };
  return horses;
}

// Offspring, siblings, female family, in the order of the menu. The texts are compared in full,
// with access key and dots, both when an item is chosen and when the list of items is checked.
const char* const kFamilyMenu[] = {"産駒一覧(&O)...", "兄弟(&S)...", "牝系(&F)..."};

// What a family dialog showed.
struct Shown {
  // Plain copies of what the dialog displayed, so they can be checked after it has closed. `note`
  // is the tool tip of the note label and not its text.
  QString caption, title, count, note;
  QStringList headers;
  QStringList outline;  // names top to bottom, a "." per level below the top
  QList<QStringList> cells;  // the lines of a list, cell by cell
  QStringList mares;         // 牝系: the radio buttons, "-" before a disabled one
  bool raised = false;       // the raised frame of the cross table along its edges
  // Set by Read alone. It stays false when no family dialog came up, which keeps an empty result
  // apart from a dialog without lines.
  bool valid = false;
};

void Outline(const QAbstractItemModel* model, const QModelIndex& parent, int depth,
             QStringList* out) {
  // Goes depth first in the order of the model's rows, so the result shows nesting and sort order
  // together: Dawn below Mist below Queen is written as "Queen", ".Mist", "..Dawn". The recursion
  // ends at lines without rows below them.
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex name = model->index(r, 0, parent);
    *out << QString(depth, QLatin1Char('.')) + name.data().toString();
    Outline(model, name, depth + 1, out);
  }
}

// Reads through the controls and the model of an open dialog and changes nothing, so a test may
// click first and read afterwards.
Shown Read(CFamilyDlg& dlg) {
  Shown s;
  s.valid = true;
  // Judged from a grabbed picture of the dialog, which is why the dialog has to be laid out before
  // Read is called.
  s.raised = guitest::HasRaisedFrame(dlg.grab().toImage(), dlg.width() / 3);
  s.caption = dlg.windowTitle();
  s.title = dlg.Controls().Get<QLabel>(ids::kTitle)->text();
  s.count = dlg.Controls().Get<QLabel>(ids::kCount)->text();
  s.note = dlg.Controls().Get<QLabel>(ids::kNote)->toolTip();
  const QAbstractItemModel* model = dlg.Horses()->model();
  for (int c = 0; c < model->columnCount(); ++c)
    s.headers << model->headerData(c, Qt::Horizontal).toString();
  Outline(model, QModelIndex(), 0, &s.outline);
  // Only top-level lines are copied cell by cell. For the tree of a female family that is just the
  // mare at the root; its other lines are in `outline`.
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList line;
    for (int c = 0; c < model->columnCount(); ++c) line << model->index(r, c).data().toString();
    s.cells << line;
  }
  // The lists of offspring and siblings leave `mares` empty, as the lookup gives null there. A
  // checked button gets a "*" at the end, so "母 Mist*" is enabled and checked and "-祖母" is
  // disabled.
  for (int id : {ids::kDam, ids::kGrandDam, ids::kThirdDam})
    if (auto* radio = dlg.Controls().Get<QRadioButton>(id))
      s.mares << (radio->isEnabled() ? "" : "-") + radio->text() + (radio->isChecked() ? "*" : "");
  return s;
}

// Hands the next modal dialog, when it is a family dialog, to `use`, then
// closes it unless `use` did.
void OnNextFamilyDialog(std::function<void(CFamilyDlg&)> use) {
  // `use` is copied into the handler, since the handler runs later, when this function has already
  // returned.
  OnNextModal([use](QWidget* w) {
    // Exposed, the dialog has laid its lines out as a user sees them.
    auto* dlg = qobject_cast<CFamilyDlg*>(w);
    // Positions of lines and header sections are valid for clicks only once the window is exposed.
    // A dialog of another class is not handed on and is merely closed.
    if (dlg && QTest::qWaitForWindowExposed(dlg)) use(*dlg);
    // The command that opened the dialog is still waiting in its modal loop, so the dialog must be
    // closed for the test to go on. When `use` has chosen a line or pressed OK it is no longer
    // visible and is left alone.
    if (w && w->isVisible()) w->close();
  });
}

// The index of the line whose name is `name`, anywhere in the tree.
QModelIndex FindLine(const QAbstractItemModel* model, const QString& name,
                     const QModelIndex& parent = QModelIndex()) {
  // A line is compared before the lines below it, and the first match in display order wins.
  // Without a match the result is an invalid index, whose data reads as empty, so callers see a
  // failed comparison.
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (index.data().toString() == name) return index;
    const QModelIndex below = FindLine(model, name, index);
    if (below.isValid()) return below;
  }
  return QModelIndex();
}

void ClickHeader(QTreeView* tree, int column) {
  // A real click goes through the header's own handling of sorting and its indicator, which
  // calling a sort function would bypass. The middle of the section keeps clear of the handles at
  // its edges that resize columns.
  QHeaderView* header = tree->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The items of a popup menu, "-" before a disabled one; chooses `choose`
// (none when empty: the menu closes with Escape).
void OnNextMenu(QStringList* items, const QString& choose) {
  // `items` is kept as a pointer until the popup appears, so the caller's list must live that
  // long. Texts are appended, not replaced; a list used before has to be cleared first.
  OnNextPopup([items, choose](QMenu* menu) {
    // Without a menu the list stays as it was, and the caller's comparison of the items fails.
    if (!menu) return;
    for (QAction* a : menu->actions()) *items << (a->isEnabled() ? "" : "-") + a->text();
    if (choose.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Escape);
    } else {
      guitest::ChooseMenuItem(menu, choose);
    }
  });
}

// A click on a radio button's circle.
void ClickRadio(QRadioButton* radio) {
  // The button may be wider than its circle and text, and a click in its middle could miss both.
  // Half the height is used for x and y: a button 20 pixels high is clicked at (10, 10).
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
}

struct Harness {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  std::string error;

  Harness() {
    // The steps run in this order and stop at the first failure. `view` is then still null,
    // Ready() returns false, and the tests print `error`.
    if (!fx.IsValid() || !fx.UseDatabase(FamilyHorses()) || !WriteRaceFiles()) {
      // The fixture's own message is preferred; if it has none, the one set by WriteRaceFiles is
      // kept.
      error = fx.Error().empty() ? error : fx.Error();
      return;
    }
    view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
    RegisterFamilyCommands(*view, fx.Doc());
    view->resize(kViewSize);
    // Shown, unlike a view that is only rendered, because the tests send clicks to its native
    // window and keys to its focus.
    view->show();
  }
  // Has to be called first in a test: it catches a failed constructor, after which `view` must not
  // be used, and waits until the window can take input.
  bool Ready() const { return view && QTest::qWaitForWindowExposed(view.get()); }

  // Race records of cyan, gale (with a graded-race win), hail and iris.
  bool WriteRaceFiles() {
    namespace b = zelkova::build;
    const QString seiseki = fx.Path("family-seiseki"), g1 = fx.Path("family-g1");
    QDir().mkpath(seiseki);
    QDir().mkpath(g1);
    b::CRaceRecordWriter records;
    const struct {
      const char* name;
      uint8_t starts, wins;
      bool graded;
    } runs[] = {{"cyan", 8, 2, false}, {"gale", 10, 3, true}, {"hail", 5, 0, false},
                {"iris", 4, 0, false}};
    for (const auto& run : runs) {
      b::RaceRecordInput in;
      in.name = run.name;
      in.careerStarts = run.starts;
      in.careerWins = run.wins;
      if (run.graded) in.graded = {{'J', "ARI", '1'}};
      if (!records.Add(in, &error)) return false;
    }
    if (!records.Write(seiseki.toStdString(), &error) ||
        !b::WriteGradedRaceFiles(g1.toStdString(), {{'J', "Arima Kinen", "2500T", 1, "ARI"}},
                                 &error)) {
      return false;
    }
    zelkova::DocDirectories dirs = fx.Doc().Directories();
    dirs.m_strSeisekiDir = seiseki.toStdString();
    dirs.m_strG1Dir = g1.toStdString();
    fx.Doc().SetDirectories(dirs);
    return true;
  }

  bool Show(int category, const char* name) {
    const uint32_t pos = fx.PositionOf(category, name);
    if (pos == 0) return false;
    view->OpenChosen({static_cast<zelkova::HorseCategory>(category), pos});
    return Subject() == QString(name).left(1).toUpper() + QString(name).mid(1);
  }
  QString Subject() const { return FromSjis(fx.Pedigree().SubjectName(), SjisText::kProgram); }
  QStringList History() const {
    QStringList names;
    for (const std::string& n : zelkova::testing::HistoryNames(fx.Doc())) names << FromSjis(n, SjisText::kProgram);
    return names;
  }

  // Runs `command` of the 操作 menu and reads the dialog it opens.
  Shown Command(int command) {
    Shown seen;
    OnNextFamilyDialog([&seen](CFamilyDlg& dlg) { seen = Read(dlg); });
    view->OnCommand(command);
    return seen;
  }

  // Pixel of the centre of box `index` (0 the subject box) in the view.
  QPoint BoxCentre(int index) const {
    // The subject box has no entry among the name boxes used for the other indices, so a point
    // inside it is given in chart units. Row 1030 lies between its rows 982 and 1076 and falls
    // near pixel row 322 of 640.
    if (index == 0)
      return QPoint(chart::ToDeviceX(100, kViewSize.width()), chart::ToDeviceY(1030, kViewSize.height()));
    const chart::Rect box = chart::ToDevice(chart::NameBox(index), kViewSize.width(), kViewSize.height());
    return QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }
  void RightClick(int index) {
    // Sent to the native window and not to the widget: Qt makes a context-menu event from a right
    // button that arrives at the window, while a mouse event given straight to a widget brings
    // none.
    QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, BoxCentre(index));
  }
  // Opens a context menu by `open` (a right-click, a key), lists its items
  // in *items, chooses `item` (none: the menu closes with Escape) and
  // reads the family dialog that opens.
  Shown FromMenu(const std::function<void()>& open, const QString& item, QStringList* items) {
    Shown seen;
    items->clear();
    // Both handlers are set before `open` is called, because that call returns only when the menu,
    // and the dialog after it, have closed. With an empty `item` the menu ends with Escape, so no
    // dialog is awaited.
    OnNextMenu(items, item);
    if (!item.isEmpty()) OnNextFamilyDialog([&seen](CFamilyDlg& dlg) { seen = Read(dlg); });
    open();
    return seen;
  }
  // Boxes are numbered so that the sire of box n is 2n + 1 and its dam 2n + 2, with the subject at
  // 0. Box 6 is thus the dam's dam, and the dam line runs 2, 6, 14, 30, 62.
  Shown FromBoxMenu(int index, const QString& item, QStringList* items) {
    return FromMenu([this, index] { RightClick(index); }, item, items);
  }
};

}  // namespace

class TestFamily : public QObject {
  Q_OBJECT

 private slots:
  void init() { res::ForgetKeptSizes(); }
  void enabling_data();
  void enabling();
  void disabledWhileNobodyAnswers();
  void lists_data();
  void lists();
  void sortsByAClickedColumn();
  void femaleFamilyTree_data();
  void femaleFamilyTree();
  void femaleLineWithUnknownMares();
  void treeSortsEachLevelKeepingBranchesOpen();
  void threadedSortShowsItsOrderWhenReady_data();
  void threadedSortShowsItsOrderWhenReady();
  void newerSortReplacesOneUnderWay();
  void dialogClosedWhileASortWaits();
  void doubleClickMovesAndBackReturns();
  void returnOnATreeLineMoves();
  void okLeavesChartAndHistory();
  void wrongDirectoryShowsNoDialog();
  void contextMenuBoxHitTest_data();
  void contextMenuBoxHitTest();
  void contextMenuOnAnAncestorBox();
  void contextMenuOnTheSubjectBox();
  void contextMenuFromTheKeyboard();
  void contextMenuReadsTheLastGenerationsDams();
  void columnsFitTheList_data();
  void columnsFitTheList();
};

void TestFamily::enabling_data() {
  QTest::addColumn<int>("category");  // -1: nothing shown, 3: the planned foal ace x mist
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("offspring");
  QTest::addColumn<bool>("siblings");
  QTest::addColumn<bool>("family");
  QTest::newRow("stallion") << 0 << "ace" << true << true << true;
  QTest::newRow("broodmare") << 1 << "mist" << true << true << true;
  QTest::newRow("runner") << 2 << "gale" << false << true << true;
  // Her sire ace is known, so the siblings stay enabled, while a female family needs a dam to
  // start from.
  QTest::newRow("mare of an unknown dam") << 1 << "lone" << true << true << false;
  QTest::newRow("nothing shown") << -1 << "" << false << false << false;
  QTest::newRow("planned foal") << 3 << "" << false << false << false;
}

void TestFamily::enabling() {
  QFETCH(int, category);
  QFETCH(QString, name);
  QFETCH(bool, offspring);
  QFETCH(bool, siblings);
  QFETCH(bool, family);
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  if (category >= 0 && category <= 2) QVERIFY(t.Show(category, name.toUtf8().constData()));
  if (category == 3) {
    t.view->OpenChosen(zelkova::PedigreeSubject::Planned(t.fx.PositionOf(0, "ace"),
                                                         t.fx.PositionOf(1, "mist")));
    QVERIFY(t.fx.Pedigree().IsPlanned());
  }
  QCOMPARE(t.view->IsCommandEnabled(cmd::kOffspring), offspring);
  QCOMPARE(t.view->IsCommandEnabled(cmd::kSiblings), siblings);
  QCOMPARE(t.view->IsCommandEnabled(cmd::kFemaleFamily), family);
  // A disabled command asks for no dialog.
  QSignalSpy asked(t.view.get(), &CPedigreeView::FamilyRequested);
  const bool enabled[] = {offspring, siblings, family};
  const int commands[] = {cmd::kOffspring, cmd::kSiblings, cmd::kFemaleFamily};
  for (int k = 0; k < 3; ++k)
    if (!enabled[k]) t.view->OnCommand(commands[k]);
  QCOMPARE(asked.count(), 0);
}

void TestFamily::disabledWhileNobodyAnswers() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
  view.OpenChosen({zelkova::kStallion, fx.PositionOf(0, "sirius")});
  for (int id : {cmd::kOffspring, cmd::kSiblings, cmd::kFemaleFamily})
    QVERIFY(!view.IsCommandEnabled(id));
  // Registering is enough to enable the commands for a horse already shown; it need not be opened
  // again.
  RegisterFamilyCommands(view, fx.Doc());
  for (int id : {cmd::kOffspring, cmd::kSiblings, cmd::kFemaleFamily})
    QVERIFY(view.IsCommandEnabled(id));
}

void TestFamily::lists_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("headers");
  QTest::addColumn<QList<QStringList>>("cells");
  // The fourth column names the other parent: the dam for a stallion's foals and the sire for a
  // mare's.
  const QStringList offspringHeaders{"馬名", "生年", "種別", "母", "出走", "勝利", "重賞勝ち"};
  const QStringList mareHeaders{"馬名", "生年", "種別", "父", "出走", "勝利", "重賞勝ち"};
  // The counts follow from the lines: of five foals cyan, gale and iris have records with starts,
  // and of these cyan and gale have won. The lines come in order of birth, from three different
  // files.
  QTest::newRow("a stallion's offspring in all three files")
      << cmd::kOffspring << 0 << "ace" << "産駒一覧" << "Ace の産駒"
      << "産駒 5頭 出走 3頭 勝ち上がり 2頭" << offspringHeaders
      << QList<QStringList>{{"Lone", "1999", "繁殖牝馬", "未登録", "", "", ""},
                            {"Cyan", "2000", "種牡馬", "Mist", "8", "2", "0"},
                            {"Dawn", "2001", "繁殖牝馬", "Mist", "", "", ""},
                            {"Gale", "2004", "現役馬", "Mist", "10", "3", "1"},
                            {"Iris", "2012", "現役馬", "Echo", "4", "0", "0"}};
  QTest::newRow("a mare's offspring beside their sires")
      << cmd::kOffspring << 1 << "mist" << "産駒一覧" << "Mist の産駒"
      << "産駒 4頭 出走 3頭 勝ち上がり 2頭" << mareHeaders
      << QList<QStringList>{{"Cyan", "2000", "種牡馬", "Ace", "8", "2", "0"},
                            {"Dawn", "2001", "繁殖牝馬", "Ace", "", "", ""},
                            {"Gale", "2004", "現役馬", "Ace", "10", "3", "1"},
                            {"Hail", "2005", "現役馬", "Bolt", "5", "0", "0"}};
  // Siblings are the other foals of the dam mist, and gale itself is left out; ace's foals by
  // other mares, lone and iris, do not appear. Cyan and hail have started and only cyan has won,
  // hence 2 and 1.
  QTest::newRow("siblings, full and half")
      << cmd::kSiblings << 2 << "gale" << "兄弟" << "Gale の兄弟"
      << "兄弟 3頭 (全兄弟 2頭) 出走 2頭 勝ち上がり 1頭"
      << QStringList{"馬名", "生年", "種別", "全兄弟", "父", "出走", "勝利", "重賞勝ち"}
      << QList<QStringList>{{"Cyan", "2000", "種牡馬", "○", "Ace", "8", "2", "0"},
                            {"Dawn", "2001", "繁殖牝馬", "○", "Ace", "", "", ""},
                            {"Hail", "2005", "現役馬", "", "Bolt", "5", "0", "0"}};
  // A mare without foals still gets the dialog, with zero counts and the usual headers, and not a
  // message.
  QTest::newRow("a mare without offspring")
      << cmd::kOffspring << 1 << "lone" << "産駒一覧" << "Lone の産駒"
      << "産駒 0頭 出走 0頭 勝ち上がり 0頭" << mareHeaders << QList<QStringList>{};
}

void TestFamily::lists() {
  QFETCH(int, command);
  QFETCH(int, category);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, title);
  QFETCH(QString, count);
  QFETCH(QStringList, headers);
  QFETCH(QList<QStringList>, cells);
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(category, name.toUtf8().constData()));
  const Shown s = t.Command(command);
  QVERIFY(s.valid);
  QVERIFY(s.raised);
  QCOMPARE(s.caption, caption);
  QCOMPARE(s.title, title);
  QCOMPARE(s.count, count);
  QCOMPARE(s.headers, headers);
  QCOMPARE(s.cells, cells);
  // Horses of race-record files that are not there have no figures, and
  // the files are named.
  if (cells.contains(QStringList{"Dawn", "2001", "繁殖牝馬", "Mist", "", "", ""}))
    QVERIFY2(s.note.contains("D.DAS"), qPrintable(s.note));
  // One entry in the history, the horse shown at the start: opening and closing a list is not a
  // move.
  QCOMPARE(t.History(), QStringList{t.Subject()});  // nothing moved
}

void TestFamily::sortsByAClickedColumn() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(0, "ace"));
  QList<QStringList> orders;
  Qt::SortOrder byName = Qt::AscendingOrder;
  OnNextFamilyDialog([&orders, &byName](CFamilyDlg& dlg) {
    QTreeView* list = dlg.Horses();
    // Reads the names anew from the model at each call, so every entry of `orders` is the order
    // after the click before it.
    auto names = [list] {
      QStringList n;
      for (int r = 0; r < list->model()->rowCount(); ++r)
        n << list->model()->index(r, 0).data().toString();
      return n;
    };
    orders << names();
    ClickHeader(list, 4);  // 出走: the horses without a race record first
    orders << names();
    ClickHeader(list, 4);  // again: the other way round
    orders << names();
    ClickHeader(list, 0);  // 馬名, in the order the header shows
    // Which direction a first click on a new column takes is not fixed here. The test reads the
    // indicator and then requires the lines to agree with it and the next click to reverse them.
    byName = list->header()->sortIndicatorOrder();
    orders << names();
    ClickHeader(list, 0);
    orders << names();
  });
  t.view->OnCommand(cmd::kOffspring);
  // Five entries show that the handler ran to its end, and a failure here returns before the list
  // is indexed.
  QCOMPARE(orders.size(), 5);
  QCOMPARE(orders[0], (QStringList{"Lone", "Cyan", "Dawn", "Gale", "Iris"}));
  // Sorting is by number and not by text: none, none, 4, 8, 10 starts. As text "10" would come
  // before "4".
  QCOMPARE(orders[1], (QStringList{"Lone", "Dawn", "Iris", "Cyan", "Gale"}));
  // The other way round the horses without a record come last, yet Lone still precedes Dawn. Equal
  // lines keep their earlier order and are not reversed with the rest.
  QCOMPARE(orders[2], (QStringList{"Gale", "Cyan", "Iris", "Lone", "Dawn"}));
  const QStringList ascending{"Cyan", "Dawn", "Gale", "Iris", "Lone"};
  const QStringList descending{"Lone", "Iris", "Gale", "Dawn", "Cyan"};
  QCOMPARE(orders[3], byName == Qt::AscendingOrder ? ascending : descending);
  QCOMPARE(orders[4], byName == Qt::AscendingOrder ? descending : ascending);
}

void TestFamily::femaleFamilyTree_data() {
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("mare");  // 0 dam, 1 grand-dam, 2 third dam
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("outline");
  // The figures before the bracket cover the mare's own foals; the 7 counts every line below her.
  // Fern is the third generation, so her foal jade is cut off.
  QTest::newRow("the dam's family, three generations below her")
      << "gale" << 0 << "Mist の牝系" << "産駒 4頭 出走 3頭 勝ち上がり 2頭 (3代で 7頭)"
      << QStringList{"Mist", ".Cyan", ".Dawn", "..Echo", "...Fern", "...Iris", ".Gale", ".Hail"};
  // One generation higher, echo is the last level and her foals fern and iris drop out. Ace has
  // foals too, but as a stallion he has no lines below him: the tree goes on through mares only.
  // Ace, bolt and mist have no race records, hence no starters among Queen's foals.
  QTest::newRow("the grand-dam's, to the dam's grand-daughter")
      << "gale" << 1 << "Queen の牝系" << "産駒 3頭 出走 0頭 勝ち上がり 0頭 (3代で 8頭)"
      << QStringList{"Queen", ".Ace", ".Bolt", ".Mist", "..Cyan", "..Dawn", "...Echo", "..Gale",
                     "..Hail"};
  // Here the third level is that of mist's foals, so echo disappears as well. The bracket counts 1
  // + 3 + 4 = 8.
  QTest::newRow("the third dam's")
      << "gale" << 2 << "Origin の牝系" << "産駒 1頭 出走 0頭 勝ち上がり 0頭 (3代で 8頭)"
      << QStringList{"Origin", ".Queen", "..Ace", "..Bolt", "..Mist", "...Cyan", "...Dawn",
                     "...Gale", "...Hail"};
}

void TestFamily::femaleFamilyTree() {
  QFETCH(QString, shown);
  QFETCH(int, mare);
  QFETCH(QString, title);
  QFETCH(QString, count);
  QFETCH(QStringList, outline);
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, shown.toUtf8().constData()));
  Shown s;
  bool bold = false;
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    const int radios[] = {ids::kDam, ids::kGrandDam, ids::kThirdDam};
    // The dam's button is left untouched for row 0, which checks that the dialog opens with her
    // family selected.
    if (mare > 0) ClickRadio(dlg.Controls().Get<QRadioButton>(radios[mare]));
    s = Read(dlg);
    // The horse whose family it is stands out.
    const QModelIndex gale = FindLine(dlg.Horses()->model(), "Gale");
    // Gale is in each of the three trees, so the same lookup serves all rows. A missing line would
    // give a font that is not bold and fail the test.
    bold = gale.data(Qt::FontRole).value<QFont>().bold();
  });
  t.view->OnCommand(cmd::kFemaleFamily);
  QVERIFY(s.valid);
  QVERIFY(s.raised);
  QCOMPARE(s.caption, QString("牝系"));
  QCOMPARE(s.title, title);
  QCOMPARE(s.count, count);
  QCOMPARE(s.outline, outline);
  QVERIFY(bold);
  QStringList mares{"母 Mist", "祖母 Queen", "曾祖母 Origin"};
  // Read marks the checked button with "*"; the expected list gets the mark at the row's mare.
  mares[mare] += "*";
  QCOMPARE(s.mares, mares);
  QCOMPARE(s.headers, (QStringList{"馬名", "生年", "種別", "父", "出走", "勝利", "重賞勝ち"}));
}

void TestFamily::femaleLineWithUnknownMares() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "kite"));  // nell's parents are unknown
  Shown s;
  OnNextFamilyDialog([&s](CFamilyDlg& dlg) {
    // The click goes to a disabled button and must change nothing: Nell stays checked and the tree
    // remains hers.
    ClickRadio(dlg.Controls().Get<QRadioButton>(ids::kGrandDam));
    s = Read(dlg);
  });
  t.view->OnCommand(cmd::kFemaleFamily);
  QCOMPARE(s.mares, (QStringList{"母 Nell*", "-祖母", "-曾祖母"}));
  QCOMPARE(s.outline, (QStringList{"Nell", ".Kite"}));
  QCOMPARE(s.count, QString("産駒 1頭 出走 0頭 勝ち上がり 0頭 (3代で 1頭)"));
}

void TestFamily::treeSortsEachLevelKeepingBranchesOpen() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  QStringList outline;
  QString current;
  bool open = false;
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    ClickRadio(dlg.Controls().Get<QRadioButton>(ids::kGrandDam));
    QTreeView* tree = dlg.Horses();
    // The current line is set before sorting, to show that it follows its horse and not its row
    // number: Hail is the last foal of Mist before the click and the second after it.
    tree->setCurrentIndex(FindLine(tree->model(), "Hail"));
    ClickHeader(tree, 4);  // 出走
    Outline(tree->model(), QModelIndex(), 0, &outline);
    current = tree->currentIndex().data().toString();
    open = tree->isExpanded(FindLine(tree->model(), "Dawn"));
  });
  t.view->OnCommand(cmd::kFemaleFamily);
  // Each level is ordered by starts on its own. Ace, Bolt and Mist have no record and keep their
  // order, while below Mist the order becomes none, 5, 8, 10: Dawn, Hail, Cyan, Gale. Echo stays
  // under her dam.
  QCOMPARE(outline, (QStringList{"Queen", ".Ace", ".Bolt", ".Mist", "..Dawn", "...Echo", "..Hail",
                                 "..Cyan", "..Gale"}));
  QCOMPARE(current, QString("Hail"));
  // Sorting must not fold the tree, or the user would lose sight of the lines below Dawn.
  QVERIFY(open);
}

// A sort of a long list runs on a thread and its order is shown when it
// is ready (the lists here are made long by letting every sort run so):
// the lines of the list or each level of the tree, the current line and
// the open branches as a sort on the window's thread leaves them.
void TestFamily::threadedSortShowsItsOrderWhenReady_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("mare");  // 牝系: the radio button clicked, -1 none
  QTest::addColumn<int>("column");
  QTest::addColumn<QStringList>("outline");
  QTest::newRow("産駒一覧 by 出走")
      << int(cmd::kOffspring) << 0 << "ace" << -1 << 4
      << QStringList{"Lone", "Dawn", "Iris", "Cyan", "Gale"};
  QTest::newRow("牝系 by 出走, each level")
      << int(cmd::kFemaleFamily) << 2 << "gale" << 1 << 4
      << QStringList{"Queen", ".Ace", ".Bolt", ".Mist", "..Dawn", "...Echo", "..Hail", "..Cyan",
                     "..Gale"};
  QTest::newRow("兄弟 by 全兄弟, the half brother first")
      << int(cmd::kSiblings) << 2 << "gale" << -1 << 3 << QStringList{"Hail", "Cyan", "Dawn"};
}

// Every thread of the sorts' pool kept busy: the sorts asked for wait, so
// that what follows happens while they are under way.
class CHeldPool {
 public:
  CHeldPool() : m_nThreads(CFamilyModel::SortPool()->maxThreadCount()) {
    for (int i = 0; i < m_nThreads; ++i)
      CFamilyModel::SortPool()->start([this] {
        m_started.release();
        m_go.acquire();
      });
    m_started.acquire(m_nThreads);  // each thread is in one of them
  }
  ~CHeldPool() { Release(); }
  // Lets the sorts run, and waits until every one has ended.
  void Release() {
    m_go.release(m_nThreads);
    m_nThreads = 0;
    CFamilyModel::SortPool()->waitForDone();
  }

 private:
  int m_nThreads;
  QSemaphore m_started, m_go;
};

// The name of a line of an outline, without its level's dots.
QString NameOf(const QString& line) { return line.mid(line.lastIndexOf('.') + 1); }

void TestFamily::threadedSortShowsItsOrderWhenReady() {
  QFETCH(int, command);
  QFETCH(int, category);
  QFETCH(QString, name);
  QFETCH(int, mare);
  QFETCH(int, column);
  QFETCH(QStringList, outline);
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(category, name.toUtf8().constData()));
  QStringList before, during, shown;
  QString current;
  bool threaded = false, open = true;
  int sorted = -1;
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    const int radios[] = {ids::kDam, ids::kGrandDam, ids::kThirdDam};
    if (mare >= 0) ClickRadio(dlg.Controls().Get<QRadioButton>(radios[mare]));
    QTreeView* tree = dlg.Horses();
    CFamilyModel* model = dlg.Lines();
    model->SetThreadedSortAbove(0);
    tree->setCurrentIndex(FindLine(tree->model(), NameOf(outline.last())));
    Outline(tree->model(), QModelIndex(), 0, &before);
    QSignalSpy spy(model, &CFamilyModel::Sorted);
    {
      CHeldPool held;
      ClickHeader(tree, column);
      threaded = model->Sorting();
      QCoreApplication::processEvents();
      Outline(tree->model(), QModelIndex(), 0, &during);
    }
    QTRY_COMPARE(spy.count(), 1);
    sorted = spy.count();
    Outline(tree->model(), QModelIndex(), 0, &shown);
    current = tree->currentIndex().data().toString();
    if (mare >= 0) open = tree->isExpanded(FindLine(tree->model(), "Dawn"));
  });
  t.view->OnCommand(command);
  QVERIFY(threaded);
  QCOMPARE(sorted, 1);
  QVERIFY(before != outline);
  // Until its order is ready, the lines stay as they were.
  QCOMPARE(during, before);
  QCOMPARE(shown, outline);
  QCOMPARE(current, NameOf(outline.last()));
  QVERIFY(open);
}

// Of two sorts asked for one after the other, only the newer one's order
// is ever shown.
void TestFamily::newerSortReplacesOneUnderWay() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(0, "ace"));
  QStringList names;
  int sorted = -1, late = -1;
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    QTreeView* list = dlg.Horses();
    CFamilyModel* model = dlg.Lines();
    model->SetThreadedSortAbove(0);
    QSignalSpy spy(model, &CFamilyModel::Sorted);
    {
      CHeldPool held;
      ClickHeader(list, 4);  // 出走: replaced by the next click
      ClickHeader(list, 1);  // 生年
      ClickHeader(list, 1);  // 生年 the other way: the order asked for last
      QVERIFY(model->Sorting());
    }
    QTRY_COMPARE(spy.count(), 1);
    sorted = spy.count();
    // The older sorts have ended too: nothing more comes of them.
    QCoreApplication::processEvents();
    late = spy.count();
    for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 0).data().toString();
  });
  t.view->OnCommand(cmd::kOffspring);
  QCOMPARE(sorted, 1);
  QCOMPARE(late, 1);
  QCOMPARE(names, (QStringList{"Iris", "Gale", "Dawn", "Cyan", "Lone"}));
}

// A dialog closed while its sort waits goes at once; the sort then runs
// on lines of its own and its order goes nowhere.
void TestFamily::dialogClosedWhileASortWaits() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(0, "ace"));
  auto held = std::make_unique<CHeldPool>();
  QPointer<CFamilyModel> model;
  bool waiting = false;
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    model = dlg.Lines();
    model->SetThreadedSortAbove(0);
    ClickHeader(dlg.Horses(), 0);
    waiting = model->Sorting();
    dlg.reject();
  });
  t.view->OnCommand(cmd::kOffspring);
  QVERIFY(waiting);
  QVERIFY(model.isNull());  // the dialog and its lines have gone
  held.reset();             // the sort runs, and ends
  QCoreApplication::processEvents();
  QCOMPARE(t.History(), QStringList{t.Subject()});
  QCOMPARE(t.Subject(), QString("Ace"));
}

void TestFamily::doubleClickMovesAndBackReturns() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  OnNextFamilyDialog([](CFamilyDlg& dlg) {
    QTreeView* list = dlg.Horses();
    const QModelIndex dawn = FindLine(list->model(), "Dawn");
    QVERIFY(dawn.isValid());
    // A double-click: the first click, then the second as a double-click.
    const QPoint at = list->visualRect(dawn).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  t.view->OnCommand(cmd::kSiblings);
  QCOMPARE(t.Subject(), QString("Dawn"));
  // The category has to change along with the horse: Gale is in training and Dawn is a broodmare,
  // read from another file.
  QCOMPARE(t.fx.Pedigree().m_nRootCategory, zelkova::kBroodmare);
  QCOMPARE(t.History(), (QStringList{"Gale", "Dawn"}));
  // The pane names the horse that Back leads to.
  QCOMPARE(t.fx.Host().m_pane[1], QString::fromUtf8("← Gale"));
  QVERIFY(t.view->IsCommandEnabled(cmd::kBack));
  t.view->OnCommand(cmd::kBack);
  QCOMPARE(t.Subject(), QString("Gale"));
  // Back removes Dawn from the history instead of adding Gale a second time.
  QCOMPARE(t.History(), QStringList{"Gale"});
}

void TestFamily::returnOnATreeLineMoves() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  OnNextFamilyDialog([](CFamilyDlg& dlg) {
    QTreeView* tree = dlg.Horses();
    // Echo lies two levels below the root, so this also shows that a nested line can be chosen,
    // from the keyboard alone.
    tree->setCurrentIndex(FindLine(tree->model(), "Echo"));
    QTest::keyClick(tree, Qt::Key_Return);
  });
  t.view->OnCommand(cmd::kFemaleFamily);
  QCOMPARE(t.Subject(), QString("Echo"));
  QCOMPARE(t.History(), (QStringList{"Gale", "Echo"}));
  t.view->OnCommand(cmd::kBack);
  QCOMPARE(t.Subject(), QString("Gale"));
}

void TestFamily::okLeavesChartAndHistory() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  const guitest::ChartState before = t.fx.State();
  for (int command : {cmd::kSiblings, cmd::kFemaleFamily}) {
    bool accepted = false;
    OnNextFamilyDialog([&accepted](CFamilyDlg& dlg) {
      // The button with id 1 is the one that accepts the dialog.
      QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
      // Accepted alone does not mean a move: Chosen() must be empty as well. Both are read here,
      // while the dialog still exists.
      accepted = dlg.result() == QDialog::Accepted && !dlg.Chosen();
    });
    t.view->OnCommand(command);
    QVERIFY(accepted);
    // The whole chart state is compared, so a change in the history or in the shown horse would be
    // noticed.
    QVERIFY(t.fx.State() == before);
  }
}

void TestFamily::wrongDirectoryShowsNoDialog() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  const guitest::ChartState before = t.fx.State();
  // Done after the horse has been opened, since opening it needs the data files. From here on the
  // commands cannot read them.
  t.fx.BreakDataDir();
  for (int command : {cmd::kSiblings, cmd::kFemaleFamily}) {
    // Emptied for each command, so that the count of one below belongs to this command and not to
    // the one before.
    t.fx.Notifier().m_aMessages.clear();
    // A dialog would wait here for a user; the message box is answered.
    t.view->OnCommand(command);
    QCOMPARE(int(t.fx.Notifier().m_aMessages.size()), 1);
    QCOMPARE(t.fx.Notifier().m_aMessages[0].text, std::string(zelkova::msg::kBadDirectory));
    QVERIFY(t.fx.State() == before);
  }
}

void TestFamily::contextMenuBoxHitTest_data() {
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("index");
  // 1000 x 640: the subject box's rows 982 to 1076 of 2048 are pixels 307 to 335.
  QTest::newRow("subject box") << 30 << 320 << 0;
  // Neighbouring rows are tested in pairs around the box: 307 belongs to it and 306 to the sire
  // above, 335 belongs to it and 336 to the dam below. Every row of the column thus leads to some
  // box.
  QTest::newRow("first row of the box") << 30 << 307 << 0;
  QTest::newRow("row above the box") << 30 << 306 << 1;
  QTest::newRow("last row of the shadow") << 199 << 335 << 0;
  QTest::newRow("row below the shadow") << 30 << 336 << 2;
  // Column 199 is still the subject's and column 200 the next one. Row 320 of 640 is chart row
  // 1024, the start of the lower half, so the answer is 5, the dam's sire, and not 4, the sire's
  // dam.
  QTest::newRow("column 1 at the same height") << 200 << 320 << 5;
  QTest::newRow("a sire's box") << 100 << 160 << 1;
  // A point outside the view gives -1, which cannot be mistaken for the subject's 0.
  QTest::newRow("outside") << 1001 << 0 << -1;
}

void TestFamily::contextMenuBoxHitTest() {
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(int, index);
  QCOMPARE(chart::HitTestBox(x, y, kViewSize.width(), kViewSize.height()), index);
}

void TestFamily::contextMenuOnAnAncestorBox() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  // The sire's box: ace's offspring.
  QStringList items;
  Shown s = t.FromBoxMenu(1, kFamilyMenu[0], &items);
  QCOMPARE(items, (QStringList{"この馬へ移動(&M)", kFamilyMenu[0], kFamilyMenu[1], kFamilyMenu[2]}));
  QCOMPARE(s.title, QString("Ace の産駒"));
  QCOMPARE(s.count, QString("産駒 5頭 出走 3頭 勝ち上がり 2頭"));
  // The dam's dam's box: queen's siblings (none known).
  s = t.FromBoxMenu(6, kFamilyMenu[1], &items);
  QCOMPARE(s.title, QString("Queen の兄弟"));
  QCOMPARE(s.count, QString("兄弟 0頭 (全兄弟 0頭) 出走 0頭 勝ち上がり 0頭"));
  // この馬へ移動 asks first, then moves with a history entry.
  t.fx.Notifier().m_answers = {zelkova::IDYES};
  items.clear();
  OnNextMenu(&items, "この馬へ移動(&M)");
  t.RightClick(2);
  QCOMPARE(FromSjis(t.fx.Notifier().m_aMessages.back().text, SjisText::kProgram),
           QString("Mist にトピックを移動します。"));
  QCOMPARE(t.Subject(), QString("Mist"));
  QCOMPARE(t.History(), (QStringList{"Gale", "Mist"}));
  // An unknown ancestor (now king's dam) has no family.
  t.FromBoxMenu(4, QString(), &items);
  QCOMPARE(items, (QStringList{"この馬へ移動(&M)", QString("-") + kFamilyMenu[0],
                              QString("-") + kFamilyMenu[1], QString("-") + kFamilyMenu[2]}));
}

void TestFamily::contextMenuOnTheSubjectBox() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  QStringList items;
  const Shown s = t.FromBoxMenu(0, kFamilyMenu[1], &items);
  // No move to the horse shown; a horse in training has no offspring yet.
  QCOMPARE(items, (QStringList{QString("-") + kFamilyMenu[0], kFamilyMenu[1], kFamilyMenu[2]}));
  QCOMPARE(s.title, QString("Gale の兄弟"));
}

void TestFamily::contextMenuFromTheKeyboard() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(2, "gale"));
  // Key events act on the view's focus box, so the view takes the keyboard focus first.
  t.view->setFocus();
  QTest::keyClick(t.view.get(), Qt::Key_Down);  // the focus box from the sire to the dam
  QCOMPARE(t.view->FocusIndex(), 2);
  QStringList items;
  const Shown s =
      t.FromMenu([&t] { QTest::keyClick(t.view.get(), Qt::Key_Menu); }, kFamilyMenu[2], &items);
  // A menu opened by key belongs to the focus box, here mist, and not to the subject or the place
  // of the mouse.
  QCOMPARE(s.title, QString("Queen の牝系"));  // mist's dam
  // Shift+F10 opens the same menu as the menu key. No item is chosen, so Escape closes it and no
  // dialog follows.
  t.FromMenu([&t] { QTest::keyClick(t.view.get(), Qt::Key_F10, Qt::ShiftModifier); }, QString(),
             &items);
  QCOMPARE(items.size(), 4);
  QCOMPARE(t.History(), QStringList{"Gale"});
}

void TestFamily::contextMenuReadsTheLastGenerationsDams() {
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  // jade's dam line in the chart: fern, echo, dawn, mist, queen (index 62),
  // whose dam origin the chart does not hold; king at 61 has no dam.
  QVERIFY(t.Show(2, "jade"));
  QCOMPARE(FromSjis(t.fx.Pedigree().Name(62), SjisText::kProgram), QString("Queen"));
  QCOMPARE(FromSjis(t.fx.Pedigree().Name(61), SjisText::kProgram), QString("King"));
  QVERIFY(t.view->FamilyApplies(cmd::kFemaleFamily, 62));
  QVERIFY(!t.view->FamilyApplies(cmd::kFemaleFamily, 61));
  QStringList items;
  const Shown s = t.FromBoxMenu(62, kFamilyMenu[2], &items);
  QCOMPARE(s.title, QString("Origin の牝系"));
  QCOMPARE(s.mares, (QStringList{"母 Origin*", "-祖母", "-曾祖母"}));
}

// The columns: every one but 馬名 whole, as wide as its texts, and 馬名
// the rest of the list, so that no horizontal scroll bar shows. In a
// narrower dialog 馬名 gives its room up first, the figures stay whole.
void TestFamily::columnsFitTheList_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("mare");  // 牝系: the radio button clicked, -1 none
  QTest::newRow("産駒一覧") << int(cmd::kOffspring) << 0 << "ace" << -1;
  QTest::newRow("兄弟") << int(cmd::kSiblings) << 2 << "gale" << -1;
  QTest::newRow("牝系, the grand-dam's") << int(cmd::kFemaleFamily) << 2 << "gale" << 1;
  QTest::newRow("牝系, the third dam's") << int(cmd::kFemaleFamily) << 2 << "gale" << 2;
}

void TestFamily::columnsFitTheList() {
  QFETCH(int, command);
  QFETCH(int, category);
  QFETCH(QString, name);
  QFETCH(int, mare);
  Harness t;
  QVERIFY2(t.Ready(), t.error.c_str());
  QVERIFY(t.Show(category, name.toUtf8().constData()));
  QString failure = QStringLiteral("no dialog");
  OnNextFamilyDialog([&](CFamilyDlg& dlg) {
    const int radios[] = {ids::kDam, ids::kGrandDam, ids::kThirdDam};
    if (mare >= 0) ClickRadio(dlg.Controls().Get<QRadioButton>(radios[mare]));
    QTreeView* list = dlg.Horses();
    const QHeaderView* header = list->header();
    // The width the texts of column c need (the tree's own measure).
    auto hint = [list](int c) { return static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c); };
    auto check = [&](bool nameWhole) -> QString {
      QString why;
      const int columns = header->count();
      int right = 0;
      for (int c = 0; c < columns; ++c) {
        right = std::max(right, header->sectionViewportPosition(c) + header->sectionSize(c));
        const int needs = std::max(hint(c), header->sectionSizeHint(c));
        if ((c != 0 || nameWhole) && header->sectionSize(c) < needs)
          QDebug(&why) << "column" << c << header->sectionSize(c) << "<" << needs;
      }
      if (right != list->viewport()->width())
        QDebug(&why) << "columns end at" << right << "in" << list->viewport()->width();
      if (list->horizontalScrollBar()->isVisible()) QDebug(&why) << "horizontal scroll bar";
      return why;
    };
    failure = check(true);
    if (!failure.isEmpty()) return;
    // Narrower, all but 5 pixels of the name's spare room gone: the name
    // still takes the rest.
    const int spare = header->sectionSize(0) - std::max(hint(0), header->sectionSizeHint(0));
    dlg.resize(dlg.width() - spare + 5, dlg.height());
    failure = check(true);
    if (!failure.isEmpty()) return;
    // Narrower still: the figures stay whole; the name gives its room up
    // (or, as short as these, the list scrolls).
    dlg.resize(dlg.width() - 40, dlg.height());
    const QString narrow = check(false);
    if (narrow.contains(QStringLiteral("column ")) && !narrow.startsWith(QStringLiteral("column 0 ")))
      failure = narrow;
  });
  t.view->OnCommand(command);
  QCOMPARE(failure, QString());
}

QTEST_MAIN(TestFamily)
#include "tst_family.moc"
