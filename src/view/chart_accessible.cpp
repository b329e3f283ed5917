/*
 * Answers assistive technology about the chart by asking the widget anew at each call.
 * ChartFactory gives a chart widget a CChartAccessible, which makes a CAncestorAccessible for a
 * box when it is first asked for and keeps its id. Both check the widget before they use the chart
 * pointer, since that pointer is only good while the widget lives. Children count from 0 and
 * ancestors from 1, so child i is ancestor i + 1.
 */
#include "view/chart_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "database/pedigree.h"
#include "database/pedigree_index.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/chart_render.h"

namespace {

// The pedigree the chart shows when it is drawn; else null.
const zelkova::Pedigree* ShownChart(const IAccessibleChart* chart) {
  const zelkova::Pedigree* d = chart ? chart->ShownPedigree() : nullptr;
  // A pedigree without generations counts as no chart, so callers get null for both.
  if (!d || ShownGenerations(*d) == 0) return nullptr;
  return d;
}

// The ancestor boxes of the chart shown: 0 when none is.
int BoxCount(const IAccessibleChart* chart) {
  const zelkova::Pedigree* d = ShownChart(chart);
  return d ? chart::LastIndex(ShownGenerations(*d)) : 0;
}

// One ancestor box.
class CAncestorAccessible : public QAccessibleInterface {
 public:
  CAncestorAccessible(QWidget* view, const IAccessibleChart* chart, int index)
      : m_pView(view), m_pChart(chart), m_nIndex(index) {}

  bool isValid() const override { return m_pView; }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(m_pView.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::StaticText; }

  QString text(QAccessible::Text t) const override {
    const zelkova::Pedigree* shown = ShownChart(Chart());
    // An interface can outlive its box: when the chart goes to fewer generations, indexes past the
    // new count answer with empty text.
    if (!shown || m_nIndex > BoxCount(Chart())) return QString();
    const zelkova::Pedigree& d = *shown;
    switch (t) {
      case QAccessible::Name: return FromSjis(d.Name(m_nIndex), SjisText::kFromFiles);
      case QAccessible::Value:
        return QString::fromStdString(chart::YearText(d.Year(m_nIndex))).trimmed();
      case QAccessible::Description:
        // Sire and dam of horse n stand at 2n + 1 and 2n + 2, so boxes 5 and 6 both come out at 2,
        // the horse they are the parents of.
        return FromSjis(d.Name((m_nIndex - 1) / 2), SjisText::kFromFiles) +
               QString::fromUtf8(zelkova::IsSire(m_nIndex) ? "の父" : "の母");
      default: return QString();
    }
  }

  QRect rect() const override {
    if (!m_pView) return QRect();
    const QRect box = m_pChart->AncestorBox(m_nIndex);
    return QRect(m_pView->mapToGlobal(box.topLeft()), box.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.focused = m_pView && m_pView->hasFocus() && m_pChart->FocusIndex() == m_nIndex;
    // With the widget gone the count is 0, so every box turns invisible.
    s.invisible = m_nIndex > BoxCount(Chart());
    return s;
  }

 private:
  // The chart while its widget lives.
  const IAccessibleChart* Chart() const { return m_pView ? m_pChart : nullptr; }

  // Turns null by itself when the widget is destroyed, which is what tells that m_pChart no longer
  // holds.
  QPointer<QWidget> m_pView;
  const IAccessibleChart* m_pChart;
  int m_nIndex;
};

// The view: its ancestors as children, made when first asked for and kept
// (registered with Qt's cache) while the view's interface lives.
class CChartAccessible : public QAccessibleWidget {
 public:
  CChartAccessible(QWidget* view, const IAccessibleChart* chart)
      : QAccessibleWidget(view, QAccessible::Graphic),
        m_pChart(chart),
        m_ids(chart::LastIndex(chart::kMostGenerations), 0) {}
  ~CChartAccessible() override {
    // Children are registered in Qt's cache by id, so they are freed through it; id 0 marks a box
    // never asked for.
    for (QAccessible::Id id : m_ids)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return BoxCount(Chart()); }

  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    if (!m_ids[i])
      m_ids[i] = QAccessible::registerAccessibleInterface(
          new CAncestorAccessible(widget(), m_pChart, i + 1));
    return QAccessible::accessibleInterface(m_ids[i]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < static_cast<int>(m_ids.size()); ++i)
      if (m_ids[i] && QAccessible::accessibleInterface(m_ids[i]) == child) return i;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    QWidget* view = widget();
    // Null as well when the widget is gone, so view is not used below in that case.
    if (!ShownChart(Chart())) return nullptr;
    const int index = m_pChart->AncestorAt(view->mapFromGlobal(QPoint(x, y)));
    return index > 0 ? child(index - 1) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    QWidget* view = widget();
    // child() checks the range, so a focus index of 0 becomes -1 and gives null.
    return view && view->hasFocus() ? child(m_pChart->FocusIndex() - 1) : nullptr;
  }

 private:
  const IAccessibleChart* Chart() const { return widget() ? m_pChart : nullptr; }

  const IAccessibleChart* m_pChart;
  mutable std::vector<QAccessible::Id> m_ids;
};

QAccessibleInterface* ChartFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // A null widget casts to null too, and a null answer lets Qt go on to its other factories.
  if (const auto* chart = dynamic_cast<const IAccessibleChart*>(widget))
    return new CChartAccessible(widget, chart);
  return nullptr;
}

}  // namespace

void InstallChartAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&ChartFactory);
    return true;
  }();
  (void)installed;
}
