// The race record of the shown horse as the results dialog shows it: the
// figures of its race-record block, its graded races looked up in the
// graded-race files, and the four fixed-width Shift-JIS texts built from
// them (title, career line, six age lines, race lines). The dialog only
// shows the texts; everything it shows is decided here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/race_block.h"

namespace zelkova {

class CPedigreeDoc;

namespace msg {
// 成績情報はありません
inline constexpr char kNoRaceRecord[] =
    "\x90\xAC\x90\xD1\x8F\xEE\x95\xF1\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
}  // namespace msg

// Widths of the race lines, in bytes.
inline constexpr size_t kRaceNameWidth = 20;
inline constexpr size_t kGradeLabelWidth = 4;
inline constexpr size_t kCourseWidth = 9;  // course text, turf mark and ":"

// The pieces of the texts, each a pure function of its figures.
// "通算成績" + starts "%3d戦" (five blanks for none) + wins "%3d勝", or ""
// when both are 0.
std::string FormatCareerLine(uint8_t starts, uint8_t wins);
// Six lines, each ending in CR LF; a line holds the age label and figures
// of ages 3, 4, 5, 6, 7, 8 and over (index 1 to 6 of the lists) only when
// that age has starts. The lists hold 7 elements.
std::string FormatAgeLines(const std::vector<uint8_t>& starts,
                           const std::vector<uint8_t>& wins);
// The name padded with blanks and cut to 20 bytes; a double-byte character
// cut in two becomes a blank.
std::string FormatRaceName(const std::string& name);
// "    ", "ＧⅠ", "ＧⅡ", "ＧⅢ" or "地方" for grades 0 to 4: the 4 bytes at
// 4 * grade of the labels; nothing for any higher grade.
std::string FormatGradeLabel(uint8_t grade);
// The course with its turf mark ("芝:" for a trailing "T", else "  :"),
// right-aligned in 9 bytes; a longer text loses its first bytes, and a
// double-byte character cut in two becomes a blank.
std::string FormatCourse(const std::string& course);
// "1着" to "9着" for the codes "1" to "9"; otherwise the byte code - 0x30
// and "失" ("a" gives "1失"), or "?失" when that byte is not a printable
// single-byte character.
std::string FormatFinish(uint8_t code);

class CResultsData {
 public:
  // The document must outlive this object. The title is set at once.
  CResultsData(CPedigreeDoc& doc, std::string horseName);

  // Reads the shown horse's race-record block (FindRaceRecord), looks each
  // used graded-race slot up and builds the texts. Without a race record it
  // shows "成績情報はありません" through the document's notifier and returns
  // false; the dialog then closes at once without being shown.
  bool Load();

  // Takes the figures of `block`, looks up its used slots and builds the
  // texts. Load calls it; it resets every list and text but the title.
  void SetBlock(const RaceResultBlock& block);

  // Looks one graded-race slot up in its country's file and appends the race
  // to the four race lists. A slot whose used length is 1 or above 5 is
  // skipped. A file that cannot be opened (or a letter that names none)
  // shows the wrong-directory message; a key not in the file adds nothing.
  void AddGradedRace(std::span<const uint8_t, kGradedSlotSize> slot);

  const std::string& TitleText() const { return m_strTitle; }
  const std::string& RaceText() const { return m_strRace; }
  const std::string& CareerText() const { return m_strCareer; }
  const std::string& AgeText() const { return m_strAge; }

  const std::vector<uint8_t>& Starts() const { return m_aStarts; }
  const std::vector<uint8_t>& Wins() const { return m_aWins; }
  const std::vector<uint8_t>& Grades() const { return m_aGrade; }
  const std::vector<uint8_t>& FinishCodes() const { return m_aFinish; }
  const std::vector<std::string>& RaceNames() const { return m_aRaceName; }
  const std::vector<std::string>& Courses() const { return m_aCourse; }

 private:
  void BuildRaceText();

  CPedigreeDoc* m_pDoc;
  std::string m_strHorseName;
  std::vector<uint8_t> m_aStarts;  // 0 career, 1-6 ages 3 to 8 and over
  std::vector<uint8_t> m_aWins;
  std::vector<uint8_t> m_aGrade;   // the four race lists, in step
  std::vector<uint8_t> m_aFinish;
  std::vector<std::string> m_aRaceName;
  std::vector<std::string> m_aCourse;
  std::string m_strTitle;   // edit box 142
  std::string m_strRace;    // edit box 211
  std::string m_strCareer;  // edit box 212
  std::string m_strAge;     // edit box 213
};

}  // namespace zelkova
