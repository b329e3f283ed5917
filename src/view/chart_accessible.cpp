#include "view/chart_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "database/pedigree_doc.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/pedigree_view.h"

namespace {

// True when the view shows a chart with every ancestor in place.
bool HasChart(const CPedigreeView* view) {
  if (!view || !view->m_bPedigree) return false;
  const zelkova::PedigreeData& d = view->Doc().Pedigree();
  return d.m_aName.size() > chart::kLastIndex && d.m_aYear.size() > chart::kLastIndex;
}

// One ancestor box.
class CAncestorAccessible : public QAccessibleInterface {
 public:
  CAncestorAccessible(CPedigreeView* view, int index) : m_pView(view), m_nIndex(index) {}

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
    if (!HasChart(m_pView)) return QString();
    const zelkova::PedigreeData& d = m_pView->Doc().Pedigree();
    switch (t) {
      case QAccessible::Name: return FromSjis(d.m_aName[m_nIndex]);
      case QAccessible::Value:
        return QString::fromStdString(chart::YearText(d.m_aYear[m_nIndex])).trimmed();
      case QAccessible::Description:
        return FromSjis(d.m_aName[(m_nIndex - 1) / 2]) +
               QString::fromUtf8(zelkova::IsSire(m_nIndex) ? "の父" : "の母");
      default: return QString();
    }
  }

  QRect rect() const override {
    if (!m_pView) return QRect();
    const chart::Rect box =
        chart::ToDevice(chart::NameBox(m_nIndex), m_pView->width(), m_pView->height());
    return QRect(m_pView->mapToGlobal(QPoint(box.left, box.top)),
                 QSize(box.right - box.left, box.bottom - box.top));
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.focused = m_pView && m_pView->hasFocus() && m_pView->FocusIndex() == m_nIndex;
    s.invisible = !HasChart(m_pView);
    return s;
  }

 private:
  QPointer<CPedigreeView> m_pView;
  int m_nIndex;
};

// The view: its ancestors as children, made when first asked for and kept
// (registered with Qt's cache) while the view's interface lives.
class CChartAccessible : public QAccessibleWidget {
 public:
  explicit CChartAccessible(CPedigreeView* view)
      : QAccessibleWidget(view, QAccessible::Graphic), m_ids(chart::kLastIndex, 0) {}
  ~CChartAccessible() override {
    for (QAccessible::Id id : m_ids)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return HasChart(View()) ? chart::kLastIndex : 0; }

  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    if (!m_ids[i])
      m_ids[i] = QAccessible::registerAccessibleInterface(new CAncestorAccessible(View(), i + 1));
    return QAccessible::accessibleInterface(m_ids[i]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < static_cast<int>(m_ids.size()); ++i)
      if (m_ids[i] && QAccessible::accessibleInterface(m_ids[i]) == child) return i;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    CPedigreeView* view = View();
    if (!HasChart(view)) return nullptr;
    const QPoint p = view->mapFromGlobal(QPoint(x, y));
    const int index = chart::HitTestAncestor(p.x(), p.y(), view->width(), view->height());
    return index > 0 ? child(index - 1) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    CPedigreeView* view = View();
    return view && view->hasFocus() ? child(view->FocusIndex() - 1) : nullptr;
  }

 private:
  CPedigreeView* View() const { return static_cast<CPedigreeView*>(widget()); }
  mutable std::vector<QAccessible::Id> m_ids;
};

QAccessibleInterface* ChartFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("CPedigreeView") && object && object->isWidgetType())
    return new CChartAccessible(static_cast<CPedigreeView*>(object));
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
