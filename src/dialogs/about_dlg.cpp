/*
 * Builds the about box from its dialog template, lets button 1 accept it as the default, and moves
 * it to the template's place, turned from dialog units into pixels with the base units that
 * BuildDialog returned.
 */
#include "dialogs/about_dlg.h"

#include <QPushButton>

#include "resources/about_dialog_template.h"
#include "shell/place_dialog.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const res::DialogTemplate& tmpl = res::AboutDialogTemplate();
  res::BuiltDialog built = res::BuildDialog(*this, tmpl);
  if (auto* ok = built.Get<QPushButton>(1)) {
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  // The template's place counts from the owner's client area.
  const QWidget* owner = parent ? parent->window() : nullptr;
  QPoint origin = OwnerClientRect(owner, this).topLeft();
  move(origin + QPoint(res::DuToPixelsX(tmpl.x, built.baseUnits),
                       res::DuToPixelsY(tmpl.y, built.baseUnits)));
}
