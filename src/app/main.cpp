// ZELKOVA ゼルコバ血統ビューア: one document, one main frame, one view for
// the whole run. Destruction runs in reverse: the frame saves its placement
// (and takes the view with it), then the document writes its directories.
#include "app/main_frame.h"
#include "app/message_notifier.h"
#include "app/pedigree_app.h"
#include "database/pedigree_doc.h"
#include "platform/file_size_signal.h"
#include "dialogs/dialog_commands.h"
#include "view/pedigree_view.h"

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  CPedigreeApp app(argc, argv);
  CMessageNotifier notifier;
  zelkova::CPedigreeDoc doc(app.Profile(), notifier);
  CMainFrame frame(app.Profile());
  notifier.SetOwner(&frame);
  auto* view = new CPedigreeView(doc, app.Profile(), frame, &frame);
  RegisterDialogCommands(*view, doc);
  frame.SetView(view);
  // The program takes no arguments; the saved show state decides.
  frame.ActivateFrame(zelkova::kShowNormal);
  return app.exec();
}
