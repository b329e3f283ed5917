// The cross table dialog: its lines, the six-generation listing, the
// restored chart and history, and the raised frame it paints.
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "database/name_format.h"
#include "dialogs/cross_dlg.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/raised_frame.h"
#include "dialogs/tab_stop_delegate.h"
#include "resources/cross_dialog_template.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::Sjis;
using guitest::TestDatabase;

namespace {

namespace ids = res::dlg117;

// One cross line as the table shows it: the display name of `stored`
// (with "(f)" for a female) cut to 25 bytes, a TAB and the figures.
QString Line(const char* stored, bool female, const char* figures) {
  // The name is padded with 25 spaces and then cut, so the field is 25 bytes for any input: a
  // five-byte name gets 20 spaces, and a longer one loses its end. The "(f)" goes on before the
  // cut and counts towards the 25, so a name of 23 bytes or more would lose part of it.
  std::string field = zelkova::FormatHorseName(Sjis(stored)) + (female ? "(f)" : "");
  field = (field + std::string(25, ' ')).substr(0, 25);
  // Decoding comes after the cut because the width is counted in Shift-JIS bytes, where a
  // full-width character takes two, not in QString characters.
  return FromSjis(field, SjisText::kProgram) + QLatin1Char('\t') + QString::fromLatin1(figures);
}

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Separates the male lines from the female ones, and is expected even when no male line precedes
// it.
const QString kDashes(36, QLatin1Char('-'));

}  // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for its namesake. Every test that needs a document builds its own fixture, so none depends
// on what an earlier one left behind.
class TestCrossDlg : public QObject {
  Q_OBJECT

 private slots:
  void listsMaleThenFemaleCrosses();
  void onlyFemaleCrossesStartWithDashes();
  void sixGenerationsOnceThenNothing();
  void sixGenerationsFailsCleanlyAndCanBeRetried();
  void chartAndHistoryAsBeforeAfterClosing_data();
  void chartAndHistoryAsBeforeAfterClosing();
  void viewCommandThenBackGoesWhereItWent();
  void raisedFramePixels();
  void templateAsTable();
  void dialogPaintsRaisedFrame();
  void tabStopFollowsTheNames();
  void longNameKeepsSpaceBeforeYear_data();
  void longNameKeepsSpaceBeforeYear();
};

void TestCrossDlg::listsMaleThenFemaleCrosses() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  // A line's percentage adds 1/2 to the power of each generation: 2X3 is 25 + 12.5 = 37.50. Digits
  // past the second decimal are dropped, not rounded: 4X5 is 6.25 + 3.125 = 9.375, listed as 9.37.
  const QStringList expected = {
      Line("alpha", false, "1980: 37.50%:2X3"), Line("a1", false, "1975: 18.75%:3X4"),
      Line("a2", false, "1970:  9.37%:4X5"),    kDashes,
      Line("ﾊﾅ", true, "1982: 50.00%:2X2"),
  };
  QCOMPARE(Lines(dlg.Controls().Get<QListWidget>(ids::kCrossList)), expected);
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kTitle)->text(),
           QStringLiteral("Mixed - Cross List 0%以上"));
  // The member holds the same title as program-encoded bytes, so it is decoded before the
  // comparison with the label's text.
  QCOMPARE(FromSjis(dlg.m_strTitle, SjisText::kProgram), QStringLiteral("Mixed - Cross List 0%以上"));
  // alpha 2X3 adds 1/16 and ﾊﾅ 2X2 1/8; a1 and a2 descend through alpha.
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kCoefficient)->text(),
           QStringLiteral("近交係数 18.75%（5代）"));
}

void TestCrossDlg::onlyFemaleCrossesStartWithDashes() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "fonly"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  QCOMPARE(Lines(dlg.Controls().Get<QListWidget>(ids::kCrossList)),
           (QStringList{kDashes, Line("ﾕｷ", true, "1984: 50.00%:2X2")}));
  // A single 2X2 cross gives 1/2 to the power 2+2-1, which is 1/8 or 12.50%. The 50.00% in the
  // list line is a different figure, the sum of 1/4 and 1/4.
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kCoefficient)->text(),
           QStringLiteral("近交係数 12.50%（5代）"));
}

