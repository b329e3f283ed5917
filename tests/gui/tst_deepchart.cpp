// The chart of six to nine generations: its geometry at any depth, the
// depth chosen and kept, the readable size below which it scrolls, every
// name of nine generations drawn in its box and never smaller than the
// dialogs' smallest font, scrolling by the wheel and the keyboard, the
// zoom keys, and the moves, Back, hover and context menu of a deep box.
#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "app/main_frame.h"
#include "resources/dialog_fonts.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_fonts.h"
#include "view/chart_geometry.h"
#include "view/chart_size.h"
#include "view/name_fit.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::Sjis;
using guitest::TestDatabase;
namespace keys = zelkova::keys;

Q_DECLARE_METATYPE(chart::Rect)

namespace {

const QSize kViewSize(900, 700);

// A shown view of the deep pedigree at `generations`, chosen as the
// settings' depth before the view was made.
struct Deep {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  bool Open(int generations, QSize size = kViewSize) {
    view = guitest::DeepView(fx, generations, size);
    if (!view) return false;
    view->show();
    return QTest::qWaitForWindowExposed(view.get()) && view->m_bPedigree == 1;
  }
  QScrollBar* Bar(Qt::Orientation orientation) const {
    for (QScrollBar* bar : view->findChildren<QScrollBar*>())
      if (bar->orientation() == orientation) return bar;
    return nullptr;
  }
  QString Name(int index) const { return FromSjis(fx.Pedigree().Name(size_t(index)), SjisText::kFromFiles); }
  // The dialogs' smallest font in the view's device pixels.
  qreal DialogPixels() const {
    return chart::PixelsOfPoints(res::SmallestDialogFont().pointSizeF(), view->logicalDpiY()) *
           view->devicePixelRatioF();
  }
};

// A pixel of text: black or the dark red of a repeated name, not the blue
// lines.
bool IsText(QRgb p) { return qRed(p) < 170 && qGreen(p) < 110 && qBlue(p) < 110; }

int TextPixels(const QImage& image, const QRect& box) {
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) n += IsText(image.pixel(x, y));
  return n;
}

// `r` of the view's pixels in the pixels of an image grabbed of it.
QRect OnImage(const QRect& r, qreal ratio) {
  return QRect(QPoint(qCeil(r.left() * ratio), qCeil(r.top() * ratio)),
               QPoint(qFloor((r.right() + 1) * ratio) - 1, qFloor((r.bottom() + 1) * ratio) - 1));
}

std::string Question(const QString& name) { return ToSjis(name + QString::fromUtf8(" にトピックを移動します。")); }

}  // namespace

class TestDeepChart : public QObject {
  Q_OBJECT

 private slots:
  // --- geometry ------------------------------------------------------------
  void spaceOfEachDepth() {
    for (int g = 5; g <= 9; ++g) {
      QCOMPARE(chart::ChartWidth(g), 400 * g);
      QCOMPARE(chart::ChartHeight(g), 64 << g);
      QCOMPARE(chart::LastIndex(g), (2 << g) - 2);
    }
    QCOMPARE(chart::HeldGenerations(4), 5);
    QCOMPARE(chart::HeldGenerations(12), 9);
  }

  void nameBoxesAtDepth_data() {
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("index");
    QTest::addColumn<chart::Rect>("box");
    QTest::newRow("sire of 9") << 9 << 1 << chart::Rect{10, 8160, 390, 8224};
    QTest::newRow("first of the ninth") << 9 << 511 << chart::Rect{3210, 0, 3590, 64};
    QTest::newRow("last of the ninth") << 9 << 1022 << chart::Rect{3210, 32704, 3590, 32768};
    QTest::newRow("fifth of 6") << 6 << 31 << chart::Rect{1610, 32, 1990, 96};
    QTest::newRow("sixth of 6 fills its band") << 6 << 126 << chart::Rect{2010, 4032, 2390, 4096};
  }
  void nameBoxesAtDepth() {
    QFETCH(int, generations);
    QFETCH(int, index);
    QFETCH(chart::Rect, box);
    QCOMPARE(chart::NameBox(index, generations), box);
  }

