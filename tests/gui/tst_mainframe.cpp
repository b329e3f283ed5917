// The application shell: the main frame with its placement memory, menu,
// keys, toolbar and status bar; the application object; dialog placement
// and the Shift-JIS edge.
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <set>
#include <vector>

#include "app/help_window.h"
#include "app/main_frame.h"
#include "app/pedigree_app.h"
#include "app/placement.h"
#include "dialogs/about_dlg.h"
#include "dialogs/breeder_commands.h"
#include "resources/dialog_template.h"
#include "resources/menu_table.h"
#include "resources/toolbar_bitmap.h"
#include "settings/profile.h"
#include "shell/command_ids.h"
#include "shell/font_setup.h"
#include "shell/message_notifier.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"
#include "shell/window_fit.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace {

// Stands in for the chart view: enables what the test says and records the
// commands it receives.
class CRecorderView : public QWidget {
 public:
  // CRecorderView shares no base with the real chart view and none of these methods is virtual, so
  // SetView and the frame must find them by name and signature. Renaming one, or changing its
  // parameter, breaks the frame's link to this class.
  bool IsCommandEnabled(int id) const { return m_enabled.count(id) != 0; }
  bool IsCommandChecked(int id) const { return m_checked.count(id) != 0; }
  void OnCommand(int id) { m_calls.push_back(id); }
  // Both sets start empty, so a new recorder refuses every command it is asked about. Filling a
  // set tells the frame nothing: a test must call CommandStateChanged, open a menu or send a
  // command before the frame asks again.
  std::set<int> m_enabled;
  std::set<int> m_checked;
  // Calls are kept in order and with repeats, so comparing the whole vector also catches a command
  // delivered twice or in the wrong order.
  std::vector<int> m_calls;
};

// The placement as the settings file holds it: the frame's corner and the
// size of the inside.
QRect Placement(const QWidget& w) { return QRect(w.frameGeometry().topLeft(), w.size()); }

// The result is Shift-JIS, not UTF-8: the UTF-8 literal is decoded to a QString and encoded again
// by ToSjis. It builds text for MessageBox, which takes its strings in that encoding.
std::string Utf8(const char* text) { return ToSjis(QString::fromUtf8(text)); }

}  // namespace

// Tests drive a CMainFrame, either bare, with a recorder from NewFrame, or with the real chart
// view. What one frame must hand to the next goes through the settings profile alone, so a test
// plays "next run of the program" by making a second frame on the same m_profile.
class TestMainFrame : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds these two by name and runs them around each test function, and around each row
  // of a data-driven one, so no settings leak from one row into the next.
  void init();
  void cleanup();

  void firstRunDefaults();
  void settingsFileAfterExit();
  void maximizedExitRestoredMaximized();
  void hiddenStatusBarRestoredHidden();
  // A slot whose name ends in _data is not run as a test. Qt Test calls it to fill the table for
  // the slot of the same name without the suffix, so the two names must change together.
  void shortSizeFillsDefaults_data();
  void shortSizeFillsDefaults();
  void oddPlacementStillShowsWindow_data();
  void oddPlacementStillShowsWindow();
  void launchShowCommandIgnored();
  void windowFitsScreen_data();
  void windowFitsScreen();

  void titleAlone();
  void menuTexts_data();
  void menuTexts();
  void shortcuts_data();
  void shortcuts();
  void prompts_data();
  void prompts();
  void promptShowsInPaneZero();
  void toolbarButtons();
  void toolbarImagesAtTwiceThePixels();
  void programIconAtTwiceThePixels();
  void toolTips_data();
  void toolTips();
  void statusPanes();

  void disabledCommandByKeyDoesNothing();
  void enabledCommandByKeyReachesView();
  void staleEnablingIsCheckedAgain();
  void menuRefreshesEnabling();
  void dialogCommandsRoutedToView();
  void barTogglesCarryCheckMarks();
  void exitClosesAndSaves();
  void aboutBox();
  void helpOpensAtContents();
  void helpFileIsLookedForInTheChosenDirectoryFirst();
  void chartViewAtStartUp();
  void chartCommandsByKey();

  void dialogColours();
  void qtTextsInJapanese();
  void fontSubstitutions();
  void messageBoxTypes_data();
  void messageBoxTypes();
  void messageBoxOwnedByFrame();

  void sjisRoundTrip_data();
  void sjisRoundTrip();
  void invalidSjisBecomesReplacement();
  void placeDialog_data();
  void placeDialog();
  void placeDialogWithoutOwnerUsesScreen();
  void statusMessageAndPanesFitTheirText();

 private:
  // The optional argument receives a borrowed pointer to the recorder; it is valid only while the
  // returned frame lives.
  std::unique_ptr<CMainFrame> NewFrame(CRecorderView** view = nullptr);
  QString ReadSettingsFile() const;

  // The directory is declared before the profile so that, by reverse destruction, the profile goes
  // first even if cleanup() has not run.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<zelkova::CProfile> m_profile;
};

void TestMainFrame::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(m_dir->isValid());
  // The directory is new and empty, so no ZELKOVA.INI exists yet. A test that writes nothing to
  // the profile before making its frame therefore sees a first run.
  m_profile = std::make_unique<zelkova::CProfile>(m_dir->filePath("ZELKOVA.INI").toStdString());
}

void TestMainFrame::cleanup() {
  // The profile is released before the directory because QTemporaryDir deletes its folder on
  // destruction, and the profile's file lies in it.
  m_profile.reset();
  m_dir.reset();
}

// The frame comes back built but not shown. Tests that look at geometry, visibility or keys call
// ActivateFrame and wait for the window first; tests of texts and actions can use it as it is.
std::unique_ptr<CMainFrame> TestMainFrame::NewFrame(CRecorderView** view) {
  auto frame = std::make_unique<CMainFrame>(*m_profile);
  // Nothing here deletes the recorder: SetView makes the view the central widget, as
  // chartViewAtStartUp checks, and a QMainWindow owns its central widget.
  auto* recorder = new CRecorderView;
  frame->SetView(recorder);
  if (view) *view = recorder;
  return frame;
}

QString TestMainFrame::ReadSettingsFile() const {
  QFile file(m_dir->filePath("ZELKOVA.INI"));
  // A file that cannot be opened gives a null string, so the caller's contains() checks fail with
  // an empty text in the message. Latin-1 turns each byte into one character, which is enough for
  // the ASCII keys looked for.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(file.readAll());
}

// --- Placement -------------------------------------------------------------

void TestMainFrame::firstRunDefaults() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  // The corner is that of the frame, but 740 by 700 is the size of the inside, without title bar
  // and borders.
  QCOMPARE(Placement(*frame), QRect(0, 0, 740, 700));
  QCOMPARE(frame->windowState(), Qt::WindowNoState);
  QVERIFY(frame->ToolBar()->isVisible());
  QVERIFY(frame->StatusBar()->isVisible());
  QVERIFY(frame->Action(cmd::kToolbar)->isChecked());
  QVERIFY(frame->Action(cmd::kStatusBar)->isChecked());
}

void TestMainFrame::settingsFileAfterExit() {
  {
    // The inner block destroys the frame before the settings are read, so the checks see what an
    // ended run left behind.
    auto frame = NewFrame();
    frame->ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    frame->close();
  }
  const std::string section = "Window Info.";
  // The first four numbers are left, top, right and bottom, where right is left plus width and
  // bottom is top plus height: 0 + 740 and 0 + 700.
  QCOMPARE(m_profile->GetProfileString(section, "size", "?"), std::string("0,0,740,700,0,0,-1,-1"));
  // The fallback -9 differs from each expected value, so a key that was never written fails the
  // comparison instead of passing as a default.
  QCOMPARE(m_profile->GetProfileInt(section, "mode", -9), 1);
  QCOMPARE(m_profile->GetProfileInt(section, "flag", -9), 0);
  QCOMPARE(m_profile->GetProfileInt(section, "toolbar", -9), 1);
  QCOMPARE(m_profile->GetProfileInt(section, "statusbar", -9), 1);
  // The file is read again straight from disk, because the profile object could answer the checks
  // above from memory without having written anything.
  QString text = ReadSettingsFile();
  QVERIFY2(text.contains("[Window Info.]"), qPrintable(text));
  QVERIFY2(text.contains("size=0,0,740,700,0,0,-1,-1"), qPrintable(text));
}

