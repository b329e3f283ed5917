// The information block below the chart on paper and in files: a heading
// line (the subject's name, year and category), the crosses in two
// labelled columns (the male crosses left, the female crosses right, each
// in the cross table's order), the inbreeding coefficient line as the
// cross table shows it, and the date apart at the bottom right. Laid out
// in lines of one height; the window never shows it.
#pragma once

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <string>

#include "view/chart_legend.h"

class QPainter;

namespace zelkova {
struct Pedigree;
}

namespace chartexport {

// One cross as the block lists it.
struct CrossRow {
  QString name;
  bool japanese = false;  // drawn in the Japanese face
  QString year;           // "1995", or empty
  QString share;          // "25.00%"
  QString pattern;        // "3X2"
};

// The texts of the block.
struct ChartInfo {
  QString title;  // name, year and category, two blanks apart
  QString name;   // the parts of the title
  QString year;
  QString category;  // "種牡馬" ..., "仮想配合" for a planned foal, or empty
  QList<CrossRow> males;
  QList<CrossRow> females;
  QString coefficient;  // "近交係数 12.50%（5代）"
  QString date;         // the day of the output
  QList<chart::LegendEntry> lines;  // the legend of the sire lines present
};

// The block of the chart of `pedigree` on `date`: the crosses and the
// coefficient of its first five generations, as the chart shows them.
ChartInfo MakeChartInfo(const zelkova::Pedigree& pedigree, const QDate& date);

// The column labels.
QString MalesLabel();
QString FemalesLabel();
// What an empty column shows.
QString NoCrossText();

// Where each text of the block goes, across `width` pixels with lines of
// `lineHeight` pixels, from the block's top-left corner.
struct BlockLayout {
  int height = 0;
  QRect heading;
  QRect maleLabel, femaleLabel;
  QList<QRect> maleRows, femaleRows;  // one a cross, or one for "なし"
  QRect lines;  // the legend of the sire lines; empty for none
  QRect coefficient;
  QRect date;  // the date's line; the date is drawn against its right end
};
BlockLayout LayOutBlock(const ChartInfo& info, int width, int lineHeight);

// Draws the block from the painter's origin, with the chart's faces (their
// names from the settings, Shift-JIS). Appends to `clips`, when given, the
// boxes that texts of the block were cut to (painter coordinates).
void RenderBlock(QPainter& painter, const ChartInfo& info, int width, int lineHeight,
                 const std::string& engFont, const std::string& jpnFont, QList<QRectF>* clips);

}  // namespace chartexport
