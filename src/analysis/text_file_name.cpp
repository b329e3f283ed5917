// Which file the pedigree text goes to: the generation file name, or the
// FileName setting in append mode, read when the output starts.
#include "analysis/text_output.h"
#include "database/pedigree_doc.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

namespace {

constexpr int kMinGenerations = 3;
constexpr int kMaxGenerations = 7;

}  // namespace

bool PedigreeTextFileName(CPedigreeDoc& doc, int append, std::string* fileName) {
  if (!append) {
    *fileName = GenerationFileName(doc.m_aName.empty() ? std::string() : doc.m_aName[0], doc.m_nGenerations);
    return true;
  }
  *fileName =
      doc.Profile().GetProfileString(keys::kEnviron, keys::kFileName, keys::kFileNameDefault);
  return IsPlainFileName(*fileName);
}

int CPedigreeDoc::WritePedigreeText(int append) {
  if (m_nGenerations < kMinGenerations || m_nGenerations > kMaxGenerations) return 0;
  std::string fileName;
  if (!PedigreeTextFileName(*this, append, &fileName)) return 0;
  return WritePedigreeTextFile(*this, fileName, append);
}

}  // namespace zelkova