  void linesAtDepth() {
    const std::vector<chart::Line> lines = chart::Lines(9);
    // Levels 0 to 7: a vertical line each, 2^level horizontal lines.
    QCOMPARE(int(lines.size()), 8 + 255);
    QCOMPARE(lines[0], (chart::Line{{400, 0}, {400, 32768}, chart::Pen::kSolid}));
    QCOMPARE(lines[1], (chart::Line{{0, 16384}, {3600, 16384}, chart::Pen::kSolidThick}));
    QCOMPARE(lines.back(), (chart::Line{{2800, 32640}, {3600, 32640}, chart::Pen::kDashDotDot}));
    for (const chart::Line& line : lines) {
      // None along an edge, none between the pairs of the ninth generation.
      if (line.from.x == line.to.x) QVERIFY(line.from.x > 0 && line.from.x < 3600);
      if (line.from.y == line.to.y) QVERIFY(line.from.y % 128 == 0 && line.from.y % 32768 != 0);
    }
  }

  // Every box's centre and its band's corners hit its ancestor, at every
  // depth, on a chart of odd size.
  void hitTestAtEveryDepth() {
    const QSize size(1301, 11003);
    for (int g = 5; g <= 9; ++g) {
      for (int a = 1; a <= chart::LastIndex(g); ++a) {
        const chart::Rect box = chart::ToDevice(chart::NameBox(a, g), size.width(), size.height(), g);
        QCOMPARE(chart::HitTestAncestor((box.left + box.right) / 2, (box.top + box.bottom) / 2,
                                        size.width(), size.height(), g),
                 a);
        // The first and the last pixel whose column and row lie in the band.
        const chart::Rect band = chart::Band(zelkova::GenerationOfIndex(a) - 1, chart::BandOf(a), g);
        auto inside = [](int unit, int pixels, int units) {
          return int((static_cast<long long>(unit) * pixels + units - 1) / units);
        };
        const int left = inside(band.left, size.width(), chart::ChartWidth(g));
        const int top = inside(band.top, size.height(), chart::ChartHeight(g));
        const int right = inside(band.right, size.width(), chart::ChartWidth(g)) - 1;
        const int bottom = inside(band.bottom, size.height(), chart::ChartHeight(g)) - 1;
        QCOMPARE(chart::HitTestAncestor(left, top, size.width(), size.height(), g), a);
        QCOMPARE(chart::HitTestAncestor(right, bottom, size.width(), size.height(), g), a);
      }
    }
    QCOMPARE(chart::HitTestAncestor(1301, 11003, 1301, 11003, 9), 1022);  // the corner pixel
  }

  void focusStepsAtDepth() {
    QCOMPARE(chart::StepFocus(255, chart::Step::kRight, 9), 511);
    QCOMPARE(chart::StepFocus(511, chart::Step::kRight, 9), 511);
    QCOMPARE(chart::StepFocus(511, chart::Step::kLeft, 9), 255);
    QCOMPARE(chart::StepFocus(1022, chart::Step::kDown, 9), 1022);
    QCOMPARE(chart::StepFocus(62, chart::Step::kRight, 6), 125);
    QCOMPARE(chart::StepFocus(62, chart::Step::kRight, 5), 62);
  }

  // --- the depth chosen ----------------------------------------------------
  void depthChosenAndKept() {
    Deep d;
    QVERIFY(d.Open(5));
    QCOMPARE(d.view->Generations(), 5);
    QVERIFY(d.view->IsCommandChecked(cmd::kGenerations5));
    d.fx.Notifier().m_answers = {zelkova::IDYES};
    d.view->MoveToAncestor(2);
    const size_t history = d.fx.Doc().History().size();
    d.view->OnCommand(cmd::kGenerations5 + 2);
    QCOMPARE(d.view->Generations(), 7);
    QVERIFY(d.view->IsCommandChecked(cmd::kGenerations5 + 2));
    QVERIFY(!d.view->IsCommandChecked(cmd::kGenerations5));
    QCOMPARE(d.fx.Pedigree().m_nGenerations, 7);
    QCOMPARE(d.fx.Doc().History().size(), history);
    QCOMPARE(d.fx.Profile().GetProfileInt(keys::kEnviron, keys::kChartGenerations, 0), 7);
    // Back builds the chosen depth too.
    d.view->OnCommand(cmd::kBack);
    QCOMPARE(d.fx.Pedigree().m_nGenerations, 7);
    QCOMPARE(d.Name(0), QString("Deep"));
    // The next view starts at the depth kept; a value out of range is held.
    for (auto [kept, shown] : {std::pair{"7", 7}, {"12", 9}, {"0", 5}, {"six", 5}}) {
      d.fx.Profile().WriteProfileString(keys::kEnviron, keys::kChartGenerations, kept);
      CPedigreeView next(d.fx.Doc(), d.fx.Profile(), d.fx.Host());
      QCOMPARE(next.Generations(), shown);
    }
  }

