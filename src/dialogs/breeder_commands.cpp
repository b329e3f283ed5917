#include "dialogs/breeder_commands.h"

#include "database/pedigree_doc.h"
#include "dialogs/horse_name_dlg.h"
#include "dialogs/planned_mating_dlg.h"
#include "view/pedigree_view.h"

void RegisterBreederCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  QObject::disconnect(pView, &CPedigreeView::OpenPedigreeRequested, nullptr, nullptr);
  QObject::disconnect(pView, &CPedigreeView::PlannedMatingRequested, nullptr, nullptr);
  QObject::connect(pView, &CPedigreeView::OpenPedigreeRequested, pView, [pView, pDoc]() {
    CHorseNameDlg dlg(*pDoc, pView);
    // The chart first: the category is written once it has been painted.
    CHorseNameDlg::SettingsWrite write;
    dlg.SetSettingsWriteTaker([&write](CHorseNameDlg::SettingsWrite w) { write = std::move(w); });
    const bool chosen = dlg.exec() == QDialog::Accepted;
    if (write) pView->AfterNextPaint(std::move(write));
    if (chosen) pView->OpenChosen(zelkova::PedigreeSubject{dlg.m_nChosenCategory, dlg.m_nRecordPos});
  });
  QObject::connect(pView, &CPedigreeView::PlannedMatingRequested, pView, [pView, pDoc]() {
    CPlannedMatingDlg dlg(*pDoc, pView);
    if (dlg.exec() != QDialog::Accepted) return;
    pView->OpenChosen(zelkova::PedigreeSubject::Planned(dlg.m_nSirePos, dlg.m_nDamPos));
  });
}
