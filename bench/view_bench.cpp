// On the benchmark database (ZELKOVA_BENCH_DIR), on Qt's offscreen
// platform:
// - PaintChart: one paint of the chart at 1920 x 1080 into an image;
// - DeepChart/nine: one paint of the same horse's chart of nine generations,
//   the whole of it at its readable size (the view's), into an image: per
//   box against PaintChart's five generations;
//   DeepChart/nine_window: one paint of the view of 1920 x 1080 showing
//   the middle of that chart (the part the window shows);
// - CandidateList/dialog: the name dialog's lookup of "s" among the
//   broodmares, from the text set to the list painted once;
//   CandidateList/plain: the same lookup over an in-memory copy of the files
//   into a vector, shown by a plain QListWidget (not sorted; the same size
//   and two-column layout) painted once: the limit;
// - CandidateList/typed: the same text typed: from the lookup started on its
//   thread to the list shown and painted;
// - Typing/during_lookup: one keystroke into the name box, from the key to
//   the box painted with it, while the lookup of "s" among the broodmares
//   runs on its thread; Typing/plain: the same keystroke with no lookup
//   under way, the limit. Each key comes 20 ms after the last thing the
//   window did, as keys typed by hand find a window that has been idle a
//   while;
// - OpenFromList/dialog: from OK on a selected candidate of that list to the
//   chart painted; OpenFromList/back: Back to the chart of the same horse
//   painted;
// - Family/dialog: 産駒一覧 of the stallion with the most offspring, from
//   the command to the dialog painted with its list (the read of the record,
//   race-record and graded-race files included), as Family/offspring/file
//   of core_bench reads the same list;
// - Family/sort: that list sorted by each column both ways: the longest
//   time the window could do nothing else (longest_block_ms) and the
//   longest sort from the click to its order painted (longest_sort_ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QThreadPool>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QTreeView>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "database/horse_category.h"
#include "database/pedigree_doc.h"
#include "database/typed_lookup.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/family_commands.h"
#include "dialogs/family_dlg.h"
#include "dialogs/family_model.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/horse_name_dlg.h"
#include "family_subjects.h"
#include "memory_db.h"
#include "platform/notifier.h"
#include "quiet_notifier.h"
#include "resources/dialog_template.h"
#include "resources/name_dialog_template.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/command_ids.h"
#include "shell/font_setup.h"
#include "shell/sjis.h"
#include "view/pedigree_view.h"
#include "view/view_host.h"

