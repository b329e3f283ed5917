#include "app/viewer.h"

#include "app/pedigree_app.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/dialog_commands.h"
#include "view/chart_share.h"
#include "view/pedigree_view.h"

CViewer::CViewer(CPedigreeApp& app)
    : m_doc(app.Profile(), m_notifier),
      m_frame(app.Profile()),
      m_pView(new CPedigreeView(m_doc, app.Profile(), m_frame, &m_frame)) {
  m_notifier.SetOwner(&m_frame);
  RegisterDialogCommands(*m_pView, m_doc);
  RegisterBreederCommands(*m_pView, m_doc);
  RegisterShareCommands(*m_pView, m_doc);
  m_frame.SetView(m_pView);
}
