// Names in the chart as the window draws them, at device pixel ratios 1
// and 2: never past their boxes and a pixel clear of the boxes' edges, a
// long name smaller and then ended in "…" with the whole name in its
// tooltip and accessible name, kana and Latin names of one column equally
// tall, and the subject's label in the faces of the names.
#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtTest>

#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_geometry.h"
#include "view/name_fit.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::Sjis;
using guitest::TestDatabase;

namespace {

// Text: black or the dark red of a repeated name; neither the bands nor the
// blue lines.
bool IsText(QRgb p) { return qRed(p) < 170 && qGreen(p) < 110 && qBlue(p) < 110; }

// The view rendered at `ratio` device pixels per pixel of `size`.
QImage Rendered(const CPedigreeView& view, QSize size, qreal ratio) {
  QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::green);
  QPainter painter(&image);
  view.Render(painter, size);
  painter.end();
  image.setDevicePixelRatio(1);
  return image;
}

QRect DeviceBox(int a, QSize image) {
  const chart::Rect r = chart::ToDevice(chart::NameBox(a), image.width(), image.height());
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The rows of `box` that hold text.
std::pair<int, int> InkRows(const QImage& image, const QRect& box) {
  int top = -1, bottom = -1;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (top < 0) top = y;
        bottom = y;
      }
  return {top, bottom};
}

// A name of 28 bytes, the longest there is, and one a little too long for
// a box of generation 4 at the test's size.
const char kLongest[] = "Blandford Great Ardent VIII";
const char kSlightlyLong[] = "Machiavellian Mon Ami";

struct Shown {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  bool Open() {
    if (!fx.Open(2, "ｱｵｿﾞﾗ")) return false;
    view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
    view->m_bPedigree = 1;
    return true;
  }
  void Name(int index, const char* utf8) { zelkova::testing::EditShown(fx.Doc()).m_aAncestor[size_t(index)].m_strName = Sjis(utf8); }
};

}  // namespace

class TestNameFit : public QObject {
  Q_OBJECT

