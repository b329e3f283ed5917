// The application shell: dialog placement and the Shift-JIS edge.
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>

#include "app/place_dialog.h"
#include "app/sjis.h"

class TestMainFrame : public QObject {
  Q_OBJECT

 private slots:
  void sjisRoundTrip_data();
  void sjisRoundTrip();
  void invalidSjisBecomesReplacement();
  void placeDialog_data();
  void placeDialog();
  void placeDialogWithoutOwnerUsesScreen();
};

void TestMainFrame::sjisRoundTrip_data() {
  QTest::addColumn<QByteArray>("sjis");
  QTest::addColumn<QString>("text");
  QTest::newRow("full-width") << QByteArray("\x83\x50\x83\x58\x83\x67\x83\x8C\x83\x8B")
                              << QStringLiteral("ケストレル");
  QTest::newRow("half-width kana") << QByteArray("\xCC\xA7\xB2\xD9(F)") << QStringLiteral("ﾌｧｲﾙ(F)");
  QTest::newRow("ascii") << QByteArray("Sunday Silence") << QStringLiteral("Sunday Silence");
  QTest::newRow("empty") << QByteArray() << QString();
}

void TestMainFrame::sjisRoundTrip() {
  QFETCH(QByteArray, sjis);
  QFETCH(QString, text);
  std::string bytes(sjis.constData(), size_t(sjis.size()));
  QCOMPARE(FromSjis(bytes), text);
  QCOMPARE(ToSjis(text), bytes);
}

void TestMainFrame::invalidSjisBecomesReplacement() {
  // A lead byte with nothing after it cannot be decoded.
  QString text = FromSjis(std::string("A\x83"));
  QVERIFY(text.startsWith(u'A'));
  QVERIFY(text.contains(QChar(0xFFFD)));
  QCOMPARE(ToSjis(QStringLiteral("A\u00E9\u30B1")), std::string("A?\x83\x50"));
}

void TestMainFrame::placeDialog_data() {
  QTest::addColumn<int>("dialogWidth");
  QTest::newRow("narrower") << 301;
  QTest::newRow("wider than owner") << 701;
}

void TestMainFrame::placeDialog() {
  QFETCH(int, dialogWidth);
  QMainWindow frame;
  frame.menuBar()->addMenu(QStringLiteral("File"));
  frame.setCentralWidget(new QWidget);
  frame.setGeometry(100, 80, 500, 400);
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));

  QDialog dialog(frame.centralWidget());
  dialog.resize(dialogWidth, 120);
  PlaceDialog(&dialog);

  QRect client = OwnerClientRect(&frame, &dialog);
  int menuHeight = frame.menuBar()->height();
  QCOMPARE(client.top(), frame.mapToGlobal(QPoint(0, menuHeight)).y());
  QCOMPARE(client.width(), 500);
  // Truncation towards zero: (500 - 701) / 2 is -100, not -101.
  QCOMPARE(dialog.pos().x(), client.left() + (500 - dialogWidth) / 2);
  QCOMPARE(dialog.pos().y(), client.top() + 30);
  if (dialogWidth > 500) QCOMPARE(dialog.pos().x(), client.left() - 100);
}

void TestMainFrame::placeDialogWithoutOwnerUsesScreen() {
  QDialog dialog;
  dialog.resize(200, 100);
  PlaceDialog(&dialog);
  QRect screen = dialog.screen()->geometry();
  QCOMPARE(dialog.pos(), QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + 30));
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
