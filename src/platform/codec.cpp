#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace zelkova {
namespace {

// Runs one iconv conversion over the whole input. Bytes that cannot be
// converted are replaced by `replacement` and the conversion goes on.
bool Convert(const char* to, const char* from, std::string_view in,
             std::string_view replacement, std::string* out) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool clean = true;
  std::vector<char> buf(in.size() * 4 + 16);
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out->append(buf.data(), buf.size() - outLeft);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one input byte and go on.
    clean = false;
    out->append(replacement);
    ++inPtr;
    --inLeft;
  }
  char* outPtr = buf.data();
  size_t outLeft = buf.size();
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out->append(buf.data(), buf.size() - outLeft);
  iconv_close(cd);
  return clean;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", &out);
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string* out) {
  return Convert("CP932", "UTF-8", utf8, "?", out);
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Utf8ToSjis(utf8, &out);
  return out;
}

}  // namespace zelkova
