// The name search of a dialog: a name box, a candidate list (a QListView
// over a CCandidateModel), an optional detail line and an optional kana
// keyboard, over the document's lookup. The dialog owns the widgets (built
// from its template) and decides what choosing a horse means; this class
// fills the list, refills it as the user types, describes the candidates
// and reports a candidate chosen by double-click or Return.
//
// Candidates as the user types: when the name text has changed and then
// stayed unchanged for kTypingPause ms, the list is refilled for the text
// and the category that the category source gives, as a lookup by OK would
// fill it, without any message; an empty text or a capital first letter
// empties it. Of the lookups started by typing that fail to open the files,
// only the first shows the wrong-directory message, until a lookup opens
// them again or Fill runs.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/candidate_model.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;

namespace zelkova {
class CPedigreeDoc;
}

class CHorseLookup : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTypingPause = 150;  // ms
  static constexpr int kKanaKeyCount = 72;

  // `detail` may be null. The widgets must outlive this object (make it
  // their dialog's child).
  CHorseLookup(zelkova::CPedigreeDoc& doc, QLineEdit* name, QListView* list, QLabel* detail,
               QObject* parent);

  // The category of a lookup started by typing; without one, 0. A negative
  // category (no button checked) empties the list instead.
  void SetCategorySource(std::function<int()> source) { m_categorySource = std::move(source); }

  // Empties the list and looks `text` up in `category` now; its messages
  // are shown. Returns the exact match's record position or 0.
  uint32_t Fill(int category, const std::string& text);
  // Empties the list and forgets a pending lookup started by typing.
  void Clear();
  // Forgets a pending lookup started by typing.
  void CancelTyped() { m_typing.stop(); }

  CCandidateModel& Model() { return m_model; }
  // The name box's text in stored form (zelkova::NormalizeTypedName), as a
  // lookup of what was typed takes it.
  std::string TypedName() const;
  // The selected line, or -1.
  int SelectedRow() const;
  // Selects `row` without the selection notification; -1 clears.
  void SelectQuietly(int row);
  // Year and parents of the listed horse at `pos` ("2010年  父 Sirius  母 ﾊﾅｺ"),
  // read now; empty when the record cannot be read.
  QString Describe(uint32_t pos);

  // The 72 keys of the kana keyboard in `keyboard`, 18 columns of 4 that
  // fill its inside; the text a key enters.
  static void SetUpKeyboard(QListWidget* keyboard);
  static QString KeyInput(int key);
  // Runs `choose` whenever the user chooses a key of `keyboard`: a new
  // selection, and also a press on the key already selected, so that the
  // key still replaces whatever was typed since. Each press chooses once.
  static void ConnectKeyChoice(QListWidget* keyboard, QObject* context,
                               std::function<void()> choose);

 signals:
  // The user selected a line (-1: none).
  void SelectionChanged(int row);
  // A line was double-clicked, or Return pressed on the focused line (it is
  // selected first).
  void Chosen();
  // A lookup started by typing filled the list for `category`.
  void TypedFill(int category);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnTypingPaused();
  void OnSelectionChanged();
  void ShowDetail(int row);

  zelkova::CPedigreeDoc& m_doc;
  QLineEdit* m_name;
  QListView* m_list;
  QLabel* m_detail;
  CCandidateModel m_model;
  QTimer m_typing;
  std::function<int()> m_categorySource;
  int m_nListedCategory = -1;      // category of the lines shown
  bool m_bQuiet = false;           // selection set by the program
  bool m_bTypedFailureShown = false;
};
