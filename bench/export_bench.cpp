// The chart's files as a user waits for them, on the benchmark database
// (ZELKOVA_BENCH_DIR): ChartExport/pdf, svg and png run `zelkova-cli chart`
// for the chart of a horse in training at 1200 x 800, from the start of
// the program to its exit; ChartExport/pdf/bare, svg/bare and png/bare run
// chart_bare, the same file of the same horse drawn by bare QPainter calls
// in a program started the same way, the reference each is measured
// against. ZELKOVA_BENCH_CLI, when set, names another zelkova-cli to run
// (an earlier build, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_strDir;
// The chart of this horse in training: one with a full pedigree.
constexpr char kCategory[] = "2";
constexpr char kPosition[] = "83000";

std::string Cli() {
  const char* other = std::getenv("ZELKOVA_BENCH_CLI");
  return other && *other ? other : ZELKOVA_CLI;
}

// Runs the program with its arguments; false unless it exits with 0.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Export(benchmark::State& state, const std::string& format, bool bare) {
  const std::string out = g_strDir + "/export_bench." + format;
  const std::string settings = g_strDir + "/export_bench.ini";
  std::FILE* empty = std::fopen(settings.c_str(), "w");
  if (empty) std::fclose(empty);
  const std::vector<std::string> args =
      bare ? std::vector<std::string>{ZELKOVA_CHART_BARE, format, out, g_strDir + "/data",
                                      kCategory, kPosition}
           : std::vector<std::string>{Cli(), "chart", kCategory, "--pos", kPosition,
                                      "--out", out, "--settings", settings, "--data-dir",
                                      g_strDir + "/data"};
  for (auto _ : state) {
    if (!Run(args)) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  std::remove(out.c_str());
  std::remove(settings.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* dir = std::getenv("ZELKOVA_BENCH_DIR");
  if (!dir || !*dir) {
    std::fprintf(stderr, "export_bench: set ZELKOVA_BENCH_DIR to a database made by zelkova-mkdb\n");
    return 2;
  }
  g_strDir = dir;
  for (const char* format : {"pdf", "svg", "png"}) {
    for (bool bare : {false, true}) {
      const std::string name = std::string("ChartExport/") + format + (bare ? "/bare" : "");
      benchmark::RegisterBenchmark(name.c_str(), [format, bare](benchmark::State& state) {
        Export(state, format, bare);
      })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
