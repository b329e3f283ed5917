// The name search of a dialog: a name box, a candidate list (a QListView
// over a CCandidateModel), an optional line under the list and an optional
// kana keyboard, over the document's lookup. The dialog owns the widgets
// (built from its template) and decides what choosing a horse means; this
// class fills the list, refills it as the user types, describes the
// candidates and reports a candidate chosen by double-click or Return.
//
// Candidates as the user types: when the name text has changed and then
// stayed unchanged for kTypingPause ms, the text is looked up in the
// category that the category source gives, on a thread of the pool, with
// files of its own (LookUpTypedName): every name that begins with the text,
// the exact one first, or when none does, the similar names under a
// heading. The window goes on meanwhile; each change of the text asks the
// lookup under way to stop and forgets it, so that only the lookup of the
// newest text is ever shown, and a fill (Fill, Clear) forgets it too. An
// empty text or a capital first letter empties the list after the pause. Of the
// lookups started by typing that fail to open the files, only the first
// shows the wrong-directory message, until a lookup opens them again or
// Fill runs.
//
// When the search goes (with its dialog), the memory its lists used is
// handed back to the system kReleaseDelay ms later (ReleaseFreedMemorySoon,
// shell/freed_memory_soon.h), so that a long list leaves the viewer's own
// memory as it found it.
//
// The line under the list describes the selected candidate (year and
// parents); with none selected it says what the list lacks: that a capital
// was typed first (as soon as it is), or that a lookup found no horse and
// nothing like the text.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "database/typed_lookup.h"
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
  // The columns of a multi-column candidate list when its names are short.
  static constexpr int kCandidateColumns = 2;

  // What a lookup started by typing runs, on a thread of the pool:
  // zelkova::LookUpTypedName unless replaced (SetTypedLookup).
  using TypedLookupFunction = std::function<zelkova::LookupResult(
      const zelkova::TypedLookup&, zelkova::ICandidateSink&, std::stop_token)>;

  // `detail` may be null. The widgets must outlive this object (make it
  // their dialog's child).
  CHorseLookup(zelkova::CPedigreeDoc& doc, QLineEdit* name, QListView* list, QLabel* detail,
               QObject* parent);
  // A lookup still under way is asked to stop; its result goes nowhere.
  ~CHorseLookup() override;

  // The category of a lookup started by typing; without one, 0. A negative
  // category (no button checked) empties the list instead.
  void SetCategorySource(std::function<int()> source) { m_categorySource = std::move(source); }
  // Replaces the lookup run for typed text (a test's slower reader).
  void SetTypedLookup(TypedLookupFunction lookup) { m_typedLookup = std::move(lookup); }

  // Empties the list and looks `text` up in `category` now with the
  // document's FindHorse; its messages are shown. Returns the exact
  // match's record position or 0. When it lists no name that begins with
  // the text and reports nothing, the similar names are looked up as for
  // typed text and follow the lines it listed.
  uint32_t Fill(int category, const std::string& text);
  // The record position of the horse named exactly `text` in `category`,
  // or 0, looked up now with FindHorse (its messages shown). A list that
  // shows the lines of that text stays as it is, the line of the horse
  // found selected; else the list is filled as by Fill.
  uint32_t FindExact(int category, const std::string& text);
  // Empties the list and forgets a lookup started by typing.
  void Clear();
  // Forgets a lookup started by typing, pending or under way.
  void CancelTyped();
  // Looks the name box's text up as typed text at once, without the pause.
  void LookUpTyped();
  // True while a lookup started by typing waits for its pause or runs.
  bool TypedPending() const { return m_typing.isActive() || m_bTypedRunning; }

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
  // What the line under the list says while no candidate is selected,
  // until the text changes or a list is shown; empty clears it.
  void ShowFeedback(const QString& text);
  QString Feedback() const { return m_strFeedback; }

  // The 72 keys of the kana keyboard in `keyboard`, 18 columns of 4 that
  // fill its inside; the text a key enters.
  static void SetUpKeyboard(QListWidget* keyboard);
  static QString KeyInput(int key);
  // Runs `choose` whenever the user chooses a key of `keyboard`: a new
  // selection, and also a press on the key already selected, so that the
  // key still replaces whatever was typed since. Each press chooses once.
  static void ConnectKeyChoice(QListWidget* keyboard, QObject* context,
                               std::function<void()> choose);
  // Clears the selected key of `keyboard` (quietly) as soon as the text of
  // `name` is no longer the text the key entered there; `filled` says
  // whether the key's text went into `name` last.
  static void ClearKeyWhenRetyped(QListWidget* keyboard, QLineEdit* name,
                                  std::function<bool()> filled);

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
  struct CShared;
  struct CTypedResult;
  void OnTextChanged();
  void OnTypingPaused();
  // Looks `text` up as typed text; its lines follow the lines `shown`.
  void StartTyped(int category, const std::string& text, CCandidateModel::CLines shown = {});
  void ForgetTyped();
  void OnTypedDone(uint64_t generation, int category, const std::shared_ptr<CTypedResult>& done);
  void ShowLines(CCandidateModel::CLines lines);
  void FitColumns();
  const CCandidateModel::CharWidths& Widths();
  void OnSelectionChanged();
  void ShowDetail(int row);

  zelkova::CPedigreeDoc& m_doc;
  QLineEdit* m_name;
  QListView* m_list;
  QLabel* m_detail;
  CCandidateModel m_model;
  QTimer m_typing;
  std::function<int()> m_categorySource;
  TypedLookupFunction m_typedLookup;
  std::shared_ptr<CShared> m_shared;  // with the lookups under way
  std::stop_source m_stop;            // of the newest lookup started by typing
  uint64_t m_nGeneration = 0;         // counts the lookups started and forgotten
  bool m_bTypedRunning = false;
  std::unique_ptr<CCandidateModel::CharWidths> m_widths;  // of the list's font, once needed
  QString m_strFeedback;
  int m_nListedCategory = -1;      // category of the lines shown
  std::string m_strListedText;     // the text they were looked up for
  std::string m_strTypedText;      // the text of the newest lookup started by typing
  bool m_bQuiet = false;           // selection set by the program
  bool m_bTypedFailureShown = false;
};
