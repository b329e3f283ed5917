// Layout of the race-record files and their 76-byte results block.
//
// Race-record file "<c>.DAS": 128-byte records, record k at byte 128 * k.
//   offset 0      1 byte   name length N
//   offset 1      N bytes  name (Shift-JIS, stored form)
//   offset 52     76 bytes results block
// Results block:
//   0   60  ten graded-race slots of 6 bytes (slot s at 6 * s)
//   60  1   career starts        61  1  career wins
//   62  2   not read
//   64  2   starts, wins at age 3 ... 74 2 starts, wins at age 8 and over
// Graded-race slot: 0 used length L (0 = empty, else 2..5), 1 country
// letter, 2..L-1 race key, L finishing code.
#pragma once

#include <array>
#include <cstdint>

namespace zelkova {

inline constexpr uint32_t kRaceRecordSize = 128;
inline constexpr uint32_t kRaceOffNameLength = 0;
inline constexpr uint32_t kRaceOffName = 1;
inline constexpr uint32_t kRaceOffBlock = 52;
inline constexpr uint32_t kRaceBlockSize = 76;
inline constexpr int kGradedSlotCount = 10;
inline constexpr uint32_t kGradedSlotSize = 6;
inline constexpr uint32_t kBlockOffCareerStarts = 60;
inline constexpr uint32_t kBlockOffCareerWins = 61;
inline constexpr uint32_t kBlockOffAges = 64;  // six (starts, wins) pairs
inline constexpr uint32_t kSlotOffUsedLength = 0;
inline constexpr uint32_t kSlotOffCountry = 1;
inline constexpr uint32_t kSlotOffKey = 2;
inline constexpr uint8_t kSlotMinUsedLength = 2;
inline constexpr uint8_t kSlotMaxUsedLength = kGradedSlotSize - 1;
inline constexpr uint8_t kFinishFirst = '1';  // the finishing code of a win

using RaceResultBlock = std::array<uint8_t, kRaceBlockSize>;

}  // namespace zelkova
