// The application object: the dialogs' grey, the font substitutions, Qt's
// Japanese texts, the program icon and the settings file, for the whole run.
#pragma once

#include <QApplication>

#include "settings/profile.h"

class CPedigreeApp : public QApplication {
  Q_OBJECT

 public:
  // Uses the settings file at zelkova::DefaultProfilePath().
  CPedigreeApp(int& argc, char** argv);

  zelkova::CProfile& Profile() { return m_profile; }

  // Light grey (192, 192, 192) with black text, grey (128, 128, 128) when
  // disabled, for every dialog and message box; other windows keep the
  // desktop's colours.
  static void SetDialogColours();
  static QPalette DialogPalette();

  // Installs Qt's Japanese translations (qtbase_ja from Qt's translations
  // directory); false when they are not installed, and Qt stays English.
  static bool LoadQtTranslations();

 private:
  zelkova::CProfile m_profile;
};
