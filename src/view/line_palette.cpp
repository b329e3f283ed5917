#include "view/line_palette.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace chart {
namespace {

// Chosen among the light colours that keep the contrasts, each the
// farthest from those chosen before (the test checks the distances),
// ordered by hue; opaque.
constexpr QRgb kPalette[kLinePaletteSize] = {
    0xFFF0C0C0, 0xFFF89890, 0xFFF8D8B8, 0xFFF8D890, 0xFFF8B880, 0xFFE0A890, 0xFFF0F8C8, 0xFFC8C8B8,
    0xFFF8E880, 0xFFC8D088, 0xFFB8B088, 0xFFC8F890, 0xFFC0F8B8, 0xFF80F880, 0xFF88E088, 0xFF98B890,
    0xFF88C080, 0xFFA8E0C0, 0xFF80F8C0, 0xFFC0F0F0, 0xFF80F8F0, 0xFF80E0F8, 0xFF98B8B8, 0xFF88B0F8,
    0xFFE8C0F8, 0xFFC0A0F8, 0xFFC0B0C8, 0xFFF8D8F0, 0xFFF8A8F8, 0xFFF888F8, 0xFFE8A8C8, 0xFFF890C0,
};

const QRgb kRepeatedName = qRgb(128, 0, 0);

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c) {
  return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c));
}

}  // namespace

std::span<const QRgb> LinePalette() { return kPalette; }

double ContrastRatio(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb ReadableTint(QRgb rgb) {
  QColor c = QColor::fromRgb(rgb);
  // A sixth of the way to white at a time: at most a dozen steps.
  for (int step = 0; step < 16 && ContrastRatio(c.rgb(), kRepeatedName) < kLeastTintContrast; ++step)
    c = QColor((c.red() * 5 + 255) / 6, (c.green() * 5 + 255) / 6, (c.blue() * 5 + 255) / 6);
  return c.rgb();
}

QRgb NextLineTint(const std::vector<uint32_t>& used) {
  for (QRgb tint : kPalette) {
    const uint32_t rgb = tint & 0xFFFFFF;
    if (std::find(used.begin(), used.end(), rgb) == used.end()) return tint;
  }
  return kPalette[0];
}

}  // namespace chart
