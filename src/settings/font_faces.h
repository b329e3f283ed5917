// The two face names of the chart's horse names, "EngFont" and "JpnFont"
// of section "Environ.", as the viewer reads them at start-up.
#pragma once

#include <string>

namespace zelkova {

class CProfile;

struct FontFaces {
  std::string m_strEngFont;  // face for English names (Shift-JIS)
  std::string m_strJpnFont;  // face for Japanese names (Shift-JIS)
};

// Reads both keys. An empty or missing one gets its default ("Arial",
// "ＭＳ 明朝"), and the defaults taken are written back in one write of
// the settings file, so that a start stopped at any moment leaves both
// keys written or neither.
FontFaces ReadFontFaces(CProfile& profile);

}  // namespace zelkova
