// Geometry of the pedigree chart, without any window code: the chart space,
// its bands, name boxes, lines and subject box, the mapping onto a client
// area of W x H pixels, and the double-click hit test, for a chart of five
// to nine generations.
//
// The chart space of G generations is 400 G units wide and 64 x 2^G units
// high, origin top-left, y downward: G columns of 400 units hold
// generations 1 to G, and the bands of the last generation are one name
// box (64 units) high. Five generations, the chart of the default, give
// the 2000 x 2048 units of kWidth and kHeight; a deeper chart on the same
// area has narrower columns and lower bands. Ancestor index i has its sire
// at 2i + 1 and its dam at 2i + 2; generation g holds the indexes 2^g - 1
// to 2^(g+1) - 2 from top to bottom.
//
// Every function that depends on the depth takes the generations last,
// five when not given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/pedigree_index.h"
#include "database/year_text.h"

namespace chart {

inline constexpr int kWidth = 2000;      // of five generations
inline constexpr int kHeight = 2048;     // of five generations
inline constexpr int kColumnWidth = 400;
inline constexpr int kColumns = 5;       // of five generations
inline constexpr int kTextHeight = 64;   // font cell height and name-box height
inline constexpr int kLastIndex = 62;    // five generations: indexes 0..62
inline constexpr int kThickLine = 7;     // width of the level-0 line

// The generations a chart shows: five, the default, to nine.
inline constexpr int kFewestGenerations = zelkova::kChartGenerations;
inline constexpr int kMostGenerations = zelkova::kMaxChartGenerations;
// `generations` held to 5..9.
constexpr int HeldGenerations(int generations) {
  return generations < kFewestGenerations ? kFewestGenerations
         : generations > kMostGenerations ? kMostGenerations
                                          : generations;
}
constexpr int ChartWidth(int generations = kFewestGenerations) {
  return kColumnWidth * generations;
}
constexpr int ChartHeight(int generations = kFewestGenerations) {
  return kTextHeight << generations;
}
// The last ancestor index of a chart: 62, 126, ... 1022.
constexpr int LastIndex(int generations = kFewestGenerations) { return (2 << generations) - 2; }

// A rectangle in chart units or pixels: left/top inside, right/bottom outside.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

enum class Pen { kSolid, kSolidThick, kDot, kDashDotDot };

struct Line {
  Point from, to;
  Pen pen;
  bool operator==(const Line&) const = default;
};

// Band number (0 at the top) of ancestor index 1.. within its generation
// (zelkova::GenerationOfIndex).
int BandOf(int index);

// The band of column c (0 to generations - 1), number k (0 at the top);
// even bands are sires, odd bands dams.
Rect Band(int column, int k, int generations = kFewestGenerations);
// The name box of ancestor index 1..LastIndex: 380 x 64 units, centred in
// its band.
Rect NameBox(int index, int generations = kFewestGenerations);
// Top-left corner of the year text under the name (generations 1 to 3).
Point YearOrigin(int index, int generations = kFewestGenerations);

// The blue lines in drawing order: per level 0 to generations - 2 its
// vertical line, then its horizontal lines. Level 0 is thick, level 1
// solid, level 2 dotted, the levels from 3 on dash-dot-dot.
std::vector<Line> Lines(int generations = kFewestGenerations);

// Subject box for a subject text `textWidth` chart units wide, centred on
// the chart's middle line at its left edge.
Rect SubjectShadow(int textWidth, int generations = kFewestGenerations);
Rect SubjectBox(int textWidth, int generations = kFewestGenerations);
inline constexpr Point kSubjectTextOrigin{40, 992};
Point SubjectTextOrigin(int generations = kFewestGenerations);

// Chart units to pixels for a client area `width` x `height` pixels
// (linear in each direction: x * width / ChartWidth and y * height /
// ChartHeight, rounded half away from zero).
int ToDeviceX(int x, int width, int generations = kFewestGenerations);
int ToDeviceY(int y, int height, int generations = kFewestGenerations);
Rect ToDevice(const Rect& r, int width, int height, int generations = kFewestGenerations);
// Pixels to chart units along x (for measured text widths).
int ToChartX(int px, int width, int generations = kFewestGenerations);
// Pixel height of the chart fonts for a client area `height` pixels high.
int FontPixelHeight(int height, int generations = kFewestGenerations);
// Pixel width of a line `chartWidth` units thick across y (at least 1).
int LinePixelWidth(int chartWidth, int height, int generations = kFewestGenerations);

// The ancestor index (1..LastIndex) under a double-click at pixel (x, y)
// of a client area `width` x `height`, or -1 outside it. A click on the
// right or bottom edge pixel counts as the last pixel inside.
int HitTestAncestor(int x, int y, int width, int height, int generations = kFewestGenerations);

// The box a context menu at pixel (x, y) of a client area `width` x
// `height` is for: 0, the subject, on the rows of the subject box and its
// shadow in column 0, where no ancestor's name lies; otherwise the
// ancestor under the point as HitTestAncestor finds it (-1 outside).
int HitTestBox(int x, int y, int width, int height, int generations = kFewestGenerations);

// The keyboard moves of the chart's focus box from ancestor `index`
// (1..LastIndex): left to the horse whose parent it is (generation 1
// stays), right to its sire (the last generation stays), up and down to
// the neighbour in its own generation (the first and last stay).
enum class Step { kLeft, kRight, kUp, kDown };
int StepFocus(int index, Step step, int generations = kFewestGenerations);

// True when the name (Shift-JIS) is drawn with the Japanese font: it starts
// with ｱ..ﾝ, or the byte before its last is not printable ASCII. A name of
// fewer than two bytes that does not start with ｱ..ﾝ is English.
bool IsJapaneseName(const std::string& name);

// The year as the chart prints it: "%4d" of its signed 16-bit value; empty
// for 0.
inline std::string YearText(uint16_t year) {
  return zelkova::YearText(year, zelkova::YearSign::kSigned);
}

}  // namespace chart
