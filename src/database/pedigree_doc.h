// The one document: the directories, the pedigree on screen and the history
// of the horses shown, and the operations the windows and the tools call.
// No window code: the user is reached through the notifier, the settings
// through the profile, both given at construction and outliving the
// document. Every operation opens the files it reads and closes them
// before it returns, errors included; what it needs is its argument.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/candidate_sink.h"
#include "database/doc_directories.h"
#include "database/horse_category.h"
#include "database/horse_facts.h"
#include "database/pedigree.h"
#include "database/pedigree_index.h"
#include "database/pedigree_subject.h"

namespace zelkova {

class CDocTestAccess;
class CProfile;
struct LineSireCount;
class CRecordFiles;
class IFileOpener;
class INotifier;
struct RecentHorse;

// One step of the history: the horse shown (or the planned pair, whose
// stallion and mare it names) and its display name when it was built.
struct HistoryEntry {
  PedigreeSubject m_subject;
  std::string m_strName;
};

class CPedigreeDoc {
 public:
  // Reads "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ.". The
  // files are opened through `files` (the disk when null), which outlives
  // the document.
  CPedigreeDoc(CProfile& profile, INotifier& notifier, IFileOpener* files = nullptr);
  // Writes the four directories back, always.
  ~CPedigreeDoc();
  CPedigreeDoc(const CPedigreeDoc&) = delete;
  CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

  CProfile& Profile() { return m_profile; }
  INotifier& Notifier() { return m_notifier; }
  // What opens the database files: the disk, or what was given.
  IFileOpener* Files() const { return m_pFiles; }

  const DocDirectories& Directories() const { return m_dirs; }
  void SetDirectories(const DocDirectories& dirs) { m_dirs = dirs; }

  // The pedigree on screen; not built before the first horse is shown.
  const Pedigree& Shown() const { return m_shown; }
  // The horses shown, the first one first; the last one is Shown's.
  const std::vector<HistoryEntry>& History() const { return m_aHistory; }
  // The horse the shown pedigree was built for; none before the first.
  std::optional<PedigreeSubject> ShownSubject() const;

  // --- Operations of the chart, the dialogs and the tools ------------------
  // Each opens the record files, builds and closes them again. Each answers
  // false, with the wrong-directory message shown, when the record files
  // cannot be opened; the pedigree and the history then stay as they were.

  // The operations that show a horse build its pedigree for `generations`
  // generations, held to 2..12: the chart's five unless told otherwise.

  // Makes `subject` the shown horse, and a history that starts again with
  // it.
  bool OpenSubject(const PedigreeSubject& subject, int generations = kChartGenerations);
  // Makes the ancestor at `index` the shown horse, read from the stallion
  // file for a sire and from the broodmare file for a dam; the history
  // grows by one. False, with nothing opened, for an index outside the
  // pedigree and for a planned foal.
  bool MoveToAncestor(int index, int generations = kChartGenerations);
  // Makes the horse `subject` the shown horse, read from its own file (a
  // horse picked from a list of the family, for instance); the history
  // grows by one, so that Back returns to the horse shown before. False,
  // with nothing changed, for a planned pair or a position that holds no
  // whole record of its file.
  bool MoveToHorse(const PedigreeSubject& subject, int generations = kChartGenerations);
  // Shows the horse shown before the current one again: the history loses
  // the current horse to the way forward. False, with nothing opened, when
  // the history holds no earlier horse.
  bool GoBack(int generations = kChartGenerations);
  bool CanGoBack() const { return m_aHistory.size() > 1; }
  // Shows again the horse that the last Back left, the history growing by
  // it, so that Forward walks again the way that Back walked. False, with
  // nothing opened, when there is none. OpenSubject and the moves clear
  // the way forward.
  bool GoForward(int generations = kChartGenerations);
  bool CanGoForward() const { return !m_aForward.empty(); }
  // Builds the shown horse again for `generations` generations (another
  // depth of the chart); the history and the way forward stay as they
  // are. False, with nothing opened, before the first horse.
  bool ShowGenerations(int generations);

  // Builds `subject` for `generations` generations (held to 2..12) into
  // *pedigree, for an output or a listing: the record files are opened for
  // this build alone, and the shown pedigree and the history are left as
  // they are.
  bool BuildPedigree(const PedigreeSubject& subject, int generations, Pedigree* pedigree);

  // The sire lines of `pedigree` (sire_lines.h): for each index the
  // position in `lineSires` (stallion record positions) of the nearest of
  // them up its male line, or kNoLine. The stallion file is read beyond
  // the pedigree's last generation. False, with the wrong-directory
  // message shown, when the record files cannot be opened.
  bool ReadSireLines(const Pedigree& pedigree, const std::vector<uint32_t>& lineSires,
                     std::vector<int>* lines);
  // The starting list of line sires (SuggestLineSires), at most `count`.
  // False, with the message shown, when the record files cannot be opened.
  bool SuggestLineSires(size_t count, std::vector<LineSireCount>* list);

  // Whether the record file of `subject` holds a whole record at its
  // position (both records of a planned pair). Opens and closes the record
  // files; false, with the wrong-directory message shown, when they cannot
  // be opened.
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
  RecentResult OpenRecentHorse(const RecentHorse& horse, int generations = kChartGenerations);

  // --- Lookups -------------------------------------------------------------
  // The lookup of OK (lookup.h) of the stored text `text` among the names
  // of `category`: the position of the exact name, or 0; the names that
  // begin with it go into `list`. 0, with the wrong-directory message
  // shown and *opened (when given) false, when the files cannot be opened.
  uint32_t FindHorse(HorseCategory category, const std::string& text, ICandidateSink& list,
                     bool* opened = nullptr);
  // The year and the parents' names of the horse at `pos` of `category`
  // (horse_facts.h): shows no message and changes nothing.
  bool ReadHorseFacts(int category, uint32_t pos, HorseFacts& facts) const;

  // The one wrong-directory message.
  void ReportBadDirectory();
  // Makes the four directories the document's (data, text output, race
  // records, graded races) and writes them to the settings file at once,
  // "Dir", "TxtDir", "SeisekiDir" and "G1Dir" of "Environ." in one write,
  // so that neither a crash nor a kill loses them and the tools see them
  // at once. False when the settings file could not be written; the
  // directories are the document's all the same.
  bool SaveDirectories(const DocDirectories& dirs);

  // True when a database read of the last lookup or build failed: a closed
  // file, a position past the end (record number 0 included) or a short
  // read. Damaged files only; intact data never set it.
  bool ReadFailed() const { return m_bReadFailed; }
  void ClearReadFailed() { m_bReadFailed = false; }

 private:
  // Opens the record files of the data directory to read `records` records
  // of them; false, with the wrong-directory message shown, when they
  // cannot be opened.
  bool OpenRecordFiles(CRecordFiles& files, size_t records = EntryCount(kChartGenerations));
  // Writes the four directories to the settings file in one write.
  bool WriteDirectories();
  // Builds `subject` for `generations` generations and shows it: the
  // history grows by it.
  void ShowBuilt(CRecordFiles& files, const PedigreeSubject& subject, int generations);

  // The chart tests draw pedigrees edited by hand (tests/support).
  friend class CDocTestAccess;

  CProfile& m_profile;
  INotifier& m_notifier;
  IFileOpener* m_pFiles;
  DocDirectories m_dirs;
  Pedigree m_shown;
  std::vector<HistoryEntry> m_aHistory;
  // The way forward: the subjects Back left, the last one left last.
  std::vector<PedigreeSubject> m_aForward;
  bool m_bReadFailed = false;
};

}  // namespace zelkova