void TestCrossDlg::sixGenerationsOnceThenNothing() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  // This makes mixed the newest entry again, and it is mixed's crosses that are expected below.
  // The history now holds the same horse twice, which the state comparisons must find unchanged.
  QVERIFY(fx.AppendToHistory(2, "mixed"));  // history: mixed, bravo, mixed
  // Taken before the dialog exists, so a change made by its constructor would also show up in the
  // comparisons below.
  const guitest::ChartState before = fx.State();
  CCrossDlg dlg(fx.Doc(), nullptr);
  const QString title = dlg.Controls().Get<QLabel>(ids::kTitle)->text();
  auto* six = dlg.Controls().Get<QPushButton>(ids::kSixGenerations);
  auto* list = dlg.Controls().Get<QListWidget>(ids::kCrossList);

  QTest::mouseClick(six, Qt::LeftButton);
  // The sixth generation brings in a3 at 5X6: 3.125 + 1.5625 = 4.6875, cut to 4.68. It joins the
  // male lines above the dashes, so the listing has to be rebuilt and cannot just be extended at
  // the end.
  const QStringList expected = {
      Line("alpha", false, "1980: 37.50%:2X3"), Line("a1", false, "1975: 18.75%:3X4"),
      Line("a2", false, "1970:  9.37%:4X5"),    Line("a3", false, "1965:  4.68%:5X6"),
      kDashes,                                  Line("ﾊﾅ", true, "1982: 50.00%:2X2"),
  };
  QCOMPARE(Lines(list), expected);  // replaced, not appended to
  // a3 5X6 descends through alpha: the sum stays, over six generations.
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kCoefficient)->text(),
           QStringLiteral("近交係数 18.75%（6代）"));
  // The flag is set only once the longer listing has succeeded; the failure test below expects it
  // to stay 0. The cast is there because QCOMPARE wants the same type on both sides.
  QCOMPARE(dlg.m_nSixGen, int16_t(1));
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kTitle)->text(), title);
  QVERIFY(fx.State() == before);

  // A second press changes nothing.
  QTest::mouseClick(six, Qt::LeftButton);
  QCOMPARE(Lines(list), expected);
  QVERIFY(fx.State() == before);
  QVERIFY(fx.Notifier().m_aMessages.empty());
}

void TestCrossDlg::sixGenerationsFailsCleanlyAndCanBeRetried() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  const guitest::ChartState before = fx.State();
  CCrossDlg dlg(fx.Doc(), nullptr);
  auto* list = dlg.Controls().Get<QListWidget>(ids::kCrossList);
  // A copy of the texts, so it still holds the five-generation lines whatever later happens to the
  // widget.
  const QStringList five = Lines(list);

  // The directory is broken only after the constructor has filled the list, so the failure falls
  // on the six-generation step alone.
  fx.BreakDataDir();
  dlg.OnSixGenerations();
  // QCOMPARE leaves the test when it fails, so this count also guards the index on the next line.
  QCOMPARE(fx.Notifier().m_aMessages.size(), size_t(1));
  QCOMPARE(fx.Notifier().m_aMessages[0].text, std::string(zelkova::msg::kBadDirectory));
  // A failed attempt must leave the flag, the lines and the chart as they were; the retry below
  // starts from that state.
  QCOMPARE(dlg.m_nSixGen, int16_t(0));
  QCOMPARE(Lines(list), five);
  QVERIFY(fx.State() == before);

  fx.RestoreDataDir();
  dlg.OnSixGenerations();
  QCOMPARE(dlg.m_nSixGen, int16_t(1));
  // Five lines before (three males, the dashes, one female) and a3 added make six.
  QCOMPARE(list->count(), five.size() + 1);
  QVERIFY(fx.State() == before);
}

void TestCrossDlg::chartAndHistoryAsBeforeAfterClosing_data() {
  // The column names and types must match the QFETCH calls in the test.
  QTest::addColumn<bool>("sixFirst");
  QTest::addColumn<bool>("viaEscape");
  QTest::newRow("OK") << false << false;
  QTest::newRow("six then OK") << true << false;
  QTest::newRow("six then Escape") << true << true;
}

