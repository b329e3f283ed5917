// The text output dialog (template 113): names the horse and, on OK,
// writes its pedigree of the set generation count to the pedigree text
// file. Its button 設定 opens the settings dialog (template 112).
//
// OK builds the horse's pedigree for the output alone: the document's
// pedigree and history are never changed.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "database/horse_category.h"
#include "database/pedigree_subject.h"
#include "resources/dialog_template.h"

namespace zelkova {
class CPedigreeDoc;
}

class CTextOutDlg : public QDialog {
  Q_OBJECT

 public:
  // `name` is the display name shown (Shift-JIS), `subject` the horse (or
  // the planned pair) to write; `parent` is the window the dialog belongs
  // to.
  CTextOutDlg(const std::string& name, zelkova::CPedigreeDoc& doc,
              const zelkova::PedigreeSubject& subject, QWidget* parent);
  // The horse at `pos` of `category`.
  CTextOutDlg(const std::string& name, zelkova::CPedigreeDoc& doc,
              zelkova::HorseCategory category, uint32_t pos, QWidget* parent)
      : CTextOutDlg(name, doc, zelkova::PedigreeSubject{category, pos}, parent) {}

  // The name with control 126.
  void DoDataExchange(bool save);

  std::string m_strName;          // control 126, Shift-JIS
  zelkova::CPedigreeDoc* m_pDoc;  // not owned
  zelkova::HorseCategory m_nCategory;  // category of the horse (a pair's: its stallion's)
  uint32_t m_nPos;                // its record position (a pair's: its stallion's)

  const res::BuiltDialog& Controls() const { return m_controls; }
  // The file the last OK wrote (a file-system path); empty before.
  const QString& WrittenFile() const { return m_strWrittenFile; }

 public slots:
  // The output; closes the dialog only when the file was written.
  void accept() override;

 private:
  void OnSettings();

  zelkova::PedigreeSubject m_subject;
  res::BuiltDialog m_controls;
  QString m_strWrittenFile;
};