void TestMainFrame::maximizedExitRestoredMaximized() {
  {
    auto frame = NewFrame();
    frame->ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // The size and place are set before maximizing because they are what must survive it: the file
    // is to hold this normal rectangle, not the maximized one.
    frame->resize(600, 500);
    frame->move(40, 30);
    frame->showMaximized();
    QTRY_VERIFY(frame->isMaximized());
    frame->close();
  }
  // Mode 3 is the maximized state; a normal exit writes 1. The size beside it is the normal
  // rectangle: left 40, top 30, right 40 + 600 = 640, bottom 30 + 500 = 530.
  QCOMPARE(m_profile->GetProfileInt("Window Info.", "mode", -9), 3);
  QCOMPARE(m_profile->GetProfileString("Window Info.", "size", ""),
           std::string("40,30,640,530,0,0,-1,-1"));
  auto frame = NewFrame();
  // The normal show command is passed on purpose against the saved mode 3: the saved mode wins and
  // the window comes up maximized.
  frame->ActivateFrame(zelkova::kShowNormal);
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QVERIFY(frame->isMaximized());
  // While the window is maximized its normal rectangle can be seen only through normalGeometry().
  // The inside's size is compared first, and the corner after showNormal() has taken effect.
  QCOMPARE(frame->normalGeometry().size(), QSize(600, 500));
  frame->showNormal();
  // A window system may apply the state change later, so the comparison is retried instead of made
  // once.
  QTRY_COMPARE(Placement(*frame), QRect(40, 30, 600, 500));
}

void TestMainFrame::hiddenStatusBarRestoredHidden() {
  {
    auto frame = NewFrame();
    frame->ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    frame->OnCommand(cmd::kStatusBar);
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false if only
    // the frame were not on screen, so it could not tell the two apart.
    QVERIFY(frame->StatusBar()->isHidden());
    frame->close();
  }
  QCOMPARE(m_profile->GetProfileInt("Window Info.", "statusbar", -9), 0);
  // The two bars are saved under keys of their own; hiding one must leave the other's value at 1.
  QCOMPARE(m_profile->GetProfileInt("Window Info.", "toolbar", -9), 1);
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QVERIFY(frame->StatusBar()->isHidden());
  QVERIFY(!frame->Action(cmd::kStatusBar)->isChecked());
  QVERIFY(frame->ToolBar()->isVisible());
  QVERIFY(frame->Action(cmd::kToolbar)->isChecked());
}

// Each row gives the saved text, how many leading numbers the parser accepts, and the window that
// results. Numbers not read keep their defaults of 0, 0, 740 and 700 as left, top, right and
// bottom.
void TestMainFrame::shortSizeFillsDefaults_data() {
  QTest::addColumn<QString>("size");
  QTest::addColumn<int>("fieldsRead");
  QTest::addColumn<QRect>("geometry");
  QTest::newRow("empty") << "" << 0 << QRect(0, 0, 740, 700);
  // Only left and top are read, so right stays 740 and bottom 700: the width is 740 - 10 = 730 and
  // the height 700 - 20 = 680. A missing field keeps the default edge, not the default size.
  QTest::newRow("two numbers") << "10,20" << 2 << QRect(10, 20, 730, 680);
  // Right is now read as well, giving 300 - 10 = 290 for the width; bottom is still the default,
  // so the height stays 680.
  QTest::newRow("three numbers") << "10,20,300" << 3 << QRect(10, 20, 290, 680);
  // Reading stops at the first field that is no number, and the four before it count: 405 - 5 =
  // 400 wide and 306 - 6 = 300 high.
  QTest::newRow("junk after four") << "5,6,405,306,x" << 4 << QRect(5, 6, 400, 300);
  QTest::newRow("blanks before numbers") << " 5, 6, 405, 306" << 4 << QRect(5, 6, 400, 300);
  QTest::newRow("not a number") << "abc" << 0 << QRect(0, 0, 740, 700);
}

void TestMainFrame::shortSizeFillsDefaults() {
  QFETCH(QString, size);
  QFETCH(int, fieldsRead);
  QFETCH(QRect, geometry);
  zelkova::WindowPlacement p;
  // The parser is checked by itself first, then the same text goes through the settings into a
  // real frame. If the count is right and the geometry wrong, the trouble lies after parsing.
  QCOMPARE(zelkova::ParsePlacementSize(size.toStdString(), p), fieldsRead);
  m_profile->WriteProfileString("Window Info.", "size", size.toStdString());
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QCOMPARE(Placement(*frame), geometry);
}

void TestMainFrame::oddPlacementStillShowsWindow_data() {
  QTest::addColumn<QString>("size");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QRect>("geometry");
  // Mode 0 would mean a window that never appears; the frame is shown in the normal state all the
  // same, with its saved rectangle kept.
  QTest::newRow("hidden mode") << "10,10,410,310,0,0,-1,-1" << 0 << QRect(10, 10, 400, 300);
  // The default size at the rectangle's corner, placed so that it fits the
  // 800 pixels of height at scale 2 as well.
  QTest::newRow("inside-out rectangle") << "300,50,100,20" << 1 << QRect(300, 50, 740, 700);
  // The size is sound, 90400 - 90000 = 400 by 300, so it is kept and only the corner is brought
  // back. The corner 0,0 in the expected rectangle stands for the corner of the available area.
  QTest::newRow("far off every screen") << "90000,90000,90400,90300" << 1 << QRect(0, 0, 400, 300);
}

void TestMainFrame::oddPlacementStillShowsWindow() {
  QFETCH(QString, size);
  QFETCH(int, mode);
  QFETCH(QRect, geometry);
  m_profile->WriteProfileString("Window Info.", "size", size.toStdString());
  m_profile->WriteProfileInt("Window Info.", "mode", mode);
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QVERIFY(frame->isVisible());
  QCOMPARE(frame->windowState(), Qt::WindowNoState);
  QRect avail = frame->screen()->availableGeometry();
  // Only a row whose expected corner is 0,0 is shifted by the available area's corner, since a
  // panel may keep the screen's origin from being usable. Other rows give absolute positions and
  // are compared unshifted.
  QCOMPARE(Placement(*frame),
           geometry.translated(geometry.topLeft().isNull() ? avail.topLeft() : QPoint()));
}

void TestMainFrame::launchShowCommandIgnored() {
  // The reverse of maximizedExitRestoredMaximized: here the saved mode is normal and the launch
  // asks for maximized, and again the saved mode decides.
  m_profile->WriteProfileInt("Window Info.", "mode", 1);
  auto frame = NewFrame();
  frame->ActivateFrame(zelkova::kShowMaximized);
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QVERIFY(!frame->isMaximized());
}

// The widths of a shown main window's frame on this platform (the
// offscreen one draws a border of a device pixel or two).
QMargins ShownFrameMargins() {
  QMainWindow probe;
  probe.resize(200, 100);
  // The side widths belong to the native window, which exists only once the widget is shown;
  // before that windowHandle() is null. A null handle gives zero margins.
  probe.show();
  return probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
}