void TestCrossDlg::chartAndHistoryAsBeforeAfterClosing() {
  QFETCH(bool, sixFirst);
  QFETCH(bool, viaEscape);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  const guitest::ChartState before = fx.State();
  {
    // The inner scope destroys the dialog before the state is compared, so whatever its destructor
    // does is covered too.
    CCrossDlg dlg(fx.Doc(), nullptr);
    // The handler has to be set up before exec(), which blocks in its own event loop until the
    // dialog closes. The captured references stay valid because it runs inside that call.
    guitest::OnNextModal([&](QWidget* modal) {
      QVERIFY(modal == &dlg);
      if (sixFirst) QTest::mouseClick(dlg.Controls().Get<QPushButton>(ids::kSixGenerations),
                                      Qt::LeftButton);
      if (viaEscape) {
        QTest::keyClick(&dlg, Qt::Key_Escape);
      } else {
        // Control 1 is the OK button and ends the dialog as Accepted, while Escape ends it as
        // Rejected.
        QTest::mouseClick(dlg.Controls().Get<QPushButton>(1), Qt::LeftButton);
      }
    });
    const int result = dlg.exec();
    QCOMPARE(result, viaEscape ? int(QDialog::Rejected) : int(QDialog::Accepted));
  }
  QVERIFY(fx.State() == before);
  // Back then reads the entry before the last: the horse shown before bravo.
  const std::vector<uint32_t> hist = zelkova::testing::HistoryPositions(fx.Doc());
  QCOMPARE(hist.size(), size_t(2));
  QCOMPARE(hist[0], fx.PositionOf(2, "mixed"));
}

void TestCrossDlg::viewCommandThenBackGoesWhereItWent() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  guitest::CRecordingHost host;
  CPedigreeView view(fx.Doc(), fx.Profile(), host);
  RegisterDialogCommands(view, fx.Doc());
  QVERIFY(!view.IsCommandEnabled(cmd::kCrossTable));  // no pedigree shown yet
  QVERIFY(fx.Open(2, "mixed"));
  QVERIFY(fx.Doc().MoveToAncestor(1));  // the sire, bravo
  // Set by hand here, since opening the horse through the fixture goes to the document and not
  // through the view. The command is expected to be enabled from this point.
  view.m_bPedigree = 1;
  QVERIFY(view.IsCommandEnabled(cmd::kCrossTable));
  const guitest::ChartState before = fx.State();
  // Proves that the dialog really appeared. Without it, a command that did nothing would pass the
  // state comparison that follows.
  bool shown = false;
  guitest::OnNextModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<CCrossDlg*>(modal);
    QVERIFY(dlg);
    shown = true;
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kSixGenerations), Qt::LeftButton);
    QTest::mouseClick(dlg->Controls().Get<QPushButton>(1), Qt::LeftButton);
  });
  view.OnCommand(cmd::kCrossTable);
  QVERIFY(shown);
  QVERIFY(fx.State() == before);
  // The history held mixed and bravo. Back returns to mixed and leaves that single entry, which
  // works only if the dialog left no entry of its own.
  view.OnCommand(cmd::kBack);
  QCOMPARE(fx.Pedigree().SubjectName(), Sjis("Mixed"));
  QCOMPARE(fx.Doc().History().size(), size_t(1));
}

