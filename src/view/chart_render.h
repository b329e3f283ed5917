// The chart's renderer: the five-generation pedigree drawn on any painter.
// Every device draws through it: the window, images, PDF and SVG files,
// the clipboard and the printer.
#pragma once

#include <QSize>
#include <string>

class QPainter;

namespace zelkova {
struct Pedigree;
}

// Draws the chart of the pedigree `data` (five generations) over a
// rectangle of `size` device pixels from the painter's origin, or only the
// white background when `shown` is false. It draws no focus or hover
// marks; the window adds those itself.
void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const std::string& engFont, const std::string& jpnFont);
