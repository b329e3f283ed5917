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
}

// What the user chose for 画像として保存: the file, its format and the
// width of the chart in pixels (the height follows the window's aspect).
struct ImageSaveChoice {
  QString path;
  chartexport::Format format = chartexport::Format::kPng;
  int width = 0;
};

// Asks for the file and the width, offering the window's size; nothing
// when the user cancels. The default shows a QFileDialog with the PNG, SVG
// and PDF filters, then asks for the width (not for a PDF, whose page is
// fixed).
using ImageSaveChooser =
    std::function<std::optional<ImageSaveChoice>(QWidget* parent, QSize offered)>;

// Replaces the chooser (tests); an empty function restores the default.
void SetImageSaveChooser(ImageSaveChooser chooser);

// The chart's height for a chart `width` pixels wide in the window's
// aspect `offered` (at least 1).
int HeightForWidth(QSize offered, int width);

// The pedigree as UTF-8 text: the block's title, the ancestors one a line
// indented by generation with their years, the crosses and the date.
QString PedigreeText(const chartexport::ChartInfo& info, const zelkova::PedigreeData& data);

// Registers the four commands on `view` for `doc` (both outlive the
// registration).
void RegisterShareCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc);
