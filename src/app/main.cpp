// ZELKOVA ゼルコバ血統ビューア: one document, one main frame, one view for
// the whole run. Destruction runs in reverse: the frame saves its placement
// (and takes the view with it), then the document writes its directories.
#include <cstdio>
#include <cstring>

#include "app/first_start.h"
#include "app/pedigree_app.h"
#include "app/viewer.h"
#include "platform/file_size_signal.h"

namespace {

const char kHelp[] =
    "Usage: zelkova [--help | --version]\n"
    "ZELKOVA ゼルコバ血統ビューア: the pedigree viewer for thoroughbred racehorses.\n"
    "Started without arguments it opens its window on the database of the\n"
    "settings file ($XDG_CONFIG_HOME/zelkova/ZELKOVA.INI, by default\n"
    "~/.config/zelkova/ZELKOVA.INI); its menu 環境 chooses the directories.\n"
    "\n"
    "Options:\n"
    "  -h,--help             print this help and exit\n"
    "  --version             print the version and exit\n";

// Answers --help and --version without a window: the exit status, or -1
// to start the viewer.
int AnswerWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--")) break;
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("zelkova %s\n", ZELKOVA_VERSION);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = AnswerWithoutWindow(argc, argv); status >= 0) return status;
  zelkova::IgnoreFileSizeSignal();
  CPedigreeApp app(argc, argv);
  const bool settingsFileExisted = SettingsFileExists(app.Profile().Path().c_str());
  CViewer viewer(app);
  // Beyond --help and --version the program takes no arguments; the saved
  // show state decides.
  viewer.Frame().ActivateFrame(zelkova::kShowNormal);
  OpenDirectoriesOnFirstStart(viewer.Frame(), settingsFileExisted);
  return app.exec();
}
