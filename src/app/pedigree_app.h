// The application object: the dialogs' grey, the font substitutions, the
// program icon and the settings file, for the whole run.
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

 private:
  zelkova::CProfile m_profile;
};
