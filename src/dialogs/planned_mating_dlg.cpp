/*
 * Joins two name searches and one shared kana keyboard into the choice of a stallion and a mare.
 * One flag follows the focus and decides which search the next key fills; the other remembers
 * which search the last key went to. A line chosen among the stallions moves the focus to the
 * mares' name, and one chosen among the mares runs accept, which turns both searches into record
 * positions.
 */
#include "dialogs/planned_mating_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QPushButton>

#include "database/pedigree_doc.h"
#include "dialogs/horse_lookup.h"
#include "platform/notifier.h"
#include "resources/dialog_120.h"
#include "resources/strings.h"
#include "shell/place_dialog.h"

namespace ids = res::dlg120;

CPlannedMatingDlg::CPlannedMatingDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  m_controls = res::BuildDialog(*this, res::Dialog120());
  m_pSire = new CHorseLookup(doc, m_controls.Get<QLineEdit>(ids::kSireName),
                             m_controls.Get<QListView>(ids::kSireList),
                             m_controls.Get<QLabel>(ids::kSireDetail), this);
  m_pSire->SetCategorySource([] { return int(zelkova::kStallion); });
  m_pDam = new CHorseLookup(doc, m_controls.Get<QLineEdit>(ids::kDamName),
                            m_controls.Get<QListView>(ids::kDamList),
                            m_controls.Get<QLabel>(ids::kDamDetail), this);
  m_pDam->SetCategorySource([] { return int(zelkova::kBroodmare); });
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &CPlannedMatingDlg::accept);
  connect(m_controls.Get<QPushButton>(2), &QPushButton::clicked, this, &QDialog::reject);
  // A line chosen in the stallions moves on to the mare; in the mares, it
  // is the pair's 配合.
  connect(m_pSire, &CHorseLookup::Chosen, this,
          [this] { m_controls.Get<QLineEdit>(ids::kDamName)->setFocus(); });
  connect(m_pDam, &CHorseLookup::Chosen, this, &CPlannedMatingDlg::accept);
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  // Focus that goes anywhere else, such as to the keyboard or a button, matches neither test, so
  // the flag keeps naming the search used last.
  m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == m_controls.Get<QWidget>(ids::kSireName) ||
        now == m_controls.Get<QWidget>(ids::kSireList))
      m_bDamSearch = false;
    if (now == m_controls.Get<QWidget>(ids::kDamName) ||
        now == m_controls.Get<QWidget>(ids::kDamList))
      m_bDamSearch = true;
  });
  CHorseLookup::ConnectKeyChoice(keyboard, this, [this] { OnKanaKey(); });
  // The conditions of these two calls are opposites: at any moment only the one for the edit that
  // got the last key's text holds. Before the first key that is the stallions'.
  CHorseLookup::ClearKeyWhenRetyped(keyboard, m_controls.Get<QLineEdit>(ids::kSireName),
                                    [this] { return !m_bKeyInDam; });
  CHorseLookup::ClearKeyWhenRetyped(keyboard, m_controls.Get<QLineEdit>(ids::kDamName),
                                    [this] { return m_bKeyInDam; });
  PlaceDialog(this);
  CHorseLookup::SetUpKeyboard(keyboard);
  m_controls.Get<QLineEdit>(ids::kSireName)->setFocus();
}

CPlannedMatingDlg::~CPlannedMatingDlg() {
  // The controls go before the dialog's widget does, and focus moves while
  // it destroys its children: the watch must not see that.
  disconnect(m_focusWatch);
}

void CPlannedMatingDlg::OnKanaKey() {
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  const int key = keyboard->currentRow();
  // A list can have a current row with nothing selected, so the row number alone does not prove
  // that a key is chosen.
  if (key < 0 || keyboard->selectedItems().isEmpty()) return;
  // Set before the text goes in, so that the conditions given to ClearKeyWhenRetyped already name
  // the right edit when it changes.
  m_bKeyInDam = m_bDamSearch;
  m_controls.Get<QLineEdit>(m_bDamSearch ? ids::kDamName : ids::kSireName)
      ->setText(CHorseLookup::KeyInput(key));
  // The key lists at once, as typed text does after its pause.
  (m_bDamSearch ? m_pDam : m_pSire)->LookUpTyped();
}

// A selected line wins over whatever is typed; the typed name is searched only when no line is
// selected.
uint32_t CPlannedMatingDlg::ChosenIn(CHorseLookup& lookup, zelkova::HorseCategory category) {
  const int row = lookup.SelectedRow();
  if (row >= 0) return lookup.Model().Position(row);
  const std::string typed = lookup.TypedName();
  // Only half-width capitals meet this test, since the first byte of a full-width letter lies
  // above 'Z'. Such input counts as no horse, without a search.
  if (typed.empty() || (typed[0] >= 'A' && typed[0] <= 'Z')) return 0;
  return lookup.FindExact(category, typed);
}

void CPlannedMatingDlg::accept() {
  m_nSirePos = ChosenIn(*m_pSire, zelkova::kStallion);
  // Without a stallion the mare is not looked up, and the message goes to the stallions first.
  // With a stallion at position 12 and no mare, the members stay 12 and 0 while the dialog remains
  // open, so they form a pair only after it was accepted.
  m_nDamPos = m_nSirePos == 0 ? 0 : ChosenIn(*m_pDam, zelkova::kBroodmare);
  if (m_nSirePos == 0 || m_nDamPos == 0) {
    // The line under the search that lacks its horse says so.
    const bool sire = m_nSirePos == 0;
    m_pDoc->Notifier().Beep();
    (sire ? m_pSire : m_pDam)->ShowFeedback(res::LoadString(sire ? res::kIdsChooseSire : res::kIdsChooseDam));
    m_controls.Get<QLineEdit>(sire ? ids::kSireName : ids::kDamName)->setFocus();
    return;
  }
  QDialog::accept();
}
