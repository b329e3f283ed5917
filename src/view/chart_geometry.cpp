/*
 * Lays out a pedigree chart in fixed chart units and converts between those units and device
 * pixels. Ancestors are numbered as a binary heap: the parents of i are 2i + 1 and 2i + 2, and the
 * subject is 0. Column c holds generation c + 1 in 2^(c + 1) equal bands. Bands, name boxes and
 * lines are derived from that by halving the chart's height, and the hit tests run it backwards
 * from a pixel to an index. Nothing here keeps state.
 */
#include "view/chart_geometry.h"

#include "platform/muldiv.h"

namespace chart {

namespace {

using zelkova::MulDiv;

}  // namespace

// Counts from the top within the generation: index 10 is in generation 3, which starts at 7, so
// its band is 3.
int BandOf(int index) { return index - ((1 << zelkova::GenerationOfIndex(index)) - 1); }

Rect Band(int column, int k, int generations) {
  const int h = ChartHeight(generations) >> (column + 1);
  return Rect{kColumnWidth * column, k * h, kColumnWidth * (column + 1), (k + 1) * h};
}

Rect NameBox(int index, int generations) {
  const int g = zelkova::GenerationOfIndex(index);
  const int j = 2 * BandOf(index) + 1;
  // An odd multiple of half a band's height is the band's centre line.
  const int top = (ChartHeight(generations) >> (g + 1)) * j - kTextHeight / 2;
  return Rect{kColumnWidth * g - 390, top, kColumnWidth * g - 10, top + kTextHeight};
}

Point YearOrigin(int index, int generations) {
  const Rect box = NameBox(index, generations);
  return Point{kColumnWidth * zelkova::GenerationOfIndex(index) - 288, box.top + kTextHeight};
}

std::vector<Line> Lines(int generations) {
  static constexpr Pen kLevelPen[4] = {Pen::kSolidThick, Pen::kSolid, Pen::kDot, Pen::kDashDotDot};
  const int width = ChartWidth(generations);
  const int height = ChartHeight(generations);
  std::vector<Line> lines;
  // Each level draws only the odd multiples, as the even ones were drawn by earlier levels running
  // on to the right edge. The last column gets no lines of its own, so its bands are parted only
  // in pairs.
  for (int level = 0; level + 1 < generations; ++level) {
    const int x = kColumnWidth * (level + 1);
    lines.push_back(Line{{x, 0}, {x, height}, Pen::kSolid});
    const int count = 1 << level;
    const Pen pen = kLevelPen[level < 3 ? level : 3];
    for (int m = 0; m < count; ++m) {
      const int y = height / (2 * count) * (2 * m + 1);
      lines.push_back(Line{{kColumnWidth * level, y}, {width, y}, pen});
    }
  }
  return lines;
}

Rect SubjectShadow(int textWidth, int generations) {
  const int height = ChartHeight(generations);
  return Rect{30, (height - kTextHeight) / 2, textWidth + 70, (height + kTextHeight) / 2 + 20};
}

Rect SubjectBox(int textWidth, int generations) {
  Rect r = SubjectShadow(textWidth, generations);
  return Rect{r.left - 7, r.top - 10, r.right - 7, r.bottom - 10};
}

Point SubjectTextOrigin(int generations) {
  return Point{kSubjectTextOrigin.x, (ChartHeight(generations) - kTextHeight) / 2};
}

// Rectangles are converted edge by edge, so neighbours sharing a chart edge also share the pixel
// edge, without gaps from rounding.
int ToDeviceX(int x, int width, int generations) {
  return MulDiv(x, width, ChartWidth(generations));
}
int ToDeviceY(int y, int height, int generations) {
  return MulDiv(y, height, ChartHeight(generations));
}

Rect ToDevice(const Rect& r, int width, int height, int generations) {
  return Rect{ToDeviceX(r.left, width, generations), ToDeviceY(r.top, height, generations),
              ToDeviceX(r.right, width, generations), ToDeviceY(r.bottom, height, generations)};
}

int ToChartX(int px, int width, int generations) {
  return width > 0 ? MulDiv(px, ChartWidth(generations), width) : 0;
}

int FontPixelHeight(int height, int generations) {
  const int px = MulDiv(kTextHeight, height, ChartHeight(generations));
  return px > 0 ? px : 1;
}

int LinePixelWidth(int chartWidth, int height, int generations) {
  const int px = MulDiv(chartWidth, height, ChartHeight(generations));
  return px > 0 ? px : 1;
}

int HitTestAncestor(int x, int y, int width, int height, int generations) {
  // The far edge counts as the last pixel. With a zero size this gives -1, which the next test
  // rejects before any division.
  if (x == width) x = width - 1;
  if (y == height) y = height - 1;
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  // The column under x, and the row of the last generation's bands under
  // y; a band of column c covers 2^(generations - 1 - c) such rows.
  const int column = int(static_cast<long long>(generations) * x / width);
  // With 5 generations on 1000 x 640 pixels, (450, 300) gives column 2 and row 15; 15 >> 2 is band
  // 3, so index 7 + 3 = 10.
  const int row = int((static_cast<long long>(y) << generations) / height);
  const int first = (2 << column) - 1;
  return first + (row >> (generations - 1 - column));
}

int HitTestBox(int x, int y, int width, int height, int generations) {
  const int index = HitTestAncestor(x, y, width, height, generations);
  // The vertical edges don't depend on the text's width, hence the 0; the subject is hit across
  // the whole of column 0.
  const int top = ToDeviceY(SubjectBox(0, generations).top, height, generations);
  const int bottom = ToDeviceY(SubjectShadow(0, generations).bottom, height, generations);
  if (index >= 1 && index <= 2 && y >= top && y < bottom) return 0;  // column 0
  return index;
}

int StepFocus(int index, Step step, int generations) {
  const int lastIndex = LastIndex(generations);
  // The subject, or no focus, enters the chart at 1; from there no step leads back to 0.
  if (index < 1 || index > lastIndex) return 1;
  const int first = (1 << zelkova::GenerationOfIndex(index)) - 1;
  const int last = 2 * first;
  switch (step) {
    case Step::kLeft: return index <= 2 ? index : (index - 1) / 2;
    case Step::kRight: return 2 * index + 1 <= lastIndex ? 2 * index + 1 : index;
    case Step::kUp: return index > first ? index - 1 : index;
    case Step::kDown: return index < last ? index + 1 : index;
  }
  return index;
}

bool IsJapaneseName(const std::string& name) {
  if (!name.empty()) {
    const auto first = static_cast<unsigned char>(name[0]);
    if (first >= 0xB1 && first <= 0xDD) return true;
  }
  // In Shift-JIS a two-byte character may end in an ASCII value (ア is 83 41), so the byte before
  // the last is tested.
  if (name.size() < 2) return false;
  const auto beforeLast = static_cast<unsigned char>(name[name.size() - 2]);
  return beforeLast < 0x20 || beforeLast > 0x7E;
}

}  // namespace chart
