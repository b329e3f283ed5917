/*
 * Reads both faces through one helper that collects the defaults it had to use, then stores those
 * together.
 */
#include "settings/font_faces.h"

#include <vector>

#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

FontFaces ReadFontFaces(CProfile& profile) {
  FontFaces faces;
  std::vector<ProfileEntry> defaults;
  auto read = [&](const char* key, const char* fallback, std::string& face) {
    // The empty fallback makes a missing key and an empty one look alike.
    face = profile.GetProfileString(keys::kEnviron, key, "");
    if (!face.empty()) return;
    face = fallback;
    defaults.push_back({keys::kEnviron, key, face});
  };
  read(keys::kEngFont, keys::kEngFontDefault, faces.m_strEngFont);
  read(keys::kJpnFont, keys::kJpnFontDefault, faces.m_strJpnFont);
  // A failed write is ignored; the returned faces hold the defaults anyway.
  if (!defaults.empty()) profile.WriteProfileStrings(defaults);
  return faces;
}

}  // namespace zelkova