void TestCrossDlg::raisedFramePixels() {
  const QSize size(40, 30);
  QImage image(size, QImage::Format_RGB32);
  // Red is not a colour of the frame, so any pixel still red was not drawn on.
  image.fill(QColor(255, 0, 0));
  {
    // The painter's scope ends before the pixels are read, so its drawing is finished by then.
    QPainter painter(&image);
    DrawRaisedFrame(painter, size);
  }
  const QRgb white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128), black = qRgb(0, 0, 0),
             red = qRgb(255, 0, 0);
  // For a 40 by 30 area, white runs along column 1 and row 1, grey along column 38 and row 28, and
  // black along column 39 and row 29, the last ones inside the image.
  QCOMPARE(image.pixel(1, 15), white);
  QCOMPARE(image.pixel(20, 1), white);
  QCOMPARE(image.pixel(38, 15), grey);
  QCOMPARE(image.pixel(20, 28), grey);
  QCOMPARE(image.pixel(39, 15), black);
  QCOMPARE(image.pixel(20, 29), black);
  // Each line is drawn over the ones before where they cross.
  QCOMPARE(image.pixel(1, 28), grey);
  // The crossings fix the drawing order as white, grey, black: grey covers white at (1, 28), black
  // covers grey here, and black covers white at (39, 1).
  QCOMPARE(image.pixel(38, 29), black);
  QCOMPARE(image.pixel(39, 1), black);
  QCOMPARE(image.pixel(1, 1), white);
  // Outside the three lines nothing is drawn.
  QCOMPARE(image.pixel(0, 0), red);
  QCOMPARE(image.pixel(0, 15), red);
  QCOMPARE(image.pixel(20, 0), red);
  QCOMPARE(image.pixel(2, 2), red);
  QCOMPARE(image.pixel(37, 27), red);
}

void TestCrossDlg::dialogPaintsRaisedFrame() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "fonly"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  // grab() renders the widget without showing it. The image is in device pixels, hence the ratio
  // in the size check.
  const QImage image = dlg.grab().toImage();
  QCOMPARE(image.size(), dlg.size() * image.devicePixelRatio());
  QVERIFY(guitest::HasRaisedFrame(image, dlg.width() / 2));
}

void TestCrossDlg::templateAsTable() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "fonly"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  // Template positions are in dialog units. Converting them with the dialog's own base units keeps
  // the expected pixels right whatever font is in use.
  const QSize base = dlg.Controls().baseUnits;
  QCOMPARE(dlg.windowTitle(), QStringLiteral("クロス表"));
  QCOMPARE(dlg.size(), res::DuToPixels(QRect(0, 0, 222, 183), base).size());
  QCOMPARE(dlg.Controls().Get<QListWidget>(ids::kCrossList)->geometry(),
           res::DuToPixels(QRect(11, 33, 203, 120), base));
  // Sorting would break the order of males, dashes, females that the lines are added in.
  QVERIFY(!dlg.Controls().Get<QListWidget>(ids::kCrossList)->isSortingEnabled());
  QCOMPARE(dlg.Controls().Get<QPushButton>(ids::kSixGenerations)->text(),
           QStringLiteral("6代ｸﾛｽ"));
  QVERIFY(dlg.Controls().Get<QPushButton>(1)->isDefault());
  QCOMPARE(dlg.Controls().Get<QLabel>(ids::kTitle)->alignment() & Qt::AlignHCenter,
           Qt::AlignHCenter);
  // The coefficient line under the list, left of the buttons.
  auto* coefficient = dlg.Controls().Get<QLabel>(ids::kCoefficient);
  QCOMPARE(coefficient->geometry(), res::DuToPixels(QRect(11, 164, 100, 8), base));
  QCOMPARE(coefficient->alignment() & Qt::AlignLeft, Qt::AlignLeft);
  QVERIFY(coefficient->geometry().right() <
          dlg.Controls().Get<QPushButton>(ids::kSixGenerations)->geometry().left());
  // Measures the longest text the line is meant to hold, with a three-digit percentage, in the
  // label's own font, so that it is not clipped.
  QVERIFY(coefficient->fontMetrics().horizontalAdvance(QStringLiteral("近交係数 100.00%（6代）")) <=
          coefficient->width());
}

