/*
 * Connects the chart commands to their dialogs by giving the view one handler per command id. The
 * handlers capture plain pointers to the view and the document, so both must live as long as a
 * command can arrive. What is shown is asked for when the command runs, not when it is registered.
 * The name dialog's hook is set on the class itself and takes its document from the call; it holds
 * the view through a QPointer, which turns null when the view is destroyed.
 */
#include "dialogs/dialog_commands.h"

#include <QPointer>

#include "database/pedigree_doc.h"
#include "dialogs/analysis_dlg.h"
#include "dialogs/cross_dlg.h"
#include "dialogs/dialog_exchange.h"
#include "dialogs/horse_name_dlg.h"
#include "dialogs/line_colours_dlg.h"
#include "dialogs/path_dlg.h"
#include "dialogs/results_dlg.h"
#include "dialogs/text_out_dlg.h"
#include "resources/strings.h"
#include "shell/command_ids.h"
#include "view/pedigree_view.h"

namespace {

// Runs the text output dialog; the file it writes is named in the status
// bar of `view`, while there is one.
void RunTextOut(CTextOutDlg& dlg, CPedigreeView* view) {
  // `view` may be null when the hook calls after the view has gone; the dialog still runs then,
  // only without the status message.
  if (dlg.exec() == QDialog::Accepted && !dlg.WrittenFile().isEmpty() && view)
    view->ShowMessage(res::LoadString(res::kIdsTextWritten).arg(dlg.WrittenFile()));
}

}  // namespace

void RegisterDialogCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc) {
  CPedigreeView* pView = &view;
  zelkova::CPedigreeDoc* pDoc = &doc;
  view.SetDialogHandler(cmd::kTextOut, [pView, pDoc]() {
    const std::optional<zelkova::PedigreeSubject> shown = pDoc->ShownSubject();
    // Without a shown horse the command ends silently, before `shown` is dereferenced below.
    if (!shown) return;
    CTextOutDlg dlg(pDoc->Shown().SubjectName(), *pDoc, *shown, dlgx::OwnerWindow(pView));
    RunTextOut(dlg, pView);
  });
  view.SetDialogHandler(cmd::kCrossTable, [pView, pDoc]() {
    CCrossDlg dlg(*pDoc, dlgx::OwnerWindow(pView));
    dlg.exec();
  });
  view.SetDialogHandler(cmd::kPedigreeAnalysis, [pView, pDoc]() {
    CAnalysisDlg dlg(*pDoc, dlgx::OwnerWindow(pView));
    dlg.exec();
  });
  view.SetDialogHandler(cmd::kDirectories, [pView, pDoc]() {
    CPathDlg dlg(*pDoc, pView);
    dlg.exec();
  });
  view.SetDialogHandler(cmd::kLineColours, [pView, pDoc]() {
    CLineColoursDlg dlg(*pDoc, pView->LineSires(), dlgx::OwnerWindow(pView));
    // The view takes the sires only after an accepted dialog; closed otherwise, it keeps those it
    // had.
    if (dlg.exec() == QDialog::Accepted) pView->SetLineSires(dlg.Sires());
  });
  view.SetDialogHandler(cmd::kResults, [pView, pDoc]() {
    CResultsDlg dlg(pDoc->Shown().SubjectName(), *pDoc, dlgx::OwnerWindow(pView));
    dlg.exec();
  });
  // The name dialog stays open behind the text output dialog.
  // The hook outlives the view that set it.
  CHorseNameDlg::SetTextOutHook(
      [view = QPointer<CPedigreeView>(pView)](QWidget* parent, zelkova::CPedigreeDoc& hookDoc,
                                              const std::string& name,
                                              zelkova::HorseCategory category, uint32_t pos) {
        CTextOutDlg dlg(name, hookDoc, category, pos, dlgx::OwnerWindow(parent));
        RunTextOut(dlg, view.data());
      });
}
