// The toolbar bitmap (resource 2): nine images of 26 by 23 pixels side by
// side, drawn at start-up in the sixteen standard colours on a transparent
// ground: exit, open pedigree, output to file, back, cross, results, help,
// then forward and planned mating.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace res {

inline constexpr QSize kToolbarImageSize{26, 23};
inline constexpr QSize kToolbarButtonSize{32, 29};
inline constexpr int kToolbarImageCount = 9;

// The whole strip, 234 by 23 pixels: the images at their own size. With
// `scale` 2 the same drawing is made on twice the pixels (468 by 46, device
// pixel ratio 2), so that a screen at ratio 2 shows sharp images rather
// than the 1x ones enlarged.
QPixmap ToolbarBitmap(int scale = 1);

// Image `index` (0..8) cut from `strip` (of any scale; the image keeps the
// strip's device pixel ratio).
QPixmap ToolbarImage(const QPixmap& strip, int index);

// The toolbar icon of image `index`: the 1x and 2x images together.
QIcon ToolbarIcon(int index);

}  // namespace res
