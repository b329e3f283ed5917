// The text output dialog (template 113): names the horse and, on OK,
// writes its pedigree of the set generation count to the pedigree text
// file. Its button 設定 opens the settings dialog (template 112).
//
// OK builds the horse's pedigree for the output and then rebuilds the
// chart's five-generation pedigree, so that afterwards the document holds
// the pedigree and the history it had before, whether the output
// succeeded or not.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "database/horse_category.h"
#include "resources/dialog_template.h"

namespace zelkova {
class CPedigreeDoc;
}

class CTextOutDlg : public QDialog {
  Q_OBJECT

 public:
  // `name` is the display name shown (Shift-JIS), `category` and `pos`
  // the category and the record position of the horse to write; `parent`
  // is the window the dialog belongs to.
  CTextOutDlg(const std::string& name, zelkova::CPedigreeDoc& doc,
              zelkova::HorseCategory category, uint32_t pos, QWidget* parent);

  // The name with control 126.
  void DoDataExchange(bool save);

  std::string m_strName;          // control 126, Shift-JIS
  zelkova::CPedigreeDoc* m_pDoc;  // not owned
  zelkova::HorseCategory m_nCategory;  // category of the horse
  uint32_t m_nPos;                // its record position

  const res::BuiltDialog& Controls() const { return m_controls; }
  // The file the last OK wrote (a file-system path); empty before.
  const QString& WrittenFile() const { return m_strWrittenFile; }

 public slots:
  // The output; closes the dialog only when the file was written.
  void accept() override;

 private:
  void OnSettings();

  res::BuiltDialog m_controls;
  QString m_strWrittenFile;
};
