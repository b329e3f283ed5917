// The chart for assistive technology: the view's accessibility interface
// has one child per ancestor box (index 1..62, in index order), each with
// the ancestor's name, its year as value, and whose sire or dam it is as
// description ("ｱｵｿﾞﾗの父"). The texts are read from the document at each
// request.
#pragma once

// Installs, once per run, the factory that gives every CPedigreeView this
// interface. The view's constructor calls it.
void InstallChartAccessibility();
