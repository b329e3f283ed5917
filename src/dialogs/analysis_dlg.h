// 血統分析 (template 124): the analysis of the shown horse's pedigree over a
// depth of 5 to 12 generations chosen in the dialog: the repeated ancestors
// sorted by their exact share, each with its S/D form and the mark of a
// cross that one parent's pedigree holds whole (父内包, 母内包); the
// coefficient of inbreeding and the one with the ancestors' own
// inbreeding; and per generation the ancestors known and the ancestor
// loss. Every header and figure explains itself in its tooltip.
//
// The dialog reads the chart's pedigree when it holds the depth chosen and
// builds one of its own otherwise: the document's pedigree and history are
// never changed. It is modal, made and dropped by the command, resizable
// (the lists take the room) and kept within its screen.
#pragma once

#include <QDialog>

#include "resources/dialog_template.h"

class QStandardItemModel;
class QTreeView;

namespace zelkova {
class CPedigreeDoc;
struct Pedigree;
}  // namespace zelkova

class CAnalysisDlg : public QDialog {
  Q_OBJECT

 public:
  // The depth the dialog opens with.
  static constexpr int kFirstGenerations = 9;

  // Sets up the dialog at once: placed over the owner, the analysis of
  // kFirstGenerations shown. `parent` is the window the dialog belongs to;
  // the document must hold a pedigree.
  CAnalysisDlg(zelkova::CPedigreeDoc& doc, QWidget* parent);

  // Shows the analysis over `generations` (held to 5..12) and selects it
  // in the chooser. False, with the analysis shown before and its depth
  // kept, when the record files cannot be opened (the message shown).
  bool ShowGenerations(int generations);
  // The generations shown; 0 before any.
  int Generations() const { return m_nGenerations; }

  const res::BuiltDialog& Controls() const { return m_controls; }
  QTreeView* Crosses() const;
  QTreeView* GenerationCounts() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fill(const zelkova::Pedigree& pedigree, int generations);
  void SelectDepth(int generations);

  res::BuiltDialog m_controls;
  zelkova::CPedigreeDoc* m_pDoc;                 // not owned
  QStandardItemModel* m_pCrosses = nullptr;      // owned by the dialog
  QStandardItemModel* m_pGenerations = nullptr;  // owned by the dialog
  int m_nGenerations = 0;
};
