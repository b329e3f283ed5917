// Which file the pedigree text goes to: the generation file name, or the
// FileName setting in append mode, read when the output starts.
#include "analysis/cross_analysis.h"
#include "analysis/text_output.h"
#include "database/pedigree.h"
#include "database/pedigree_index.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

bool PedigreeTextFileName(const Pedigree& pedigree, CProfile& profile, bool append,
                          std::string* fileName) {
  if (!append) {
    // A planned foal's file is named after its stallion, as for a horse.
    *fileName = GenerationFileName(pedigree.Name(pedigree.IsPlanned() ? 1 : 0),
                                   pedigree.m_nGenerations);
    return true;
  }
  *fileName = profile.GetProfileString(keys::kEnviron, keys::kFileName, keys::kFileNameDefault);
  return IsPlainFileName(*fileName);
}

int WritePedigreeText(const Pedigree& pedigree, CProfile& profile, const std::string& txtDir,
                      bool append) {
  if (!IsTextGenerations(pedigree.m_nGenerations)) return 0;
  std::string fileName;
  if (!PedigreeTextFileName(pedigree, profile, append, &fileName)) return 0;
  return WritePedigreeTextFile(pedigree, CrossesOf(pedigree, pedigree.m_nGenerations), txtDir,
                               fileName, append);
}

}  // namespace zelkova
