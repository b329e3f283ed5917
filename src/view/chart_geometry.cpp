/*
 * Places the pedigree in a fixed integer chart space and converts between that space and pixels.
 * An ancestor's index gives its generation and band, and from these follow its name box and year
 * position. Results in chart units are scaled by the ToDevice functions, while the hit tests start
 * from a pixel and end at an index. No state is kept between calls.
 */
#include "view/chart_geometry.h"

#include "platform/muldiv.h"


namespace chart {

namespace {

using zelkova::MulDiv;

// First ancestor index of each column and the number of the 32 rows of a
// client area that one band of the column covers.
constexpr int kFirstIndex[kColumns] = {1, 3, 7, 15, 31};
constexpr int kRowsPerBand[kColumns] = {16, 8, 4, 2, 1};

}  // namespace

int BandOf(int index) { return index - ((1 << zelkova::GenerationOfIndex(index)) - 1); }

Rect Band(int column, int k) {
  const int h = kHeight >> (column + 1);
  return Rect{kColumnWidth * column, k * h, kColumnWidth * (column + 1), (k + 1) * h};
}

// A band's centre is an odd multiple of half its height. Index 4 is band 1 of generation 2: 256 *
// 3 = 768, so its box runs from 736 to 800.
Rect NameBox(int index) {
  const int g = zelkova::GenerationOfIndex(index);
  const int j = 2 * BandOf(index) + 1;
  const int top = (kHeight >> (g + 1)) * j - kTextHeight / 2;
  return Rect{kColumnWidth * g - 390, top, kColumnWidth * g - 10, top + kTextHeight};
}

Point YearOrigin(int index) {
  const Rect box = NameBox(index);
  return Point{kColumnWidth * zelkova::GenerationOfIndex(index) - 288, box.top + kTextHeight};
}

std::vector<Line> Lines() {
  static constexpr Pen kLevelPen[4] = {Pen::kSolidThick, Pen::kSolid, Pen::kDot, Pen::kDashDotDot};
  std::vector<Line> lines;
  for (int level = 0; level < 4; ++level) {
    const int x = kColumnWidth * (level + 1);
    lines.push_back(Line{{x, 0}, {x, kHeight}, Pen::kSolid});
    const int count = 1 << level;
    for (int m = 0; m < count; ++m) {
      // These heights fall on the border between a sire's band and the dam's below it: level 1
      // gives 512 and 1536.
      const int y = kHeight * (2 * m + 1) / (2 * count);
      lines.push_back(Line{{kColumnWidth * level, y}, {kWidth, y}, kLevelPen[level]});
    }
  }
  return lines;
}

Rect SubjectShadow(int textWidth) {
  return Rect{30, (kHeight - kTextHeight) / 2, textWidth + 70, (kHeight + kTextHeight) / 2 + 20};
}

Rect SubjectBox(int textWidth) {
  Rect r = SubjectShadow(textWidth);
  return Rect{r.left - 7, r.top - 10, r.right - 7, r.bottom - 10};
}

int ToDeviceX(int x, int width) { return MulDiv(x, width, kWidth); }
int ToDeviceY(int y, int height) { return MulDiv(y, height, kHeight); }

// Edges are scaled, not sizes, so bands sharing an edge in chart units still meet after rounding.
Rect ToDevice(const Rect& r, int width, int height) {
  return Rect{ToDeviceX(r.left, width), ToDeviceY(r.top, height), ToDeviceX(r.right, width),
              ToDeviceY(r.bottom, height)};
}

int ToChartX(int px, int width) { return width > 0 ? MulDiv(px, kWidth, width) : 0; }

int FontPixelHeight(int height) {
  const int px = MulDiv(kTextHeight, height, kHeight);
  return px > 0 ? px : 1;
}

int LinePixelWidth(int chartWidth, int height) {
  const int px = MulDiv(chartWidth, height, kHeight);
  return px > 0 ? px : 1;
}

int HitTestAncestor(int x, int y, int width, int height) {
  if (x == width) x = width - 1;
  if (y == height) y = height - 1;
  // An empty client area also ends here, which keeps the divisions below from dividing by zero.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  // At 1000 x 640, pixel (450, 330) is column 2, row 16: 7 + 16 / 4 = 11.
  const int column = 5 * x / width;
  const int row = 32 * y / height;
  return kFirstIndex[column] + row / kRowsPerBand[column];
}

int HitTestBox(int x, int y, int width, int height) {
  const int index = HitTestAncestor(x, y, width, height);
  // The rows do not depend on the text width, so 0 will do: chart units 982 up to 1076.
  const int top = ToDeviceY(SubjectBox(0).top, height);
  const int bottom = ToDeviceY(SubjectShadow(0).bottom, height);
  if (index >= 1 && index <= 2 && y >= top && y < bottom) return 0;  // column 0
  return index;
}

int StepFocus(int index, Step step) {
  if (index < 1 || index > kLastIndex) return 1;
  const int first = (1 << zelkova::GenerationOfIndex(index)) - 1;
  const int last = 2 * first;
  switch (step) {
    // Halving undoes both 2i + 1 and 2i + 2, so 3 and 4 both lead to 1.
    case Step::kLeft: return index <= 2 ? index : (index - 1) / 2;
    case Step::kRight: return 2 * index + 1 <= kLastIndex ? 2 * index + 1 : index;
    case Step::kUp: return index > first ? index - 1 : index;
    case Step::kDown: return index < last ? index + 1 : index;
  }
  return index;
}

bool IsJapaneseName(const std::string& name) {
  if (!name.empty()) {
    // Unsigned, because a plain char may be negative from 0x80 up and would then miss the range.
    const auto first = static_cast<unsigned char>(name[0]);
    if (first >= 0xB1 && first <= 0xDD) return true;
  }
  if (name.size() < 2) return false;
  const auto beforeLast = static_cast<unsigned char>(name[name.size() - 2]);
  return beforeLast < 0x20 || beforeLast > 0x7E;
}

}  // namespace chart
