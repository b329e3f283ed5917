// The commands that share the shown chart: 印刷... (32790), 印刷プレビュー
// (32791), 画像として保存... (32792) and コピー (32793, Ctrl+C). Paper and
// files carry the information block below the chart; the window never
// shows it.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "view/chart_export.h"

class CPedigreeView;
class QWidget;

namespace zelkova {
class CPedigreeDoc;
struct Pedigree;
}

// What the user chose for 画像として保存: the file name as given, the
// format of the chosen filter and the width of the chart in pixels (the
// height follows the window's aspect).
struct ImageSaveChoice {
  QString path;
  chartexport::Format filter = chartexport::Format::kPng;
  int width = 0;
};

// Asks for the file and the width, offering the `proposed` path and the
// window's size; nothing when the user cancels. The default shows a
// QFileDialog with the PNG, JPEG, SVG and PDF filters, then asks for the
// width (not for a PDF, whose page is fixed, nor for a file that cannot be
// written).
using ImageSaveChooser = std::function<std::optional<ImageSaveChoice>(
    QWidget* parent, const QString& proposed, QSize offered)>;

// Replaces the chooser (tests); an empty function restores the default.
void SetImageSaveChooser(ImageSaveChooser chooser);
// Forgets the folder and the format last saved in this run (tests).
void ForgetLastImageSave();

// The file a choice writes and its format.
struct SaveTarget {
  QString path;
  chartexport::Format format = chartexport::Format::kPng;
};
// The format that the name's extension names; for a name without an
// extension, the filter's, whose extension is added. Nothing for a name
// whose extension names no format that can be written (".gif").
std::optional<SaveTarget> ResolveSaveTarget(const QString& path, chartexport::Format filter);

// The file name, without folder and extension, that 画像として保存 and
// 印刷 propose: the subject's name, year and category one blank apart,
// with any "/" as "_".
QString ProposedBaseName(const chartexport::ChartInfo& info);

// The folder 画像として保存 proposes: the one last saved to in this run,
// else the text directory when it exists, else the home folder. The name
// it proposes has the extension of the format last saved in this run (PNG
// at first), and the file dialog offers that format's filter first.
QString ProposedFolder(const zelkova::CPedigreeDoc& doc);

// The chart's height for a chart `width` pixels wide in the window's
// aspect `offered` (at least 1).
int HeightForWidth(QSize offered, int width);

// The pedigree as text for the clipboard: the block's heading, the tree of
// the pedigree text file (each sire above and each dam below the horse
// whose parent it is), the cross lines of that file (columns of blanks)
// under the headings 牡馬のクロス and 牝馬のクロス (なし for none), the
// inbreeding coefficient line and the date, for the chart's pedigree (its
// first seven generations when it holds more, as the text file reaches
// seven); no line ends in blanks.
QString PedigreeText(const chartexport::ChartInfo& info, const zelkova::Pedigree& pedigree);

// Registers the four commands on `view` for `doc` (both outlive the
// registration).
void RegisterShareCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc);
