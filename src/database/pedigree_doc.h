// The one document: pedigree arrays, history, cross list, database files
// and directories. No window code: the user is reached through the
// notifier, the settings through the profile, both given at construction
// and outliving the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/cross_entry.h"
#include "database/candidate_sink.h"
#include "platform/binary_file.h"
#include "records/race_block.h"

namespace zelkova {

class CProfile;
class INotifier;

// Members 1 to 9 of the document: the pedigree arrays and the history.
struct PedigreeData {
  std::vector<std::string> m_aName;  // display name per ancestor index
  std::vector<uint16_t> m_aYear;     // year per ancestor index; 0 = none
  std::vector<uint32_t> m_aPos;      // record position per ancestor index
  std::vector<uint8_t> m_aDupGroup;  // duplicate group; 0 = occurs once
  int16_t m_nRootCategory = -1;      // HorseCategory of index 0; -1 before the first build
  int16_t m_nGenerations = 5;        // generations the next build fills (2..7)
  std::vector<uint8_t> m_aHistCategory;  // history: category of each built horse
  std::vector<uint32_t> m_aHistPos;      // history: record position
  std::vector<std::string> m_aHistName;  // history: display name
};

class CPedigreeDoc : public PedigreeData {
 public:
  // Reads "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ.".
  CPedigreeDoc(CProfile& profile, INotifier& notifier);
  // Writes the four directories back, always, then closes any open file.
  ~CPedigreeDoc();
  CPedigreeDoc(const CPedigreeDoc&) = delete;
  CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

  CProfile& Profile() { return m_profile; }
  INotifier& Notifier() { return m_notifier; }

  // --- Configuration -------------------------------------------------------
  // The one wrong-directory message.
  void ReportBadDirectory();

  // --- Database files ------------------------------------------------------
  bool OpenProFiles();
  void CloseProFiles();
  bool OpenDatFiles();
  void CloseDatFiles();
  static uint32_t RecordPosition(uint8_t b0, uint8_t b1, uint8_t b2);
  std::string ReadName(uint32_t pos);
  uint32_t ReadLink(uint32_t pos, int bNext);
  uint32_t ReadIndexSlot(int k);

  // --- Name lookup ---------------------------------------------------------
  uint32_t FindHorse(int category, std::string text, ICandidateSink& list);
  static int CharClass(uint8_t b);
  static int InFirstHalf(uint8_t second, int cls);
  uint32_t LookupIndex(uint8_t first, int bForward);
  static int CompareNames(const std::string& typed, const std::string& name);
  uint32_t ScanOtherNames(uint32_t start, ICandidateSink& list);
  uint32_t ScanSortedNames(uint32_t start, int bForward, ICandidateSink& list);

  // --- Pedigree building ---------------------------------------------------
  void BuildPedigree(uint32_t pos);
  void ReadAncestor(int i, int bLast);
  void ConvertRomanSuffix(int index);
  void MarkDuplicateAncestors();
  void ClearHistory();
  void DropLastHistory();

  // --- Cross analysis ------------------------------------------------------
  void BuildCrossList();
  void ClearCrossList();

  // --- Pedigree text output ------------------------------------------------
  int WritePedigreeText(int append);
  std::string FormatYear(int index) const;

  // --- Race records --------------------------------------------------------
  bool FindRaceRecord(RaceResultBlock& block);

  // Members 10 to 18.
  std::vector<std::unique_ptr<CCrossEntry>> m_aCross;
  CBinaryFile m_filePro[3];
  CBinaryFile m_fileDat[3];
  int16_t m_nCategory = 0;
  std::string m_strFindName;
  std::string m_strDataDir;
  std::string m_strTxtDir;
  std::string m_strSeisekiDir;
  std::string m_strG1Dir;

  // True when a database read since the last ClearReadFailed failed: a
  // closed file, a position past the end (record number 0 included) or a
  // short read. Damaged files only; intact data never set it.
  bool ReadFailed() const { return m_bReadFailed; }
  void ClearReadFailed() { m_bReadFailed = false; }

 private:
  // Reads n bytes at `offset` within the record at `pos` of record file
  // m_nCategory; false, with the read-failed flag set, when they cannot
  // all be read.
  bool ReadRecordBytes(uint32_t pos, uint32_t offset, void* buf, size_t n);
  // The name held by a length byte and the 25-byte field that follows it.
  static std::string NameFromField(const unsigned char* lengthAndName);
  // Whole records in record file m_nCategory: the bound of every walk.
  uint32_t RecordCount() const;

  CProfile& m_profile;
  INotifier& m_notifier;
  bool m_bReadFailed = false;

  // The bytes read last from a record, offsets 4 to 62 (name, parents,
  // links, year), so that the reads of one record's fields cost one
  // positioned read. Opening or closing the record files drops it: it
  // never outlives the operation that read it.
  struct RecordWindow {
    int category = -1;  // -1: empty
    uint32_t pos = 0;
    size_t length = 0;  // bytes actually read (fewer at the end of the file)
    unsigned char bytes[59];
  } m_window;
};

}  // namespace zelkova
