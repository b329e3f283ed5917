// The four directories of the document, as the settings hold them
// (Shift-JIS): "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ.".
#pragma once

#include <string>

namespace zelkova {

struct DocDirectories {
  std::string m_strDataDir;     // the six database files
  std::string m_strTxtDir;      // the pedigree text files written
  std::string m_strSeisekiDir;  // the race-record files "<c>.DAS"
  std::string m_strG1Dir;       // the graded-race files "AUS.GRD" ...
};

}  // namespace zelkova
