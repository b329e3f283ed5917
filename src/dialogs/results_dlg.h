// The results dialog (template 119): the race record of the shown horse,
// laid out by CResultsData as fixed-width Shift-JIS texts in four disabled
// multi-line edit boxes.
//
// Without a race record the dialog shows "成績情報はありません" while it is
// set up and exec() then returns at once: the dialog never appears.
#pragma once

#include <QDialog>
#include <QFont>
#include <string>

#include "records/results_text.h"
#include "resources/dialog_template.h"

namespace zelkova {
class CPedigreeDoc;
}

// A font like `requested` in which every single-byte character has one
// width and every double-byte character exactly twice that, so that
// columns counted in bytes line up. `requested` itself when it already is
// such a font (the start-up substitution of the dialogs' "System"),
// otherwise the first installed Japanese fixed-pitch face that is, a
// gothic one before a mincho one.
QFont FixedPitchFont(const QFont& requested);
// Whether `font` lays out Shift-JIS columns: "W", "i" and "1" equally wide
// and "通" and "Ｇ" twice as wide.
bool IsByteColumnFont(const QFont& font);

class CResultsDlg : public QDialog {
  Q_OBJECT

 public:
  // Reads the race record of the document's subject (whose display name
  // is `name`, Shift-JIS) and its graded races, fills the boxes and places
  // the dialog over `parent`, the window it belongs to.
  CResultsDlg(const std::string& name, zelkova::CPedigreeDoc& doc, QWidget* parent);

  // The four texts towards the boxes 142, 211, 212 and 213 (they are
  // disabled, so nothing comes back).
  void DoDataExchange(bool save);

  // Runs the dialog, or answers Accepted at once when there is no record.
  int exec() override;

  // False when no race record was found.
  bool HasRecord() const { return m_bHasRecord; }

  zelkova::CPedigreeDoc* m_pDoc;  // not owned
  std::string m_strHorseName;
  zelkova::CResultsData m_results;  // figures, graded-race lists and texts
  std::string m_strTitle;   // box 142
  std::string m_strRace;    // box 211
  std::string m_strCareer;  // box 212
  std::string m_strAge;     // box 213

  const res::BuiltDialog& Controls() const { return m_controls; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  res::BuiltDialog m_controls;
  bool m_bHasRecord = false;
};