  // --- readable at any size ------------------------------------------------
  void readableSizeKeepsNamesAtTheDialogFont() {
    Deep d;
    QVERIFY(d.Open(9));
    QVERIFY(d.view->ReadableChartSize(5).isEmpty());
    const qreal smallest = d.DialogPixels();
    QVERIFY(smallest > 8);
    for (int g = 6; g <= 9; ++g) {
      const QSize least = d.view->ReadableChartSize(g) * d.view->devicePixelRatioF();
      const chart::CNameFit fit(least, d.view.get(), d.view->m_strEngFont, d.view->m_strJpnFont, g);
      for (bool japanese : {false, true})
        for (bool bold : {false, true})
          QVERIFY2(fit.Faces().Face(japanese, bold).pixelSize * chart::kSmallestShare >= smallest,
                   qPrintable(QString("%1 generations: %2 < %3").arg(g)
                                  .arg(fit.Faces().Face(japanese, bold).pixelSize).arg(smallest)));
      // Not much larger than it needs: the lowest box within two pixels.
      QVERIFY(fit.BoxHeight() <= chart::ReadableBoxHeight(smallest, d.view->m_strEngFont,
                                                           d.view->m_strJpnFont, d.view.get()) + 2);
    }
  }

  // Nine generations in a window too small for them: the chart keeps its
  // readable size and scrolls; page by page, every name is drawn in its
  // box, none smaller than the dialogs' smallest font, a name too long for
  // its box cut and whole in its tooltip.
  void nineGenerationsScrollWithEveryNameInItsBox() {
    Deep d;
    QVERIFY(d.Open(9));
    CPedigreeView& view = *d.view;
    QCOMPARE(d.fx.Pedigree().m_nGenerations, 9);
    QCOMPARE(view.ChartSize(), view.ReadableChartSize(9).expandedTo(view.ChartViewport().size()));
    QScrollBar* across = d.Bar(Qt::Horizontal);
    QScrollBar* down = d.Bar(Qt::Vertical);
    QVERIFY(down && across && down->isVisible() && across->isVisible());
    // The chart opens on its subject: the middle line, the left edge.
    QCOMPARE(across->value(), 0);
    QVERIFY(qAbs(down->value() - (view.ChartSize().height() - view.ChartViewport().height()) / 2) <= 1);

    const qreal ratio = view.devicePixelRatioF();
    const qreal smallest = d.DialogPixels();
    const chart::CNameFit fit(view.ChartSize() * ratio, &view, view.m_strEngFont, view.m_strJpnFont, 9);
    const zelkova::Pedigree& p = d.fx.Pedigree();
    for (int a = 1; a <= 1022; ++a) {
      const chart::CNameFit::Placed placed = fit.Place(a, p.Name(size_t(a)), p.DupGroup(size_t(a)) != 0);
      const qreal size = chart::PixelsOfPoints(placed.text.font.pointSizeF(), view.logicalDpiY());
      QVERIFY2(size >= smallest - 0.01, qPrintable(QString("%1: %2").arg(a).arg(size)));
      if (placed.text.cut && p.DupGroup(size_t(a)) == 0)
        QVERIFY(view.NameTipText(a).startsWith(d.Name(a)));
    }
    QVERIFY(fit.Place(1021, p.Name(1021), false).text.cut);  // the 25-byte name

    std::vector<bool> seen(1023, false);
    for (int x : {across->minimum(), across->maximum()}) {
      across->setValue(x);
      // Pages that overlap by more than a box, so that every box lies
      // whole in one of them.
      const int step = down->pageStep() - 4 * view.ChartSize().height() / 512;
      for (int y = 0;; y += step) {
        down->setValue(std::min(y, down->maximum()));
        const QImage image = view.grab().toImage();
        if (qEnvironmentVariableIsSet("ZELKOVA_CHART_DUMP"))
          image.save(qEnvironmentVariable("ZELKOVA_CHART_DUMP") +
                     QString("/deep-%1-%2.png").arg(x).arg(y));
        const QRect shown = view.ChartViewport();
        for (int a = 1; a <= 1022; ++a) {
          const QRect box = view.AncestorBox(a);
          if (seen[size_t(a)] || !shown.contains(box)) continue;
          seen[size_t(a)] = true;
          QVERIFY2(TextPixels(image, OnImage(box, ratio)) > 0, qPrintable(d.Name(a)));
          QCOMPARE(view.AncestorAt(box.center()), a);
        }
        if (y >= down->maximum()) break;
      }
    }
    for (int a = 1; a <= 1022; ++a) QVERIFY2(seen[size_t(a)], qPrintable(QString::number(a)));
  }

