// The directory settings dialog (template 114): the four directories of
// the document, typed or imported from a PATH.DEF file. OK refuses a
// directory that does not exist or cannot be read, naming it, and keeps
// the dialog open; else it hands the four to the document, which writes
// them to the settings file at once. Cancel drops them. The fields show a
// long path cut in its middle while they do not have the focus, and the
// whole path as their tooltip.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "resources/dialog_template.h"

namespace zelkova {
class CPedigreeDoc;
}

class CPathDlg : public QDialog {
  Q_OBJECT

 public:
  // Chooses the PATH.DEF file to import: an existing file's path, or an
  // empty string when the user cancels. The default shows the open-file
  // dialog with the one filter "PATH.DEF ﾌｧｲﾙ", matching PATH.DEF in any
  // letter case, in the current directory; tests put their own chooser in
  // its place.
  using FileChooser = QString (*)(QWidget* parent);
  static FileChooser s_pChooseFile;
  static QString ChoosePathDefFile(QWidget* parent);

  // Chooses a folder for one of the four fields, starting at `start` (the
  // field's text): the chosen folder, or an empty string when the user
  // cancels. The default is the system's folder chooser; tests put their
  // own in its place.
  using FolderChooser = QString (*)(QWidget* parent, const QString& start);
  static FolderChooser s_pChooseFolder;
  static QString ChooseFolder(QWidget* parent, const QString& start);

  // Copies the document's four directories; `parent` is the window the
  // dialog belongs to.
  CPathDlg(zelkova::CPedigreeDoc& doc, QWidget* parent);

  // Edits 130, 129, 131 and 132 with the data, text-output, race-record and
  // graded-race directories, in this order; the first two are checked to
  // at most 255 bytes (the settings file keeps values up to 259). Taking the values (save = true) stops with
  // false at the first over-long one, which gets the focus; the later
  // members keep their values.
  bool DoDataExchange(bool save);

  // Button 141: reads the chosen PATH.DEF into the members and the edit
  // boxes. A file that cannot be read, has fewer than five lines or a line
  // shorter than its prefix changes nothing and is reported.
  void OnImport();

  // A "..." button: puts the folder chosen from the edit `editId`'s text
  // into that edit; a cancelled choice leaves it alone.
  void OnChooseFolder(int editId);

  std::string m_strDataDir;       // Shift-JIS
  std::string m_strTxtDir;
  std::string m_strSeisekiDir;
  std::string m_strG1Dir;
  zelkova::CPedigreeDoc* m_pDoc;  // not owned

  const res::BuiltDialog& Controls() const { return m_controls; }

 public slots:
  // Copies the four directories into the document, and so into the
  // settings file, when both length checks pass and every directory
  // given exists and can be read.
  void accept() override;

 private:
  // Each field that is not empty names a directory that exists and can be
  // read; else its message, the focus on that field, and false.
  bool CheckDirectories();

  res::BuiltDialog m_controls;
};
