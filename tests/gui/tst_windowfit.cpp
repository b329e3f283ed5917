// Every window of the viewer inside the available area of a 1280 x 800
// screen, its frame included, at every scale (the program runs with the
// screen of gui/offscreen-1280x800.json): the main window, each dialog of
// the menus ﾌｧｲﾙ, 操作, 表示 and ﾍﾙﾌﾟ opened through its command, and the help
// window; their buttons whole. The dialogs whose content is a list can be
// resized, the list taking the room, and open again at the size they were
// closed at.
#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <optional>

#include "app/help_window.h"
#include "app/main_frame.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/family_commands.h"
#include "resources/analysis_dialog_template.h"
#include "resources/cross_dialog_template.h"
#include "resources/dialog_120.h"
#include "resources/dialog_follow.h"
#include "resources/family_dialog_template.h"
#include "resources/line_colours_template.h"
#include "resources/name_dialog_template.h"
#include "resources/results_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/window_fit.h"
#include "support/gui_support.h"
#include "view/chart_share.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::TestDatabase;

namespace {

// The viewer as the program assembles it, over the database with every
// directory set, its main window shown.
struct Viewer {
  CGuiFixture fx{TestDatabase::kCrosses};
  CMainFrame frame{fx.Profile()};
  CPedigreeView* view = nullptr;

  Viewer() {
    view = new CPedigreeView(fx.Doc(), fx.Profile(), frame, &frame);
    RegisterDialogCommands(*view, fx.Doc());
    RegisterBreederCommands(*view, fx.Doc());
    RegisterFamilyCommands(*view, fx.Doc());
    RegisterShareCommands(*view, fx.Doc());
    frame.SetView(view);
    frame.ActivateFrame();
  }
  void Show(int category, const char* name) {
    view->OpenChosen({static_cast<zelkova::HorseCategory>(category), fx.PositionOf(category, name)});
  }
};

QString Describe(const QWidget* w) {
  QString text;
  QDebug(&text) << w->windowTitle() << "frame" << w->frameGeometry() << "in"
                << w->screen()->availableGeometry();
  return text;
}

// The window's frame inside the available geometry of its screen, and each
// shown button whole inside the window. Empty when it is so; else what is not.
QString Misfit(QWidget* w) {
  if (!w) return QStringLiteral("no window");
  if (!QTest::qWaitForWindowExposed(w)) return QStringLiteral("not exposed");
  if (!w->screen()->availableGeometry().contains(w->frameGeometry())) return Describe(w);
  for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(w)) continue;
    const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
    if (!w->rect().contains(at)) {
      QString text;
      QDebug(&text) << "button" << b->text() << at << "outside" << w->rect();
      return text;
    }
  }
  return QString();
}

// The dialogs of the menus, each with the command that opens it, a horse
// it applies to (category, name), its caption and whether its content is
// a list.
struct DialogCase {
  const char* tag;
  int command;
  int category;
  const char* horse;
  const char* caption;
  bool list;
};

const DialogCase kDialogs[] = {
    {"血統オープン", cmd::kOpenPedigree, 2, "mixed", "馬名入力ダイアログ", true},
    {"ファイルに出力", cmd::kTextOut, 2, "mixed", "テキスト出力", false},
    {"印刷", cmd::kPrint, 2, "mixed", "印刷", false},
    {"印刷プレビュー", cmd::kPrintPreview, 2, "mixed", "印刷プレビュー", false},
    {"画像として保存", cmd::kSaveImage, 2, "mixed", "画像として保存", false},
    {"環境", cmd::kDirectories, 2, "mixed", "ディレクトリ設定", false},
    {"クロスを表示", cmd::kCrossTable, 2, "mixed", "クロス表", true},
    {"血統分析", cmd::kPedigreeAnalysis, 2, "mixed", "血統分析", true},
    {"成績表示", cmd::kResults, 2, "mixed", "成績表示", true},
    {"産駒一覧", cmd::kOffspring, 0, "alpha", "産駒一覧", true},
    {"兄弟", cmd::kSiblings, 0, "bravo", "兄弟", true},
    {"牝系", cmd::kFemaleFamily, 0, "bravo", "牝系", true},
    {"仮想配合", cmd::kPlannedMating, 2, "mixed", "仮想配合", true},
    {"バージョン情報", cmd::kAbout, 2, "mixed", "ZELKOVA のバージョン情報", false},
    {"系統色の設定", cmd::kLineColours, 2, "mixed", "系統色の設定", true},
};