// The frame, title bar and borders included, of a saved rectangle (the
// frame's corner and the inside's size) that fits the screen's available
// geometry is kept exactly; one that does not is moved and, if need be,
// shrunk into it. `shown` is the frame's rectangle, with `frame` the
// widths of the frame's sides added to a size.
void TestMainFrame::windowFitsScreen_data() {
  QTest::addColumn<QRect>("saved");
  QTest::addColumn<QRect>("shown");
  // The area a frame is fitted into: the available geometry, less the
  // last logical pixel at a fractional scale (window_fit.h).
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect a = AvailableAreaFor(nullptr, avail);
  const QMargins m = ShownFrameMargins();
  const QSize frame(m.left() + m.right(), m.top() + m.bottom());
  // The saved corner is already the frame's, so the sides widen the size alone and leave the
  // corner where it is.
  auto framed = [&frame](QRect r) { return QRect(r.topLeft(), r.size() + frame); };
  // For an area of 1280 by 800 at 0,0 this is 980 by 650 at 100,50. It ends at 1080 and 700, which
  // leaves 200 pixels on the right and 100 below for the frame's sides, so nothing has to move.
  const QRect fits(a.left() + 100, a.top() + 50, a.width() - 300, a.height() - 150);
  QTest::newRow("fits: kept") << fits << framed(fits);
  // The saved size is that of the inside, so with the sides added the frame would be larger than
  // the area. It is shrunk until the frame, not the inside, fills the area.
  QTest::newRow("filling the screen: the frame fills it") << a << a;
  QTest::newRow("larger than the screen: shrunk")
      << QRect(a.left() - 50, a.top() - 20, a.width() + 300, a.height() + 200) << a;
  const QSize moved = QSize(600, 400) + frame;
  // On a 1280 by 800 area with sides one pixel wide, the frame measures 602 by 402. It would start
  // at 1079,699 and run off both edges, so it moves to 1280 - 602 = 678 and 800 - 402 = 398 with
  // its size kept.
  QTest::newRow("past the right and bottom: moved")
      << QRect(a.right() - 200, a.bottom() - 100, 600, 400)
      << QRect(QPoint(a.left() + a.width() - moved.width(), a.top() + a.height() - moved.height()),
               moved);
  QTest::newRow("above and left: moved")
      << QRect(a.left() - 100, a.top() - 30, 500, 300) << QRect(a.topLeft(), QSize(500, 300) + frame);
  // The two directions are handled apart. The width fits at its saved left edge and stays there;
  // the height does not fit at any position, so the top goes to the area's top and the height
  // becomes the area's.
  QTest::newRow("too tall, moved and shrunk")
      << QRect(a.left() + 200, a.top() + 300, 500, a.height() + 10)
      << QRect(a.left() + 200, a.top(), 500 + frame.width(), a.height());
}

void TestMainFrame::windowFitsScreen() {
  QFETCH(QRect, saved);
  QFETCH(QRect, shown);
  // Both variables must match before the checks with fixed numbers run, as those hold only for the
  // 1280 by 800 screen of that configuration. The other checks work from the screen found at run
  // time.
  const bool scale2 =
      qgetenv("QT_SCALE_FACTOR") == "2" && qgetenv("QT_QPA_PLATFORM").contains("configfile");
  if (scale2)
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800));
  zelkova::WindowPlacement p;
  p.left = saved.left();
  p.top = saved.top();
  // The edge is computed as left plus width because QRect::right() gives left + width - 1; using
  // it would save a window one pixel too narrow. The same holds for the bottom.
  p.right = saved.left() + saved.width();
  p.bottom = saved.top() + saved.height();
  m_profile->WriteProfileString("Window Info.", "size", zelkova::FormatPlacementSize(p));
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QCOMPARE(frame->frameGeometry(), shown);
  QVERIFY(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
  // The inside is the frame less its sides, at scale 2 on the 1280 x 800
  // screen as well.
  const QMargins m = frame->windowHandle()->frameMargins();
  QVERIFY(!m.isNull());  // a frame to fit (the offscreen platform draws one)
  QCOMPARE(frame->geometry(), shown.marginsRemoved(m));
  // QRect::bottom() is the last row inside the rectangle, so on a screen 800 high the inside's
  // bottom plus the lower side must come to 799, not 800.
  if (scale2 && QTest::currentDataTag() == QLatin1String("filling the screen: the frame fills it"))
    QCOMPARE(frame->geometry().bottom() + m.bottom(), 799);
  // Closed, it keeps the frame's corner and the inside's size.
  frame->close();
  zelkova::WindowPlacement kept;
  zelkova::ParsePlacementSize(m_profile->GetProfileString("Window Info.", "size", ""), kept);
  // Saving the outer size here would make the window grow by its sides at each start. The frame
  // object still exists after close(), so its inside size can still be read.
  QCOMPARE(QRect(kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top),
           QRect(shown.topLeft(), frame->geometry().size()));
}

// --- Menu, keys, toolbar, status bar ----------------------------------------

void TestMainFrame::titleAlone() {
  auto frame = NewFrame();
  QCOMPARE(frame->windowTitle(), QStringLiteral("ZELKOVA ゼルコバ血統ビューア"));
}

// The texts are compared whole, with the access letter in brackets and the dots that follow
// commands opening a dialog. The order of the items counts too.
void TestMainFrame::menuTexts_data() {
  QTest::addColumn<int>("menu");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("items");  // "-" for a separator
  QTest::newRow("file") << 0 << "ﾌｧｲﾙ(&F)"
                        << QStringList{"血統オープン(&K)", "ファイルに出力(&F)", "印刷(&P)...",
                                       "印刷プレビュー(&V)", "画像として保存(&I)...", "コピー(&C)",
                                       "-", "環境(&E)", "-", "終了(&X)"};
  QTest::newRow("operation") << 1 << "操作(&B)"
                             << QStringList{"クロスを表示(&C)", "血統分析(&A)...", "成績表示(&R)", "-",
                                            "産駒一覧(&O)...", "兄弟(&S)...", "牝系(&F)...", "-",
                                            "トピックを戻す(&R)", "トピックを進む(&G)", "-",
                                            "仮想配合(&M)...", "最近の馬(&H)..."};
  QTest::newRow("view") << 2 << "表示(&V)"
                        << QStringList{"ツールバー(&T)", "ステータス バー(&S)", "-", "世代(&G)",
                                       "拡大(&I)", "縮小(&O)", "ウィンドウに合わせる(&W)", "-",
                                       "系統色の設定(&L)..."};
  QTest::newRow("help") << 3 << "ﾍﾙﾌﾟ(&H)" << QStringList{"目次(&H)", "バージョン情報(&A)..."};
}

void TestMainFrame::menuTexts() {
  QFETCH(int, menu);
  QFETCH(QString, title);
  QFETCH(QStringList, items);
  auto frame = NewFrame();
  QList<QAction*> top = frame->menuBar()->actions();
  // The count is checked before top[menu] is used, so a missing menu fails here and is not an
  // index out of range.
  QCOMPARE(top.size(), 4);
  QCOMPARE(top[menu]->text(), title);
  QStringList texts;
  // A separator has no text of its own, so it is written as "-" to keep its place in the
  // comparison.
  for (QAction* a : top[menu]->menu()->actions()) texts << (a->isSeparator() ? "-" : a->text());
  QCOMPARE(texts, items);
}

void TestMainFrame::shortcuts_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("key");
  QTest::newRow("open") << cmd::kOpenPedigree << "Ctrl+K";
  QTest::newRow("text out") << cmd::kTextOut << "Ctrl+F";
  QTest::newRow("copy") << cmd::kCopy << "Ctrl+C";
  // An empty key means the command must have no shortcut; these rows catch one being added by
  // accident.
  QTest::newRow("print") << cmd::kPrint << "";
  QTest::newRow("print preview") << cmd::kPrintPreview << "";
  QTest::newRow("save image") << cmd::kSaveImage << "";
  QTest::newRow("cross") << cmd::kCrossTable << "Ctrl+B";
  QTest::newRow("analysis") << cmd::kPedigreeAnalysis << "";
  QTest::newRow("results") << cmd::kResults << "F4";
  QTest::newRow("back") << cmd::kBack << "F5";
  QTest::newRow("forward") << cmd::kForward << "Shift+F5";
  QTest::newRow("planned mating") << cmd::kPlannedMating << "";
  QTest::newRow("recent horses") << cmd::kRecentHorses << "";
  QTest::newRow("offspring") << cmd::kOffspring << "";
  QTest::newRow("siblings") << cmd::kSiblings << "";
  QTest::newRow("female family") << cmd::kFemaleFamily << "";
  QTest::newRow("help") << cmd::kHelpIndex << "F1";
  QTest::newRow("directories") << cmd::kDirectories << "";
  QTest::newRow("exit") << cmd::kExit << "";
  QTest::newRow("about") << cmd::kAbout << "";
}