 private slots:
  void namesStayInTheirBoxes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 2.0}) {
      QTest::addRow("740x620 at %g", ratio) << QSize(740, 620) << ratio;
      QTest::addRow("500x439 at %g", ratio) << QSize(500, 439) << ratio;
    }
  }
  // No text on a box's edge rows and columns (where the hover outline's
  // neighbours are), none between a box and its column's edge.
  void namesStayInTheirBoxes() {
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    Shown s;
    QVERIFY(s.Open());
    for (int a : {3, 7, 15, 31, 46}) s.Name(a, kLongest);
    s.Name(20, "ﾊﾟﾗﾀﾞｲｽﾄﾞﾘｰﾑﾎﾞｰﾄﾞ");
    s.Name(12, "未登録の青葉鳳凰");
    const QImage image = Rendered(*s.view, size, ratio);
    for (int a = 1; a <= chart::kLastIndex; ++a) {
      const QRect box = DeviceBox(a, image.size());
      const int edge =
          chart::ToDeviceX(chart::kColumnWidth * zelkova::GenerationOfIndex(a), image.width());
      auto clear = [&](int x, int y) {
        return !image.valid(x, y) || !IsText(image.pixel(x, y));
      };
      for (int x = box.left(); x <= box.right(); ++x)
        for (int y : {box.top(), box.bottom()})
          QVERIFY2(clear(x, y), qPrintable(QStringLiteral("%1 at %2,%3").arg(a).arg(x).arg(y)));
      for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x : {box.left(), box.right()})
          QVERIFY2(clear(x, y), qPrintable(QStringLiteral("%1 at %2,%3").arg(a).arg(x).arg(y)));
        for (int x = box.right() + 1; x < edge - 1; ++x)
          QVERIFY2(clear(x, y), qPrintable(QStringLiteral("%1 past at %2,%3").arg(a).arg(x).arg(y)));
      }
      QVERIFY2(InkRows(image, box).first >= 0, qPrintable(QString::number(a)));
    }
  }

  // The longest name in a narrow window: smaller, then cut with "…"; the
  // whole name in the tooltip and the accessible name. A name a little too
  // long: smaller only, still whole. A name that fits: as it is, and no
  // tooltip.
  void longNamesCutAndWholeInTheirTips() {
    Shown s;
    QVERIFY(s.Open());
    s.Name(15, kLongest);
    zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[15].m_nYear = 1975;
    s.Name(16, kSlightlyLong);
    zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[16].m_nYear = 0;
    s.Name(17, "Vega");
    for (int a : {15, 16, 17}) zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[size_t(a)].m_nDupGroup = 0;  // no cross tips
    const auto& d = s.fx.Pedigree();
    auto fitFor = [&](QSize size) {
      s.view->resize(size);
      const QSize pixels = (QSizeF(size) * s.view->devicePixelRatioF()).toSize();
      return chart::CNameFit(pixels, s.view.get(), s.view->m_strEngFont, s.view->m_strJpnFont);
    };
    const chart::CNameFit wide = fitFor(QSize(740, 620));
    const QFont face = wide.Faces().Face(false, false).font;
    const chart::CNameFit::Placed slight = wide.Place(16, d.Name(16), false);
    const chart::CNameFit::Placed plain = wide.Place(17, d.Name(17), false);
    QVERIFY(slight.text.cut);
    QCOMPARE(slight.text.text, QString::fromUtf8(kSlightlyLong));
    const qreal share = slight.text.font.pointSizeF() / face.pointSizeF();
    QVERIFY2(share > chart::kSmallestShare && share < 1, qPrintable(QString::number(share)));
    QVERIFY(!plain.text.cut);
    QCOMPARE(plain.text.font, face);
    QCOMPARE(s.view->NameTipText(16), QString::fromUtf8(kSlightlyLong));
    QCOMPARE(s.view->NameTipText(17), QString());

    const chart::CNameFit narrow = fitFor(QSize(560, 620));
    const chart::CNameFit::Placed longest = narrow.Place(15, d.Name(15), false);
    QVERIFY(longest.text.cut);
    QVERIFY2(longest.text.text.endsWith(QChar(0x2026)), qPrintable(longest.text.text));
    QVERIFY(QString::fromUtf8(kLongest).startsWith(longest.text.text.chopped(1)));
    QCOMPARE(longest.text.font.pointSizeF() / narrow.Faces().Face(false, false).font.pointSizeF(),
             chart::kSmallestShare);
    QCOMPARE(s.view->NameTipText(15), QString::fromUtf8(kLongest) + QStringLiteral(" 1975"));
    // Over the box, the tooltip shows it.
    s.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.view.get()));
    const chart::Rect r = chart::ToDevice(chart::NameBox(15), s.view->width(), s.view->height());
    const QPoint over((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(s.view->mapToGlobal(over)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(s.view.get(), &move);
    QCOMPARE(QToolTip::text(), QString::fromUtf8(kLongest) + QStringLiteral(" 1975"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(s.view.get());
    QVERIFY(chart);
    QCOMPARE(chart->child(15 - 1)->text(QAccessible::Name), QString::fromUtf8(kLongest));
    QToolTip::hideText();
  }

  void capHeightsMatchInAColumn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 2.0}) {
      QTest::addRow("740x620 at %g", ratio) << QSize(740, 620) << ratio;
      QTest::addRow("1000x900 at %g", ratio) << QSize(1000, 900) << ratio;
    }
  }
  // "HEXEN" (capitals on the baseline) and "ｴｴｴ" (the kana whose flat top
  // and foot mark its height, as H does a capital's) in one column stand
  // equally tall, within a device pixel, in every column and in bold too.
  void capHeightsMatchInAColumn() {
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    Shown s;
    QVERIFY(s.Open());
    for (int first : {1, 3, 7, 15, 31}) {
      s.Name(first, "HEXEN");
      s.Name(first + 1, "ｴｴｴ");
    }
    for (int bold : {0, 1}) {
      for (int a = 1; a <= chart::kLastIndex; ++a) zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[size_t(a)].m_nDupGroup = bold;
      const QImage image = Rendered(*s.view, size, ratio);
      for (int first : {1, 3, 7, 15, 31}) {
        const auto latin = InkRows(image, DeviceBox(first, image.size()));
        const auto kana = InkRows(image, DeviceBox(first + 1, image.size()));
        const int latinHeight = latin.second - latin.first + 1;
        const int kanaHeight = kana.second - kana.first + 1;
        QVERIFY2(qAbs(latinHeight - kanaHeight) <= 1,
                 qPrintable(QStringLiteral("column of %1, bold %2: %3 and %4")
                                .arg(first)
                                .arg(bold)
                                .arg(latinHeight)
                                .arg(kanaHeight)));
        QVERIFY(latinHeight >= image.height() / 200);
      }
    }
  }

  // The subject's label: a Latin name in the Latin face and a kana name in
  // the Japanese face, at the sizes of the names in the chart; a planned
  // foal's "父名×母名" in both, each part in the face of its kind.
  void subjectLabelInTheNamesFaces() {
    Shown s;
    QVERIFY(s.Open());
    const QSize size(1000, 900);
    auto label = [&](const char* subject) {
      s.Name(0, subject);
      zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[0].m_nYear = 0;
      const QImage image = Rendered(*s.view, size, 1);
      const QPoint at(chart::ToDeviceX(chart::kSubjectTextOrigin.x, size.width()),
                      chart::ToDeviceY(chart::kSubjectTextOrigin.y, size.height()));
      // Up to the box's right border: the first black pixel on a row of
      // the box below the text.
      const int below = chart::ToDeviceY(1060, size.height());
      int border = at.x();
      while (border < size.width() / 5 && qGray(image.pixel(border, below)) > 64) ++border;
      return image.copy(QRect(at, QSize(border - at.x(), DeviceBox(1, size).height())));
    };
    auto inBox = [&](const char* name, int index) {
      s.Name(index, name);
      zelkova::testing::EditShown(s.fx.Doc()).m_aAncestor[size_t(index)].m_nDupGroup = 0;
      const QImage image = Rendered(*s.view, size, 1);
      return image.copy(DeviceBox(index, size));
    };
    // The ink's height and width of a text of one face is the same in the
    // label as in a box.
    auto extent = [](const QImage& image) {
      QRect ink;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
      return ink.size();
    };
    for (const char* name : {"Sirius", "ｱｵｿﾞﾗ"}) {
      const QSize a = extent(label(name)), b = extent(inBox(name, 1));
      QVERIFY2(qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1,
               qPrintable(QStringLiteral("%1: %2x%3 %4x%5")
                              .arg(QString::fromUtf8(name))
                              .arg(a.width())
                              .arg(a.height())
                              .arg(b.width())
                              .arg(b.height())));
    }
    // "Sirius×ﾊﾅｺ": its Latin part as wide as "Sirius" alone in a box.
    const QImage planned = label("Sirius×ﾊﾅｺ");
    const QImage sirius = label("Sirius");
    const int siriusRight = extent(sirius).width();
    QCOMPARE(planned.copy(0, 0, siriusRight, planned.height()),
             sirius.copy(0, 0, siriusRight, sirius.height()));
  }
};

QTEST_MAIN(TestNameFit)
#include "tst_namefit.moc"
