// The stallion files (NEWB0.PRO, NEWA3.DAT) of a database whose name chain
// runs through given names in the given order, for the cases the builder
// never writes: "未登録" anywhere among the other names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/db_format.h"
#include "dbbuild/db_builder.h"

namespace zelkova::testing {

// The index slot of a name's first byte.
inline int ChainSlot(const std::string& name) {
  const auto b = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  if (b >= 'a' && b <= 'z') return b - dbformat::kLatinSlotBase;
  if (b >= 0xA1 && b <= 0xDF) return b - dbformat::kKanaSlotBase;
  return dbformat::kSlotOther;
}

// Writes the files into `dataDir`: the chain goes through `chain` (stored
// names, the sorted sections in name order, "未登録" among them) and from
// its last name back to its first; "未登録" is record 1, the others follow
// in the chain's order. Each index slot names the first record of its
// slot or a later one, or the chain's first. The record positions by
// name; empty when the files cannot be written.
inline std::map<std::string, uint32_t> WriteChainedStallions(const std::string& dataDir,
                                                             const std::vector<std::string>& chain) {
  const size_t n = chain.size();
  std::vector<uint32_t> number(n);  // the record number of chain[k]
  uint32_t next = 2;
  for (size_t k = 0; k < n; ++k) number[k] = chain[k] == dbformat::kUnregistered ? 1 : next++;
  std::vector<build::RawRecord> records(n);
  for (size_t k = 0; k < n; ++k) {
    build::RawRecord& r = records[number[k] - 1];
    r.length = uint8_t(chain[k].size());
    r.nameField = chain[k];
    r.prev = number[(k + n - 1) % n];
    r.next = number[(k + 1) % n];
  }
  std::vector<uint32_t> index(dbformat::kSlotCount, number.empty() ? 1 : number[0]);
  for (int slot = dbformat::kSlotCount - 1; slot >= 0; --slot) {
    for (size_t k = 0; k < n; ++k) {
      if (ChainSlot(chain[k]) >= slot) {
        index[size_t(slot)] = number[k];
        break;
      }
    }
  }
  std::map<std::string, uint32_t> positions;
  if (!build::WriteRawRecordFile(dataDir + "/" + dbformat::kRecordFile[0], records) ||
      !build::WriteRawIndexFile(dataDir + "/" + dbformat::kIndexFile[0], index))
    return positions;
  for (size_t k = 0; k < n; ++k) positions[chain[k]] = dbformat::PositionOfNumber(number[k]);
  return positions;
}

}  // namespace zelkova::testing