void TestMainFrame::shortcuts() {
  QFETCH(int, id);
  QFETCH(QString, key);
  auto frame = NewFrame();
  // PortableText gives names such as "Ctrl+K" on each platform and in each interface language,
  // which the Japanese texts loaded by the application could otherwise change.
  QCOMPARE(frame->Action(id)->shortcut().toString(QKeySequence::PortableText), key);
}

void TestMainFrame::prompts_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("prompt");
  // The rows use plain numbers instead of the cmd constants, so renumbering a command shows up
  // here as a failure.
  QTest::newRow("32769") << 32769 << "馬名を入力して血統を表示します";
  QTest::newRow("32770") << 32770 << "テキストファイルに血統表を出力します";
  QTest::newRow("32773") << 32773 << "ヘルプ目次を表示";
  QTest::newRow("32775") << 32775 << "トピックを１つ戻します";
  QTest::newRow("32778") << 32778 << "クロスを表示";
  QTest::newRow("32780") << 32780 << "パスの設定を行います";
  QTest::newRow("32781") << 32781 << "成績情報を表示します";
  QTest::newRow("32782") << 32782 << "トピックを１つ進みます";
  QTest::newRow("32783") << 32783 << "種牡馬と繁殖牝馬を選んで仮想配合の血統を表示します";
  QTest::newRow("32784") << 32784 << "最近開いた馬の血統を表示します";
  QTest::newRow("32785") << 32785 << "産駒の一覧を成績とともに表示します";
  QTest::newRow("32786") << 32786 << "兄弟の一覧を成績とともに表示します";
  QTest::newRow("32787") << 32787 << "母・祖母・曾祖母からの牝系を表示します";
  QTest::newRow("32790") << 32790 << "血統表を印刷します";
  QTest::newRow("32791") << 32791 << "血統表の印刷イメージを表示します";
  QTest::newRow("32792") << 32792 << "血統表を画像ファイルに保存します";
  QTest::newRow("32793") << 32793 << "血統表をクリップボードにコピーします";
  QTest::newRow("32800") << 32800 << "世代を選んで、繰り返し現れる祖先、近交係数と血統の充足率を表示します";
  QTest::newRow("57664") << 57664 << "ﾌﾟﾛｸﾞﾗﾑ情報､ﾊﾞｰｼﾞｮﾝ､版権の表示";
  QTest::newRow("57665") << 57665 << "終了します";
  QTest::newRow("59392") << 59392 << "ﾂｰﾙﾊﾞｰの表示または非表示";
  QTest::newRow("59393") << 59393 << "ｽﾃｰﾀｽﾊﾞｰの表示または非表示";
}

void TestMainFrame::prompts() {
  QFETCH(int, id);
  QFETCH(QString, prompt);
  auto frame = NewFrame();
  // The prompt is stored as the action's status tip, which Qt sends to the status bar when the
  // item is pointed at; promptShowsInPaneZero follows that path.
  QCOMPARE(frame->Action(id)->statusTip(), prompt);
}

void TestMainFrame::promptShowsInPaneZero() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QCOMPARE(frame->StatusPane(0)->text(), QStringLiteral("Ready"));
  // This sends the frame the same status tip event that pointing at the menu item would, without
  // moving a mouse.
  frame->Action(cmd::kExit)->showStatusText(frame.get());
  QCOMPARE(frame->StatusBar()->currentMessage(), QStringLiteral("終了します"));
  // QStatusBar hides its ordinary widgets while a temporary message is up and shows them again on
  // clearMessage(). That is how the prompt takes pane 0's place without overwriting its text.
  QVERIFY(frame->StatusPane(0)->isHidden());
  frame->StatusBar()->clearMessage();
  QVERIFY(frame->StatusPane(0)->isVisible());
}

void TestMainFrame::toolbarButtons() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  // Map each toolbar action back to its command.
  QList<int> commands;
  for (QAction* a : frame->ToolBar()->actions()) {
    int found = 0;
    // An action that matches none of the ids stays 0, which is how separators appear in the
    // expected list.
    for (int id : {57665, 32769, 32770, 32775, 32778, 32781, 32773, 32782, 32783})
      if (frame->Action(id) == a) found = id;
    commands << found;
  }
  QCOMPARE(commands, (QList<int>{57665, 0, 32769, 32770, 32775, 32782, 0, 32778, 32781, 32783, 0,
                                 32773}));
  // The first seven images keep their places in the bitmap; the new
  // commands' images follow them.
  const int imageOf[][2] = {{57665, 0}, {32769, 1}, {32770, 2}, {32775, 3}, {32778, 4},
                           {32781, 5}, {32773, 6}, {32782, 7}, {32783, 8}};
  for (const auto& image : imageOf) {
    // The place in the bitmap and the place on the toolbar are separate orders: help is the last
    // button but uses image 6, and 32782 stands right after 32775 but uses image 7.
    QCOMPARE(res::ToolbarImageOf(image[0]), image[1]);
    // The pixmaps are turned into QImage because that type compares pixel by pixel. The ratio 1.0
    // is given outright so that the result does not depend on the screen's scale.
    QCOMPARE(frame->Action(image[0])->icon().pixmap(QSize(26, 23), 1.0).toImage(),
             res::ToolbarIcon(image[1]).pixmap(QSize(26, 23), 1.0).toImage());
  }
  QCOMPARE(frame->ToolBar()->iconSize(), QSize(26, 23));
  // The button is the 26 by 23 image with 6 pixels added each way, and the strip below is nine
  // images of 26 pixels, 234 in all.
  QCOMPARE(frame->ToolBar()->widgetForAction(frame->Action(cmd::kOpenPedigree))->size(), QSize(32, 29));
  QCOMPARE(res::ToolbarBitmap().size(), QSize(234, 23));
  // Every image has something drawn on it, and no two are alike.
  QPixmap strip = res::ToolbarBitmap();
  QList<QImage> images;
  for (int i = 0; i < 9; ++i) {
    QImage image = res::ToolbarImage(strip, i).toImage();
    QCOMPARE(image.size(), QSize(26, 23));
    int opaque = 0;
    // The comparison adds 1 for each pixel that is not fully transparent. An image has 26 x 23 =
    // 598 pixels, so the limit of 60 asks for about a tenth of them to be drawn.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) != 0;
    QVERIFY2(opaque > 60, qPrintable(QString::number(i)));
    // Each image is looked up among those before it, which in the end compares each pair once.
    QVERIFY(!images.contains(image));
    images << image;
  }
}

// The program icon and the about box's icon have their own pictures for
// device pixel ratio 2.
void TestMainFrame::programIconAtTwiceThePixels() {
  for (auto [file, size] : {std::pair{":/zelkova/zelkova.png", 64}, {":/zelkova/zelkova-32.png", 32}}) {
    const QIcon icon = res::LoadIcon(QString::fromLatin1(file));
    QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    // QIcon does not enlarge a picture beyond the pixels it has, so getting 128 by 128 for the 64
    // size proves that a picture of that size was loaded.
    QCOMPARE(icon.pixmap(QSize(size, size), 2.0).size(), QSize(2 * size, 2 * size));
  }
  QVERIFY(!QApplication::windowIcon().isNull());
  QCOMPARE(QApplication::windowIcon().pixmap(QSize(64, 64), 2.0).size(), QSize(128, 128));
  CAboutDlg about(nullptr);
  const QLabel* shown = nullptr;
  // The icon's label is known by having a pixmap; labels that carry text have a null one.
  for (const QLabel* label : about.findChildren<QLabel*>())
    if (!label->pixmap().isNull()) shown = label;
  QVERIFY(shown);
  QCOMPARE(shown->pixmap().deviceIndependentSize(), QSizeF(32, 32));
  // The size on screen stays 32 by 32 whatever the scale, while the pixels follow it: 64 by 64 at
  // ratio 2.
  QCOMPARE(shown->pixmap().size(), QSize(32, 32) * about.devicePixelRatio());
}

