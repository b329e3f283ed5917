#include "platform/utf8.h"

namespace zelkova {

Utf8Char DecodeUtf8(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  Utf8Char c;
  c.code = b0;
  if (b0 < 0x80) {
    c.valid = true;
    return c;
  }
  // The length the first byte announces and the range its second byte
  // must fall in (narrower after E0, ED, F0 and F4: no overlong form, no
  // surrogate, nothing above U+10FFFF).
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t code = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, code = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, code = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return c;  // a continuation byte, or a byte no UTF-8 text holds
  }
  size_t n = 1;
  for (; n < length && n < text.size(); ++n) {
    const auto b = static_cast<unsigned char>(text[n]);
    if (b < (n == 1 ? low : 0x80) || b > (n == 1 ? high : 0xBF)) break;
    code = code << 6 | (b & 0x3F);
  }
  c.bytes = n;
  if (n == length) {
    c.code = code;
    c.valid = true;
  }
  return c;
}

}  // namespace zelkova
