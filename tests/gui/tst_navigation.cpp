// Chart navigation as a user does it: open a horse through the name dialog,
// double-click ancestors, go back; command enabling; failure and cancel
// paths that must leave the chart and the history alone.
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "dialogs/breeder_commands.h"
#include "dialogs/horse_name_dlg.h"
#include "resources/name_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_geometry.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::Sjis;
using guitest::TestDatabase;

namespace {

// Drives a chart view through its dialog, mouse and keyboard and checks what the user would
// notice: the subject, the history, the questions asked, the beeps and the panes. A test arms an
// answer or a dialog script first and then triggers the action, because dialogs and questions are
// met while the action runs. Results are read back from the fixture's pedigree, notifier and host.
// The fixed size keeps positions round: five columns of 200 pixels, with bands 320, 160, 80, 40
// and 20 pixels high from left to right.
const QSize kViewSize(1000, 640);

// Types `text` into the next name dialog and presses OK.
void TypeInNextNameDialog(const QString& text) {
  // Armed before the command that opens the dialog. The text is captured by value, since this
  // function has returned by the time the lambda runs.
  OnNextModal([text](QWidget* w) {
    auto* dlg = qobject_cast<CHorseNameDlg*>(w);
    QVERIFY(dlg);
    auto* name = dlg->Controls().Get<QLineEdit>(res::dlg101::kNameBox);
    QTest::keyClicks(name, text);
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton);
    if (dlg->isVisible()) dlg->reject();  // not found: leave the dialog
  });
}

struct Harness {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  Harness() {
    view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
    RegisterBreederCommands(*view, fx.Doc());
    view->resize(kViewSize);
    view->show();
  }
  // Opens a stallion by typing its name in the dialog.
  void OpenByTyping(const char* name) {
    TypeInNextNameDialog(QString::fromUtf8(name));
    view->OnCommand(cmd::kOpenPedigree);
  }
  QString Subject() { return FromSjis(zelkova::testing::Names(fx.Pedigree()).at(0), SjisText::kProgram); }
  size_t History() { return fx.Doc().History().size(); }
  void DoubleClick(QPoint p) { QTest::mouseDClick(view.get(), Qt::LeftButton, {}, p); }
  // Pixel of the top-left corner of ancestor `index`'s band.
  QPoint BandCorner(int index) const {
    const int g = zelkova::GenerationOfIndex(index);
    const chart::Rect band = chart::Band(g - 1, chart::BandOf(index));
    // The first pixel whose row and column lie in the band.
    const int x = (band.left * kViewSize.width() + chart::kWidth - 1) / chart::kWidth;
    const int y = (band.top * kViewSize.height() + chart::kHeight - 1) / chart::kHeight;
    // QTest reads a null point as the widget's centre; (0, 1) is in the
    // same band as (0, 0).
    return QPoint(x, y).isNull() ? QPoint(0, 1) : QPoint(x, y);
  }
  void Repaint() { view->grab(); }
};

// Takes a name as the pedigree stores it, in Shift-JIS, and converts just the suffix, so the
// result compares byte for byte with a recorded message.
std::string Question(const std::string& name) {
  return name + Sjis(" にトピックを移動します。");
}

}  // namespace

class TestNavigation : public QObject {
  Q_OBJECT

