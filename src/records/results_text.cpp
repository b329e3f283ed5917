/*
 * Turns a horse's 76-byte results block into the Shift-JIS texts of a results display: title,
 * career line, age lines and graded-race list. Load fetches the block by horse name and passes it
 * to SetBlock, which unpacks the figures, looks up each used graded slot in the country files and
 * then builds the texts from the filled arrays. The Format functions hold the layout and need no
 * document. Widths are counted in bytes, so cutting has to respect double-byte characters.
 */
#include "records/results_text.h"

#include <cstdio>

#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "platform/sjis_chars.h"
#include "records/graded_race.h"
#include "records/race_record.h"

namespace zelkova {
namespace {

constexpr char kTitleSuffix[] = " \x92\xCA\x8E\x5A\x90\xAC\x90\xD1";  // " 通算成績"
constexpr char kCareerLabel[] = "\x92\xCA\x8E\x5A\x90\xAC\x90\xD1";   // 通算成績
constexpr char kStartsMark[] = "\x90\xED";                            // 戦
constexpr char kWinsMark[] = "\x8F\x9F";                              // 勝
constexpr char kNoCareerStarts[] = "  0\x90\xED";                     // "  0戦"
constexpr char kAgeLabel[] = "\x82\x52\x8D\xCE\x8E\x9E  ";            // "３歳時  "
constexpr char kOldestAgeLabel[] = "\x82\x57\x8D\xCE\x88\xC8\x8F\xE3";  // ８歳以上
constexpr size_t kAgeDigitByte = 1;  // second byte of the full-width digit ３
// Five labels of four bytes each, indexed by grade; grade 0 is the four blanks.
constexpr char kEndOfList[] = "\x95\x73\x8F\x6F\x91\x96              ";  // "不出走" + 14 blanks
// "    ＧⅠＧⅡＧⅢ地方"; Ⅰ Ⅱ Ⅲ are the codes 0xFA4A to 0xFA4C.
constexpr char kGradeLabels[] =
    "    \x82\x66\xFA\x4A\x82\x66\xFA\x4B\x82\x66\xFA\x4C\x92\x6E\x95\xFB";
constexpr uint8_t kGradeCount = 5;
// Both marks take three bytes, so the colon lands in the same column with or without turf.
constexpr char kTurfMark[] = "\x8E\xC5:";  // "芝:"
constexpr char kNoTurfMark[] = "  :";
constexpr char kPlaced[] = "\x92\x85";        // 着
constexpr char kDisqualified[] = "\x8E\xB8";  // 失
constexpr char kCrLf[] = "\r\n";
constexpr int kAgeCount = 6;

std::string Figure(uint8_t value, const char* mark) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%3d", value);
  return digits + std::string(mark);
}

// Start of the character that holds byte `pos` (pos < s.size()).
size_t CharStart(const std::string& s, size_t pos) {
  // The walk starts at the front because a trail byte can have the same value as a single-byte
  // character or a lead byte.
  size_t i = 0;
  while (i + SjisCharBytes(s, i) <= pos) i += SjisCharBytes(s, i);
  return i;
}

// The first `width` bytes of s (which is at least that long); a character
// cut in two leaves a blank in its place.
std::string KeepLeft(const std::string& s, size_t width) {
  std::string kept = s.substr(0, width);
  // With width 4 and characters at bytes 0, 1-2 and 3-4, the last one ends at 5, so byte 3 becomes
  // a blank.
  if (width > 0 && CharStart(s, width - 1) + SjisCharBytes(s, CharStart(s, width - 1)) > width) {
    kept[width - 1] = ' ';
  }
  return kept;
}

// The last `width` bytes of s; a character cut in two leaves a blank.
std::string KeepRight(const std::string& s, size_t width) {
  if (s.size() <= width) return s;
  size_t from = s.size() - width;
  std::string kept = s.substr(from);
  if (CharStart(s, from) != from) kept[0] = ' ';
  return kept;
}

bool IsPrintableSingleByte(uint8_t b) {
  return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
}

}  // namespace

std::string FormatCareerLine(uint8_t starts, uint8_t wins) {
  if (starts == 0 && wins == 0) return {};
  std::string s = Figure(starts, kStartsMark);
  // Wins without starts show five blanks, the byte width of "  0戦", so the wins keep their column.
  if (s == kNoCareerStarts) s = "     ";
  return kCareerLabel + s + Figure(wins, kWinsMark);
}

std::string FormatAgeLines(const std::vector<uint8_t>& starts,
                           const std::vector<uint8_t>& wins) {
  std::string text;
  for (int i = 1; i <= kAgeCount; ++i) {
    // Index 0 holds the career figures, so ages begin at 1; a missing element counts as zero.
    uint8_t n = i < static_cast<int>(starts.size()) ? starts[i] : 0;
    uint8_t w = i < static_cast<int>(wins.size()) ? wins[i] : 0;
    if (n != 0) {
      std::string label = i < kAgeCount ? kAgeLabel : kOldestAgeLabel;
      // Steps the trail byte from 0x52 (３) at i = 1 to 0x56 (７) at i = 5.
      if (i < kAgeCount) label[kAgeDigitByte] = static_cast<char>(label[kAgeDigitByte] + i - 1);
      text += label + Figure(n, kStartsMark) + Figure(w, kWinsMark);
    }
    // Written even for an age without starts, so each age keeps its own row.
    text += kCrLf;
  }
  return text;
}

