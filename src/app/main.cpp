// ZELKOVA ゼルコバ血統ビューア: one document, one main frame, one view for
// the whole run. Destruction runs in reverse: the frame saves its placement
// (and takes the view with it), then the document writes its directories.
#include <QCommandLineParser>
#include <QStringList>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    "  --version             print the version and exit\n"
    "\n"
    "Exit status 0 when the window is closed, 1 when no window can be opened\n"
    "(no display) or this help cannot be written, 2 for bad arguments.\n";

// The same under a Japanese locale.
const char kHelpJapanese[] =
    "使い方: zelkova [--help | --version]\n"
    "ZELKOVA ゼルコバ血統ビューア: サラブレッドの血統ビューアです。\n"
    "引数なしで起動すると、設定ファイル ($XDG_CONFIG_HOME/zelkova/ZELKOVA.INI、\n"
    "既定では ~/.config/zelkova/ZELKOVA.INI) のデータベースでウィンドウを\n"
    "開きます。ディレクトリはメニューの「環境」で選びます。\n"
    "\n"
    "オプション:\n"
    "  -h,--help             このヘルプを表示して終了する\n"
    "  --version             版を表示して終了する\n"
    "\n"
    "終了ステータスは、ウィンドウを閉じたとき 0、ウィンドウを開けないとき\n"
    "(ディスプレイがないとき) やこのヘルプを書き込めないとき 1、引数が\n"
    "誤っているとき 2 です。\n";

const int kExitNoWindow = 1;
const int kExitFailed = 1;
const int kExitUsage = 2;

// Whether the messages are to be Japanese: the locale's LC_MESSAGES
// (LC_ALL, LC_MESSAGES or LANG) names the Japanese language.
bool JapaneseMessages() {
  std::setlocale(LC_ALL, "");
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  return messages && std::strncmp(messages, "ja", 2) == 0;
}

// Writes `text` to standard output and checks that all of it arrived: 0,
// or 1 with the reason on standard error (a full disk, a closed file).
int PrintChecked(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout))
    return 0;
  std::fprintf(stderr, "zelkova: cannot write the output: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return kExitFailed;
}

int RefuseArguments(const QString& message) {
  std::fprintf(stderr, "zelkova: %s\nRun 'zelkova --help' for the usage.\n",
               message.toLocal8Bit().constData());
  return kExitUsage;
}

// The first argument written as an option that is none of the viewer's,
// as it was typed ("-platform", not the "-p" the parser reports).
QString FirstForeignOption(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--")) break;
    if (a.startsWith(u'-') && a != QLatin1String("-h") && a != QLatin1String("--help") &&
        a != QLatin1String("--version"))
      return a;
  }
  return QString();
}

// Reads the command line before anything of a window exists: answers
// --help and --version, refuses every other option and any argument.
// Returns the exit status, or -1 to start the viewer.
int ParseArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOption(help);
  parser.addOption(version);
  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty())
      return RefuseArguments(QStringLiteral("unknown option '%1'").arg(FirstForeignOption(arguments)));
    // Qt's own words ("Unexpected value after '--help'."), as a message.
    QString text = parser.errorText();
    if (text.endsWith(u'.')) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return RefuseArguments(text);
  }
  if (!parser.positionalArguments().isEmpty()) {
    return RefuseArguments(QStringLiteral("unexpected argument '%1' (the viewer takes no files)")
                               .arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) return PrintChecked(JapaneseMessages() ? kHelpJapanese : kHelp);
  if (parser.isSet(version)) return PrintChecked("zelkova " ZELKOVA_VERSION "\n");
  return -1;
}

// Qt would end with a bare abort when no window system is there; say so
// first. A platform chosen by QT_QPA_PLATFORM is left to Qt.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QtMessageHandler g_previousHandler = nullptr;

// While the application starts: Qt's fatal message that no platform could
// be started is shown as Qt writes it, and the program then ends with
// status 1 instead of the abort that follows it.
void StartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_previousHandler) g_previousHandler(type, context, message);
  else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) {
    std::fputs("zelkova: cannot open the window\n", stderr);
    std::_Exit(kExitNoWindow);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  if (int status = ParseArguments(argc, argv); status >= 0) return status;
  if (!HasDisplay()) {
    std::fputs("zelkova: no display to open the window on "
               "(neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
               stderr);
    return kExitNoWindow;
  }
  g_previousHandler = qInstallMessageHandler(StartUpMessage);
  CPedigreeApp app(argc, argv);
  qInstallMessageHandler(g_previousHandler);
  const bool settingsFileExisted = SettingsFileExists(app.Profile().Path().c_str());
  CViewer viewer(app);
  // The saved show state decides how the window opens.
  viewer.Frame().ActivateFrame(zelkova::kShowNormal);
  OpenDirectoriesOnFirstStart(viewer.Frame(), settingsFileExisted);
  return app.exec();
}