namespace {

using zelkova::bench::CQuietNotifier;

class CQuietHost : public IViewHost {
 public:
  void SetStatusPane(int, const QString&) override {}
  void ShowMessage(const QString&) override {}
  void CommandStateChanged() override {}
};

std::string g_strDir;

void PaintChart(benchmark::State& state) {
  zelkova::CProfile profile(g_strDir + "/view_bench.ini");
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(profile, notifier);
  doc.SetDirectories({g_strDir + "/data", "", "", ""});
  if (!doc.OpenSubject({zelkova::kInTraining, 83 * 1000})) {
    state.SkipWithError("no database");
    return;
  }
  CQuietHost host;
  CPedigreeView view(doc, profile, host);
  view.m_bPedigree = 1;
  const QSize size(1920, 1080);
  QImage image(size, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    view.Render(painter, size);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  std::remove((g_strDir + "/view_bench.ini").c_str());
}

// The chart of nine generations of the horse PaintChart paints: the whole
// of it into an image, or the view's paint of a window onto its middle.
void PaintDeepChart(benchmark::State& state, bool window) {
  zelkova::CProfile profile(g_strDir + "/view_bench_deep.ini");
  profile.WriteProfileInt(zelkova::keys::kEnviron, zelkova::keys::kChartGenerations, 9);
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(profile, notifier);
  doc.SetDirectories({g_strDir + "/data", "", "", ""});
  CQuietHost host;
  CPedigreeView view(doc, profile, host);
  view.resize(1920, 1080);
  view.OpenChosen({zelkova::kInTraining, 83 * 1000});
  if (view.m_bPedigree == 0 || doc.Shown().m_nGenerations != 9) {
    state.SkipWithError("no database");
    return;
  }
  const QSize size = window ? view.size() : view.ReadableChartSize(9);
  QImage image(size, QImage::Format_RGB32);
  for (auto _ : state) {
    if (window) {
      view.render(&image);
    } else {
      QPainter painter(&image);
      view.Render(painter, size);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["boxes"] = 1022;
  state.counters["height"] = size.height();
  std::remove((g_strDir + "/view_bench_deep.ini").c_str());
}

// The benchmark's settings file, with the name dialog opening on the
// broodmares; removed again at the end.
class CBenchSettings {
 public:
  explicit CBenchSettings(const char* name)
      : m_strPath(g_strDir + "/" + name), m_profile(m_strPath) {
    m_profile.WriteProfileInt(zelkova::keys::kWindowInfo, zelkova::keys::kCode,
                              zelkova::kBroodmare);
  }
  ~CBenchSettings() { std::remove(m_strPath.c_str()); }
  zelkova::CProfile& Profile() { return m_profile; }

 private:
  std::string m_strPath;
  zelkova::CProfile m_profile;
};

QListView* CandidateView(CHorseNameDlg& dlg) {
  return dlg.Controls().Get<QListView>(res::dlg101::kCandidates);
}

// Lays the list out and paints it once, as the first paint after a fill.
void PaintList(QListView* list) {
  list->doItemsLayout();
  list->viewport()->repaint();
}

// Sets the text "s" and runs the fill of OK (the category is the broodmares'):
// the list then shows the candidates.
void FillWithS(CHorseNameDlg& dlg) {
  dlg.Controls().Get<QLineEdit>(res::dlg101::kNameBox)->setText(QStringLiteral("s"));
  dlg.accept();
  PaintList(CandidateView(dlg));
}

void CandidateListDialog(benchmark::State& state) {
  CBenchSettings settings("candidates_dialog.ini");
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(settings.Profile(), notifier);
  doc.SetDirectories({g_strDir + "/data", "", "", ""});
  CHorseNameDlg dlg(doc, nullptr);
  dlg.show();
  for (auto _ : state) FillWithS(dlg);
  state.counters["candidates"] = dlg.Lookup().Model().Count();
  if (dlg.Lookup().Model().Count() == 0) state.SkipWithError("no candidates");
}

void CandidateListPlain(benchmark::State& state) {
  zelkova::bench::CMemoryDatabase db;
  if (!db.Load(g_strDir + "/data")) {
    state.SkipWithError("no database");
    return;
  }
  // The dialog's list, without its model: a plain list widget of the same
  // size and layout.
  CBenchSettings settings("candidates_plain.ini");
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(settings.Profile(), notifier);
  CHorseNameDlg dlg(doc, nullptr);
  const QListView* shape = CandidateView(dlg);
  QListWidget list;
  list.setGeometry(shape->geometry());
  list.setFont(shape->font());
  list.setFlow(QListView::TopToBottom);
  list.setWrapping(true);
  list.setResizeMode(QListView::Adjust);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  res::SetListColumnWidth(&list, shape->gridSize().width());
  list.show();
  int count = 0;
  for (auto _ : state) {
    list.clear();
    zelkova::CCandidateVector lines;
    zelkova::bench::FindHorseInMemory(db, zelkova::kBroodmare, "s", lines);
    CSjisDecoder decode(SjisText::kFromFiles);
    for (const auto& line : lines.m_lines) list.addItem(decode(line.first));
    PaintList(&list);
    count = list.count();
  }
  state.counters["candidates"] = count;
}

// Waits, letting the window's events run, until the name dialog's lookup
// started by typing has shown its list.
bool WaitForTypedList(CHorseNameDlg& dlg) {
  if (!dlg.Lookup().TypedPending()) return true;
  QEventLoop loop;
  QObject::connect(&dlg.Lookup(), &CHorseLookup::TypedFill, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  return !dlg.Lookup().TypedPending();
}

// The name dialog on the broodmares, shown and exposed.
struct CShownNameDialog {
  CBenchSettings settings;
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc{settings.Profile(), notifier};
  std::unique_ptr<CHorseNameDlg> dlg;
  explicit CShownNameDialog(const char* ini) : settings(ini) {
    doc.SetDirectories({g_strDir + "/data", "", "", ""});
    dlg = std::make_unique<CHorseNameDlg>(doc, nullptr);
    dlg->show();
    for (int i = 0; i < 1000 && !(dlg->windowHandle() && dlg->windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
  QLineEdit* Name() const { return dlg->Controls().Get<QLineEdit>(res::dlg101::kNameBox); }
};

void CandidateListTyped(benchmark::State& state) {
  CShownNameDialog shown("candidates_typed.ini");
  CHorseNameDlg& dlg = *shown.dlg;
  for (auto _ : state) {
    state.PauseTiming();
    dlg.Lookup().Clear();
    shown.Name()->setText(QStringLiteral("s"));
    state.ResumeTiming();
    dlg.Lookup().LookUpTyped();
    if (!WaitForTypedList(dlg)) state.SkipWithError("the list never came");
    PaintList(CandidateView(dlg));
  }
  state.counters["candidates"] = dlg.Lookup().Model().Count();
  if (dlg.Lookup().Model().Count() == 0) state.SkipWithError("no candidates");
}

// The time between the window's last work and a typed key.
constexpr std::chrono::milliseconds kTypingGap{20};

// One keystroke into the name box, with the lookup of "s" under way or not.
// Counts the keystrokes that came while the lookup was still reading.
void Typing(benchmark::State& state, bool duringLookup) {
  CShownNameDialog shown(duringLookup ? "typing_lookup.ini" : "typing_plain.ini");
  CHorseNameDlg& dlg = *shown.dlg;
  QLineEdit* name = shown.Name();
  name->setFocus();
  // The dialog's own lookup, telling when it began and ended.
  std::atomic<bool> reading{false};
  std::atomic<int64_t> ended{0};
  dlg.Lookup().SetTypedLookup([&](const zelkova::TypedLookup& lookup, zelkova::ICandidateSink& sink,
                                  std::stop_token stop) {
    reading = true;
    const zelkova::LookupResult result = zelkova::LookUpTypedName(lookup, sink, stop);
    ended = std::chrono::steady_clock::now().time_since_epoch().count();
    return result;
  });
  int64_t during = 0, keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dlg.Lookup().Clear();
    name->setText(QStringLiteral("s"));
    dlg.Lookup().CancelTyped();
    reading = false;
    ended = 0;
    if (duringLookup) {
      dlg.Lookup().LookUpTyped();
      while (!reading) std::this_thread::yield();
    }
    // The key at typing pace, well into the walk (which takes some 55 ms on
    // the million-horse database); the plain keystroke waits as long, so
    // that both come to a window idle for as long. (A shorter wait favours
    // the plain keystroke: on the machine these were made on, a key 2 ms
    // after the last one took about two thirds of the time of one 20 ms
    // after it.)
    std::this_thread::sleep_for(kTypingGap);
    const int64_t keyAt = std::chrono::steady_clock::now().time_since_epoch().count();
    state.ResumeTiming();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(name, &press);
    QApplication::sendEvent(name, &release);
    name->repaint();
    state.PauseTiming();
    QThreadPool::globalInstance()->waitForDone();
    ++keys;
    if (duringLookup && ended > keyAt) ++during;
    dlg.Lookup().CancelTyped();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (name->text() != QStringLiteral("sa")) state.SkipWithError("the key did not reach the box");
  if (duringLookup) {
    state.counters["during"] = keys ? double(during) / double(keys) : 0;
    if (during < keys) state.SkipWithError("a lookup ended before its keystroke");
  }
}

void TypingPlain(benchmark::State& state) { Typing(state, false); }
void TypingDuringLookup(benchmark::State& state) { Typing(state, true); }

// The viewer's chart and name dialog, as the open command runs them.
struct CViewerParts {
  CBenchSettings settings{"open_from_list.ini"};
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc{settings.Profile(), notifier};
  CQuietHost host;
  std::unique_ptr<CPedigreeView> view;
  CViewerParts() {
    doc.SetDirectories({g_strDir + "/data", "", "", ""});
    view = std::make_unique<CPedigreeView>(doc, settings.Profile(), host);
    RegisterBreederCommands(*view, doc);
    view->resize(740, 700);  // the main window's default size
    view->show();
    // Painting starts once the window is exposed.
    for (int i = 0; i < 1000 && !(view->windowHandle() && view->windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
};

void OpenFromListDialog(benchmark::State& state) {
  CViewerParts parts;
  uint32_t opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // When the open command's dialog runs: the list of "s" with its tenth
    // line selected; then OK, timed from here.
    QTimer::singleShot(0, [&state] {
      auto* dlg = qobject_cast<CHorseNameDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      FillWithS(*dlg);
      QListView* list = CandidateView(*dlg);
      list->setCurrentIndex(list->model()->index(9, 0));
      state.ResumeTiming();
      dlg->accept();
    });
    parts.view->OnCommand(cmd::kOpenPedigree);
    parts.view->repaint();
    opened = parts.doc.Shown().IsBuilt() ? parts.doc.Shown().Pos(0) : 0;
  }
  if (opened == 0) state.SkipWithError("nothing opened");
}

// The horse that OpenFromList/dialog opens: the tenth line of the list of
// "s" among the broodmares.
uint32_t TenthOfS(zelkova::CPedigreeDoc& doc) {
  zelkova::CCandidateVector lines;
  doc.FindHorse(zelkova::kBroodmare, "s", lines);
  zelkova::SortCandidateLines(lines.m_lines);
  return lines.m_lines.size() > 9 ? lines.m_lines[9].second : 0;
}

void OpenFromListBack(benchmark::State& state) {
  CViewerParts parts;
  const uint32_t pos = TenthOfS(parts.doc);
  if (pos == 0 || !parts.doc.OpenSubject({zelkova::kBroodmare, pos})) {
    state.SkipWithError("no database");
    return;
  }
  parts.view->m_bPedigree = 1;
  for (auto _ : state) {
    state.PauseTiming();
    parts.doc.MoveToAncestor(1);
    parts.view->repaint();
    state.ResumeTiming();
    parts.view->OnCommand(cmd::kBack);
    parts.view->repaint();
  }
}

// The viewer's parts showing the stallion the most records name as their
// sire, with the family commands registered; false without a database.
bool ShowMostNamedSire(CViewerParts& parts, size_t* named) {
  const uint32_t sire =
      zelkova::bench::MostNamedParent(g_strDir + "/data", zelkova::RecordLink::kSire, named);
  if (sire == 0) return false;
  RegisterFamilyCommands(*parts.view, parts.doc);
  parts.doc.SetDirectories({g_strDir + "/data", "", g_strDir + "/seiseki", g_strDir + "/g1"});
  if (!parts.doc.OpenSubject({zelkova::kStallion, (sire - 1) * 83u})) return false;
  parts.view->m_bPedigree = 1;
  return true;
}

void FamilyDialog(benchmark::State& state) {
  size_t named = 0;
  CViewerParts parts;
  if (!ShowMostNamedSire(parts, &named)) {
    state.SkipWithError("no database");
    return;
  }
  int lines = -1;
  for (auto _ : state) {
    // Once the dialog runs: its list laid out and the dialog painted, the
    // end of the time; closing it is not timed.
    QTimer::singleShot(0, [&state, &lines] {
      auto* dlg = qobject_cast<CFamilyDlg*>(QApplication::activeModalWidget());
      if (dlg) {
        dlg->Horses()->doItemsLayout();
        dlg->repaint();
        lines = dlg->Horses()->model()->rowCount();
      }
      state.PauseTiming();
      if (dlg) dlg->reject();
    });
    parts.view->OnCommand(cmd::kOffspring);
    state.ResumeTiming();
  }
  if (lines < 0) state.SkipWithError("no dialog");
  state.counters["lines"] = lines;
  state.counters["named_as_sire"] = double(named);
}

// The longest the window waits while a sort runs: a timer of the window's
// thread ticks every millisecond, and the longest gap between two ticks
// is the longest time nothing else could run.
class CBlockWatch {
 public:
  CBlockWatch() {
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    m_clock.start();
    m_nLast = 0;
    m_nLongest = 0;
    m_ticker.start();
  }
  void Tick() {
    const qint64 now = m_clock.nsecsElapsed();
    m_nLongest = std::max(m_nLongest, now - m_nLast);
    m_nLast = now;
  }
  // Milliseconds since Start, and the longest gap.
  double Elapsed() const { return m_clock.nsecsElapsed() / 1e6; }
  double Longest() const { return m_nLongest / 1e6; }
  void Stop() { m_ticker.stop(); }

 private:
  QTimer m_ticker;
  QElapsedTimer m_clock;
  qint64 m_nLast = 0, m_nLongest = 0;
};

// 産駒一覧 of the stallion with the most offspring sorted by every column,
// each way, as a click on the header sorts it: the longest block of the
// window during the sort that took longest to show (longest_block_ms,
// the longest over all sorts; longest_sort_ms, from the click to its
// order shown and painted).
void FamilySort(benchmark::State& state) {
  size_t named = 0;
  CViewerParts parts;
  if (!ShowMostNamedSire(parts, &named)) {
    state.SkipWithError("no database");
    return;
  }
  double longestBlock = 0, longestSort = 0;
  int lines = -1;
  for (auto _ : state) {
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CFamilyDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      QTreeView* list = dlg->Horses();
      CFamilyModel* model = dlg->Lines();
      lines = model->rowCount();
      // The first fill's sort shown first.
      if (model->Sorting()) {
        QEventLoop wait;
        QObject::connect(model, &CFamilyModel::Sorted, &wait, &QEventLoop::quit);
        wait.exec();
      }
      CBlockWatch watch;
      for (int c = 0; c < model->columnCount(); ++c)
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
          QEventLoop wait;
          bool shown = false;
          const QMetaObject::Connection sorted =
              QObject::connect(model, &CFamilyModel::Sorted, [&shown] { shown = true; });
          watch.Start();
          QTimer::singleShot(0, [list, c, order] { list->sortByColumn(c, order); });
          // Until the order is shown, painted, and one more tick has come.
          QTimer done;
          QObject::connect(&done, &QTimer::timeout, [&] {
            if (!shown) return;
            list->viewport()->repaint();
            watch.Tick();
            wait.quit();
          });
          done.start(1);
          wait.exec();
          QObject::disconnect(sorted);
          watch.Stop();
          longestBlock = std::max(longestBlock, watch.Longest());
          longestSort = std::max(longestSort, watch.Elapsed());
        }
      dlg->reject();
    });
    parts.view->OnCommand(cmd::kOffspring);
  }
  if (lines < 0) state.SkipWithError("no dialog");
  state.counters["lines"] = lines;
  state.counters["longest_block_ms"] = longestBlock;
  state.counters["longest_sort_ms"] = longestSort;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  RegisterFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  const char* dir = std::getenv("ZELKOVA_BENCH_DIR");
  if (!dir || !*dir) {
    std::fprintf(stderr, "view_bench: set ZELKOVA_BENCH_DIR to a database made by zelkova-mkdb\n");
    return 2;
  }
  g_strDir = dir;
  benchmark::RegisterBenchmark("PaintChart/1920x1080", PaintChart)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DeepChart/nine", PaintDeepChart, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DeepChart/nine_window", PaintDeepChart, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CandidateList/dialog", CandidateListDialog)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CandidateList/plain", CandidateListPlain)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CandidateList/typed", CandidateListTyped)
      ->Unit(benchmark::kMillisecond);
  // Each keystroke waits kTypingGap untimed: a shorter run than the default.
  benchmark::RegisterBenchmark("Typing/during_lookup", TypingDuringLookup)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(0.2);
  benchmark::RegisterBenchmark("Typing/plain", TypingPlain)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
  benchmark::RegisterBenchmark("OpenFromList/dialog", OpenFromListDialog)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenFromList/back", OpenFromListBack)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Family/dialog", FamilyDialog)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Family/sort", FamilySort)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
