// The tints of the sire lines (系統): a palette of 32 light colours, any two
// of them, and each against the sire's and the dam's band colours and
// white, at least 15 apart in CIELAB (ΔE*ab), and light enough that the
// names stay readable on them: a contrast (WCAG 2) of at least 8:1 for
// black text and 5:1 for the dark red of a repeated ancestor.
#pragma once

#include <QRgb>
#include <span>
#include <vector>

namespace chart {

inline constexpr int kLinePaletteSize = 32;
std::span<const QRgb> LinePalette();

// The WCAG 2 contrast ratio of two colours (1 to 21).
double ContrastRatio(QRgb a, QRgb b);

// The least contrast a line's tint keeps with the dark red of a repeated
// ancestor's name.
inline constexpr double kLeastTintContrast = 5.0;
// `rgb` as a band is drawn in it: as it is when the dark red keeps its
// contrast on it, else mixed with white until it does (a colour of a
// settings file edited by hand).
QRgb ReadableTint(QRgb rgb);

// The first tint of the palette that none of `used` (0xRRGGBB) is, or the
// palette's first when every one is used.
QRgb NextLineTint(const std::vector<uint32_t>& used);

}  // namespace chart
