// The cross table (template 117): the inbreeding crosses of the shown
// horse over five generations, and once on request over six.
//
// The dialog reads and rebuilds the document's pedigree; whenever it is not
// inside the six-generation listing the document holds the chart's
// five-generation pedigree and the history it had when the dialog opened.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "resources/dialog_template.h"

class CTabStopDelegate;

namespace zelkova {
class CPedigreeDoc;
}

class CCrossDlg : public QDialog {
  Q_OBJECT

 public:
  // Sets up the dialog at once: placed over the owner, the title set and
  // the five-generation list filled. `parent` is the window the dialog
  // belongs to (the main window); the document must hold a pedigree.
  CCrossDlg(zelkova::CPedigreeDoc& doc, QWidget* parent);

  // The title with control 134 (the only member exchanged).
  void DoDataExchange(bool save);

  // Button 135: relists the crosses over six generations, once, and
  // rebuilds the five-generation pedigree. Does nothing after a success;
  // after a failure to open the record files it can be tried again.
  void OnSixGenerations();

  std::string m_strTitle;       // control 134, Shift-JIS
  zelkova::CPedigreeDoc* m_pDoc;  // not owned
  int16_t m_nSixGen = 0;        // 1 once the six-generation listing was made

  const res::BuiltDialog& Controls() const { return m_controls; }
  // Draws the list's lines with the year column past the widest name.
  CTabStopDelegate* TabStops() const { return m_pTabs; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lists the crosses of the pedigree the document holds now, and its
  // inbreeding coefficient over the generations built on the line below.
  void FillList();

  res::BuiltDialog m_controls;
  CTabStopDelegate* m_pTabs = nullptr;  // owned by the dialog
};