// The list's tab stop comes from its font and its lines: 25 average
// characters at least, and one space past the widest name.
void TestCrossDlg::tabStopFollowsTheNames() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  auto* list = dlg.Controls().Get<QListWidget>(res::dlg117::kCrossList);
  // The cast gives both sides the same pointer type, as QCOMPARE requires.
  QCOMPARE(list->itemDelegate(), static_cast<QAbstractItemDelegate*>(dlg.TabStops()));
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  QVERIFY(lines.size() >= 4);
  const QFontMetricsF metrics(list->font());
  QCOMPARE(dlg.TabStops()->TabStop(), TabStopForLines(list->font(), lines, 25));
  // These names are narrower than 25 average characters, so the minimum decides the stop, with one
  // space added.
  QCOMPARE(dlg.TabStops()->TabStop(),
           metrics.averageCharWidth() * 25 + metrics.horizontalAdvance(' '));
  const QString wide = QString(25, 'W') + QStringLiteral("\t1929:");
  // Twenty-five W's are wider than the minimum, so here the name decides. Only the text before the
  // TAB is measured; the year does not count.
  QCOMPARE(TabStopForLines(list->font(), {wide}, 25),
           metrics.horizontalAdvance(QString(25, 'W')) + metrics.horizontalAdvance(' '));
}

// Drawn, a 25-byte name and its year keep at least a space's width apart.
void TestCrossDlg::longNameKeepsSpaceBeforeYear_data() {
  QTest::addColumn<QString>("name");
  // Each name is exactly 25 characters long. In the female row the last two are spaces, which
  // leave no ink.
  QTest::newRow("mixed case") << "Winter Magic Kingdom Sapp";
  QTest::newRow("widest letters") << QString(25, 'W');
  QTest::newRow("female mark") << "Winter Magic Kingdom(f)  ";
}

void TestCrossDlg::longNameKeepsSpaceBeforeYear() {
  QFETCH(QString, name);
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QVERIFY(fx.Open(2, "mixed"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  auto* list = dlg.Controls().Get<QListWidget>(res::dlg117::kCrossList);
  const QString withYear = name + QStringLiteral("\t1929:12.50%:3X4");
  // The first row draws the name alone and the second the same name with its year. Comparing the
  // two shows where the name ends and the year begins.
  const QStringList lines{name + QStringLiteral("\t"), withYear};
  list->clear();
  list->addItems(lines);
  // The lines were replaced directly in the widget, so the stop must be worked out again for them
  // and handed to the delegate.
  dlg.TabStops()->SetTabStop(TabStopForLines(list->font(), lines, 25));
  list->resize(1200, list->height());  // nothing cut at the right
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  // Forces the layout now, so the row rectangles used below match what is grabbed.
  list->doItemsLayout();
  const QImage image = list->viewport()->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  // Returns the image columns holding at least one dark pixel within a row, once each and from
  // left to right, so first() and last() are the edges of the text. Item rectangles are in logical
  // pixels and are scaled by the ratio; bottom() is inclusive, hence the + 1.
  auto inkColumns = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
      for (int y = qRound(r.top() * ratio); y < qRound((r.bottom() + 1) * ratio); ++y)
        if (qGray(image.pixel(x, y)) < 128) {
          columns << x;
          break;
        }
    return columns;
  };
  const QList<int> nameInk = inkColumns(0);
  const QList<int> lineInk = inkColumns(1);
  QVERIFY(!nameInk.isEmpty());
  const int nameRight = nameInk.last();
  int yearLeft = -1;
  // Both rows start with the same name at the same place, so the first ink beyond the name's right
  // edge belongs to the year.
  for (int x : lineInk)
    if (x > nameRight) {
      yearLeft = x;
      break;
    }
  QVERIFY(yearLeft > 0);
  const qreal space = QFontMetricsF(list->font()).horizontalAdvance(' ') * ratio;
  // Counts the blank columns between the two: ink at 100 and then at 106 leaves 5. One pixel is
  // allowed for rounding.
  QVERIFY2(yearLeft - nameRight - 1 >= space - 1,
           qPrintable(QStringLiteral("%1 .. %2, space %3").arg(nameRight).arg(yearLeft).arg(space)));
  // The year stands at the first tab stop, not pushed to a later one.
  const qreal stop = dlg.TabStops()->TabStop() * ratio;
  // A year pushed to the second stop would stand about two stops from the name's start, well past
  // this limit.
  QVERIFY2(yearLeft - nameInk.first() <= stop + space,
           qPrintable(QStringLiteral("%1 .. %2, stop %3").arg(nameInk.first()).arg(yearLeft).arg(stop)));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestCrossDlg)
#include "tst_crossdlg.moc"
