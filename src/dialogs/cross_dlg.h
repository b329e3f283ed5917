// The cross table (template 117): the inbreeding crosses of the shown
// horse over five generations, and once on request over six.
//
// The dialog lists the crosses of the chart's pedigree, and builds a
// pedigree of six generations of its own for the second listing: the
// document's pedigree and history are never changed.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "resources/dialog_template.h"

class CTabStopDelegate;

namespace zelkova {
class CPedigreeDoc;
struct Pedigree;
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

  // Button 135: relists the crosses over six generations, once. Does
  // nothing after a success; after a failure to open the record files it
  // can be tried again.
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
  // Lists the crosses of `pedigree` over the generations it holds, and its
  // inbreeding coefficient over them on the line below.
  void FillList(const zelkova::Pedigree& pedigree);

  res::BuiltDialog m_controls;
  CTabStopDelegate* m_pTabs = nullptr;  // owned by the dialog
};
