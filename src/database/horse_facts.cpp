/*
 * Reads one horse's record, then follows its sire and dam positions into the stallion and
 * broodmare records for their names, all through one set of files opened for the call.
 */
#include "database/horse_facts.h"

#include <optional>
#include <string_view>

#include "database/name_format.h"
#include "database/record_files.h"

namespace zelkova {

namespace {

// The stored name at `ref`, "" when it cannot be read.
std::string StoredNameAt(CRecordFiles& files, RecordRef ref) {
  const std::optional<std::string_view> name = files.Read(ref).Name();
  return name ? std::string(*name) : std::string();
}

}  // namespace

bool ReadHorseFacts(const std::string& dataDir, int category, uint32_t pos, HorseFacts* facts,
                    IFileOpener* opener) {
  *facts = HorseFacts();
  // Refuses kNoCategory (-1) too, before the cast below turns the number into a category.
  if (category < 0 || category >= dbformat::kCategoryCount) return false;
  CRecordFiles files;
  if (!files.Open(dataDir, FileReads::kPasses, opener)) return false;
  const CRecordView record = files.Read({static_cast<HorseCategory>(category), pos});
  const std::optional<std::string_view> name = record.Name();
  const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
  const std::optional<uint32_t> dam = record.Position(RecordLink::kDam);
  const std::optional<uint16_t> year = record.Year();
  // Checked before the first write, so a failure leaves *facts as cleared above; the name serves
  // this check alone.
  if (!name || !sire || !dam || !year) return false;
  facts->m_nYear = *year;
  // An unreadable parent record only yields an empty stored name; the call still succeeds.
  facts->m_strSire = FormatHorseName(StoredNameAt(files, {kStallion, *sire}));
  facts->m_strDam = FormatHorseName(StoredNameAt(files, {kBroodmare, *dam}));
  return true;
}

}  // namespace zelkova
