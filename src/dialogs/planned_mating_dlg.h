// The planned mating dialog (template 120): a name search of the stallions
// and one of the broodmares, each with the name dialog's lookup (typing
// lists the candidates, a double click or Return on a line chooses it),
// and the kana keyboard: a key enters its text into the search that had
// the focus last (the stallions' at first) and lists its candidates at
// once, as typed text is listed after its pause.
// 配合 closes it with both horses chosen; the caller builds the pair.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "database/horse_category.h"
#include "resources/dialog_template.h"

class CHorseLookup;

namespace zelkova {
class CPedigreeDoc;
}

class CPlannedMatingDlg : public QDialog {
  Q_OBJECT

 public:
  CPlannedMatingDlg(zelkova::CPedigreeDoc& doc, QWidget* parent);
  ~CPlannedMatingDlg() override;

  uint32_t m_nSirePos = 0;  // the chosen stallion's record position; 0 = none
  uint32_t m_nDamPos = 0;   // the chosen mare's record position; 0 = none

  const res::BuiltDialog& Controls() const { return m_controls; }
  CHorseLookup& SireLookup() { return *m_pSire; }
  CHorseLookup& DamLookup() { return *m_pDam; }

 public slots:
  // 配合: each search gives its selected line, or the horse whose whole
  // name is typed (looked up now). Without both, a beep, the line under
  // the search that lacks its horse names what to choose, and the dialog
  // stays open with the focus on that search.
  void accept() override;

 private:
  // The horse of one search: its selected line's position, or the exact
  // match of its typed name; 0 when there is none.
  uint32_t ChosenIn(CHorseLookup& lookup, zelkova::HorseCategory category);
  void OnKanaKey();

  zelkova::CPedigreeDoc* m_pDoc;
  res::BuiltDialog m_controls;
  CHorseLookup* m_pSire = nullptr;  // children of the dialog
  CHorseLookup* m_pDam = nullptr;
  QMetaObject::Connection m_focusWatch;  // which search had the focus last
  bool m_bDamSearch = false;          // the mares' search had the focus last
  bool m_bKeyInDam = false;           // the last key's text went into the mares' search
};
