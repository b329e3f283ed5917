// The viewer assembled as its program assembles it (application, document,
// main frame, view, every command), run until it has done one thing, then
// its peak resident memory printed in KiB:
//   viewer_peak idle        the main window shown, one second of idling;
//   viewer_peak list        the same, then the name dialog of the open
//                           command, "s" typed in the broodmare category and
//                           the list filled as the user types and painted;
//                           then the dialog cancelled;
//   viewer_peak offspring   the stallion the most records name as their sire
//                           shown, then its 産駒一覧;
//   viewer_peak siblings    the first foal of the broodmare the most records
//                           name as their dam shown, then its 兄弟;
//   viewer_peak family      that foal shown, then its 牝系 (its dam's family);
//   viewer_peak mating      仮想配合, "s" typed in the broodmares' search.
// Each prints its resident memory, private (RssAnon, Private_Dirty) and
// file-backed (RssFile): idle at its end; the others before the dialog
// opens, with its list shown and again after the dialog has gone and the
// viewer has handed the freed memory back; and the lines of the list.
// The directories come from the settings file, as in the viewer.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/resource.h>

#include "app/main_frame.h"
#include "app/pedigree_app.h"
#include "app/viewer.h"
#include "database/horse_category.h"
#include "dialogs/family_dlg.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/horse_name_dlg.h"
#include "dialogs/planned_mating_dlg.h"
#include "family_subjects.h"
#include "platform/freed_memory.h"
#include "resources/dialog_120.h"
#include "resources/name_dialog_template.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "database/db_format.h"
#include "shell/command_ids.h"
#include "shell/freed_memory_soon.h"
#include "view/pedigree_view.h"

namespace {

constexpr int kIdleMs = 1000;
constexpr int kListLimitMs = 60000;
constexpr int kPollMs = 50;
// After the dialog has gone: the freed memory is handed back kReleaseDelay
// ms later, and the window has drawn what follows.
constexpr int kAfterMs = 4 * kReleaseDelay;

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
void PrintResidentNow(const char* when) {
  std::printf("%s:\n", when);
  PrintLines("/proc/self/status", {"RssAnon:", "RssFile:"});
  PrintLines("/proc/self/smaps_rollup", {"Private_Dirty:"});
  std::fflush(stdout);
}

// One dialog of a run: its command, and how its list is made and counted
// once it is open (0 lines: not ready yet).
struct DialogRun {
  int command = 0;
  std::function<void(QDialog&)> fill;  // once, when it has opened
  std::function<int(QDialog&)> lines;
};

// Waits for the modal dialog of the run, fills it, waits for its lines,
// paints them and prints the memory, then cancels the dialog and prints
// the memory once it has gone.
void WatchDialog(const DialogRun& run, int* lines) {
  QDialog* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dlg) {
    QTimer::singleShot(kPollMs, [&run, lines] { WatchDialog(run, lines); });
    return;
  }
  if (run.fill) run.fill(*dlg);
  auto* timer = new QTimer(dlg);
  QObject::connect(timer, &QTimer::timeout, dlg, [dlg, &run, lines] {
    *lines = run.lines(*dlg);
    if (*lines <= 0) return;
    for (QAbstractItemView* view : dlg->findChildren<QAbstractItemView*>()) {
      view->doItemsLayout();
      view->viewport()->repaint();
    }
    dlg->repaint();
    PrintResidentNow("with the list shown");
    dlg->reject();
    // Once the dialog has gone, as the command leaves the viewer.
    QTimer::singleShot(kAfterMs, [] {
      PrintResidentNow("after the dialog");
      QApplication::quit();
    });
  });
  timer->start(kPollMs);
}

int TreeLines(QDialog& dlg) {
  auto* family = qobject_cast<CFamilyDlg*>(&dlg);
  if (!family) return 0;
  int lines = 0;
  std::function<void(const QModelIndex&)> count = [&](const QModelIndex& parent) {
    const QAbstractItemModel* model = family->Horses()->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
      ++lines;
      count(model->index(r, 0, parent));
    }
  };
  count(QModelIndex());
  return lines;
}

