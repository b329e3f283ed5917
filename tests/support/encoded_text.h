// UTF-8 text in another encoding, for fixtures written as other programs
// write them (EUC-JP arguments, UTF-16 files).
#pragma once

#include <iconv.h>

#include <string>

namespace zelkova::testing {

// `utf8` in `encoding` as iconv names it ("EUC-JP", "UTF-16LE"); "" when a
// character has no form there.
inline std::string Encoded(const std::string& utf8, const char* encoding) {
  iconv_t cd = ::iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  const size_t rc = ::iconv(cd, &in, &inLeft, &to, &outLeft);
  ::iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace zelkova::testing
