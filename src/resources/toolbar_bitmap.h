// The toolbar bitmap (resource 2): seven images of 26 by 23 pixels side by
// side, drawn at start-up in the sixteen standard colours on a transparent
// ground: exit, open pedigree, output to file, back, cross, results, help.
#pragma once

#include <QPixmap>
#include <QSize>

namespace res {

inline constexpr QSize kToolbarImageSize{26, 23};
inline constexpr QSize kToolbarButtonSize{32, 29};
inline constexpr int kToolbarImageCount = 7;

// The whole strip, 182 by 23 pixels.
QPixmap ToolbarBitmap();

// Image `index` (0..6) cut from `strip`.
QPixmap ToolbarImage(const QPixmap& strip, int index);

}  // namespace res