// The horse a family run shows first: the stallion the most records name
// as their sire, or the first foal of the broodmare the most name as dam.
zelkova::PedigreeSubject FamilySubject(const std::string& dataDir, int command) {
  size_t named = 0;
  if (command == cmd::kOffspring)
    return {zelkova::kStallion, zelkova::dbformat::PositionOfNumber(zelkova::bench::MostNamedParent(
                                    dataDir, zelkova::RecordLink::kSire, &named))};
  const uint32_t dam = zelkova::bench::MostNamedParent(dataDir, zelkova::RecordLink::kDam, &named);
  const zelkova::RecordRef foal =
      zelkova::bench::FirstNaming(dataDir, zelkova::RecordLink::kDam, dam);
  return {foal.category, foal.pos};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  namespace ids = res::dlg101;
  namespace mating = res::dlg120;
  const DialogRun list{
      cmd::kOpenPedigree,
      [](QDialog& dlg) {
        auto& name = static_cast<CHorseNameDlg&>(dlg);
        name.Controls().RadioGroup(ids::kStallion)->button(zelkova::kBroodmare)->click();
        name.Controls().Get<QLineEdit>(ids::kNameBox)->setText(QStringLiteral("s"));
      },
      [](QDialog& dlg) { return static_cast<CHorseNameDlg&>(dlg).Lookup().Model().Count(); }};
  const DialogRun family{0, nullptr, TreeLines};
  const DialogRun planned{
      cmd::kPlannedMating,
      [](QDialog& dlg) {
        auto& pair = static_cast<CPlannedMatingDlg&>(dlg);
        pair.Controls().Get<QLineEdit>(mating::kDamName)->setText(QStringLiteral("s"));
      },
      [](QDialog& dlg) {
        return static_cast<CPlannedMatingDlg&>(dlg).DamLookup().Model().Count();
      }};
  DialogRun run;
  if (mode == "list") {
    run = list;
  } else if (mode == "offspring" || mode == "siblings" || mode == "family") {
    run = family;
    run.command = mode == "offspring" ? cmd::kOffspring
                  : mode == "siblings" ? cmd::kSiblings
                                       : cmd::kFemaleFamily;
  } else if (mode == "mating") {
    run = planned;
  } else if (mode != "idle") {
    std::fprintf(stderr, "usage: viewer_peak idle|list|offspring|siblings|family|mating\n");
    return 2;
  }
  int one = 1;
  char* none[] = {argv[0], nullptr};
  CPedigreeApp app(one, none);
  // The horse of a family run, found before the viewer measures anything;
  // what finding it used goes back to the system at once.
  zelkova::PedigreeSubject subject;
  if (run.command && !run.fill) {
    const std::string dataDir =
        app.Profile().GetProfileString(zelkova::keys::kEnviron, zelkova::keys::kDir, "");
    subject = FamilySubject(dataDir, run.command);
    zelkova::ReleaseFreedMemory();
  }
  CViewer viewer(app);
  viewer.Frame().ActivateFrame(zelkova::kShowNormal);
  CPedigreeView* view = &viewer.View();
  if (run.command && !run.fill) view->MoveToHorse(subject);

  int lines = -1;
  if (run.command) {
    QTimer::singleShot(kIdleMs, view, [view, &run, &lines] {
      PrintResidentNow("before the dialog");
      QTimer::singleShot(0, [&run, &lines] { WatchDialog(run, &lines); });
      view->OnCommand(run.command);
    });
    QTimer::singleShot(kListLimitMs, &app, &QApplication::quit);
  } else {
    QTimer::singleShot(kIdleMs, &app, &QApplication::quit);
  }
  app.exec();
  if (run.command) std::printf("lines %d\n", lines);
  if (!run.command) PrintResidentNow("idle");
  std::printf("peak %ld KiB\n", PeakKiB());
  return run.command && lines <= 0 ? 1 : 0;
}
