// The chart for assistive technology: the view's accessibility interface
// has one child per ancestor box (index 1..62, in index order), each with
// the ancestor's name, its year as value, and whose sire or dam it is as
// description ("ｱｵｿﾞﾗの父"). The texts are read from the document at each
// request.
#pragma once

namespace zelkova {
struct Pedigree;
}

// What the interface reads of a chart widget at each request. The chart
// view implements it; the interface knows the widget only through it.
class IAccessibleChart {
 public:
  // The pedigree the chart shows; null before the first one.
  virtual const zelkova::Pedigree* ShownPedigree() const = 0;
  // The ancestor (1..62) that the keyboard focus box marks.
  virtual int FocusIndex() const = 0;

 protected:
  ~IAccessibleChart() = default;
};

// Installs, once per run, the factory that gives every widget that is an
// IAccessibleChart this interface. The view's constructor calls it.
void InstallChartAccessibility();
