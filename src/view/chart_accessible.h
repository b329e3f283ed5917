// The chart for assistive technology: the view's accessibility interface
// has one child per ancestor box (index 1..LastIndex, in index order), each with
// the ancestor's name, its year as value, and whose sire or dam it is as
// description ("ｱｵｿﾞﾗの父"). The texts are read from the document at each
// request.
#pragma once

#include <QPoint>
#include <QRect>

namespace zelkova {
struct Pedigree;
}

// What the interface reads of a chart widget at each request. The chart
// view implements it; the interface knows the widget only through it.
class IAccessibleChart {
 public:
  // The pedigree the chart shows; null before the first one.
  virtual const zelkova::Pedigree* ShownPedigree() const = 0;
  // The ancestor (1..LastIndex) that the keyboard focus box marks.
  virtual int FocusIndex() const = 0;
  // The name box of ancestor `index` in the widget's coordinates, as the
  // chart is scrolled now.
  virtual QRect AncestorBox(int index) const = 0;
  // The ancestor under the widget's point `pos`; -1 for none.
  virtual int AncestorAt(QPoint pos) const = 0;

 protected:
  ~IAccessibleChart() = default;
};

// Installs, once per run, the factory that gives every widget that is an
// IAccessibleChart this interface. The view's constructor calls it.
void InstallChartAccessibility();
