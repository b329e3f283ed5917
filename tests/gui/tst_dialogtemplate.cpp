// The dialog-unit template builder: unit conversion, controls, radio runs,
// stacking and tab order.
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "resources/name_dialog_template.h"
#include "resources/dialog_template.h"

// The first test pins the unit conversion to fixed pixel values. Later ones use that conversion to
// state the geometry they expect, so they hold for whatever font the dialog is built with.
class TestDialogTemplate : public QObject {
  Q_OBJECT

 private slots:
  // A horizontal unit is a quarter of the average character width and a vertical one an eighth of
  // its height. For 227 units that is 227 * 7 / 4 = 397.25 and 227 * 14 / 8 = 397.25, both rounded
  // to 397.
  void convertsUnits_data() {
    QTest::addColumn<int>("du");
    QTest::addColumn<int>("avgW");
    QTest::addColumn<int>("avgH");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::newRow("zero") << 0 << 8 << 16 << 0 << 0;
    QTest::newRow("four units are one char") << 4 << 8 << 16 << 8 << 8;
    QTest::newRow("rounds half up") << 1 << 6 << 12 << 2 << 2;   // 1.5 -> 2, 1.5 -> 2
    QTest::newRow("rounds down") << 1 << 5 << 11 << 1 << 1;      // 1.25, 1.375
    QTest::newRow("dialog width") << 227 << 7 << 14 << 397 << 397;
  }
  void convertsUnits() {
    QFETCH(int, du);
    QFETCH(int, avgW);
    QFETCH(int, avgH);
    QFETCH(int, px);
    QFETCH(int, py);
    QCOMPARE(res::DuToPixelsX(du, QSize(avgW, avgH)), px);
    QCOMPARE(res::DuToPixelsY(du, QSize(avgW, avgH)), py);
  }

  void adjacentRectanglesMeet() {
    // These base units expose rounding: the shared edge is at 14 * 7 / 4 = 24.5, so 25. The left
    // edge rounds to 5 and the width alone, 19.25, to 19, which would end at 24 and leave a gap.
    // Edges must be rounded and the width taken from them.
    const QSize base(7, 13);
    const QRect a = res::DuToPixels(QRect(3, 5, 11, 7), base);
    const QRect b = res::DuToPixels(QRect(14, 12, 9, 4), base);
    // x() + width() is used because QRect::right() is one less than the edge.
    QCOMPARE(a.x() + a.width(), b.x());
    QCOMPARE(a.y() + a.height(), b.y());
  }

