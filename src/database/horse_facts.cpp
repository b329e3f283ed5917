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
    unsigned char head[kAncestorReadSize];
    unsigned char year[2];
    read = ReadRecordBytes(file, pos, kOffLength, head, sizeof head) &&
           ReadRecordBytes(file, pos, kOffYear, year, sizeof year);
    if (read) {
      const unsigned char* parents = head + 1 + kNameField;
      facts.m_nYear = DecodeFixed16(year);
      facts.m_strSire = FormatHorseName(
          ReadName(kStallion, RecordPosition(parents[0], parents[1], parents[2])));
      facts.m_strDam = FormatHorseName(
          ReadName(kBroodmare, RecordPosition(parents[4], parents[5], parents[6])));
    }
    CloseProFiles();
  }
  m_bReadFailed = savedFailed;
  return read;
}

}  // namespace zelkova
