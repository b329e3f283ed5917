#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/sjis_chars.h"

namespace zelkova {
namespace {

// How many bytes one unconvertible or invalid input character takes, so
// that it is replaced once and the characters after it stay intact.
using SkipFn = size_t (*)(const unsigned char* p, size_t left);

// A lead byte followed by a trail byte that is not ASCII is one
// (unassigned) character; before an ASCII byte or alone, the lead byte is
// dropped by itself so the ASCII character survives.
size_t SkipSjis(const unsigned char* p, size_t left) {
  if (left >= 2 && IsSjisPair(p[0], p[1]) && p[1] >= 0x80) return 2;
  return 1;
}

// A whole UTF-8 character when it is well formed (a character without a
// Shift-JIS form); otherwise the lead byte and the continuation bytes that
// follow it, up to the length the lead byte announces.
size_t SkipUtf8(const unsigned char* p, size_t left) {
  size_t len = 1;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    len = 2;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    len = 3;
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    len = 4;
  }
  size_t n = 1;
  while (n < len && n < left && (p[n] & 0xC0) == 0x80) ++n;
  return n;
}

// Runs one iconv conversion over the whole input. Characters that cannot be
// converted are replaced by `replacement` and the conversion goes on.
bool Convert(const char* to, const char* from, std::string_view in,
             std::string_view replacement, SkipFn skip, std::string* out) {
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
    // EILSEQ or EINVAL: skip the offending character and go on.
    clean = false;
    out->append(replacement);
    size_t n = skip(reinterpret_cast<const unsigned char*>(inPtr), inLeft);
    inPtr += n;
    inLeft -= n;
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
  Convert("UTF-8", "CP932", sjis, kUtf8Replacement, SkipSjis, &out);
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string* out) {
  return Convert("CP932", "UTF-8", utf8, "?", SkipUtf8, out);
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Utf8ToSjis(utf8, &out);
  return out;
}

}  // namespace zelkova
