// Byte layout of the six database files.
//
// Record file "NEWBn.PRO": 83-byte records, no header, record number k
// (1-based) at byte (k - 1) * 83.
// Index file "NEWAn.DAT": 30-byte slots, slot k at byte 30 * k; only the
// first four bytes (a record number) are read.
// A record number is 24 bits, least significant byte first, plus one
// unused byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zelkova::dbformat {

inline constexpr uint32_t kRecordSize = 83;
inline constexpr uint32_t kOffLength = 4;     // 1 byte: name length 0..25
inline constexpr uint32_t kOffName = 5;       // 25 bytes: Shift-JIS name
inline constexpr uint32_t kNameField = 25;
inline constexpr uint32_t kOffSire = 30;      // 4 bytes: record number in NEWB0.PRO
inline constexpr uint32_t kOffDam = 34;       // 4 bytes: record number in NEWB1.PRO
inline constexpr uint32_t kOffPrev = 38;      // 4 bytes: previous record in name order
inline constexpr uint32_t kOffNext = 42;      // 4 bytes: next record in name order
inline constexpr uint32_t kOffYear = 61;      // 2 bytes: year, little endian; 0 = none
inline constexpr uint32_t kRecNumSize = 4;

inline constexpr uint32_t kYearSize = 2;
// The length byte and the name field, read together.
inline constexpr uint32_t kNameReadSize = 1 + kNameField;           // 26

inline constexpr uint32_t kSlotSize = 30;
inline constexpr int kSlotCount = 74;       // slots 0..73 as the builder writes them
inline constexpr int kSlotOther = 71;       // names that begin with neither letter nor kana
inline constexpr int kLatinSlotBase = 0x61; // slot = byte - 0x61 for 'a'..'z'
inline constexpr int kKanaSlotBase = 0x97;  // slot = byte - 0x97 for 0xA1..0xDF

inline constexpr int kCategoryCount = 3;

// File names by HorseCategory.
inline constexpr const char* kRecordFile[kCategoryCount] = {"NEWB0.PRO", "NEWB1.PRO", "NEWB2.PRO"};
inline constexpr const char* kIndexFile[kCategoryCount] = {"NEWA3.DAT", "NEWA4.DAT", "NEWA5.DAT"};

// 未登録: the name of the record that stands for an unknown ancestor.
inline constexpr char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";

// Decodes a record number (three bytes, LSB first).
inline uint32_t DecodeRecordNumber(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

// The position of record number `number` (1-based): its byte offset in its
// file. Unsigned arithmetic: record number 0 wraps to a position far past
// the end of any record file (kUnreadablePosition), so reading it fails.
constexpr uint32_t PositionOfNumber(uint32_t number) { return (number - 1u) * kRecordSize; }
inline constexpr uint32_t kUnreadablePosition = PositionOfNumber(0);

// The record number at position `pos`; 0 for a position that is no
// multiple of the record size, which names no record.
constexpr uint32_t NumberOfPosition(uint32_t pos) {
  return pos % kRecordSize == 0 ? pos / kRecordSize + 1 : 0;
}
inline uint16_t DecodeFixed16(const unsigned char* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

// The name held by a length byte and the 25-byte name field after it: the
// first `length` bytes, up to a zero byte. A length byte above the field
// size is damage: the whole field is used.
inline std::string_view DecodeName(const unsigned char* lengthAndName) {
  size_t length = lengthAndName[0] > kNameField ? kNameField : lengthAndName[0];
  const auto* name = reinterpret_cast<const char*>(lengthAndName + 1);
  if (const void* zero = std::memchr(name, 0, length))
    length = static_cast<size_t>(static_cast<const char*>(zero) - name);
  return std::string_view(name, length);
}

}  // namespace zelkova::dbformat