// At device pixel ratio 2 the toolbar shows images drawn on twice the
// pixels, in the same solid colours, not the 1x images enlarged.
void TestMainFrame::toolbarImagesAtTwiceThePixels() {
  const QPixmap strip1 = res::ToolbarBitmap(1);
  const QPixmap strip2 = res::ToolbarBitmap(2);
  // Nine images of 26 pixels at twice the size make 468, and 23 doubled makes 46.
  QCOMPARE(strip2.size(), QSize(468, 46));
  QCOMPARE(strip2.devicePixelRatio(), 2.0);
  const QList<QRgb> palette = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),     qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128),   qRgb(128, 128, 128),
      qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255),   qRgb(255, 255, 255)};
  for (int i = 0; i < 9; ++i) {
    // Both images go to the same plain ARGB format, so that pixel values can be compared directly
    // and no premultiplied rounding gets in.
    const QImage low = res::ToolbarImage(strip1, i).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage high = res::ToolbarImage(strip2, i).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(high.size(), QSize(52, 46));
    const QImage fromIcon = res::ToolbarIcon(i).pixmap(QSize(26, 23), 2.0).toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(fromIcon.size(), QSize(52, 46));
    // The icon must hand out the image cut from the 2x strip, which shows that ToolbarIcon
    // registered it and did not fall back on the 1x one.
    QCOMPARE(fromIcon, high);
    QVERIFY(high != low.scaled(high.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    for (const QImage* image : {&low, &high}) {
      for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
          const QRgb px = image->pixel(x, y);
          // A pixel is either fully clear or fully opaque in one of the 16 colours, so a soft,
          // half-transparent edge fails. qRgb() sets full alpha, hence the mask before the palette
          // lookup.
          QVERIFY2(qAlpha(px) == 0 || (qAlpha(px) == 255 && palette.contains(px | 0xFF000000)),
                   qPrintable(QStringLiteral("image %1 at %2,%3: %4")
                                  .arg(i).arg(x).arg(y).arg(px, 8, 16)));
        }
      }
    }
    // The same picture: at most a sliver of pixels differs from the 1x
    // image enlarged pixel by pixel.
    const QImage doubled = low.scaled(high.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differ = 0;
    for (int y = 0; y < high.height(); ++y)
      for (int x = 0; x < high.width(); ++x) differ += high.pixel(x, y) != doubled.pixel(x, y);
    // Together with the check against the smooth enlargement this bounds the drawing from both
    // sides: it must not be a mere scaling, yet fewer than 52 x 46 / 4 = 598 pixels may differ
    // from the plain doubling.
    QVERIFY2(differ < high.width() * high.height() / 4, qPrintable(QString::number(differ)));
  }
}

// Tooltips carry the command's name without its access letter, and its key.
void TestMainFrame::toolTips_data() {
  // The expected tip comes from the menu text: "血統オープン(&K)" loses its bracketed letter and gains "
  // (Ctrl+K)", while "血統分析(&A)..." loses the dots as well and, having no key, gains nothing.
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("tip");
  QTest::newRow("exit") << int(cmd::kExit) << "終了";
  QTest::newRow("open") << int(cmd::kOpenPedigree) << "血統オープン (Ctrl+K)";
  QTest::newRow("text out") << int(cmd::kTextOut) << "ファイルに出力 (Ctrl+F)";
  QTest::newRow("back") << int(cmd::kBack) << "トピックを戻す (F5)";
  QTest::newRow("cross") << int(cmd::kCrossTable) << "クロスを表示 (Ctrl+B)";
  QTest::newRow("analysis") << int(cmd::kPedigreeAnalysis) << "血統分析";
  QTest::newRow("results") << int(cmd::kResults) << "成績表示 (F4)";
  QTest::newRow("help") << int(cmd::kHelpIndex) << "目次 (F1)";
  QTest::newRow("offspring") << int(cmd::kOffspring) << "産駒一覧";
  QTest::newRow("siblings") << int(cmd::kSiblings) << "兄弟";
  QTest::newRow("female family") << int(cmd::kFemaleFamily) << "牝系";
  QTest::newRow("about") << int(cmd::kAbout) << "バージョン情報";
}

void TestMainFrame::toolTips() {
  QFETCH(int, id);
  QFETCH(QString, tip);
  auto frame = NewFrame();
  QCOMPARE(frame->Action(id)->toolTip(), tip);
  // widgetForAction() gives null for a command without a toolbar button, such as the about box,
  // and then only the action is checked.
  if (QWidget* button = frame->ToolBar()->widgetForAction(frame->Action(id)))
    QCOMPARE(button->toolTip(), tip);
}

void TestMainFrame::statusPanes() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QCOMPARE(frame->StatusPane(1)->width(), 140);
  QCOMPARE(frame->StatusPane(2)->width(), 75);
  // Panes 1 and 2 have set widths, 215 pixels together, and pane 0 takes what is left of the 740
  // pixel window.
  QVERIFY(frame->StatusPane(0)->width() > 300);
  frame->SetStatusPane(1, QStringLiteral("← サンデーサイレンス"));
  frame->SetStatusPane(2, QStringLiteral("種牡馬"));
  QCOMPARE(frame->StatusPane(1)->text(), QStringLiteral("← サンデーサイレンス"));
  QCOMPARE(frame->StatusPane(2)->text(), QStringLiteral("種牡馬"));
  QVERIFY(frame->StatusPane(2)->geometry().right() > frame->StatusPane(1)->geometry().right());
}

// --- Enabling and routing -------------------------------------------------

void TestMainFrame::disabledCommandByKeyDoesNothing() {
  CRecorderView* view = nullptr;
  auto frame = NewFrame(&view);
  frame->ActivateFrame();
  // Keys reach shortcuts only in the active window, so this test waits for activation and not
  // merely for the window to be drawn.
  QVERIFY(QTest::qWaitForWindowActive(frame.get()));
  QVERIFY(!frame->Action(cmd::kTextOut)->isEnabled());
  QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
  QTest::keyClick(frame.get(), Qt::Key_F5);
  // A disabled QAction ignores trigger(), so this call and the keys above are stopped by the
  // action. OnCommand below goes past the action and is stopped only by the frame's own question
  // to the view.
  frame->Action(cmd::kTextOut)->trigger();
  frame->OnCommand(cmd::kTextOut);
  QVERIFY(view->m_calls.empty());
}

void TestMainFrame::enabledCommandByKeyReachesView() {
  CRecorderView* view = nullptr;
  auto frame = NewFrame(&view);
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowActive(frame.get()));
  view->m_enabled = {cmd::kOpenPedigree, cmd::kBack, cmd::kResults};
  // Without this call the actions stay disabled and Qt would drop the keys before the frame saw
  // them.
  frame->CommandStateChanged();
  QTest::keyClick(frame.get(), Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(frame.get(), Qt::Key_F5);
  QTest::keyClick(frame.get(), Qt::Key_F4);
  QTest::keyClick(frame.get(), Qt::Key_B, Qt::ControlModifier);  // still disabled
  QCOMPARE(view->m_calls, (std::vector<int>{cmd::kOpenPedigree, cmd::kBack, cmd::kResults}));
  auto* button = qobject_cast<QToolButton*>(frame->ToolBar()->widgetForAction(frame->Action(cmd::kBack)));
  // The toolbar button takes its enabling from the shared action, so it needs no refresh of its
  // own.
  QVERIFY(button && button->isEnabled());
  QVERIFY(!frame->ToolBar()->widgetForAction(frame->Action(cmd::kCrossTable))->isEnabled());
}

void TestMainFrame::staleEnablingIsCheckedAgain() {
  // The view's state changed without a refresh: the command is asked again
  // when it arrives and refused.
  CRecorderView* view = nullptr;
  auto frame = NewFrame(&view);
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowActive(frame.get()));
  view->m_enabled = {cmd::kBack};
  frame->CommandStateChanged();
  view->m_enabled.clear();
  // The action still counts as enabled, so the key gets through to the frame. The frame asks the
  // view again, finds the command refused, and also updates the action, which the last check
  // relies on.
  QTest::keyClick(frame.get(), Qt::Key_F5);
  QVERIFY(view->m_calls.empty());
  QVERIFY(!frame->Action(cmd::kBack)->isEnabled());
}