std::string FormatRaceName(const std::string& name) {
  // Padding by the full width first guarantees KeepLeft enough bytes, even for an empty name.
  return KeepLeft(name + std::string(kRaceNameWidth, ' '), kRaceNameWidth);
}

std::string FormatGradeLabel(uint8_t grade) {
  // Grades 5 and up start past the end of the labels: no label.
  if (grade >= kGradeCount) return {};
  return std::string(kGradeLabels + kGradeLabelWidth * grade, kGradeLabelWidth);
}

std::string FormatCourse(const std::string& course) {
  // Only a single-byte "T" is the turf mark; 0x54 may also end a double-byte
  // character.
  bool turf = !course.empty() && course.back() == 'T' &&
              CharStart(course, course.size() - 1) == course.size() - 1;
  std::string text = turf ? course.substr(0, course.size() - 1) + kTurfMark
                          : course + kNoTurfMark;
  // The left padding right-aligns short courses: "2400T" ends in "2400芝:", "2400" in "2400  :". A
  // longer text loses its front, not its mark.
  return KeepRight(std::string(kCourseWidth - 1, ' ') + text, kCourseWidth);
}

std::string FormatFinish(uint8_t code) {
  if (code >= '1' && code <= '9') return std::string(1, static_cast<char>(code)) + kPlaced;
  // Code 0x74 shows as "D"; code 0x30 gives 0, which is not printable and becomes "?".
  uint8_t shown = static_cast<uint8_t>(code - 0x30);
  if (!IsPrintableSingleByte(shown)) shown = '?';
  return std::string(1, static_cast<char>(shown)) + kDisqualified;
}

CResultsData::CResultsData(CPedigreeDoc& doc, std::string horseName)
    : m_pDoc(&doc), m_strHorseName(std::move(horseName)) {
  // Built from the member, since the parameter has been moved from.
  m_strTitle = m_strHorseName + kTitleSuffix;
}

bool CResultsData::Load() {
  RaceResultBlock block{};
  bool found = FindRaceRecord(*m_pDoc, m_strHorseName, block);
  if (!found) {
    ProgramMessageBox(m_pDoc->Notifier(), msg::kNoRaceRecord, MB_OK | MB_ICONEXCLAMATION);
    block.fill(0);
  }
  // Runs without a record too: the zero block replaces earlier figures and leaves the career and
  // race texts empty.
  SetBlock(block);
  return found;
}

void CResultsData::SetBlock(const RaceResultBlock& block) {
  // Assignment restarts both arrays with the career figure; the six ages follow as indices 1 to 6,
  // the order FormatAgeLines expects.
  m_aStarts = {block[kBlockOffCareerStarts]};
  m_aWins = {block[kBlockOffCareerWins]};
  for (int i = 0; i < kAgeCount; ++i) {
    m_aStarts.push_back(block[kBlockOffAges + 2 * i]);
    m_aWins.push_back(block[kBlockOffAges + 2 * i + 1]);
  }
  m_aGrade.clear();
  m_aFinish.clear();
  m_aRaceName.clear();
  m_aCourse.clear();
  for (int s = 0; s < kGradedSlotCount; ++s) {
    std::span<const uint8_t, kGradedSlotSize> slot(block.data() + kGradedSlotSize * s,
                                                   kGradedSlotSize);
    if (slot[kSlotOffUsedLength] != 0) AddGradedRace(slot);
  }
  m_strCareer = FormatCareerLine(m_aStarts[0], m_aWins[0]);
  m_strAge = FormatAgeLines(m_aStarts, m_aWins);
  BuildRaceText();
}

void CResultsData::AddGradedRace(std::span<const uint8_t, kGradedSlotSize> slot) {
  uint8_t used = slot[kSlotOffUsedLength];
  // Keeps slot[used] inside the six bytes and the key length from going below zero.
  if (used < kSlotMinUsedLength || used > kSlotMaxUsedLength) return;
  std::string key(reinterpret_cast<const char*>(slot.data()) + kSlotOffKey,
                  used - kSlotOffKey);
  GradedRace race;
  switch (FindGradedRace(m_pDoc->Directories().m_strG1Dir, slot[kSlotOffCountry], key, &race)) {
    case GradedLookup::kOpenFailed:
      m_pDoc->ReportBadDirectory();
      return;
    case GradedLookup::kNotFound:
      return;
    case GradedLookup::kFound:
      break;
  }
  // The four arrays grow together, and only for a race that was found, so one index describes one
  // race in BuildRaceText.
  m_aRaceName.push_back(race.name);
  m_aGrade.push_back(race.grade);
  m_aCourse.push_back(race.course);
  // The finishing code follows the key: with a used length of 5, the key is bytes 2-4 and the code
  // is byte 5.
  m_aFinish.push_back(slot[used]);
}

void CResultsData::BuildRaceText() {
  m_strRace.clear();
  for (size_t i = 0; i < m_aRaceName.size(); ++i) {
    std::string name = FormatRaceName(m_aRaceName[i]);
    m_strRace += name;
    // Compared after padding, as the constant carries its blanks; this name is shown alone and
    // ends the list, whatever races follow.
    if (name == kEndOfList) break;
    m_strRace += FormatGradeLabel(m_aGrade[i]) + ":" + FormatCourse(m_aCourse[i]) + " " +
                 FormatFinish(m_aFinish[i]) + kCrLf;
  }
}

}  // namespace zelkova
