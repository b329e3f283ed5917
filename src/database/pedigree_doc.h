// The one document: pedigree arrays, history, cross list, database files
// and directories. No window code: the user is reached through the
// notifier, the settings through the profile, both given at construction
// and outliving the document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/cross_entry.h"
#include "database/candidate_sink.h"
#include "database/horse_category.h"
#include "database/pedigree_subject.h"
#include "platform/binary_file.h"

namespace zelkova {

class CProfile;
class INotifier;
struct RecentHorse;

// The pedigree arrays and the history of the document.
struct PedigreeData {
  std::vector<std::string> m_aName;  // display name per ancestor index
  std::vector<uint16_t> m_aYear;     // year per ancestor index; 0 = none
  std::vector<uint32_t> m_aPos;      // record position per ancestor index
  std::vector<uint8_t> m_aDupGroup;  // duplicate group; 0 = occurs once
  HorseCategory m_nRootCategory = kNoCategory;  // category of index 0
  int16_t m_nGenerations = 5;        // generations the next build fills (2..7)
  std::vector<uint8_t> m_aHistCategory;  // history: category of each built horse
  std::vector<uint32_t> m_aHistPos;      // history: record position
  std::vector<std::string> m_aHistName;  // history: display name
  // History: the mare of a planned mating (category kPlannedHistory, the
  // stallion in m_aHistPos); 0 for a horse.
  std::vector<uint32_t> m_aHistDamPos;
  // True when index 0 is a planned foal of the stallion at m_aPos[1] and
  // the mare at m_aPos[2], not a record (BuildPlannedPedigree).
  bool m_bPlannedMating = false;

  // The display name of the subject (index 0); empty before the first build.
  const std::string& SubjectName() const;
};

// Generations of the chart's pedigree, which every build outside an
// output or a listing of other generations fills.
inline constexpr int kChartGenerations = 5;

// One horse's year and parents, as the name dialog shows them beside a
// candidate.
struct HorseFacts {
  uint16_t m_nYear = 0;    // 0 = none
  std::string m_strSire;   // display name (FormatHorseName)
  std::string m_strDam;
};

// The history category of a planned mating, beyond the three record files.
inline constexpr uint8_t kPlannedHistory = 3;

// The display name of a planned foal: the stallion's and the mare's display
// names joined by "×", cut at a character boundary to the longest display
// name a record can give (28 bytes), so that it fits every name field.
std::string PlannedFoalName(const std::string& sireName, const std::string& damName);

// The text of a recent horse in the menu: the display name, or the planned
// foal's name of a pair.
std::string RecentHorseText(const RecentHorse& horse);

class CPedigreeDoc : public PedigreeData {
 public:
  // Reads "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ.".
  CPedigreeDoc(CProfile& profile, INotifier& notifier);
  // Writes the four directories back, always, then closes any open file.
  ~CPedigreeDoc();
  CPedigreeDoc(const CPedigreeDoc&) = delete;
  CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

  CProfile& Profile() { return m_profile; }
  // The notifier given at construction, or the stand-in of a living
  // CNotifierOverride.
  INotifier& Notifier() { return *m_pNotifier; }

  // The pedigree arrays and the history, for reading.
  const PedigreeData& Pedigree() const { return *this; }

  // --- Operations of the chart, the dialogs and the tools ------------------
  // Each opens the record files, builds and closes them again. Each answers
  // false, with the wrong-directory message shown, when the record files
  // cannot be opened; the pedigree and the history then stay as they were.

  // Makes `subject` the shown horse: its pedigree of `generations`
  // generations, and a history that starts again with it.
  bool OpenSubject(const PedigreeSubject& subject, int generations = kChartGenerations);
  // Makes the ancestor at `index` the shown horse, read from the stallion
  // file for a sire and from the broodmare file for a dam; the history
  // grows by one. False, with nothing opened, for an index outside the
  // arrays.
  bool MoveToAncestor(int index);
  // Makes the horse `subject` the shown horse, read from its own file (a
  // horse picked from a list of the family, for instance); the history
  // grows by one, so that Back returns to the horse shown before. False,
  // with nothing changed, for a planned pair or a position that holds no
  // whole record of its file.
  bool MoveToHorse(const PedigreeSubject& subject);
  // Shows the horse shown before the current one again: the history loses
  // the current horse. False, with nothing opened, when the history holds
  // no earlier horse.
  // The history loses the current horse to the way forward.
  bool GoBack();
  // Shows again the horse that the last Back left, the history growing by
  // it, so that Forward walks again the way that Back walked. False, with
  // nothing opened, when there is none. OpenSubject and MoveToAncestor
  // clear the way forward.
  bool GoForward();
  bool CanGoForward() const { return !m_aForward.empty(); }
  // Builds `subject` for `generations` generations and runs `use` on that
  // pedigree while the record files are open; then rebuilds the chart's
  // five generations from the last history entry, so that the pedigree and
  // the history are as before. With an empty history (no chart shown) the
  // pedigree built for `use` stays, and the next build is of five
  // generations again.
  bool BuildAndRestore(const PedigreeSubject& subject, int generations,
                       const std::function<void()>& use);
  // The horse the pedigree was built for; none before the first build.
  std::optional<PedigreeSubject> BuiltSubject() const;
  // Whether the record file of `subject` holds a whole record at its
  // position (both records of a planned pair). Opens and closes the record files; false, with the
  // wrong-directory message shown, when they cannot be opened.
  bool HoldsRecord(const PedigreeSubject& subject);

