// Texts read from damaged files on screen: a name with a lone lead byte in
// the cross table, a carriage return inside a graded-race name in the
// results dialog. Control bytes show as blanks and each invalid byte as one
// replacement character, so no line breaks and no column moves; the bytes
// the program writes stay as they were.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include "dialogs/cross_dlg.h"
#include "dialogs/results_dlg.h"
#include "resources/cross_dialog_template.h"
#include "resources/results_dialog_template.h"
#include "shell/sjis.h"
#include "support/gui_support.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;

namespace {

// Replaces the first `from` in every file under `dir` by `to` (same length).
int PatchFiles(const QString& dir, const QByteArray& from, const QByteArray& to) {
  int patched = 0;
  QDirIterator it(dir, QDir::Files);
  while (it.hasNext()) {
    QFile file(it.next());
    if (!file.open(QIODevice::ReadWrite)) continue;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(from);
    if (at < 0) continue;
    bytes.replace(at, to.size(), to);
    file.seek(0);
    file.write(bytes);
    ++patched;
  }
  return patched;
}

// Where the figures of a cross-table row begin, in the list's own pixels:
// the first inked column after the last run of blank columns at least
// `gap` wide (the blanks that pad the name field before its tab).
int FiguresStart(const QImage& image, const QRect& row, int gap) {
  const qreal ratio = image.devicePixelRatio();
  const int top = qRound(row.top() * ratio), bottom = qRound(row.bottom() * ratio);
  auto inked = [&](int x) {
    for (int y = top; y <= bottom; ++y)
      if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  int start = -1, blank = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (!inked(x)) {
      ++blank;
      continue;
    }
    if (blank >= gap * ratio || start < 0) start = x;
    blank = 0;
  }
  return qRound(start / ratio);
}

}  // namespace

class TestFileTexts : public QObject {
  Q_OBJECT

 private slots:
  void decodingShowsControlBytesAsBlanks_data();
  void decodingShowsControlBytesAsBlanks();
  void loneLeadByteKeepsTheCrossTableColumns();
  void carriageReturnInARaceNameKeepsTheResultsLines();
};

void TestFileTexts::decodingShowsControlBytesAsBlanks_data() {
  QTest::addColumn<QByteArray>("sjis");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << QByteArray("Ab \xB1\x82\xA0") << QString::fromUtf8("Ab ｱあ");
  QTest::newRow("lone lead byte at the end") << QByteArray("Ab\x81") << QString::fromUtf8("Ab\uFFFD");
  QTest::newRow("lone lead byte before a blank")
      << QByteArray("Ab\x83  x") << QString::fromUtf8("Ab\uFFFD  x");
  QTest::newRow("invalid pair: one each")
      << QByteArray("A\x85\x9F" "B") << QString::fromUtf8("A\uFFFD\uFFFDB");
  QTest::newRow("bytes that are never valid")
      << QByteArray("A\x80\xA0\xFD" "B") << QString::fromUtf8("A\uFFFD\uFFFD\uFFFDB");
  QTest::newRow("lead byte before a control byte")
      << QByteArray("A\x81\rB") << QString::fromUtf8("A\uFFFD B");
  QTest::newRow("carriage return and line feed alone")
      << QByteArray("A\rB\nC") << QStringLiteral("A B C");
  QTest::newRow("other control bytes")
      << QByteArray("A\x01\x1B\x1F\x7F" "B", 6) << QStringLiteral("A    B");
  QTest::newRow("NUL") << QByteArray("A\0B", 3) << QStringLiteral("A B");
  QTest::newRow("a tab is a blank; the program's line end stays")
      << QByteArray("A\tB\r\nC") << QStringLiteral("A B\r\nC");
}

void TestFileTexts::decodingShowsControlBytesAsBlanks() {
  QFETCH(QByteArray, sjis);
  QFETCH(QString, shown);
  QCOMPARE(FromSjis(sjis.toStdString(), SjisText::kFromFiles), shown);
  // The program's own texts keep their line ends.
  QCOMPARE(FromSjis(std::string("a\nb"), SjisText::kProgram), QStringLiteral("a\nb"));
}

void TestFileTexts::loneLeadByteKeepsTheCrossTableColumns() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  // "alpha" (2X3 in "mixed") holds two tabs, a lead byte without its
  // second byte and a carriage return.
  QCOMPARE(PatchFiles(fx.Path("data"), "alpha", "a\t\t\x81\r"), 1);
  QVERIFY(fx.Open(2, "mixed"));
  CCrossDlg dlg(fx.Doc(), nullptr);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  auto* list = dlg.Controls().Get<QListWidget>(res::dlg117::kCrossList);
  QCOMPARE(list->count(), 5);
  QVERIFY(list->item(0)->text().startsWith(QString::fromUtf8("A  \uFFFD      ")));
  QCOMPARE(list->item(0)->text().count(QLatin1Char('\t')), 1);
  const QImage image = list->viewport()->grab().toImage();
  const int gap = 3 * list->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 1;
  const int damaged = FiguresStart(image, list->visualItemRect(list->item(0)), gap);
  QVERIFY(damaged > 0);
  for (int row : {1, 2, 4})
    QCOMPARE(FiguresStart(image, list->visualItemRect(list->item(row)), gap), damaged);
}

void TestFileTexts::carriageReturnInARaceNameKeepsTheResultsLines() {
  CGuiFixture fx{TestDatabase::kCrosses};
  QVERIFY2(fx.IsValid(), fx.Error().c_str());
  QCOMPARE(PatchFiles(fx.Path("g1"), "Arima Kinen", "Arima\rKinen"), 1);
  QVERIFY(fx.Open(2, "mixed"));
  CResultsDlg dlg(fx.Pedigree().SubjectName(), fx.Doc(), nullptr);
  QVERIFY(dlg.HasRecord());
  auto* races = dlg.Controls().Get<QPlainTextEdit>(res::dlg119::kRaces);
  QCOMPARE(races->toPlainText(), QString::fromUtf8("Arima Kinen         ＧⅠ:  2500芝: 1着\n"
                                                   "Local Cup           地方:  1800  : 2失\n"));
  QCOMPARE(races->document()->blockCount(), 3);
  // The text the dialog holds keeps the file's bytes.
  QVERIFY(dlg.m_strRace.find("Arima\rKinen") != std::string::npos);
}

QTEST_MAIN(TestFileTexts)
#include "tst_filetexts.moc"