void TestMainFrame::menuRefreshesEnabling() {
  CRecorderView* view = nullptr;
  auto frame = NewFrame(&view);
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QMenu* operations = frame->menuBar()->actions()[1]->menu();
  view->m_enabled = {cmd::kCrossTable};
  // Filling the view's set has changed nothing yet; the action is refreshed only when the menu is
  // about to open.
  QVERIFY(!frame->Action(cmd::kCrossTable)->isEnabled());
  // The signal is emitted by hand because really opening the menu would start a popup that takes
  // over the input.
  emit operations->aboutToShow();
  QVERIFY(frame->Action(cmd::kCrossTable)->isEnabled());
  QVERIFY(!frame->Action(cmd::kResults)->isEnabled());
}

void TestMainFrame::dialogCommandsRoutedToView() {
  CRecorderView* view = nullptr;
  auto frame = NewFrame(&view);
  view->m_enabled = {cmd::kTextOut, cmd::kCrossTable, cmd::kDirectories, cmd::kResults};
  // The commands go straight to OnCommand, so neither a shown window nor a call to
  // CommandStateChanged is needed: the frame asks the view for each one as it arrives.
  for (int id : {cmd::kTextOut, cmd::kCrossTable, cmd::kDirectories, cmd::kResults})
    frame->OnCommand(id);
  QCOMPARE(view->m_calls,
           (std::vector<int>{cmd::kTextOut, cmd::kCrossTable, cmd::kDirectories, cmd::kResults}));
  // Without a view nothing of the view's is enabled.
  CMainFrame bare(*m_profile);
  QVERIFY(!bare.IsCommandEnabled(cmd::kOpenPedigree));
  // The about box belongs to the frame itself, so it stays available when there is no view to ask.
  QVERIFY(bare.IsCommandEnabled(cmd::kAbout));
}

void TestMainFrame::barTogglesCarryCheckMarks() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  // Two triggers must bring both the bar and its check mark back to the start. A fault that
  // changed only one of them would show after the first.
  frame->Action(cmd::kToolbar)->trigger();
  QVERIFY(frame->ToolBar()->isHidden());
  QVERIFY(!frame->Action(cmd::kToolbar)->isChecked());
  frame->Action(cmd::kToolbar)->trigger();
  QVERIFY(frame->ToolBar()->isVisible());
  QVERIFY(frame->Action(cmd::kToolbar)->isChecked());
  frame->Action(cmd::kStatusBar)->trigger();
  QVERIFY(frame->StatusBar()->isHidden());
  QVERIFY(!frame->Action(cmd::kStatusBar)->isChecked());
}

void TestMainFrame::exitClosesAndSaves() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  frame->Action(cmd::kExit)->trigger();
  QVERIFY(!frame->isVisible());
  // The profile was empty at the start, so a stored 1 proves that leaving through the command
  // saves the placement as closing the window does.
  QCOMPARE(m_profile->GetProfileInt("Window Info.", "mode", -9), 1);
}

void TestMainFrame::aboutBox() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QString caption;
  QStringList texts;
  bool hasIcon = false;
  // The timer is set before the command because the about box runs its own event loop and
  // OnCommand returns only once the box is closed. The timer fires inside that loop, reads the box
  // and clicks OK.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // With no dialog up nothing is collected, and the comparisons after OnCommand fail on empty
    // values.
    if (!dlg) return;
    caption = dlg->windowTitle();
    for (QLabel* label : dlg->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) hasIcon = true;
      else texts << label->text();
    }
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
  });
  frame->OnCommand(cmd::kAbout);
  QCOMPARE(caption, QStringLiteral("ZELKOVA のバージョン情報"));
  QVERIFY(texts.contains(QStringLiteral("ZELKOVA ゼルコバ 血統ビューア")));
  QVERIFY(texts.contains(QStringLiteral("Version 100")));
  QVERIFY(hasIcon);
}

void TestMainFrame::helpOpensAtContents() {
  QString file = FindHelpFile();
  // On failure the message lists the places searched, since whether the page is found depends on
  // where the program runs.
  QVERIFY2(!file.isEmpty(), qPrintable(HelpFileCandidates().join(", ")));
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  QTest::keyClick(frame.get(), Qt::Key_F1);
  QVERIFY(frame->HelpWindow());
  QVERIFY(frame->HelpWindow()->isVisible());
  QTextBrowser* browser = frame->HelpWindow()->Browser();
  // The page is one HTML file, and the part after "#" in its address picks the section, so the
  // fragment shows where the help opened.
  QCOMPARE(browser->source().fragment(), QStringLiteral("contents"));
  QVERIFY(browser->toPlainText().contains(QStringLiteral("目次")));
  // Esc, with the focus in the text, closes the window; F1 brings it back.
  frame->HelpWindow()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame->HelpWindow()));
  browser->setFocus();
  // The key is sent to the text browser and not to the window, because a focused child gets keys
  // first and could swallow Esc.
  QTest::keyClick(browser, Qt::Key_Escape);
  QVERIFY(!frame->HelpWindow()->isVisible());
  QTest::keyClick(frame.get(), Qt::Key_F1);
  QVERIFY(frame->HelpWindow()->isVisible());
}

void TestMainFrame::helpFileIsLookedForInTheChosenDirectoryFirst() {
  // $ZELKOVA_HELP_DIR, then beside the program and in its ../share/zelkova;
  // nowhere else (no path of the tree it was built in).
  const QByteArray saved = qgetenv("ZELKOVA_HELP_DIR");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  qputenv("ZELKOVA_HELP_DIR", QFile::encodeName(dir.path()));
  const QString program = QCoreApplication::applicationDirPath();
  const QStringList besideAndShare{program + QStringLiteral("/zelkova.html"),
                                   QDir::cleanPath(program + QStringLiteral("/../share/zelkova/zelkova.html"))};
  // The page does not exist yet at this point and is listed all the same: HelpFileCandidates gives
  // the places in order, and it is FindHelpFile that looks for a file there.
  QCOMPARE(HelpFileCandidates(), QStringList{dir.filePath(QStringLiteral("zelkova.html"))} + besideAndShare);
  QFile page(dir.filePath(QStringLiteral("zelkova.html")));
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.write("<html><body>help</body></html>");
  // The file is closed before the search so that its content is on disk, and its presence makes
  // the chosen directory win over the two that follow it.
  page.close();
  QCOMPARE(FindHelpFile(), page.fileName());
  qunsetenv("ZELKOVA_HELP_DIR");
  QCOMPARE(HelpFileCandidates(), besideAndShare);
  qputenv("ZELKOVA_HELP_DIR", saved);
}

// --- With the chart view -----------------------------------------------------