  // --- Recent horses -------------------------------------------------------
  // Puts `subject` in front of the recent horses of the settings file, with
  // the stored names its records hold. False when the record files cannot
  // be opened (the message shown), a record cannot be read, or the settings
  // file cannot be written.
  bool RememberSubject(const PedigreeSubject& subject);
  enum class RecentResult {
    kOpened,  // the subject is shown, as by OpenSubject, and in front again
    kStale,   // a record no longer holds the name kept: the entry is removed
    kFailed,  // the record files cannot be opened (the message shown)
  };
  // Opens a recent horse when its records (both of a pair) still hold the
  // stored names kept; otherwise removes it from the recent horses and
  // changes nothing else.
  RecentResult OpenRecentHorse(const RecentHorse& horse);

  // --- Configuration -------------------------------------------------------
  // The one wrong-directory message.
  void ReportBadDirectory();
  // Makes the four directories the document's (data, text output, race
  // records, graded races) and writes them to the settings file at once,
  // "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ." in one write,
  // so that neither a crash nor a kill loses them and the tools see them
  // at once. False when the settings file could not be written; the
  // directories are the document's all the same.
  bool SaveDirectories(const std::string& dataDir, const std::string& txtDir,
                       const std::string& seisekiDir, const std::string& g1Dir);

  // --- Database files ------------------------------------------------------
  bool OpenProFiles();
  void CloseProFiles();
  bool OpenDatFiles();
  void CloseDatFiles();
  static uint32_t RecordPosition(uint8_t b0, uint8_t b1, uint8_t b2);
  // The reads of record file or index file `category`; the files are open.
  std::string ReadName(HorseCategory category, uint32_t pos);
  uint32_t ReadLink(HorseCategory category, uint32_t pos, int bNext);
  uint32_t ReadIndexSlot(HorseCategory category, int k);
  // Whole records in record file `category`: the bound of every walk.
  uint32_t RecordCount(HorseCategory category) const;

  // --- Name lookup ---------------------------------------------------------
  uint32_t FindHorse(HorseCategory category, std::string text, ICandidateSink& list);
  static int CharClass(uint8_t b);
  static int InFirstHalf(uint8_t second, int cls);
  uint32_t LookupIndex(HorseCategory category, uint8_t first, int bForward);
  static int CompareNames(const std::string& typed, const std::string& name);
  uint32_t ScanOtherNames(HorseCategory category, uint32_t start, ICandidateSink& list);
  uint32_t ScanSortedNames(HorseCategory category, uint32_t start, int bForward,
                           ICandidateSink& list);

  // --- One horse's facts ---------------------------------------------------
  // The year and the parents' names of the horse at `pos` of `category`,
  // from the record files opened and closed for this read alone (so not
  // within another operation). Shows no message; leaves the pedigree, the
  // history, m_nCategory and the read-failed flag as they were. False when
  // the files cannot be opened or the record cannot be read.
  bool ReadHorseFacts(int category, uint32_t pos, HorseFacts& facts);

  // --- Pedigree building ---------------------------------------------------
  void BuildPedigree(uint32_t pos);
  void ReadAncestor(int i, int bLast);
  // Builds the pedigree of the planned foal of the stallion at `sirePos`
  // (stallion file) and the mare at `damPos` (broodmare file): index 0 is
  // the foal, named by PlannedFoalName, year 0, position unreadable; index
  // 1 and its ancestors are read as any sire, index 2 and its ancestors as
  // any dam, for m_nGenerations generations. m_nRootCategory becomes
  // kInTraining, the category a foal of the pair would have; the history
  // grows by a planned entry (kPlannedHistory, sire, dam, name). The caller
  // opens and closes the record files, as for BuildPedigree.
  void BuildPlannedPedigree(uint32_t sirePos, uint32_t damPos);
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

  // The cross list, the record and index files, the current category, the
  // text being looked up and the four directories.
  std::vector<std::unique_ptr<CCrossEntry>> m_aCross;
  CBinaryFile m_filePro[3];
  CBinaryFile m_fileDat[3];
  HorseCategory m_nCategory = kStallion;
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
  // `category`; false, with the read-failed flag set, when they cannot all
  // be read.
  bool ReadRecordBytes(HorseCategory category, uint32_t pos, uint32_t offset, void* buf,
                       size_t n);
  // The name held by a length byte and the 25-byte field that follows it.
  static std::string NameFromField(const unsigned char* lengthAndName);
  // Builds the pedigree of `subject` for `generations` generations; the
  // record files are open.
  void BuildSubject(const PedigreeSubject& subject, int generations);
  // The subject of history entry k (a horse or a planned pair).
  PedigreeSubject HistorySubject(size_t k) const;
  // The start of every build: generations held to 2..7, arrays emptied.
  void StartBuild();
  // Reads indexes 1 on for m_nGenerations generations from the parents'
  // positions that index 0 left at 1 and 2.
  void ReadGenerations();
  void AppendHistory(uint8_t category, uint32_t pos, uint32_t damPos, const std::string& name);

  friend class CNotifierOverride;
  CProfile& m_profile;
  INotifier* m_pNotifier;
  // The way forward: the subjects Back left, the last one left last.
  std::vector<PedigreeSubject> m_aForward;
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

// While it lives, the document's messages go to `standIn` instead (for a
// lookup whose failure its caller reports in its own way, or not at all).
class CNotifierOverride {
 public:
  CNotifierOverride(CPedigreeDoc& doc, INotifier& standIn)
      : m_doc(doc), m_pSaved(doc.m_pNotifier) {
    doc.m_pNotifier = &standIn;
  }
  ~CNotifierOverride() { m_doc.m_pNotifier = m_pSaved; }
  CNotifierOverride(const CNotifierOverride&) = delete;
  CNotifierOverride& operator=(const CNotifierOverride&) = delete;

 private:
  CPedigreeDoc& m_doc;
  INotifier* m_pSaved;
};

}  // namespace zelkova
