// One paint of the pedigree chart at 1920 x 1080 into an image, on a
// five-generation pedigree read from the benchmark database
// (ZELKOVA_BENCH_DIR). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/font_setup.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