void TestMainFrame::chartViewAtStartUp() {
  // The fixture is declared before the frame so that the document and profile it supplies outlive
  // the frame and view that use them. This test uses the fixture's profile, not m_profile.
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CMainFrame frame(fx.Profile());
  auto* view = new CPedigreeView(fx.Doc(), fx.Profile(), frame, &frame);
  frame.SetView(view);
  frame.ActivateFrame();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QCOMPARE(frame.centralWidget(), static_cast<QWidget*>(view));
  QVERIFY(frame.Action(cmd::kOpenPedigree)->isEnabled());
  // No pedigree is open yet, so the commands that need one are disabled, while opening one is
  // possible.
  for (int id : {cmd::kTextOut, cmd::kBack, cmd::kCrossTable, cmd::kResults})
    QVERIFY2(!frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
  // Disabled keys open nothing.
  QTest::keyClick(&frame, Qt::Key_F5);
  QTest::keyClick(&frame, Qt::Key_B, Qt::ControlModifier);
  // The Ctrl+B above would have to open a dialog, and F5 change the history, if disabled keys got
  // through; neither has happened.
  QVERIFY(!QApplication::activeModalWidget());
  QVERIFY(fx.Doc().History().empty());
}

void TestMainFrame::chartCommandsByKey() {
  CGuiFixture fx{TestDatabase::kChart};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  CMainFrame frame(fx.Profile());
  auto* view = new CPedigreeView(fx.Doc(), fx.Profile(), frame, &frame);
  // The dialogs behind the view's commands are hooked up here because this test really runs the
  // open command; chartViewAtStartUp looks only at its enabling and does without.
  RegisterBreederCommands(*view, fx.Doc());
  frame.SetView(view);
  frame.ActivateFrame();
  QVERIFY(QTest::qWaitForWindowActive(&frame));

  // Ctrl+K: the name dialog; the exact name "galaxy" closes it at once.
  bool sawDialog = false;
  // The handler is put in place before the key is sent, as the dialog may hold up the call that
  // opens it.
  guitest::OnNextModal([&](QWidget* dlg) {
    if (!dlg) return;
    sawDialog = true;
    auto* edit = dlg->findChild<QLineEdit*>();
    if (edit) edit->setText(QStringLiteral("galaxy"));
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("OK")) b->click();
    // If neither the name nor the OK button closed the dialog, it is rejected so that the test
    // goes on and fails at the history check instead of hanging in the dialog's loop.
    if (QApplication::activeModalWidget() == dlg) static_cast<QDialog*>(dlg)->reject();
  });
  QTest::keyClick(&frame, Qt::Key_K, Qt::ControlModifier);
  QTRY_VERIFY(sawDialog);
  QTRY_COMPARE(fx.Doc().History().size(), size_t(1));
  QCOMPARE(view->m_bPedigree, int16_t(1));
  // One entry in the history is the chart on show, so there is nothing to go back to until a
  // second is added.
  QVERIFY(!frame.Action(cmd::kBack)->isEnabled());
  QTRY_COMPARE(frame.StatusPane(2)->text(), QStringLiteral("種牡馬"));

  // A move to the sire (top half of the first column) enables Back at once,
  // in menu, key and toolbar alike.
  fx.Notifier().m_answers = {zelkova::IDYES};
  view->MoveToAncestorAt(QPoint(10, 10), view->size());
  QCOMPARE(fx.Doc().History().size(), size_t(2));
  // The panes have their texts at once, before any paint.
  QCOMPARE(frame.StatusPane(1)->text(), QStringLiteral("← Galaxy"));
  QCOMPARE(frame.StatusPane(2)->text(), QStringLiteral("種牡馬"));
  QVERIFY(frame.Action(cmd::kBack)->isEnabled());
  QVERIFY(frame.ToolBar()->widgetForAction(frame.Action(cmd::kBack))->isEnabled());
  frame.activateWindow();  // the name dialog had the focus last
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_F5);
  // Going back takes the entry off the history, from 2 to 1, and with one left Back is disabled
  // again.
  QCOMPARE(fx.Doc().History().size(), size_t(1));
  QVERIFY(!frame.Action(cmd::kBack)->isEnabled());
}

// --- Application object and message boxes ---------------------------------

// Qt's own texts are Japanese; the program's template texts stay as written.
void TestMainFrame::qtTextsInJapanese() {
  QFileDialog dialog;
  // Qt's own dialog is asked for because a native one would have no child widgets to search for
  // the button box.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QVERIFY(buttons);
  QVERIFY(buttons->button(QDialogButtonBox::Cancel));
  QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  // Only the beginning is compared, since a menu text may carry its shortcut after the name.
  QVERIFY2(texts.first().startsWith(QStringLiteral("元に戻す")), qPrintable(texts.join('|')));
  QVERIFY2(texts.last().startsWith(QStringLiteral("すべてを選択")), qPrintable(texts.join('|')));
  CAboutDlg about(nullptr);
  QStringList aboutButtons;
  for (QPushButton* b : about.findChildren<QPushButton*>()) aboutButtons << b->text();
  QCOMPARE(aboutButtons, QStringList{QStringLiteral("OK")});
}

void TestMainFrame::dialogColours() {
  QDialog dialog;
  auto* label = new QLabel(QStringLiteral("text"), &dialog);
  // The dialog is never shown, and styles and palettes are settled when a widget is polished,
  // which normally happens on showing. Without these calls the colours read below could be the
  // untouched defaults.
  dialog.ensurePolished();
  label->ensurePolished();
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  // Disabled controls show grey (128, 128, 128) text, readable on the grey.
  label->setEnabled(false);
  QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
  QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
  QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
  QMessageBox box;
  box.ensurePolished();
  QCOMPARE(box.palette().color(QPalette::Window), QColor(192, 192, 192));
  QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::black));
  // The main window keeps the desktop's colours.
  CMainFrame frame(*m_profile);
  QCOMPARE(frame.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

void TestMainFrame::fontSubstitutions() {
  // QFontInfo reports the font that was really matched, not the one asked for, so this test needs
  // the IPA and Liberation fonts installed.
  QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ 明朝"))).family(), QStringLiteral("IPAMincho"));
  QCOMPARE(QFontInfo(QFont(QStringLiteral("System"))).family(), QStringLiteral("IPAGothic"));
  QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
  // A face without a rule gives an empty list, which leaves the choice to Qt.
  QVERIFY(SubstituteCandidates(QStringLiteral("Unknown Face")).isEmpty());
}

// closedResult is what the caller gets when the box goes away without a button being pressed: a
// yes/no box then counts as No, and a box with only OK counts as OK.
void TestMainFrame::messageBoxTypes_data() {
  QTest::addColumn<uint>("type");
  QTest::addColumn<int>("icon");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("closedResult");
  QTest::newRow("exclamation OK") << uint(zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION)
                                  << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                                  << int(zelkova::IDOK);
  QTest::newRow("question yes/no") << uint(zelkova::MB_YESNO | zelkova::MB_ICONQUESTION)
                                   << int(QMessageBox::Question)
                                   << int(QMessageBox::Yes | QMessageBox::No) << int(zelkova::IDNO);
  QTest::newRow("plain OK") << uint(zelkova::MB_OK) << int(QMessageBox::NoIcon)
                            << int(QMessageBox::Ok) << int(zelkova::IDOK);
}

void TestMainFrame::messageBoxTypes() {
  QFETCH(uint, type);
  QFETCH(int, icon);
  QFETCH(int, buttons);
  QFETCH(int, closedResult);
  QCOMPARE(int(CMessageNotifier::IconFor(type)), icon);
  QCOMPARE(int(CMessageNotifier::ButtonsFor(type)), buttons);
  QCOMPARE(CMessageNotifier::ResultFor(QMessageBox::NoButton, type), closedResult);
  // A button that was really pressed gives the same result for each box type; only NoButton
  // depends on the type.
  QCOMPARE(CMessageNotifier::ResultFor(QMessageBox::Yes, type), int(zelkova::IDYES));
  QCOMPARE(CMessageNotifier::ResultFor(QMessageBox::No, type), int(zelkova::IDNO));
  QCOMPARE(CMessageNotifier::ResultFor(QMessageBox::Ok, type), int(zelkova::IDOK));
}

void TestMainFrame::messageBoxOwnedByFrame() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  CMessageNotifier notifier;
  notifier.SetOwner(frame.get());
  QWidget* owner = nullptr;
  QString caption, text, yes;
  // As in aboutBox, the timer runs inside the box's own loop. The values are copied before the
  // click because the box may be gone once MessageBox returns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    owner = box->parentWidget();
    caption = box->windowTitle();
    text = box->text();
    yes = box->button(QMessageBox::Yes)->text();
    box->button(QMessageBox::Yes)->click();
  });
  // The text goes in as Shift-JIS bytes and is compared below as a QString, so the test also
  // covers decoding on the way to the box.
  int result = notifier.MessageBox(Utf8("サンデーサイレンス にトピックを移動します。"),
                                   zelkova::msg::kCaption,
                                   zelkova::MB_YESNO | zelkova::MB_ICONQUESTION);
  QCOMPARE(result, int(zelkova::IDYES));
  QCOMPARE(owner, static_cast<QWidget*>(frame.get()));
  QCOMPARE(caption, QStringLiteral("ケストレル"));
  QCOMPARE(text, QStringLiteral("サンデーサイレンス にトピックを移動します。"));
  QCOMPARE(yes, QStringLiteral("はい(&Y)"));
}