  // A window large enough for the readable size: the chart fills it and
  // does not scroll; zooming in scrolls it.
  void largeWindowFilledThenZoomed() {
    Deep d;
    QVERIFY(d.fx.IsValid());
    const QSize least = [&] {
      CPedigreeView probe(d.fx.Doc(), d.fx.Profile(), d.fx.Host());
      return probe.ReadableChartSize(6);
    }();
    QVERIFY(d.Open(6, least + QSize(40, 40)));
    QCOMPARE(d.view->ChartSize(), least + QSize(40, 40));
    QVERIFY(d.Bar(Qt::Vertical)->isHidden() && d.Bar(Qt::Horizontal)->isHidden());
    d.view->OnCommand(cmd::kZoomIn);
    QCOMPARE(d.view->ZoomStep(), 1);
    QVERIFY(!d.Bar(Qt::Vertical)->isHidden());
    QVERIFY(qAbs(d.view->ChartSize().height() - qRound((least.height() + 40) * 1.25)) <= 1);
  }

  // --- scrolling and zooming -----------------------------------------------
  void wheelScrollsAndCtrlWheelZooms() {
    Deep d;
    QVERIFY(d.Open(9));
    QScrollBar* down = d.Bar(Qt::Vertical);
    QScrollBar* across = d.Bar(Qt::Horizontal);
    const int top = down->value();
    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers modifiers, QPoint at = QPoint(300, 300)) {
      QWheelEvent event(at, d.view->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(d.view.get(), &event);
    };
    wheel({0, -120}, Qt::NoModifier);
    QCOMPARE(down->value(), top + 3 * down->singleStep());
    wheel({0, 120}, Qt::NoModifier);
    QCOMPARE(down->value(), top);
    wheel({0, -120}, Qt::ShiftModifier);
    QCOMPARE(across->value(), 3 * across->singleStep());
    QCOMPARE(down->value(), top);
    // Ctrl+wheel: 1.25 times larger, the chart's point under the mouse
    // where it was.
    const QSize before = d.view->ChartSize();
    const QPoint at(300, 300);
    const int index = d.view->AncestorAt(at);
    const QPointF point = QPointF(at + d.view->ScrollOffset());
    wheel({0, 120}, Qt::ControlModifier, at);
    QCOMPARE(d.view->ZoomStep(), 1);
    QVERIFY(qAbs(d.view->ChartSize().height() - qRound(before.height() * 1.25)) <= 1);
    const QPointF after = QPointF(at + d.view->ScrollOffset());
    QVERIFY(qAbs(after.y() - point.y() * d.view->ChartSize().height() / before.height()) <= 1);
    QCOMPARE(d.view->AncestorAt(at), index);
    wheel({0, -120}, Qt::ControlModifier, at);
    QCOMPARE(d.view->ZoomStep(), 0);
    QCOMPARE(d.view->ChartSize(), before);
    wheel({0, -120}, Qt::ControlModifier, at);  // never below the fit
    QCOMPARE(d.view->ZoomStep(), 0);
  }

