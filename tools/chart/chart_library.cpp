// The library of `zelkova-cli chart`: the chart drawn by the viewer's
// renderer with the information block below it, as PNG, JPEG, SVG or PDF.
#include "chart/chart_library.h"

#include <QDate>
#include <QGuiApplication>
#include <cstdlib>
#include <optional>

#include "database/pedigree_doc.h"
#include "settings/keys.h"
#include "settings/line_sires.h"
#include "settings/profile.h"
#include "shell/font_setup.h"
#include "view/chart_export.h"
#include "view/chart_legend.h"

namespace zelkova::chartlib {
namespace {

constexpr char kStandardOutput[] = "-";

// The face of a chart font from the settings, or its default; the settings
// file is only read.
std::string FontFace(CPedigreeDoc& doc, const char* key, const char* fallback) {
  std::string face = doc.Profile().GetProfileString(keys::kEnviron, key, "");
  return face.empty() ? fallback : face;
}

// Where Qt's errors go while a chart is drawn; its notes (a missing
// runtime directory and the like) are not the command's output.
const std::function<void(const std::string&)>* g_report = nullptr;

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && g_report && *g_report)
    (*g_report)(text.toStdString());
}

Choice ChooseFormat(const std::string& out, const std::string& word, std::string* format,
                    std::string* extension) {
  const QString file = QString::fromStdString(out);
  const QString ending = out == kStandardOutput ? QString() : chartexport::FileExtension(file);
  *extension = ending.toStdString();
  const std::optional<chartexport::Format> named = chartexport::FormatFromWord(ending);
  if (!ending.isEmpty() && !named) return Choice::kUnknownExtension;
  std::optional<chartexport::Format> chosen = named.value_or(chartexport::Format::kPng);
  if (!word.empty()) {
    const std::optional<chartexport::Format> asked =
        chartexport::FormatFromWord(QString::fromStdString(word));
    if (named && asked && *named != *asked) return Choice::kMismatch;
    chosen = asked;
  }
  if (!chosen) return Choice::kUnknownExtension;
  *format = chartexport::ExtensionOf(*chosen).toStdString();
  return Choice::kOk;
}

// Draws and writes the chart with an application object of its own.
bool Draw(CChartJob& job, chartexport::Format format) {
  static int argc = 1;
  static char name[] = "zelkova-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  CPedigreeDoc& doc = *job.doc;
  // Tinted by the sire lines the viewer keeps in the settings.
  const chart::ChartLines lines = chart::ReadChartLines(doc, ReadLineSires(doc.Profile()));
  chartexport::ChartPicture picture{
      doc.Shown(), FontFace(doc, keys::kEngFont, keys::kEngFontDefault),
      FontFace(doc, keys::kJpnFont, keys::kJpnFontDefault),
      chartexport::MakeChartInfo(doc.Shown(), QDate::currentDate()), lines.tints};
  picture.info.lines = lines.legend;
  const QSize size(job.width, job.height);
  QString error;
  bool done;
  if (job.out == kStandardOutput) {
    QByteArray bytes;
    done = chartexport::ChartFileBytes(format, picture, size, &bytes, &error);
    if (done) job.bytes.assign(bytes.constData(), size_t(bytes.size()));
  } else {
    done = chartexport::WriteChartFile(QString::fromStdString(job.out), format, picture, size,
                                       &error);
  }
  job.error = error.toStdString();
  return done;
}

bool WriteChart(CChartJob& job) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::optional<chartexport::Format> format =
      chartexport::FormatFromWord(QString::fromStdString(job.format));
  if (!format) {
    job.error = "no format " + job.format;
    return false;
  }
  g_report = &job.report;
  qInstallMessageHandler(QuietQtMessages);
  const bool done = Draw(job, *format);
  g_report = nullptr;
  return done;
}

const CChartLibrary kLibrary = {ChooseFormat, WriteChart};

}  // namespace
}  // namespace zelkova::chartlib

extern "C" __attribute__((visibility("default"))) const zelkova::chartlib::CChartLibrary*
zelkova_chart_library_v1() {
  return &zelkova::chartlib::kLibrary;
}
