// The one decoder of a record of the record files, and the reference to
// one record. Every reader of the records (the lookup, the lookups while
// typing, the pedigree build, a horse's family, a horse's facts, the
// recent horses and the benchmarks' in-memory reference) holds the bytes
// of a record as a CRecordView and takes its fields from it; nothing else
// decodes a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "database/db_format.h"
#include "database/horse_category.h"

namespace zelkova {

// A record by its file and its position ((record number - 1) * 83, the
// byte offset in the file).
struct RecordRef {
  HorseCategory category = kStallion;
  uint32_t pos = 0;
  // The record number; 0 for a position that names no record.
  uint32_t Number() const { return dbformat::NumberOfPosition(pos); }
};

// The four links of a record: its parents and its neighbours in name order.
enum class RecordLink {
  kSire,  // a record of the stallion file
  kDam,   // a record of the broodmare file
  kPrev,  // the record before it in name order, in its own file
  kNext,  // the record after it
};

// The bytes a file held of one record when it was read: all 83 of a whole
// record, fewer of a record cut by the end of the file, none after a read
// that failed. A field of which the bytes do not hold every byte reads as
// nothing: a failed read, never zeros. The view does not own the bytes.
class CRecordView {
 public:
  CRecordView() = default;  // holds nothing
  CRecordView(const unsigned char* bytes, size_t held)
      : m_pBytes(bytes), m_nHeld(held < dbformat::kRecordSize ? held : dbformat::kRecordSize) {}

  bool HoldsAny() const { return m_nHeld > 0; }
  bool IsWhole() const { return m_nHeld == dbformat::kRecordSize; }

  // The stored name: the first `length` bytes of the name field, up to a
  // zero byte; a length byte above 25 is damage and the whole field is
  // used. Lives as long as the bytes.
  std::optional<std::string_view> Name() const {
    if (!Holds(dbformat::kOffLength, dbformat::kNameReadSize)) return std::nullopt;
    return dbformat::DecodeName(m_pBytes + dbformat::kOffLength);
  }
  // The record number a link names (0 names none).
  std::optional<uint32_t> Number(RecordLink link) const {
    const uint32_t offset = OffsetOf(link);
    if (!Holds(offset, dbformat::kRecNumSize)) return std::nullopt;
    return dbformat::DecodeRecordNumber(m_pBytes + offset);
  }
  // The position of the record a link names in its file.
  std::optional<uint32_t> Position(RecordLink link) const {
    const std::optional<uint32_t> number = Number(link);
    if (!number) return std::nullopt;
    return dbformat::PositionOfNumber(*number);
  }
  // The year; 0 = none.
  std::optional<uint16_t> Year() const {
    if (!Holds(dbformat::kOffYear, dbformat::kYearSize)) return std::nullopt;
    return dbformat::DecodeFixed16(m_pBytes + dbformat::kOffYear);
  }

 private:
  static constexpr uint32_t OffsetOf(RecordLink link) {
    switch (link) {
      case RecordLink::kSire: return dbformat::kOffSire;
      case RecordLink::kDam: return dbformat::kOffDam;
      case RecordLink::kPrev: return dbformat::kOffPrev;
      case RecordLink::kNext: break;
    }
    return dbformat::kOffNext;
  }
  bool Holds(uint32_t offset, uint32_t size) const { return offset + size <= m_nHeld; }

  const unsigned char* m_pBytes = nullptr;
  size_t m_nHeld = 0;
};

}  // namespace zelkova