  // The zoom keys as the main window's commands.
  void zoomKeys() {
    Deep d;
    QVERIFY(d.fx.IsValid() && d.fx.UseDatabase(guitest::DeepHorses(9)));
    d.fx.Profile().WriteProfileInt(keys::kEnviron, keys::kChartGenerations, 8);
    CMainFrame frame(d.fx.Profile());
    auto* view = new CPedigreeView(d.fx.Doc(), d.fx.Profile(), frame, &frame);
    frame.SetView(view);
    frame.resize(1000, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!frame.IsCommandEnabled(cmd::kZoomIn));  // no chart yet
    view->OpenChosen({zelkova::kInTraining, d.fx.PositionOf(2, "deep")});
    QVERIFY(frame.IsCommandEnabled(cmd::kZoomIn));
    QVERIFY(!frame.IsCommandEnabled(cmd::kZoomOut));
    const QSize fit = view->ChartSize();
    QTest::keyClick(&frame, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->ZoomStep(), 2);
    QVERIFY(qAbs(view->ChartSize().width() - qRound(fit.width() * 1.5625)) <= 1);
    QTest::keyClick(&frame, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->ZoomStep(), 1);
    QTest::keyClick(&frame, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->ZoomStep(), 0);
    QCOMPARE(view->ChartSize(), fit);
    QVERIFY(!frame.Action(cmd::kZoomOut)->isEnabled());
    for (int k = 0; k < CPedigreeView::kMaxZoomSteps + 2; ++k)
      QTest::keyClick(&frame, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->ZoomStep(), CPedigreeView::kMaxZoomSteps);
    QVERIFY(!frame.Action(cmd::kZoomIn)->isEnabled());
    // The depth's menu items carry the check mark of the depth shown.
    QVERIFY(frame.Action(cmd::kGenerations5 + 3)->isChecked());
    frame.OnCommand(cmd::kGenerations9);
    QVERIFY(frame.Action(cmd::kGenerations9)->isChecked());
    QVERIFY(!frame.Action(cmd::kGenerations5 + 3)->isChecked());
    QCOMPARE(view->ZoomStep(), 0);
  }

  // The keyboard focus box stays in view as it moves down the ninth
  // generation and back up, and to the left.
  void focusBoxKeptInView() {
    Deep d;
    QVERIFY(d.Open(9, QSize(600, 400)));
    d.view->setFocus();
    for (int k = 0; k < 8; ++k) QTest::keyClick(d.view.get(), Qt::Key_Right);
    QCOMPARE(d.view->FocusIndex(), 511);
    auto inView = [&] {
      return d.view->ChartViewport().contains(d.view->AncestorBox(d.view->FocusIndex()));
    };
    QVERIFY(inView());
    for (int k = 0; k < 120; ++k) {
      QTest::keyClick(d.view.get(), Qt::Key_Down);
      QVERIFY2(inView(), qPrintable(QString::number(d.view->FocusIndex())));
    }
    QCOMPARE(d.view->FocusIndex(), 631);
    for (int k = 0; k < 8; ++k) {
      QTest::keyClick(d.view.get(), Qt::Key_Left);
      QVERIFY(inView());
    }
    QCOMPARE(d.view->FocusIndex(), 1);
  }

  // --- a deep box ----------------------------------------------------------
  // A double-click on the last generation's box far down the chart moves
  // to that horse; Back shows the deep horse again at nine generations.
  void moveAndBackFromADeepBox() {
    Deep d;
    QVERIFY(d.Open(9));
    QScrollBar* down = d.Bar(Qt::Vertical);
    QScrollBar* across = d.Bar(Qt::Horizontal);
    down->setValue(down->maximum());
    across->setValue(across->maximum());
    const QRect box = d.view->AncestorBox(1021);
    QVERIFY(d.view->ChartViewport().contains(box));
    const QString name = d.Name(1021);
    QCOMPARE(name, QString("Sadlers Wells Great North"));
    d.fx.Notifier().m_answers = {zelkova::IDYES};
    QTest::mouseDClick(d.view.get(), Qt::LeftButton, {}, box.center());
    QCOMPARE(d.fx.Notifier().m_aMessages.back().text, Question(name));
    QCOMPARE(d.Name(0), name);
    QCOMPARE(d.fx.Pedigree().m_nGenerations, 9);
    QCOMPARE(d.fx.Pedigree().m_nRootCategory, zelkova::kStallion);
    d.view->setFocus();
    QTest::keyClick(d.view.get(), Qt::Key_Backspace);
    QCOMPARE(d.Name(0), QString("Deep"));
    QCOMPARE(d.fx.Pedigree().m_nGenerations, 9);
    QCOMPARE(d.fx.Doc().History().size(), size_t(1));
    QVERIFY(d.view->IsCommandEnabled(cmd::kForward));
    // The keyboard's way: Right to the ninth generation, Return.
    for (int k = 0; k < 8; ++k) QTest::keyClick(d.view.get(), Qt::Key_Right);
    d.fx.Notifier().m_answers = {zelkova::IDYES};
    QTest::keyClick(d.view.get(), Qt::Key_Return);
    QCOMPARE(d.Name(0), QString("Twice Seen"));
    d.view->OnCommand(cmd::kBack);
    QCOMPARE(d.Name(0), QString("Deep"));
  }