// The rows of kDialogs (only the list dialogs' when `lists`).
void DialogRows(bool lists) {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("horse");
  QTest::addColumn<QString>("caption");
  for (const DialogCase& d : kDialogs) {
    if (lists && !d.list) continue;
    QTest::newRow(d.tag) << d.command << d.category << QString::fromUtf8(d.horse)
                         << QString::fromUtf8(d.caption);
  }
}

// The list of a list dialog, how much of the dialog's growth it takes
// across (all of it, or half for each of two lists side by side), and how
// much of it moves OK across: all for a button below the list's right
// end, half for one centred, none when OK stays where it is.
struct ListOf {
  int id;
  int widthHalves;
  int okHalves = 2;
};

std::optional<ListOf> ListOfDialog(const QString& caption) {
  if (caption == QStringLiteral("馬名入力ダイアログ")) return ListOf{res::dlg101::kCandidates, 2, 0};
  if (caption == QStringLiteral("仮想配合")) return ListOf{res::dlg120::kSireList, 1};
  if (caption == QStringLiteral("産駒一覧") || caption == QStringLiteral("兄弟") ||
      caption == QStringLiteral("牝系"))
    return ListOf{res::dlgfamily::kHorses, 2};
  if (caption == QStringLiteral("クロス表")) return ListOf{res::dlg117::kCrossList, 2};
  if (caption == QStringLiteral("系統色の設定")) return ListOf{res::dlg123::kLines, 1};
  if (caption == QStringLiteral("血統分析")) return ListOf{res::dlg124::kCrosses, 1};
  if (caption == QStringLiteral("成績表示")) return ListOf{res::dlg119::kRaces, 2, 1};
  return std::nullopt;
}

// Closes its window as it goes.
struct Closer {
  QWidget* window;
  ~Closer() { window->close(); }
};

QWidget* Control(QWidget* dialog, int id) {
  return dialog->findChild<QWidget*>(QString::number(id));
}

}  // namespace

class TestWindowFit : public QObject {
  Q_OBJECT

 private slots:
  void init() { res::ForgetKeptSizes(); }

