// The viewer assembled as its program assembles it (application, document,
// main frame, view, every command), run until it has done one thing, then
// its peak resident memory printed in KiB:
//   viewer_peak idle   the main window shown, one second of idling;
//   viewer_peak list   the same, then the name dialog of the open command,
//                      "s" typed in the broodmare category and the list
//                      filled as the user types and painted; then the
//                      dialog cancelled.
// Each also prints its resident memory, private (RssAnon, Private_Dirty)
// and file-backed (RssFile): idle at its end, list with the list shown and
// again after the dialog has gone.
// The data directory comes from the settings file, as in the viewer.
#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sys/resource.h>

#include "app/main_frame.h"
#include "app/pedigree_app.h"
#include "app/viewer.h"
#include "database/horse_category.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/horse_name_dlg.h"
#include "resources/name_dialog_template.h"
#include "shell/command_ids.h"
#include "view/pedigree_view.h"

namespace {

constexpr int kIdleMs = 1000;
constexpr int kListLimitMs = 30000;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Prints the lines of `path` that begin with one of `keys`.
void PrintLines(const char* path, std::initializer_list<const char*> keys) {
  std::FILE* file = std::fopen(path, "r");
  if (!file) return;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    for (const char* key : keys) {
      if (std::strncmp(line, key, std::strlen(key)) == 0) std::fputs(line, stdout);
    }
  }
  std::fclose(file);
}

// The resident memory now: private (anonymous, and the private dirty
// pages of every mapping) and file-backed (mapped files, the program's own
// code and libraries, which the kernel can drop and read again).
void PrintResidentNow() {
  PrintLines("/proc/self/status", {"RssAnon:", "RssFile:"});
  PrintLines("/proc/self/smaps_rollup", {"Private_Dirty:"});
}

// In the open command's dialog: the broodmares, then "s" typed; once the
// list is filled and painted, the peak is printed and the dialog cancelled.
void ListInDialog(int* candidates) {
  auto* dlg = qobject_cast<CHorseNameDlg*>(QApplication::activeModalWidget());
  if (!dlg) {
    QTimer::singleShot(10, [candidates] { ListInDialog(candidates); });
    return;
  }
  namespace ids = res::dlg101;
  dlg->Controls().RadioGroup(ids::kStallion)->button(zelkova::kBroodmare)->click();
  dlg->Controls().Get<QLineEdit>(ids::kNameBox)->setText(QStringLiteral("s"));
  auto* timer = new QTimer(dlg);
  QObject::connect(timer, &QTimer::timeout, dlg, [dlg, candidates] {
    *candidates = dlg->Lookup().Model().Count();
    if (*candidates == 0) return;
    dlg->Controls().Get<QListView>(ids::kCandidates)->viewport()->repaint();
    std::printf("with the list shown:\n");
    PrintResidentNow();
    dlg->reject();
    // Once the dialog has gone, as the open command leaves the viewer.
    QTimer::singleShot(200, [] {
      std::printf("after the dialog:\n");
      PrintResidentNow();
      QApplication::quit();
    });
  });
  timer->start(50);
}

}  // namespace

int main(int argc, char** argv) {
  const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
  if (argc < 2 || (!list && std::strcmp(argv[1], "idle") != 0)) {
    std::fprintf(stderr, "usage: viewer_peak idle|list\n");
    return 2;
  }
  int one = 1;
  char* none[] = {argv[0], nullptr};
  CPedigreeApp app(one, none);
  CViewer viewer(app);
  viewer.Frame().ActivateFrame(zelkova::kShowNormal);
  CPedigreeView* view = &viewer.View();

  int candidates = -1;
  if (list) {
    QTimer::singleShot(kIdleMs, view, [view, &candidates] {
      QTimer::singleShot(0, [&candidates] { ListInDialog(&candidates); });
      view->OnCommand(cmd::kOpenPedigree);
    });
    QTimer::singleShot(kListLimitMs, &app, &QApplication::quit);
  } else {
    QTimer::singleShot(kIdleMs, &app, &QApplication::quit);
  }
  app.exec();
  if (list) std::printf("candidates %d\n", candidates);
  if (!list) PrintResidentNow();
  std::printf("peak %ld KiB\n", PeakKiB());
  return list && candidates <= 0 ? 1 : 0;
}