  void buildsTemplateAtScale() {
    QDialog dialog;
    res::BuiltDialog built = res::BuildDialog(dialog, res::NameDialogTemplate());
    const QSize base = built.baseUnits;
    // With base units of zero the converted sizes would all be zero, and the comparisons below
    // would prove nothing.
    QVERIFY(base.width() > 0 && base.height() > 0);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("馬名入力ダイアログ"));
    // 154 units and one line under the candidate list.
    QCOMPARE(dialog.size(), QSize(res::DuToPixelsX(227, base), res::DuToPixelsY(165, base)));
    auto* name = built.Get<QLineEdit>(104);
    QVERIFY(name);
    QCOMPARE(name->geometry(), res::DuToPixels(QRect(8, 50, 59, 12), base));
    auto* ok = built.Get<QPushButton>(1);
    QVERIFY(ok && ok->isDefault());
    // The candidates are a view over the dialog's sorted model.
    QVERIFY(built.Get<QListView>(105));
    // QListWidget derives from QListView, so the lookup above would succeed for either. This one
    // shows that the control is a plain view.
    QVERIFY(!built.Get<QListWidget>(105));
    QCOMPARE(built.Get<QListView>(105)->geometry(), res::DuToPixels(QRect(74, 45, 145, 104), base));
    QVERIFY(!built.Get<QListWidget>(145)->isSortingEnabled());
    QCOMPARE(built.Get<QListView>(105)->flow(), QListView::TopToBottom);
    QVERIFY(built.Get<QListView>(105)->isWrapping());
    QVERIFY(!built.Get<QLineEdit>(105));  // wrong type gives nullptr
  }

  void radioRunIsOneExclusiveGroup() {
    QDialog dialog;
    res::BuiltDialog built = res::BuildDialog(dialog, res::NameDialogTemplate());
    // Controls 108 to 110 form the run. The group is found by the id of its first button, and its
    // button ids count from 0, so 110 has id 2.
    QCOMPARE(int(built.radioGroups.size()), 1);
    QButtonGroup* group = built.RadioGroup(108);
    QVERIFY(group);
    QCOMPARE(group->buttons().size(), 3);
    QCOMPARE(group->id(built.Get<QRadioButton>(110)), 2);
    built.Get<QRadioButton>(109)->setChecked(true);
    built.Get<QRadioButton>(110)->setChecked(true);
    QVERIFY(!built.Get<QRadioButton>(109)->isChecked());
    QCOMPARE(group->checkedId(), 2);
  }

  void groupBoxLiesBeneathItsButtons() {
    QDialog dialog;
    res::BuiltDialog built = res::BuildDialog(dialog, res::NameDialogTemplate());
    auto* radio = built.Get<QRadioButton>(109);
    // childAt() gives the topmost child at a point, so a group box stacked above the button would
    // be returned in its place and would take its clicks.
    QCOMPARE(dialog.childAt(radio->geometry().center()), static_cast<QWidget*>(radio));
  }

  void tabOrderFollowsTemplate() {
    QDialog dialog;
    res::BuiltDialog built = res::BuildDialog(dialog, res::NameDialogTemplate());
    dialog.show();
    // Keyboard focus moves only in an active window, so the test waits before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    built.controls.at(104)->setFocus();
    // The three category buttons are one tab stop: Tab reaches the first
    // while none is checked.
    for (int id : {108, 145, 105, 1, 2, 118, 104}) {
      // The focused widget is read anew for each key, since the last Tab moved it. The list ends
      // at 104, where it began, so the order closes into a full circle.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), built.controls.at(id));
    }
    // The arrow keys move within the group, round at its ends, and check
    // the button they reach; Tab and Backtab then stop at that button.
    built.controls.at(108)->setFocus();
    // Starting at 108, Down and Right step to 109 and 110, the next Down wraps to 108, and Up
    // wraps back to 110.
    const struct {
      Qt::Key key;
      int id;
    } moves[] = {{Qt::Key_Down, 109}, {Qt::Key_Right, 110}, {Qt::Key_Down, 108},
                 {Qt::Key_Up, 110}, {Qt::Key_Left, 109}};
    for (const auto& move : moves) {
      QTest::keyClick(QApplication::focusWidget(), move.key);
      QCOMPARE(QApplication::focusWidget(), built.controls.at(move.id));
      QCOMPARE(built.RadioGroup(108)->checkedButton(), built.controls.at(move.id));
    }
    // Button 109 is now the checked one. Tab leaves the group from it, passing over 110, and
    // Backtab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), built.controls.at(145));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), built.controls.at(109));
    // Entering from the control before the group must also land on 109, not on the first button.
    built.controls.at(104)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), built.controls.at(109));
    // An unchecked button takes focus by click only, which is what keeps it out of the Tab order.
    QCOMPARE(built.controls.at(108)->focusPolicy(), Qt::ClickFocus);
  }

  void upperCaseEditRaisesTypedLetters() {
    QDialog dialog;
    // A template with a single edit control is enough to try the upper-case style by itself.
    res::DialogTemplate tmpl{1, "t", 0, 0, 100, 40, "System", 10,
                             {{125, res::ControlKind::kEdit, "", 4, 4, 80, 12,
                               res::kBorder | res::kTabStop | res::kUpperCase}}};
    res::BuiltDialog built = res::BuildDialog(dialog, tmpl);
    auto* edit = built.Get<QLineEdit>(125);
    // The text is sent as key presses, so it passes through the edit's own input handling. The
    // full stop has no upper case and stays as it is.
    QTest::keyClicks(edit, "ped.txt");
    QCOMPARE(edit->text(), QString("PED.TXT"));
  }
};

// The test class is declared in a source file, so the moc code for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(TestDialogTemplate)
#include "tst_dialogtemplate.moc"