  void theScreenIsTheSmallOne() {
    // 1280 x 800 device pixels: 640 x 400 at scale 2.
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE((QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize(),
             QSize(1280, 800));
  }

  void mainWindowInside() {
    Viewer v;
    QCOMPARE(Misfit(&v.frame), QString());
    // Its frame is the window manager's, known once shown.
    QVERIFY(!v.frame.windowHandle()->frameMargins().isNull());
  }

  void everyDialogInside_data() { DialogRows(false); }

  void everyDialogInside() {
    QFETCH(int, command);
    QFETCH(int, category);
    QFETCH(QString, horse);
    QFETCH(QString, caption);
    SetImageSaveChooser({});
    Viewer v;
    v.Show(category, horse.toUtf8().constData());
    QVERIFY(v.frame.IsCommandEnabled(command));
    QString misfit = QStringLiteral("not opened");
    QString seen;
    OnNextModal([&](QWidget* modal) {
      seen = modal ? modal->windowTitle() : QString();
      misfit = Misfit(modal);
      if (modal) modal->close();
    });
    v.frame.OnCommand(command);
    QCOMPARE(seen, caption);
    QCOMPARE(misfit, QString());
  }

  // On the 1280 x 800 screen at scale 1 the family lists show every column
  // whole, 馬名 taking the rest, without a horizontal scroll bar.
  void familyColumnsWholeAtScaleOne_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("horse");
    QTest::newRow("産駒一覧") << int(cmd::kOffspring) << "alpha";
    QTest::newRow("兄弟") << int(cmd::kSiblings) << "bravo";
    QTest::newRow("牝系") << int(cmd::kFemaleFamily) << "bravo";
  }
  void familyColumnsWholeAtScaleOne() {
    QFETCH(int, command);
    QFETCH(QString, horse);
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 1) QSKIP("scale 1 only");
    Viewer v;
    v.Show(0, horse.toUtf8().constData());
    QString failure = QStringLiteral("not opened");
    OnNextModal([&](QWidget* modal) {
      if (!modal) return;
      const Closer closer{modal};
      auto* list = qobject_cast<QTreeView*>(Control(modal, res::dlgfamily::kHorses));
      if (!list || !QTest::qWaitForWindowExposed(modal)) return;
      const QHeaderView* header = list->header();
      const int last = header->count() - 1;
      failure.clear();
      if (list->horizontalScrollBar()->isVisible()) failure = QStringLiteral("horizontal scroll bar");
      if (header->sectionViewportPosition(last) + header->sectionSize(last) != list->viewport()->width())
        failure += QStringLiteral(" columns do not end at the list's edge");
      for (int c = 1; c <= last; ++c)
        if (header->sectionSize(c) < header->sectionSizeHint(c)) failure += QStringLiteral(" column cut");
    });
    v.frame.OnCommand(command);
    QCOMPARE(failure, QString());
  }

  // The text output's settings dialog, opened from its 設定 button.
  void textOutSettingsInside() {
    Viewer v;
    v.Show(2, "mixed");
    QString misfit = QStringLiteral("not opened");
    OnNextModal([&](QWidget* textOut) {
      QVERIFY(textOut);
      OnNextModal([&](QWidget* settings) {
        misfit = Misfit(settings);
        if (settings) settings->close();
        textOut->close();
      });
      const QList<QPushButton*> buttons = textOut->findChildren<QPushButton*>();
      for (QPushButton* b : buttons)
        if (b->text() == QStringLiteral("設定")) b->click();
    });
    v.frame.OnCommand(cmd::kTextOut);
    QCOMPARE(misfit, QString());
  }

  // The help window fits as well; the user can resize it, and it opens
  // again at that size.
  void helpWindowInsideAndKeepsItsSize() {
    Viewer v;
    v.frame.OnCommand(cmd::kHelpIndex);
    CHelpWindow* help = v.frame.HelpWindow();
    QVERIFY(help);
    QCOMPARE(Misfit(help), QString());
    QVERIFY(help->minimumSize() != help->maximumSize());
    const QSize smaller = help->size() - QSize(40, 30);
    help->resize(smaller);
    help->close();
    v.frame.OnCommand(cmd::kHelpIndex);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->size(), smaller);
    QCOMPARE(Misfit(help), QString());
  }

  // A list dialog grows by what the user gives it, its list by as much (or
  // by half, for each of two lists side by side), and the next dialog of
  // its kind opens at the size this one closed at.
  void listDialogsResizeAndKeepTheirSize_data() { DialogRows(true); }

  void listDialogsResizeAndKeepTheirSize() {
    QFETCH(int, command);
    QFETCH(int, category);
    QFETCH(QString, horse);
    Viewer v;
    v.Show(category, horse.toUtf8().constData());
    QSize closedAt;
    QString failure = QStringLiteral("not opened");
    OnNextModal([&](QWidget* modal) {
      if (!modal) return;
      failure.clear();
      const Closer closer{modal};  // whatever is found below
      const std::optional<ListOf> of = ListOfDialog(modal->windowTitle());
      QWidget* list = of ? Control(modal, of->id) : nullptr;
      if (!list) {
        failure = QStringLiteral("no list");
        return;
      }
      if (modal->minimumSize() == modal->maximumSize()) {
        failure = QStringLiteral("fixed size");
        return;
      }
      // Larger where the screen has room, else smaller where the dialog
      // is above its smallest size.
      const QRect avail = AvailableAreaFor(modal, modal->frameGeometry());
      const QSize room = avail.size() - modal->frameGeometry().size();
      const QSize spare = modal->size() - modal->minimumSize();
      auto step = [](int room, int spare, int most) {
        return room > 0 ? std::min(room, most) : -std::min(spare, most);
      };
      const QSize change(step(room.width(), spare.width(), 60),
                         step(room.height(), spare.height(), 40));
      if (change.width() == 0 || change.height() == 0) {
        QDebug(&failure) << "no room to change" << room << spare;
        return;
      }
      const QSize before = list->size();
      QPushButton* ok = qobject_cast<QPushButton*>(Control(modal, 1));
      const QPoint okBefore = ok ? ok->pos() : QPoint();
      modal->resize(modal->size() + change);
      const QSize grown = list->size() - before;
      if (grown != QSize(change.width() * of->widthHalves / 2, change.height())) {
        QDebug(&failure) << "list changed by" << grown << "for" << change;
        return;
      }
      // The button below the list's right end follows the corner, a
      // centred one stays centred.
      if (ok && of->okHalves > 0 &&
          ok->pos() != okBefore + QPoint(change.width() * of->okHalves / 2, change.height())) {
        QDebug(&failure) << "OK at" << ok->pos() << "was" << okBefore;
        return;
      }
      closedAt = modal->size();
    });
    v.frame.OnCommand(command);
    QCOMPARE(failure, QString());
    QSize reopened;
    OnNextModal([&](QWidget* modal) {
      if (!modal) return;
      reopened = modal->size();
      modal->close();
    });
    v.frame.OnCommand(command);
    QCOMPARE(reopened, closedAt);
  }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
