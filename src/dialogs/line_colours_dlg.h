// 系統色の設定 (dialog 123): the line sires whose lines tint the chart, each
// with its colour. A stallion is added by the name search of the name
// dialog (typing lists the candidates; 追加, a double click or Return on a
// line adds it), with the next tint of the palette no line has yet; the
// palette gives the selected line another tint; 上へ, 下へ and 削除 order
// and shorten the list (the order of the legend). Opened on an empty
// list, it offers the starting list read from the database
// (SuggestLineSires), which OK keeps. OK closes it with the list; the
// caller keeps it.
#pragma once

#include <QDialog>
#include <vector>

#include "resources/dialog_template.h"
#include "settings/line_sires.h"

class CHorseLookup;

namespace zelkova {
class CPedigreeDoc;
}

class CLineColoursDlg : public QDialog {
  Q_OBJECT

 public:
  // How many lines the starting list offers.
  static constexpr size_t kStartingLines = 12;

  CLineColoursDlg(zelkova::CPedigreeDoc& doc, std::vector<zelkova::LineSire> sires,
                  QWidget* parent);
  ~CLineColoursDlg() override;

  // The list as it stands now.
  const std::vector<zelkova::LineSire>& Sires() const { return m_aSire; }
  // Whether the list is the starting list offered, as yet unchanged.
  bool OffersStartingList() const { return m_bStarting; }

  const res::BuiltDialog& Controls() const { return m_controls; }
  CHorseLookup& Lookup() { return *m_pLookup; }

 public slots:
  // 追加: the selected candidate, or the stallion whose whole name is
  // typed; a beep and a word under the list when there is none, when it
  // is listed already, or when the list is full.
  void OnAdd();
  void OnRemove();
  void OnMove(int by);
  // The palette's tint chosen for the selected line.
  void OnTint();

 private:
  void ShowSires(int select);
  void ShowNote();
  int SelectedLine() const;
  void Refuse(const QString& why);

  zelkova::CPedigreeDoc* m_pDoc;
  res::BuiltDialog m_controls;
  CHorseLookup* m_pLookup = nullptr;  // a child of the dialog
  std::vector<zelkova::LineSire> m_aSire;
  bool m_bStarting = false;
};