 private slots:
  // Column c, from 0, has 2^(c+1) bands, and its first index is 2^(c+1) - 1. For (400, 80) at
  // 1000x640 the column is 2, with 8 bands of 80 pixels starting at index 7; the point is in band
  // 1, so the index is 8.
  void hitTest_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("index");
    QTest::newRow("top left") << 0 << 0 << 1000 << 640 << 1;
    QTest::newRow("last row of the sire half") << 0 << 319 << 1000 << 640 << 1;
    QTest::newRow("first row of the dam half") << 0 << 320 << 1000 << 640 << 2;
    // The subject's own box lies over column 0 but doesn't shield it: the point still counts for
    // the parent whose half it is in.
    QTest::newRow("subject box selects a parent") << 20 << 330 << 1000 << 640 << 2;
    QTest::newRow("column 1") << 200 << 0 << 1000 << 640 << 3;
    QTest::newRow("column 1 last") << 399 << 639 << 1000 << 640 << 6;
    QTest::newRow("column 2 second band") << 400 << 80 << 1000 << 640 << 8;
    QTest::newRow("column 3") << 600 << 40 << 1000 << 640 << 16;
    QTest::newRow("column 4 first") << 800 << 0 << 1000 << 640 << 31;
    QTest::newRow("column 4 second") << 999 << 20 << 1000 << 640 << 32;
    // A coordinate equal to the width or height still hits the last column or band; one more, as
    // in the rows further down, gives -1.
    QTest::newRow("right edge pixel") << 1000 << 0 << 1000 << 640 << 31;
    QTest::newRow("bottom edge pixel") << 0 << 640 << 1000 << 640 << 2;
    QTest::newRow("corner pixel") << 1000 << 640 << 1000 << 640 << 62;
    // 997 / 5 is 199.4, so x = 332 is in column 1; 611 / 4 is 152.75, so y = 203 is in its second
    // band, index 3 + 1 = 4.
    QTest::newRow("odd sizes") << 332 << 203 << 997 << 611 << 4;  // column 1, row 10
    QTest::newRow("left of the area") << -1 << 0 << 1000 << 640 << -1;
    QTest::newRow("above the area") << 0 << -1 << 1000 << 640 << -1;
    QTest::newRow("beyond the right edge") << 1001 << 0 << 1000 << 640 << -1;
    QTest::newRow("beyond the bottom edge") << 0 << 641 << 1000 << 640 << -1;
  }
  void hitTest() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, index);
    QCOMPARE(chart::HitTestAncestor(x, y, w, h), index);
  }

  void enablingBeforeAndAfterOpen() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    QVERIFY(t.view->IsCommandEnabled(cmd::kOpenPedigree));
    QVERIFY(!t.view->IsCommandEnabled(cmd::kBack));
    for (int id : {cmd::kTextOut, cmd::kCrossTable, cmd::kPedigreeAnalysis, cmd::kDirectories,
                   cmd::kResults})
      QVERIFY(!t.view->IsCommandEnabled(id));  // no handler yet
    int calls = 0;
    for (int id : {cmd::kTextOut, cmd::kCrossTable, cmd::kPedigreeAnalysis, cmd::kDirectories,
                   cmd::kResults})
      t.view->SetDialogHandler(id, [&calls] { ++calls; });
    QVERIFY(!t.view->IsCommandEnabled(cmd::kPedigreeAnalysis));  // no pedigree yet
    QVERIFY(t.view->IsCommandEnabled(cmd::kDirectories));
    QVERIFY(!t.view->IsCommandEnabled(cmd::kTextOut));
    t.view->OnCommand(cmd::kTextOut);  // disabled: nothing runs
    QCOMPARE(calls, 0);
    t.view->OnCommand(cmd::kDirectories);
    QCOMPARE(calls, 1);

    t.OpenByTyping("galaxy");
    QCOMPARE(t.view->m_bPedigree, int16_t(1));
    QCOMPARE(t.Subject(), QString("Galaxy"));
    QCOMPARE(t.History(), size_t(1));
    QVERIFY(!t.view->IsCommandEnabled(cmd::kBack));
    for (int id : {cmd::kTextOut, cmd::kCrossTable, cmd::kPedigreeAnalysis, cmd::kResults}) {
      QVERIFY(t.view->IsCommandEnabled(id));
      t.view->OnCommand(id);
    }
    QCOMPARE(calls, 5);
    t.Repaint();
    QCOMPARE(t.fx.Host().m_pane[1], QString(25, ' '));
    QCOMPARE(t.fx.Host().m_pane[2], QString::fromUtf8("種牡馬"));
  }

  void doubleClickBeforeOpenIsIgnored() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.DoubleClick(QPoint(10, 10));
    // An empty list means that not even the confirmation was asked.
    QVERIFY(t.fx.Notifier().m_aMessages.empty());
  }

  void doubleClickOffersTheAncestorUnderThePoint() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    auto& messages = t.fx.Notifier().m_aMessages;
    const auto& names = zelkova::testing::Names(t.fx.Pedigree());
    // Every band of every column, at its top-left pixel; all answered No.
    for (int index = 1; index <= chart::kLastIndex; ++index) {
      messages.clear();
      t.DoubleClick(t.BandCorner(index));
      QCOMPARE(int(messages.size()), 1);
      QVERIFY2(messages[0].text == Question(names[index]), qPrintable(QString("index %1: %2").arg(index).arg(FromSjis(messages[0].text, SjisText::kProgram))));
      QCOMPARE(messages[0].type, unsigned(zelkova::MB_YESNO | zelkova::MB_ICONQUESTION));
      QCOMPARE(messages[0].caption, std::string(zelkova::msg::kCaption));
    }
    // The exact right and bottom edge pixels count as the last pixels inside.
    messages.clear();
    t.DoubleClick(QPoint(kViewSize.width(), 0));
    t.DoubleClick(QPoint(0, kViewSize.height()));
    t.DoubleClick(QPoint(kViewSize.width(), kViewSize.height()));
    QCOMPARE(int(messages.size()), 3);
    QCOMPARE(messages[0].text, Question(names[31]));
    QCOMPARE(messages[1].text, Question(names[2]));
    QCOMPARE(messages[2].text, Question(names[62]));
    // Answered No: nothing moved.
    QCOMPARE(t.Subject(), QString("Galaxy"));
    QCOMPARE(t.History(), size_t(1));
    QCOMPARE(t.fx.Notifier().m_nBeeps, 0);
  }

  void moveAndBackAlongTheWay() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    auto& notifier = t.fx.Notifier();

    // Column 0, top half: the sire, read from the stallion file.
    notifier.m_answers = {zelkova::IDYES};
    t.DoubleClick(QPoint(5, 5));
    QCOMPARE(t.Subject(), QString("Sirius"));
    // The root category follows the sex of the horse moved to: 0 for a sire, 1 for a dam, as with
    // Vega below.
    QCOMPARE(t.fx.Pedigree().m_nRootCategory, int16_t(0));
    QCOMPARE(t.History(), size_t(2));
    QCOMPARE(notifier.m_nBeeps, 1);
    QVERIFY(t.view->IsCommandEnabled(cmd::kBack));
    t.Repaint();
    // The pane names the horse that Back would return to, which is the entry before the last one
    // in the history.
    QCOMPARE(t.fx.Host().m_pane[1], QString::fromUtf8("← Galaxy"));

    // Column 0, bottom half: vega, a dam, read from the broodmare file.
    notifier.m_answers = {zelkova::IDYES};
    t.DoubleClick(t.BandCorner(2));
    QCOMPARE(t.Subject(), QString("Vega"));
    QCOMPARE(t.fx.Pedigree().m_nRootCategory, int16_t(1));
    QCOMPARE(t.History(), size_t(3));
    t.Repaint();
    QCOMPARE(t.fx.Host().m_pane[1], QString::fromUtf8("← Sirius"));
    QCOMPARE(t.fx.Host().m_pane[2], QString::fromUtf8("繁殖馬"));

    t.view->OnCommand(cmd::kBack);
    // Back drops the last entry and shows the one before it: Galaxy, Sirius, Vega becomes Galaxy,
    // Sirius.
    QCOMPARE(t.Subject(), QString("Sirius"));
    QCOMPARE(t.History(), size_t(2));
    t.Repaint();
    QCOMPARE(t.fx.Host().m_pane[1], QString::fromUtf8("← Galaxy"));
    t.view->OnCommand(cmd::kBack);
    QCOMPARE(t.Subject(), QString("Galaxy"));
    QCOMPARE(t.History(), size_t(1));
    QVERIFY(!t.view->IsCommandEnabled(cmd::kBack));
    t.view->OnCommand(cmd::kBack);  // disabled: the first horse stays
    QCOMPARE(t.Subject(), QString("Galaxy"));
    t.Repaint();
    QCOMPARE(t.fx.Host().m_pane[1], QString(25, ' '));
  }

  void deepColumnsMoveToo_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("column 2") << 7;   // ｱｶﾂｷ
    QTest::newRow("column 3") << 16;  // ｱｶﾂｷ's dam, 未登録 (a dam)
    QTest::newRow("column 4") << 31;  // 未登録
  }
  void deepColumnsMoveToo() {
    QFETCH(int, index);
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    const std::string name = t.fx.Pedigree().Name(index);
    const uint32_t pos = t.fx.Pedigree().Pos(index);
    t.fx.Notifier().m_answers = {zelkova::IDYES};
    t.DoubleClick(t.BandCorner(index));
    QCOMPARE(t.fx.Pedigree().SubjectName(), name);
    QCOMPARE(t.fx.Pedigree().Pos(0), pos);
    QCOMPARE(t.fx.Doc().History().back().m_subject.pos, pos);
    QCOMPARE(t.History(), size_t(2));
  }

  void failedOpenLeavesHistoryAlone() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    t.fx.Notifier().m_answers = {zelkova::IDYES};
    t.DoubleClick(QPoint(5, 5));
    QCOMPARE(t.History(), size_t(2));
    const auto histBefore = zelkova::testing::HistoryPositions(t.fx.Doc());

    t.fx.BreakDataDir();
    auto& messages = t.fx.Notifier().m_aMessages;
    messages.clear();
    t.view->OnCommand(cmd::kBack);
    QCOMPARE(int(messages.size()), 1);
    QCOMPARE(messages[0].text, std::string(zelkova::msg::kBadDirectory));
    QCOMPARE(zelkova::testing::HistoryPositions(t.fx.Doc()), histBefore);  // nothing shown, nothing lost
    QCOMPARE(t.Subject(), QString("Sirius"));
    QVERIFY(t.view->IsCommandEnabled(cmd::kBack));

    messages.clear();
    t.fx.Notifier().m_answers = {zelkova::IDYES};
    t.DoubleClick(QPoint(5, 5));  // polaris, but the files cannot be opened
    QCOMPARE(int(messages.size()), 2);
    QCOMPARE(zelkova::testing::HistoryPositions(t.fx.Doc()), histBefore);
    QCOMPARE(t.Subject(), QString("Sirius"));

    // A new horse chosen in the dialog, but the files are gone by the time
    // the view opens them: the chart and its history stay.
    t.fx.RestoreDataDir();
    messages.clear();
    CGuiFixture* fx = &t.fx;
    OnNextModal([fx](QWidget* w) {
      auto* dlg = qobject_cast<CHorseNameDlg*>(w);
      QVERIFY(dlg);
      QObject::connect(dlg, &QDialog::finished, dlg, [fx] { fx->BreakDataDir(); });
      QTest::keyClicks(dlg->Controls().Get<QLineEdit>(res::dlg101::kNameBox), "summer");
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton);
    });
    t.view->OnCommand(cmd::kOpenPedigree);
    QCOMPARE(int(messages.size()), 1);
    QCOMPARE(messages[0].text, std::string(zelkova::msg::kBadDirectory));
    QCOMPARE(zelkova::testing::HistoryPositions(t.fx.Doc()), histBefore);
    QCOMPARE(t.Subject(), QString("Sirius"));

    t.fx.RestoreDataDir();
    t.view->OnCommand(cmd::kBack);
    QCOMPARE(t.Subject(), QString("Galaxy"));
    QCOMPARE(t.History(), size_t(1));
  }

  void cancelPathsChangeNothing() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    t.fx.Notifier().m_answers = {zelkova::IDYES};
    t.DoubleClick(QPoint(5, 5));
    const auto names = zelkova::testing::Names(t.fx.Pedigree());
    const auto hist = zelkova::testing::HistoryPositions(t.fx.Doc());

    // The name dialog cancelled after typing a horse that exists.
    OnNextModal([](QWidget* w) {
      auto* dlg = qobject_cast<CHorseNameDlg*>(w);
      QVERIFY(dlg);
      QTest::keyClicks(dlg->Controls().Get<QLineEdit>(res::dlg101::kNameBox), "summer");
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDCANCEL), Qt::LeftButton);
    });
    t.view->OnCommand(cmd::kOpenPedigree);
    QCOMPARE(zelkova::testing::Names(t.fx.Pedigree()), names);
    QCOMPARE(zelkova::testing::HistoryPositions(t.fx.Doc()), hist);

    // The confirmation answered No.
    t.fx.Notifier().m_answers = {zelkova::IDNO};
    t.DoubleClick(QPoint(5, 5));
    QCOMPARE(zelkova::testing::Names(t.fx.Pedigree()), names);
    QCOMPARE(zelkova::testing::HistoryPositions(t.fx.Doc()), hist);
  }

  void openByKanaKeyAndCandidate() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    OnNextModal([](QWidget* w) {
      auto* dlg = qobject_cast<CHorseNameDlg*>(w);
      QVERIFY(dlg);
      // Item views take mouse input on their viewport, and visualItemRect() and visualRect() give
      // positions in its coordinates, so the clicks go there and not to the list itself.
      auto* keyboard = dlg->Controls().Get<QListWidget>(res::dlg101::kKanaKeyboard);
      auto* list = dlg->Controls().Get<QListView>(res::dlg101::kCandidates);
      // Key ア: lists the stallions beginning with ｱ; no horse is named ｱ.
      QTest::mouseClick(keyboard->viewport(), Qt::LeftButton, {},
                        keyboard->visualItemRect(keyboard->item(0)).center());
      QVERIFY(dlg->isVisible());
      // The key filters the list but leaves the dialog open, as no horse matches it exactly. The
      // candidate's text begins with a space, which the exact match below has to include.
      QCOMPARE(list->model()->rowCount(), 2);
      // Pick ｱｹﾎﾞﾉ and press OK.
      const QModelIndex line = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                    QString::fromUtf8(" ｱｹﾎﾞﾉ"), 1,
                                                    Qt::MatchExactly).value(0);
      // When match() finds nothing, value(0) yields an invalid index, which stops here instead of
      // turning into a click at a meaningless place.
      QVERIFY(line.isValid());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton);
      if (dlg->isVisible()) dlg->reject();
    });
    t.view->OnCommand(cmd::kOpenPedigree);
    QCOMPARE(t.Subject(), QString::fromUtf8("ｱｹﾎﾞﾉ"));
    QCOMPARE(t.History(), size_t(1));
    QCOMPARE(t.view->m_bPedigree, int16_t(1));
  }

  void newOpenClearsTheHistory() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    t.fx.Notifier().m_answers = {zelkova::IDYES};
    t.DoubleClick(QPoint(5, 5));
    QCOMPARE(t.History(), size_t(2));
    // A horse chosen in the dialog starts a new history. Had it been appended like a move, the
    // count would be 3 and Back would stay enabled.
    t.OpenByTyping("summer");
    QCOMPARE(t.Subject(), QString("Summer"));
    QCOMPARE(t.History(), size_t(1));
    QVERIFY(!t.view->IsCommandEnabled(cmd::kBack));
  }

  // The chart by keyboard alone: arrows move the focus box between the
  // ancestors, Return moves to the marked one after the same confirmation
  // as a double-click, Backspace goes back.
  void keyboardMovesInChart() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    t.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.view.get()));
    t.view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(t.view->hasFocus());
    QCOMPARE(t.view->FocusIndex(), 1);
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_Right, 3},  // the sire's sire
        {Qt::Key_Down, 4},   // the sire's dam
        {Qt::Key_Down, 5},   // the dam's sire
        {Qt::Key_Up, 4},     {Qt::Key_Left, 1}, {Qt::Key_Left, 1},  // generation 1 stays
        {Qt::Key_Up, 1},     {Qt::Key_Down, 2}, {Qt::Key_Down, 2},  // so do the ends
    };
    for (auto [key, index] : steps) {
      QTest::keyClick(t.view.get(), key);
      QCOMPARE(t.view->FocusIndex(), index);
    }
    auto& notifier = t.fx.Notifier();
    notifier.m_answers = {zelkova::IDNO};
    QTest::keyClick(t.view.get(), Qt::Key_Return);
    QCOMPARE(notifier.m_aMessages.size(), size_t(1));
    QCOMPARE(notifier.m_aMessages.back().text, Question(t.fx.Pedigree().Name(2)));
    QCOMPARE(t.History(), size_t(1));  // No: nothing changes
    notifier.m_answers = {zelkova::IDYES};
    QTest::keyClick(t.view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(t.Subject(), QString::fromUtf8("ﾊﾅｺ"));
    QCOMPARE(t.fx.Pedigree().m_nRootCategory, int16_t(1));
    QCOMPARE(t.History(), size_t(2));
    QCOMPARE(notifier.m_nBeeps, 1);
    QCOMPARE(t.view->FocusIndex(), 1);  // the new chart starts at its sire
    QCOMPARE(t.fx.Host().m_pane[1], QString::fromUtf8("← Galaxy"));
    QTest::keyClick(t.view.get(), Qt::Key_Backspace);
    QCOMPARE(t.Subject(), QString("Galaxy"));
    QCOMPARE(t.History(), size_t(1));
    QTest::keyClick(t.view.get(), Qt::Key_Backspace);  // Back disabled: stays
    QCOMPARE(t.Subject(), QString("Galaxy"));
  }

  // The focus box shows only while the view has the focus, and Render,
  // which paints images, never draws it.
  void focusBoxOnlyWithFocus() {
    Harness t;
    QVERIFY2(t.fx.IsValid(), t.fx.Error().c_str());
    t.OpenByTyping("galaxy");
    auto plain = [&t] {
      QImage image = t.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
      image.setDevicePixelRatio(1);
      return image;
    };
    const qreal ratio = t.view->devicePixelRatioF();
    QImage rendered(t.view->size() * ratio, QImage::Format_RGB32);
    rendered.setDevicePixelRatio(ratio);
    {
      QPainter painter(&rendered);
      t.view->Render(painter, t.view->size());
    }
    rendered.setDevicePixelRatio(1);
    t.view->clearFocus();
    QCOMPARE(plain(), rendered);
    t.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.view.get()));
    t.view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(t.view->hasFocus());
    QTest::keyClick(t.view.get(), Qt::Key_Right);  // index 3
    const QImage focused = plain();
    QVERIFY(focused != rendered);
    // Every changed pixel lies on the ring one device pixel around the
    // marked name box: none on the box's own edge pixels, which the name
    // keeps clear, so a pixel always lies between the frame and a letter.
    const chart::Rect box = guitest::DeviceNameBox(3, kViewSize, ratio);
    const QRect inside(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    const QRect ring = inside.adjusted(-1, -1, 1, 1);
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, y) == rendered.pixel(x, y)) continue;
        ++changed;
        QVERIFY2(ring.contains(x, y) && !inside.contains(x, y),
                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
    }
    // And the text keeps off the box's edge: no letter pixel there.
    for (int x = inside.left(); x <= inside.right(); ++x)
      for (int y : {inside.top(), inside.bottom()})
        QVERIFY2(qGray(rendered.pixel(x, y)) > 160, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x : {inside.left(), inside.right()})
        QVERIFY2(qGray(rendered.pixel(x, y)) > 160, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    QVERIFY(changed > 20);
    t.view->clearFocus();
    QCOMPARE(plain(), rendered);
  }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
