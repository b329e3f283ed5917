#include "app/pedigree_app.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPalette>
#include <QTranslator>

#include "resources/dialog_template.h"
#include "shell/font_setup.h"

// The icons live in the GUI library, a static one: its resources must be
// pulled in by name.
static void InitResources() { Q_INIT_RESOURCE(zelkova); }

CPedigreeApp::CPedigreeApp(int& argc, char** argv)
    : QApplication(argc, argv), m_profile(zelkova::DefaultProfilePath()) {
  InitResources();
  setApplicationName(QStringLiteral("zelkova"));
  setWindowIcon(res::LoadIcon(QStringLiteral(":/zelkova/zelkova.png")));
  RegisterFontSubstitutions();
  SetDialogColours();
  LoadQtTranslations();
}

bool CPedigreeApp::LoadQtTranslations() {
  // Qt's own texts (file dialogs, context menus, standard buttons) in
  // Japanese, like the rest of the program; the program's own texts are
  // not translated and stay as they are written.
  auto* translator = new QTranslator(qApp);
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

QPalette CPedigreeApp::DialogPalette() {
  QPalette palette = QApplication::palette();
  const QColor grey(192, 192, 192);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, grey);
    palette.setColor(group, QPalette::Button, grey);
  }
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, Qt::black);
    palette.setColor(group, QPalette::ButtonText, Qt::black);
    palette.setColor(group, QPalette::Text, Qt::black);
  }
  // Disabled texts in the classic grey, which stays readable on the grey.
  const QColor greyText(128, 128, 128);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, greyText);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyText);
  palette.setColor(QPalette::Disabled, QPalette::Text, greyText);
  return palette;
}

void CPedigreeApp::SetDialogColours() {
  // Class palettes reach the dialog and, by inheritance, the controls on it.
  const QPalette palette = DialogPalette();
  QApplication::setPalette(palette, "QDialog");
  QApplication::setPalette(palette, "QMessageBox");
}