// --- Shift-JIS and dialog placement -----------------------------------------

void TestMainFrame::sjisRoundTrip_data() {
  QTest::addColumn<QByteArray>("sjis");
  QTest::addColumn<QString>("text");
  // Full-width characters take two bytes each, so five characters come from ten bytes.
  QTest::newRow("full-width") << QByteArray("\x83\x50\x83\x58\x83\x67\x83\x8C\x83\x8B")
                              << QStringLiteral("ケストレル");
  // Half-width kana take one byte each: four bytes for ﾌｧｲﾙ and three for the ASCII "(F)".
  QTest::newRow("half-width kana") << QByteArray("\xCC\xA7\xB2\xD9(F)") << QStringLiteral("ﾌｧｲﾙ(F)");
  QTest::newRow("ascii") << QByteArray("Sunday Silence") << QStringLiteral("Sunday Silence");
  QTest::newRow("empty") << QByteArray() << QString();
}

void TestMainFrame::sjisRoundTrip() {
  QFETCH(QByteArray, sjis);
  QFETCH(QString, text);
  // The length is passed outright, so the string is exactly the row's bytes and does not depend on
  // a terminating zero.
  std::string bytes(sjis.constData(), size_t(sjis.size()));
  QCOMPARE(FromSjis(bytes, SjisText::kProgram), text);
  QCOMPARE(ToSjis(text), bytes);
}

void TestMainFrame::invalidSjisBecomesReplacement() {
  // A lead byte with nothing after it cannot be decoded.
  QString text = FromSjis(std::string("A\x83"), SjisText::kProgram);
  QVERIFY(text.startsWith(u'A'));
  QVERIFY(text.contains(QChar(0xFFFD)));
  // é has no place in Shift-JIS and becomes "?", while ケ becomes the two bytes 83 50; an unknown
  // character must not disturb its neighbours.
  QCOMPARE(ToSjis(QStringLiteral("A\u00E9\u30B1")), std::string("A?\x83\x50"));
}

void TestMainFrame::placeDialog_data() {
  QTest::addColumn<int>("dialogWidth");
  // An odd difference tests the rounding: (500 - 301) / 2 is 99.5, cut to 99.
  QTest::newRow("narrower") << 301;
  QTest::newRow("wider than owner") << 701;
}

void TestMainFrame::placeDialog() {
  QFETCH(int, dialogWidth);
  QMainWindow frame;
  // The menu bar gives the client area a top edge of its own, below the frame's, so the test can
  // tell the two apart.
  frame.menuBar()->addMenu(QStringLiteral("File"));
  frame.setCentralWidget(new QWidget);
  frame.setGeometry(100, 80, 500, 400);
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));

  // The dialog's parent is the central widget, yet the place expected below is reckoned from the
  // whole frame: the owner is the parent's top-level window.
  QDialog dialog(frame.centralWidget());
  dialog.resize(dialogWidth, 120);
  PlaceDialog(&dialog);

  QRect client = OwnerClientRect(&frame, &dialog);
  int menuHeight = frame.menuBar()->height();
  QCOMPARE(client.top(), frame.mapToGlobal(QPoint(0, menuHeight)).y());
  QCOMPARE(client.width(), 500);
  // Truncation towards zero: (500 - 701) / 2 is -100, not -101.
  QCOMPARE(dialog.pos().x(), client.left() + (500 - dialogWidth) / 2);
  // The dialog is centred only sideways; downwards it sits a fixed 30 pixels below the top of the
  // client area.
  QCOMPARE(dialog.pos().y(), client.top() + 30);
  if (dialogWidth > 500) QCOMPARE(dialog.pos().x(), client.left() - 100);
}

void TestMainFrame::placeDialogWithoutOwnerUsesScreen() {
  QDialog dialog;
  dialog.resize(200, 100);
  PlaceDialog(&dialog);
  // The whole screen is the measure here, not the area left free by panels.
  QRect screen = dialog.screen()->geometry();
  QCOMPARE(dialog.pos(), QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + 30));
}

// Pane 0 shows what a command did until the next command; a text too long
// for its pane is cut with "…" (a path in its middle, a name at its end)
// and whole in the tooltip, a short one shows whole.
void TestMainFrame::statusMessageAndPanesFitTheirText() {
  auto frame = NewFrame();
  frame->ActivateFrame();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  CElidedLabel* message = frame->StatusPane(0);
  const QString path = QStringLiteral("/home/someone/") + QString(300, QLatin1Char('d')) +
                       QStringLiteral("/chart.png");
  const QString saved = QString::fromUtf8("画像を %1 に保存しました").arg(path);
  frame->ShowMessage(saved);
  // The text shown, already cut, must fit the space inside the label's margins; checking for "…"
  // alone would miss a cut that is too long.
  auto fits = [](const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
  };
  QVERIFY(message->text().contains(QChar(0x2026)));
  QVERIFY2(message->text().startsWith(QString::fromUtf8("画像を /home/")), qPrintable(message->text()));
  // Both ends of the sentence survive, with the file name and the words after it, since the cut
  // falls within the path.
  QVERIFY2(message->text().endsWith(QString::fromUtf8("chart.png に保存しました")),
           qPrintable(message->text()));
  QVERIFY(fits(message));
  // The tooltip holds the uncut text only while something is cut; the short message below must
  // clear it, or a stale path would stay behind.
  QCOMPARE(message->toolTip(), saved);
  const QString written = QString::fromUtf8("血統表を /t/A_5.TXT に出力しました");
  frame->ShowMessage(written);
  QCOMPARE(message->text(), written);
  QVERIFY(message->toolTip().isEmpty());
  // The next command: the idle text again.
  frame->OnCommand(cmd::kStatusBar);
  // The command is given twice so that the status bar ends up visible again for the checks on the
  // other panes.
  frame->OnCommand(cmd::kStatusBar);
  QCOMPARE(message->text(), QStringLiteral("Ready"));

  CElidedLabel* back = frame->StatusPane(1);
  const QString longName = QString::fromUtf8("← ") + QStringLiteral("Sadler Arrogate Northern Dancer");
  frame->SetStatusPane(1, longName);
  // This pane is 140 pixels wide, too narrow for the name. The beginning, with its arrow, is kept
  // and the end is cut.
  QVERIFY2(back->text().endsWith(QChar(0x2026)), qPrintable(back->text()));
  QVERIFY(back->text().startsWith(QString::fromUtf8("← Sadler")));
  QVERIFY(fits(back));
  QCOMPARE(back->toolTip(), longName);
  frame->SetStatusPane(1, QString::fromUtf8("← Sirius"));
  QCOMPARE(back->text(), QString::fromUtf8("← Sirius"));
  frame->SetStatusPane(2, QString::fromUtf8("繁殖牝馬"));
  QCOMPARE(frame->StatusPane(2)->text(), QString::fromUtf8("繁殖牝馬"));
}

// The test runs under the application object itself, with the settings
// file of the run in a temporary directory, never the user's.
int main(int argc, char** argv) {
  // The directory is made before the application and so outlives it, which keeps the settings path
  // valid until the application is gone.
  QTemporaryDir config;
  // Qt and the program read the environment when the application starts, so both variables must be
  // set before app is constructed. A platform chosen by the caller is left alone; otherwise the
  // tests run without a display.
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The tests of icon, fonts, colours and Japanese texts set up none of these themselves; they
  // rely on this object, so a plain QApplication would not do here.
  CPedigreeApp app(argc, argv);
  TestMainFrame test;
  // The return value is the number of failed tests, so the process ends with zero only if none
  // failed.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_mainframe.moc"
