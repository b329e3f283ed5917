// The family dialogs, in the look of the cross table: a framed title line,
// the horses in columns that sort by a click on a column's header (生年 at
// first), a count line and OK. CFamilyListDlg (template 121) lists the
// offspring or the siblings of a horse; CFemaleFamilyDlg (template 122)
// shows as a tree the female family of the horse's dam, grand-dam or third
// dam, chosen by its radio buttons.
//
// A double-click or Return on a line chooses its horse and closes the
// dialog (Accepted, with Chosen() set); OK, Escape and the close button
// close it without a choice. The dialogs open no file themselves: the list
// dialog is given its list, the female family dialog a reader of a mare's
// family. Both are modal, made and dropped by the command that shows them;
// once one goes, the memory of its list is handed back to the system
// (ReleaseFreedMemorySoon, shell/freed_memory_soon.h).
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/family.h"
#include "database/pedigree_subject.h"
#include "dialogs/family_model.h"
#include "resources/dialog_template.h"

class QTreeView;

class CFamilyDlg : public QDialog {
  Q_OBJECT

 public:
  ~CFamilyDlg() override;
  const res::BuiltDialog& Controls() const { return m_controls; }
  // The list or the tree, over Lines().
  QTreeView* Horses() const;
  CFamilyModel* Lines() const { return m_pLines; }
  // The horse of the line chosen; none until a line is chosen.
  const std::optional<zelkova::PedigreeSubject>& Chosen() const { return m_chosen; }

 protected:
  // Builds `tmpl`, placed over the owner; `parent` is the window the
  // dialog belongs to.
  CFamilyDlg(const res::DialogTemplate& tmpl, QWidget* parent);

  // After Lines() are filled: sorted as the header shows (生年 at first),
  // the branches open, the columns fitted (FitColumns), the first line
  // current.
  void FinishLines();
  // Every column but 馬名 as wide as its texts, 馬名 the rest of the list's
  // width: no horizontal scroll bar while the columns fit, the longest
  // names cut with "…" where the list is narrower. Again whenever the
  // list's size changes.
  void FitColumns();
  void SetTexts(const QString& title, const QString& count, const QString& note);

  void paintEvent(QPaintEvent* event) override;
  // Return or Enter on the list chooses the current line.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(const QModelIndex& index);

  res::BuiltDialog m_controls;
  CFamilyModel* m_pLines = nullptr;  // owned by the dialog
  std::vector<int> m_aContentWidth;  // each column's width for its texts
  bool m_bFirstLines = true;
  std::optional<zelkova::PedigreeSubject> m_chosen;
};

// 産駒一覧 and 兄弟: the horses of the list in the core's order, year by year.
class CFamilyListDlg : public CFamilyDlg {
  Q_OBJECT

 public:
  // The offspring of list.parent: their dams beside a stallion's, their
  // sires beside a mare's.
  CFamilyListDlg(const zelkova::OffspringList& list, QWidget* parent);
  // The siblings of list.horse, the full ones marked.
  CFamilyListDlg(const zelkova::SiblingList& list, QWidget* parent);

 private:
  void Fill(const std::vector<zelkova::FamilyHorse>& horses, const FamilyColumns& columns);
};

// The mares of a horse's female line: its dam, grand-dam and third dam.
// An empty name marks a mare the records do not know.
struct FemaleLine {
  zelkova::FamilyParent mares[3];
};

class CFemaleFamilyDlg : public CFamilyDlg {
  Q_OBJECT

 public:
  // Reads the family of `mare` (a broodmare record). A status other than
  // kOk leaves the dialog as it is; the reader has told the user why.
  using Reader = std::function<zelkova::FemaleFamily(const zelkova::FamilyParent& mare)>;

  // The female line of the horse `name` of `year` (display name), whose
  // lines in the tree are bold. Shows nothing until ShowFamilyOf.
  CFemaleFamilyDlg(const std::string& name, uint16_t year, const FemaleLine& line, Reader read,
                   QWidget* parent);

  // Shows the family of mare `generation` (0 the dam, 1 the grand-dam, 2
  // the third dam), her line at the top, and checks her radio button.
  // False, with the dialog unchanged, for an unknown mare or a failed read.
  bool ShowFamilyOf(int generation);
  // The generation shown; -1 before the first.
  int Generation() const { return m_nGeneration; }

 private:
  int AddLine(int parent, const zelkova::FamilyHorse& horse);
  void AddNodes(int parent, const std::vector<zelkova::FamilyNode>& nodes);
  void CheckRadio(int generation);

  std::string m_strName;
  uint16_t m_nYear;
  FemaleLine m_line;
  Reader m_read;
  int m_nGeneration = -1;
};
