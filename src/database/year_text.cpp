/*
 * Formats a year right-aligned to at least four columns; 0xFFFF gives -1 when signed, 65535 when
 * unsigned.
 */
#include "database/year_text.h"

#include <cstdio>

namespace zelkova {

std::string YearText(uint16_t year, YearSign sign) {
  if (year == 0) return std::string();
  const int value = sign == YearSign::kSigned ? int(int16_t(year)) : int(year);
  char text[16];
  std::snprintf(text, sizeof text, "%4d", value);
  return text;
}

}  // namespace zelkova
