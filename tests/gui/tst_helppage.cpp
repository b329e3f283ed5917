// The help page: its contents list numbers the chapters as their headings
// do; its table lists every command of every menu with its key and its
// prompt; it quotes the texts the dialogs show as they are.
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "app/help_window.h"
#include "resources/menu_table.h"
#include "resources/strings.h"

namespace {

QString HelpPage() {
  QFile file(FindHelpFile());
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A menu text as the help writes it: "印刷(&P)..." as "印刷(P)...".
QString Shown(const char* text) { return QString::fromUtf8(text).remove(QLatin1Char('&')); }

}  // namespace

class TestHelpPage : public QObject {
  Q_OBJECT

 private slots:
  void contentsNumbersMatchTheHeadings() {
    const QString page = HelpPage();
    QVERIFY2(!page.isEmpty(), qPrintable(FindHelpFile()));
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"contents\">"));
    const qsizetype end = page.indexOf(QStringLiteral("</ol>"), start);
    QVERIFY(start >= 0 && end > start);
    const QRegularExpression item(QStringLiteral("<li><a href=\"#([a-z]+)\">([^<]+)</a></li>"));
    int number = 0;
    for (QRegularExpressionMatchIterator it = item.globalMatch(page.mid(start, end - start));
         it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      ++number;
      const QRegularExpression heading(QStringLiteral("<h2 id=\"%1\">([^<]+)</h2>").arg(m.captured(1)));
      const QRegularExpressionMatch h = heading.match(page);
      QVERIFY2(h.hasMatch(), qPrintable(m.captured(1)));
      QCOMPARE(h.captured(1), QStringLiteral("%1. %2").arg(number).arg(m.captured(2)));
    }
    // Every chapter is in the list.
    const QRegularExpression chapters(QStringLiteral("<h2 id=\"[a-z]+\">\\d+\\. "));
    int headings = 0;
    for (QRegularExpressionMatchIterator it = chapters.globalMatch(page); it.hasNext(); it.next())
      ++headings;
    QCOMPARE(headings, number);
    QVERIFY(number >= 16);
  }

  // Each command in a row of the table: its menu text, its key (or an
  // empty cell) and its prompt; and each is described in a chapter.
  void everyCommandOfEveryMenuWithItsKey() {
    const QString page = HelpPage();
    QVERIFY(!page.isEmpty());
    // The items of each menu, for the rows its cell spans.
    QStringList menus;
    QList<int> items;
    for (const res::MenuEntry& entry : res::MainMenu()) {
      if (entry.kind == res::MenuEntry::kPopup) {
        menus << Shown(entry.text);
        items << 0;
      } else if (entry.kind == res::MenuEntry::kItem) {
        ++items.last();
      }
    }
    for (qsizetype m = 0; m < menus.size(); ++m) {
      const QString cell = QStringLiteral("<td rowspan=\"%1\">%2</td>").arg(items[m]).arg(menus[m]);
      QVERIFY2(page.contains(cell), qPrintable(cell));
    }
    for (const res::MenuEntry& entry : res::MainMenu()) {
      if (entry.kind != res::MenuEntry::kItem) continue;
      const res::CommandEntry* command = res::FindCommand(entry.id);
      QVERIFY(command);
      const QString row = QStringLiteral("<td>%1</td><td>%2</td><td>%3</td></tr>")
                              .arg(Shown(command->text), QString::fromLatin1(command->key),
                                   res::LoadString(command->id));
      QVERIFY2(page.contains(row), qPrintable(row));
      // Described in a chapter too, by its menu text.
      QVERIFY2(page.count(Shown(command->text)) >= 2, command->text);
    }
    QCOMPARE(menus.size(), 4);
  }

  // The texts of the dialogs, quoted as the program shows them.
  void quotesTheDialogsTexts_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("capital first") << res::kIdsLowerCaseFirst;
    QTest::newRow("no such horse") << res::kIdsNoSuchHorse;
    QTest::newRow("choose a candidate") << res::kIdsChooseCandidate;
    QTest::newRow("choose a stallion") << res::kIdsChooseSire;
    QTest::newRow("choose a mare") << res::kIdsChooseDam;
    QTest::newRow("similar names") << res::kIdsSimilarNames;
  }
  void quotesTheDialogsTexts() {
    QFETCH(int, id);
    const QString page = HelpPage();
    const QString quoted = QString::fromUtf8("「%1」").arg(res::LoadString(id));
    QVERIFY2(page.contains(quoted), qPrintable(quoted));
  }

  // The message box's own text appears only beside the line's, never in
  // place of it.
  void lowerCaseMessagesApart() {
    const QString page = HelpPage();
    const QString line = QString::fromUtf8("「英字は小文字で入力して下さい」");
    const QString box = QString::fromUtf8("「小文字で入力して下さい」");
    QVERIFY(page.contains(line));
    for (qsizetype at = page.indexOf(box); at >= 0; at = page.indexOf(box, at + 1)) {
      const QString around = page.mid(std::max<qsizetype>(0, at - 120), 240);
      QVERIFY2(around.contains(line), qPrintable(around));
    }
  }
};

QTEST_MAIN(TestHelpPage)
#include "tst_helppage.moc"
