/*
 * Turns the window rectangle and its minimized and maximized positions into one line of eight
 * comma-separated numbers and back, and reduces a stored show mode to three kinds. Parser and
 * formatter list the fields in the same order, which must stay so for saved text to read back.
 */
#include "app/placement.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace zelkova {
namespace {

// One "%d" conversion: blanks, an optional sign, digits. Values beyond the
// range of int are held at its ends.
bool ReadInt(const std::string& text, size_t& at, int& value) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  long long n = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    // Past INT_MAX further digits are consumed but not added, so n cannot overflow; "-2147483648"
    // still comes out exact.
    if (n <= INT_MAX) n = n * 10 + (text[at] - '0');
    ++at;
  }
  if (negative) n = -n;
  value = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
  return true;
}

}  // namespace

int ParsePlacementSize(const std::string& text, WindowPlacement& placement) {
  int* fields[] = {&placement.left, &placement.top,  &placement.right, &placement.bottom,
                   &placement.minX, &placement.minY, &placement.maxX,  &placement.maxY};
  size_t at = 0;
  int read = 0;
  for (int* field : fields) {
    // The comma must follow the number directly: "10,20 ,30" sets left and top, returns 2 and
    // leaves right alone.
    if (read > 0) {
      if (at >= text.size() || text[at] != ',') break;
      ++at;
    }
    int value = 0;
    if (!ReadInt(text, at, value)) break;
    *field = value;
    ++read;
  }
  return read;
}

std::string FormatPlacementSize(const WindowPlacement& p) {
  // Eight ints of up to 11 characters, seven commas and the final zero need 96 bytes.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d,%d", p.left, p.top, p.right, p.bottom,
                p.minX, p.minY, p.maxX, p.maxY);
  return buf;
}

int NormaliseShowCommand(int showCmd) {
  switch (showCmd) {
    case 2:  // SW_SHOWMINIMIZED
    case 6:  // SW_MINIMIZE
    case 7:  // SW_SHOWMINNOACTIVE
      return kShowMinimized;
    case 3:  // SW_SHOWMAXIMIZED
      return kShowMaximized;
    default:
      return kShowNormal;
  }
}

}  // namespace zelkova
