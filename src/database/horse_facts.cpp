// One horse's year and parents, read for the name dialog's tooltip and
// detail line: a read of its own that shows nothing and changes nothing.
#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"

namespace zelkova {

namespace {

using namespace dbformat;

// Swallows the wrong-directory message of a failed open.
class CSilentNotifier : public INotifier {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override { return IDOK; }
  void Beep() override {}
};

}  // namespace

bool CPedigreeDoc::ReadHorseFacts(int category, uint32_t pos, HorseFacts& facts) {
  facts = HorseFacts();
  if (category < 0 || category >= kCategoryCount) return false;
  CSilentNotifier silent;
  const CNotifierOverride quiet(*this, silent);
  const HorseCategory file = static_cast<HorseCategory>(category);
  const bool savedFailed = m_bReadFailed;
  bool read = false;
  if (OpenProFiles()) {
    const CRecordView record = ReadRecord(file, pos);
    const std::optional<std::string_view> name = record.Name();
    const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
    const std::optional<uint32_t> dam = record.Position(RecordLink::kDam);
    const std::optional<uint16_t> year = record.Year();
    read = name && sire && dam && year;
    if (read) {
      facts.m_nYear = *year;
      facts.m_strSire = FormatHorseName(ReadName(kStallion, *sire));
      facts.m_strDam = FormatHorseName(ReadName(kBroodmare, *dam));
    }
    CloseProFiles();
  }
  m_bReadFailed = savedFailed;
  return read;
}

}  // namespace zelkova