  // Over one place of the ninth generation's cross, both places are
  // outlined and the tooltip gives its pattern and its exact share.
  void hoverOfEveryOccurrenceAtDepth() {
    Deep d;
    QVERIFY(d.Open(9));
    const auto [first, second] = guitest::TwiceSeenIndexes(9);
    const zelkova::Pedigree& p = d.fx.Pedigree();
    QVERIFY(p.DupGroup(size_t(first)) != 0);
    QCOMPARE(p.DupGroup(size_t(second)), p.DupGroup(size_t(first)));
    QScrollBar* down = d.Bar(Qt::Vertical);
    down->setValue(0);
    d.Bar(Qt::Horizontal)->setValue(d.Bar(Qt::Horizontal)->maximum());
    const QRect box = d.view->AncestorBox(first);
    QVERIFY(d.view->ChartViewport().contains(box));
    const QPoint over = box.center();
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(d.view->mapToGlobal(over)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(d.view.get(), &move);
    QCOMPARE(d.view->HoverGroup(), int(p.DupGroup(size_t(first))));
    QCOMPARE(d.view->CrossTipText(d.view->HoverGroup()),
             QString::fromUtf8("Twice Seen 1984  9X9  0.39%"));
    // The outline of the other place, a device pixel outside its box.
    down->setValue(d.view->AncestorBox(second).top() + down->value() - 100);
    const QImage image = d.view->grab().toImage();
    const QRect other = OnImage(d.view->AncestorBox(second), d.view->devicePixelRatioF());
    QCOMPARE(image.pixel(other.center().x(), other.top() - 1) | 0xFF000000, qRgb(255, 0, 255));
  }

  void contextMenuOfADeepBox() {
    Deep d;
    QVERIFY(d.Open(9));
    d.Bar(Qt::Vertical)->setValue(0);
    d.Bar(Qt::Horizontal)->setValue(d.Bar(Qt::Horizontal)->maximum());
    const QRect box = d.view->AncestorBox(512);
    QVERIFY(d.view->ChartViewport().contains(box));
    QStringList items;
    guitest::OnNextPopup([&items](QMenu* menu) {
      QVERIFY(menu);
      for (QAction* a : menu->actions()) items << a->text();
      guitest::ChooseMenuItem(menu, QString::fromUtf8("この馬へ移動(&M)"));
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, box.center(), d.view->mapToGlobal(box.center()));
    QApplication::sendEvent(d.view.get(), &event);
    QVERIFY(items.contains(QString::fromUtf8("この馬へ移動(&M)")));
    QCOMPARE(d.fx.Notifier().m_aMessages.back().text, Question(d.Name(512)));
  }

  // Assistive technology sees every box of nine generations, each where
  // the chart is scrolled to, with its whole name.
  void accessibleAtDepth() {
    Deep d;
    QVERIFY(d.Open(9));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(d.view.get());
    QVERIFY(chart);
    QCOMPARE(chart->childCount(), 1022);
    QAccessibleInterface* box = chart->child(1020);
    QCOMPARE(box->text(QAccessible::Name), QString("Sadlers Wells Great North"));
    QCOMPARE(box->rect().topLeft(), d.view->mapToGlobal(d.view->AncestorBox(1021).topLeft()));
    d.view->OnCommand(cmd::kGenerations5 + 1);
    QCOMPARE(chart->childCount(), 126);
    QVERIFY(box->state().invisible);
  }
};

QTEST_MAIN(TestDeepChart)
#include "tst_deepchart.moc"
