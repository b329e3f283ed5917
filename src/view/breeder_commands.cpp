// The chart's commands of planned matings, Forward and the recent horses.
#include <QMenu>
#include <QMouseEvent>

#include "database/pedigree_doc.h"
#include "dialogs/planned_mating_dlg.h"
#include "platform/notifier.h"
#include "resources/strings.h"
#include "settings/recent_horses.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "view/pedigree_view.h"
#include "view/view_host.h"

void CPedigreeView::OnForward() {
  // When there is nothing to go forward to, the view is not redrawn.
  if (m_doc.GoForward()) Refresh();
}

// The last step after a subject has been opened in the document: it is remembered first, then the
// view switches to the pedigree and redraws. Call it only once OpenSubject has succeeded.
void CPedigreeView::ShowOpened(const zelkova::PedigreeSubject& subject) {
  m_doc.RememberSubject(subject);
  m_bPedigree = 1;
  Refresh();
}

void CPedigreeView::OnPlannedMating() {
  CPlannedMatingDlg dlg(m_doc, this);
  if (dlg.exec() != QDialog::Accepted) return;
  const zelkova::PedigreeSubject pair =
      zelkova::PedigreeSubject::Planned(dlg.m_nSirePos, dlg.m_nDamPos);
  // A pair that fails to open returns here, before ShowOpened, so it is neither remembered nor
  // shown.
  if (!m_doc.OpenSubject(pair)) return;
  ShowOpened(pair);
}

void CPedigreeView::OnRecentHorses() {
  // This local list stays unchanged while the menu is open, so the index stored in each action
  // still finds its horse afterwards.
  const std::vector<zelkova::RecentHorse> horses = zelkova::ReadRecentHorses(m_doc.Profile());
  if (horses.empty()) {
    // Resource texts are QStrings, while the notifier takes Shift-JIS bytes, hence the conversion.
    zelkova::ProgramMessageBox(m_doc.Notifier(), ToSjis(res::LoadString(res::kIdsRecentEmpty)),
                               zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
    return;
  }
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("recent-horses"));
  for (size_t k = 0; k < horses.size(); ++k) {
    // "&1" to "&9", then "1&0": the number is the access key.
    const QString number = k < 9 ? QStringLiteral("&%1").arg(k + 1) : QStringLiteral("1&0");
    menu.addAction(number + QLatin1Char(' ') + FromSjis(zelkova::RecentHorseText(horses[k])))
        ->setData(int(k));
  }
  // The menu opens at the middle of the view, wherever the mouse is; exec returns null when it is
  // dismissed.
  const QAction* chosen = menu.exec(mapToGlobal(rect().center()));
  if (!chosen) return;
  const zelkova::RecentHorse& horse = horses[size_t(chosen->data().toInt())];
  switch (m_doc.OpenRecentHorse(horse)) {
    case zelkova::CPedigreeDoc::RecentResult::kOpened:
      m_bPedigree = 1;
      Refresh();
      break;
    // The chart on screen stays as it is; the host is told only after the user has closed the
    // message.
    case zelkova::CPedigreeDoc::RecentResult::kStale:
      zelkova::ProgramMessageBox(
          m_doc.Notifier(),
          ToSjis(res::LoadString(res::kIdsRecentStale).arg(FromSjis(zelkova::RecentHorseText(horse)))),
          zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
      m_host.CommandStateChanged();
      break;
    case zelkova::CPedigreeDoc::RecentResult::kFailed:
      break;  // the wrong-directory message has been shown
  }
}

// The mouse's side buttons go through OnCommand, so they take the same path as the Back and
// Forward commands.
void CPedigreeView::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::BackButton: OnCommand(cmd::kBack); break;
    case Qt::ForwardButton: OnCommand(cmd::kForward); break;
    default: QWidget::mousePressEvent(event); break;
  }
}
