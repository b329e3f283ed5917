// Which file the pedigree text goes to: the generation file name, or the
// FileName setting in append mode, read when the output starts.
#include "analysis/text_output.h"
#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

bool PedigreeTextFileName(CPedigreeDoc& doc, int append, std::string* fileName) {
  if (!append) {
    // A planned foal's file is named after its stallion, as for a horse.
    const size_t named = doc.m_bPlannedMating ? 1 : 0;
    *fileName = GenerationFileName(doc.m_aName.size() > named ? doc.m_aName[named] : std::string(),
                                   doc.m_nGenerations);
    return true;
  }
  *fileName =
      doc.Profile().GetProfileString(keys::kEnviron, keys::kFileName, keys::kFileNameDefault);
  return IsPlainFileName(*fileName);
}

int CPedigreeDoc::WritePedigreeText(int append) {
  if (!IsTextGenerations(m_nGenerations)) return 0;
  std::string fileName;
  if (!PedigreeTextFileName(*this, append, &fileName)) return 0;
  return WritePedigreeTextFile(*this, fileName, append);
}

}  // namespace zelkova
