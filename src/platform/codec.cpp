#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/sjis_chars.h"
#include "platform/utf8.h"

namespace zelkova {
namespace {

// What stands in for one character that cannot be converted: appends its
// replacement to *out and returns how many input bytes it takes, so that
// each such character is replaced once and the characters after it stay
// intact.
using FaultFn = size_t (*)(const unsigned char* p, size_t left, std::string* out);

// A lead byte followed by a trail byte that is not ASCII is one
// (unassigned) character; before an ASCII byte or alone, the lead byte is
// dropped by itself so the ASCII character survives.
size_t ReplaceSjis(const unsigned char* p, size_t left, std::string* out) {
  out->append(kUtf8Replacement);
  return left >= 2 && IsSjisPair(p[0], p[1]) && p[1] >= 0x80 ? 2 : 1;
}

// Each byte as "\xHH": a lead byte with the trail byte after it (an
// unassigned pair), or the one byte.
size_t EscapeSjis(const unsigned char* p, size_t left, std::string* out) {
  const size_t n = left >= 2 && IsSjisLeadByte(p[0]) && IsSjisTrailByte(p[1]) ? 2 : 1;
  for (size_t i = 0; i < n; ++i) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out->append({'\\', 'x', kHex[p[i] >> 4], kHex[p[i] & 0x0F]});
  }
  return n;
}

// A whole UTF-8 character when it is well formed (a character without a
// Shift-JIS form); otherwise the piece of one that DecodeUtf8 reads.
size_t ReplaceUtf8(const unsigned char* p, size_t left, std::string* out) {
  out->push_back('?');
  return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(p), left)).bytes;
}

// Runs one iconv conversion over the whole input. Characters that cannot be
// converted are replaced by `fault` and the conversion goes on.
bool Convert(const char* to, const char* from, std::string_view in, FaultFn fault,
             std::string* out) {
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
    // EILSEQ or EINVAL: replace the offending character and go on.
    clean = false;
    const size_t n = fault(reinterpret_cast<const unsigned char*>(inPtr), inLeft, out);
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
  Convert("UTF-8", "CP932", sjis, ReplaceSjis, &out);
  return out;
}

std::string SjisToEscapedUtf8(std::string_view sjis) {
  std::string out;
  Convert("UTF-8", "CP932", sjis, EscapeSjis, &out);
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string* out) {
  return Convert("CP932", "UTF-8", utf8, ReplaceUtf8, out);
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Utf8ToSjis(utf8, &out);
  return out;
}

}  // namespace zelkova
