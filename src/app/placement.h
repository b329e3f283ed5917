// The window placement as the settings file keeps it: the normal
// rectangle, the minimized and maximized positions, the show state and the
// placement flags; the show states are the numbers the settings file holds
// (1 normal, 2 minimized, 3 maximized).
#pragma once

#include <string>

namespace zelkova {

inline constexpr int kShowNormal = 1;     // SW_SHOWNORMAL
inline constexpr int kShowMinimized = 2;  // SW_SHOWMINIMIZED
inline constexpr int kShowMaximized = 3;  // SW_SHOWMAXIMIZED
inline constexpr int kRestoreToMaximized = 2;  // WPF_RESTORETOMAXIMIZED

struct WindowPlacement {
  // Normal rectangle; the first run's default is 0, 0, 740 by 700.
  int left = 0, top = 0, right = 740, bottom = 700;
  int minX = 0, minY = 0;    // minimized position
  int maxX = -1, maxY = -1;  // maximized position: minus one border width
  int showCmd = kShowNormal;
  int flags = 0;
};

// Reads the eight numbers of key "size" ("%d,%d,%d,%d,%d,%d,%d,%d") into
// `placement` in the order they are written. Reading stops at the first
// field that is not a number; the fields not read keep their values.
// Returns how many fields were read.
int ParsePlacementSize(const std::string& text, WindowPlacement& placement);

// The text of key "size".
std::string FormatPlacementSize(const WindowPlacement& placement);

// The kind of show state that a stored "mode" asks for: kShowMinimized,
// kShowMaximized or kShowNormal. A mode that would start the program with
// no window on the screen (0 = hidden, or any unknown number) counts as
// normal.
int NormaliseShowCommand(int showCmd);

}  // namespace zelkova
