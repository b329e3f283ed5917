// On the benchmark database (ZELKOVA_BENCH_DIR), on Qt's offscreen
// platform:
// - PaintChart: one paint of the chart at 1920 x 1080 into an image;
// - CandidateList/dialog: the name dialog's lookup of "s" among the
//   broodmares, from the text set to the list painted once;
//   CandidateList/plain: the same lookup over an in-memory copy of the files
//   into a vector, shown by a plain QListWidget (not sorted; the same size
//   and two-column layout) painted once: the limit;
// - OpenFromList/dialog: from OK on a selected candidate of that list to the
//   chart painted; OpenFromList/back: Back to the chart painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "database/horse_category.h"
#include "database/pedigree_doc.h"
#include "dialogs/breeder_commands.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/horse_name_dlg.h"
#include "memory_db.h"
#include "platform/notifier.h"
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

class CQuietNotifier : public zelkova::INotifier {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override {
    return zelkova::IDOK;
  }
  void Beep() override {}
};

class CQuietHost : public IViewHost {
 public:
  void SetStatusPane(int, const QString&) override {}
  void CommandStateChanged() override {}
};

std::string g_strDir;

void PaintChart(benchmark::State& state) {
  zelkova::CProfile profile(g_strDir + "/view_bench.ini");
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(profile, notifier);
  doc.m_strDataDir = g_strDir + "/data";
  doc.m_nCategory = zelkova::kInTraining;
  doc.m_nGenerations = 5;
  if (!doc.OpenProFiles()) {
    state.SkipWithError("no database");
    return;
  }
  doc.BuildPedigree(83 * 1000);
  doc.CloseProFiles();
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
  doc.m_strDataDir = g_strDir + "/data";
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
    CSjisDecoder decode;
    for (const auto& line : lines.m_lines) list.addItem(decode(line.first));
    PaintList(&list);
    count = list.count();
  }
  state.counters["candidates"] = count;
}

// The viewer's chart and name dialog, as the open command runs them.
struct CViewerParts {
  CBenchSettings settings{"open_from_list.ini"};
  CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc{settings.Profile(), notifier};
  CQuietHost host;
  std::unique_ptr<CPedigreeView> view;
  CViewerParts() {
    doc.m_strDataDir = g_strDir + "/data";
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
    opened = parts.doc.Pedigree().m_aPos.empty() ? 0 : parts.doc.Pedigree().m_aPos[0];
  }
  if (opened == 0) state.SkipWithError("nothing opened");
}

void OpenFromListBack(benchmark::State& state) {
  CViewerParts parts;
  if (!parts.doc.OpenSubject({zelkova::kBroodmare, 83u * 1000})) {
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
  benchmark::RegisterBenchmark("CandidateList/dialog", CandidateListDialog)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CandidateList/plain", CandidateListPlain)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenFromList/dialog", OpenFromListDialog)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenFromList/back", OpenFromListBack)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
