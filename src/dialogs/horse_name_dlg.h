// The horse name dialog (template 101): the user types the beginning of a
// name or clicks a key of the kana keyboard, in one category, and picks the
// horse among the candidates that the document's lookup lists.
//
// Closed with OK it holds the chosen horse's record position and category.
// With "ﾃｷｽﾄﾌｧｲﾙに出力" ticked, OK hands the horse to the text-output hook
// instead and the dialog stays open.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "database/horse_category.h"
#include "resources/dialog_template.h"

class CHorseLookup;

namespace zelkova {
class CPedigreeDoc;
}

class CHorseNameDlg : public QDialog {
  Q_OBJECT

 public:
  // What OK runs when the text-output box is ticked: the dialog, the
  // document, the horse's line as the candidate list shows it (Shift-JIS,
  // with its leading blank), the category index and the record position.
  using TextOutHook = std::function<void(QWidget* parent, zelkova::CPedigreeDoc& doc,
                                         const std::string& name,
                                         zelkova::HorseCategory category, uint32_t pos)>;
  // Installed once by whoever provides the text output dialog; without a
  // hook, a ticked OK only beeps.
  static void SetTextOutHook(TextOutHook hook);

  // Reads "Code" of "Window Info." for the initial category.
  CHorseNameDlg(zelkova::CPedigreeDoc& doc, QWidget* parent);

  // Where the closing OK's write of "Code" goes: run at once, unless a
  // taker is given (the open command keeps it until the chart is painted).
  using SettingsWrite = std::function<void()>;
  void SetSettingsWriteTaker(std::function<void(SettingsWrite)> taker) {
    m_settingsWriteTaker = std::move(taker);
  }

  // Exchanges the members with the controls, in template order. Reading
  // (save = true) stops with false at an over-long name, after showing the
  // length message; the later members then keep their values.
  bool DoDataExchange(bool save);

  // The dialog's data, exchanged with the controls by DoDataExchange.
  uint32_t m_nRecordPos = 0;             // chosen record position; 0 = none
  zelkova::CPedigreeDoc* m_pDoc;         // not owned
  int m_nCandidate = -1;                 // selected candidate line; -1 = look up afresh
  zelkova::HorseCategory m_nChosenCategory = zelkova::kStallion;  // category of the closing OK
  std::string m_strName;                 // name box, Shift-JIS in stored form
  zelkova::HorseCategory m_nCategory = zelkova::kStallion;  // radio group index
  bool m_bTextOut = false;               // check box 118
  std::string m_strCandidate;            // text of the selected candidate line
  int16_t m_nKanaKey = -1;               // selected kana key; -1 = none

  // The built controls and the name search, for the tests.
  const res::BuiltDialog& Controls() const { return m_controls; }
  CHorseLookup& Lookup() { return *m_pLookup; }

  // The name box's text turned into the stored form: full-width kana become
  // half-width katakana, full-width Latin letters lower-case ASCII. ASCII
  // typed directly is kept as typed, and a full-width capital as the first
  // letter becomes its ASCII capital, so that both are refused alike.
  static std::string NormalizeTyped(const std::string& sjis);

 public slots:
  void accept() override;  // OK: the button, Enter, a double click, a kana key

 private:
  void OnKanaKey();
  // OK found no horse of the name typed: with candidates listed, the line
  // under the list asks for one to be chosen and the list takes the focus.
  void AskForCandidate();
  void OnCategoryClicked(int category);

  res::BuiltDialog m_controls;
  CHorseLookup* m_pLookup = nullptr;  // child of the dialog
  std::function<void(SettingsWrite)> m_settingsWriteTaker;
};
