#include "dialogs/breeder_commands.h"

#include <QPointer>

#include "database/pedigree_doc.h"
#include "dialogs/horse_name_dlg.h"
#include "dialogs/planned_mating_dlg.h"
#include "view/pedigree_view.h"

namespace {

// A dialog that closed on a horse goes once the chart of that horse has
// been painted: its lists may be long, and taking them down is no work the
// user needs to wait for.
void DeleteAfterPaint(CPedigreeView* view, QDialog* dlg) {
  view->AfterNextPaint([dlg = QPointer<QDialog>(dlg)] { delete dlg.data(); });
}

}  // namespace

void RegisterBreederCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  QObject::disconnect(pView, &CPedigreeView::OpenPedigreeRequested, nullptr, nullptr);
  QObject::disconnect(pView, &CPedigreeView::PlannedMatingRequested, nullptr, nullptr);
  QObject::connect(pView, &CPedigreeView::OpenPedigreeRequested, pView, [pView, pDoc]() {
    auto* dlg = new CHorseNameDlg(*pDoc, pView);
    // The chart first: the category is written once it has been painted.
    CHorseNameDlg::SettingsWrite write;
    dlg->SetSettingsWriteTaker([&write](CHorseNameDlg::SettingsWrite w) { write = std::move(w); });
    if (dlg->exec() != QDialog::Accepted) {
      delete dlg;
      return;
    }
    pView->OpenChosen(zelkova::PedigreeSubject{dlg->m_nChosenCategory, dlg->m_nRecordPos});
    if (write) pView->AfterNextPaint(std::move(write));
    DeleteAfterPaint(pView, dlg);
  });
  QObject::connect(pView, &CPedigreeView::PlannedMatingRequested, pView, [pView, pDoc]() {
    auto* dlg = new CPlannedMatingDlg(*pDoc, pView);
    if (dlg->exec() != QDialog::Accepted) {
      delete dlg;
      return;
    }
    pView->OpenChosen(zelkova::PedigreeSubject::Planned(dlg->m_nSirePos, dlg->m_nDamPos));
    DeleteAfterPaint(pView, dlg);
  });
}
