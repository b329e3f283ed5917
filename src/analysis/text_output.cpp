// The pedigree text file: file name, the pedigree block, the cross block,
// and the writing with every write and the close checked.
#include "analysis/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "database/pedigree.h"
#include "database/pedigree_index.h"
#include "database/year_text.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/sjis_chars.h"

namespace zelkova {

namespace {

constexpr size_t kNameBytes = 6;      // name bytes in a generation file name
constexpr size_t kRuleWidth = 77;     // equals rule, dash rule, separator
constexpr size_t kBlockWidth = 79;    // a block line before its last entry
constexpr size_t kSeparatorIndent = 7;
constexpr int kHeadingColumn = 32;    // the horse in the first heading
constexpr size_t kCategoryColumn = 75;
constexpr size_t kGenerationColumn = 76;
constexpr int kCrossHeadingColumn = 25;
constexpr size_t kCrossNameWidth = 25;
constexpr char kLineBreak[] = "\r\n";
constexpr char kFooter[] = "By Kestrelix";
constexpr size_t kFooterIndent = 60;

// A single byte that may stand in a file name as it is.
bool IsPlainSingleByte(unsigned char b) {
  if (b == ' ' || b == '.' || b == '/' || b == '\\') return false;
  if (b >= 0x21 && b <= 0x7E) return true;
  return b >= 0xA1 && b <= 0xDF;  // half-width katakana
}

// A double-byte character that has a Unicode form, so that it can be
// written in the file system's encoding.
bool IsConvertiblePair(const std::string& pair) {
  return SjisToUtf8(pair).find(kUtf8Replacement) == std::string::npos;
}

char DigitOf(int value) { return value >= 0 && value <= 9 ? char('0' + value) : '?'; }

// The year as the file prints it; nothing for none.
std::string YearOf(const Pedigree& pedigree, int index) {
  return YearText(pedigree.Year(size_t(index)), YearSign::kUnsigned);
}

// Name, one blank and the year: "P7 1975", or "P12 " without a year.
std::string EntryText(const Pedigree& pedigree, int index) {
  return pedigree.Name(size_t(index)) + " " + YearOf(pedigree, index);
}

// The line (of 5B) that ancestor j of generation i goes to.
size_t LineOfEntry(int generations, int i, int j) {
  const int g = generations;
  if (i == g) return 5 * (j / 4) + (j % 4) + 1;
  if (i == g - 1) return 5 * (j / 2) + 2 * (j % 2) + 1;
  if (i == g - 2) return 5 * j + 2;
  return size_t(5) * (size_t(1) << (g - 3 - i)) * (2 * j + 1);
}

// The pedigree block: the heading, then the blocks of four lines with a
// separator between two blocks. Lines without their line breaks.
std::vector<std::string> PedigreeBlock(const Pedigree& pedigree) {
  const int g = pedigree.m_nGenerations;
  const size_t blocks = size_t(1) << (g - 2);
  std::vector<std::string> lines(5 * blocks);
  lines[0] = std::string(kRuleWidth, '=');
  for (size_t b = 0; b < blocks; ++b) {
    for (size_t k = 1; k <= 4; ++k) lines[5 * b + k] = std::string(kBlockWidth, ' ');
    if (b + 1 < blocks)
      lines[5 * b + 5] = std::string(kSeparatorIndent, ' ') +
                         std::string(kRuleWidth - kSeparatorIndent, '-');
  }

  lines[0] = OverlayText(lines[0], EntryText(pedigree, 0), kHeadingColumn);
  lines[0][kCategoryColumn] = DigitOf(pedigree.m_nRootCategory);
  lines[0][kGenerationColumn] = DigitOf(g);

  const size_t lastColumn = size_t(3 * g + 28);
  for (int i = 0; i <= g; ++i) {
    for (int j = 0; j < (1 << i); ++j) {
      const int index = (1 << i) - 1 + j;
      std::string& line = lines[LineOfEntry(g, i, j)];
      if (i == g) {
        // The last generation ends the line: whatever stood from its
        // column on (a long entry of the generation before) is dropped.
        line = line.substr(0, lastColumn) + EntryText(pedigree, index);
      } else {
        const size_t c = size_t(3 * i);
        line = OverlayText(line, EntryText(pedigree, index), int(c));
        line.replace(0, c, c, ' ');
      }
    }
  }
  return lines;
}

// One cross line: name field, four-byte year field, percentage, pattern.
std::string CrossLine(const CCrossEntry& entry) {
  std::string line = entry.m_nMale ? entry.m_strName : entry.m_strName + "(f)";
  line += std::string(24, ' ');
  if (line.size() > kCrossNameWidth) line.resize(kCrossNameWidth);  // a cut, never a fill
  line += YearText(uint16_t(entry.m_nYear), YearSign::kUnsigned);
  if (line.size() == kCrossNameWidth) line += "    ";
  return line + ":" + PercentText(entry.m_nBlood) + "%:" + entry.m_strPattern;
}

// The cross block: three heading lines, the male crosses, then the dash
// rule and the female crosses.
std::vector<std::string> CrossBlock(const Pedigree& pedigree, const CrossList& crosses) {
  const std::string equals(kRuleWidth, '=');
  std::vector<std::string> lines;
  lines.push_back(equals);
  lines.push_back(std::string(kFooterIndent, ' ') + kFooter);
  // The heading keeps its width: a 28-byte name with a four-digit year
  // would otherwise push its closing blank over the line break.
  lines.push_back(OverlayText(
      equals, pedigree.SubjectName() + " " + YearOf(pedigree, 0) + crosstext::kCrossList,
      kCrossHeadingColumn));
  for (std::string& line : MalesRuleFemales(crosses, std::string(kRuleWidth, '-'), CrossLine))
    lines.push_back(std::move(line));
  return lines;
}

void AppendLines(const std::vector<std::string>& lines, std::string* text) {
  for (const std::string& line : lines) *text += line + kLineBreak;
}

// Writes all of `text` and flushes it; on failure cuts the file back to
// `keep` bytes so that no partial output stays behind. Then closes it.
bool WriteAndClose(std::FILE* file, const std::string& text, off_t keep) {
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  if (!ok) {
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
      // The write has failed already; a failed cut has nothing to add.
      const int cut = ftruncate(fileno(file), keep);
      (void)cut;
    }
  }
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

// Opens the output file `path` for writing (appending or from its start),
// never through a symlink at the file's own name: O_NOFOLLOW refuses one, so
// no file outside the text directory is written, truncated or created (a
// text directory that is itself a symlink is fine). O_NONBLOCK keeps a FIFO
// there without a reader from holding the open. Without append, a regular
// file is cut to nothing only once it is open as itself.
std::FILE* OpenOutputFile(const std::string& path, bool append) {
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (append ? O_APPEND : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  const int status = ::fcntl(fd, F_GETFL);
  bool ok = status != -1 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0 &&
            ::fstat(fd, &st) == 0;
  if (ok && !append && S_ISREG(st.st_mode)) ok = ::ftruncate(fd, 0) == 0;
  std::FILE* file = ok ? ::fdopen(fd, append ? "ab" : "wb") : nullptr;
  if (!file) ::close(fd);
  return file;
}

}  // namespace

std::string OverlayText(const std::string& line, const std::string& text, int column) {
  std::string result = line;
  if (column < 0) return result;
  auto put = [&result](size_t at, char ch) {
    if (at < result.size()) result[at] = ch;
  };
  const size_t c = size_t(column);
  put(c, ' ');
  for (size_t k = 0; k < text.size(); ++k) put(c + 1 + k, text[k]);
  put(c + 1 + text.size(), ' ');
  return result;
}

std::string GenerationFileName(const std::string& horseName, int generations) {
  std::string name = "______0.TXT";
  const size_t limit = horseName.size() < kNameBytes ? horseName.size() : kNameBytes;
  size_t k = 0;
  while (k < limit) {
    const unsigned char b = static_cast<unsigned char>(horseName[k]);
    if (IsSjisLeadByte(b)) {
      // A character cut by the sixth byte, or one without a valid second
      // byte, keeps the lead byte's underscore.
      if (k + 1 >= limit ||
          !IsSjisTrailByte(static_cast<unsigned char>(horseName[k + 1]))) {
        ++k;
        continue;
      }
      const std::string pair = horseName.substr(k, 2);
      if (IsConvertiblePair(pair)) name.replace(k, 2, pair);
      k += 2;
      continue;
    }
    if (IsPlainSingleByte(b)) name[k] = char(b);
    ++k;
  }
  name[kNameBytes] = DigitOf(generations);
  return name;
}

bool IsPlainFileName(const std::string& fileName) {
  if (fileName.empty() || fileName == "." || fileName.find("..") != std::string::npos)
    return false;
  for (size_t k = 0; k < fileName.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(fileName[k]);
    if (IsSjisLeadByte(b) && k + 1 < fileName.size() &&
        IsSjisTrailByte(static_cast<unsigned char>(fileName[k + 1]))) {
      ++k;  // the second byte may be 0x5C without being a separator
      continue;
    }
    if (b < 0x20 || b == 0x7F || b == '/' || b == '\\') return false;
  }
  return true;
}

int WritePedigreeTextFile(const Pedigree& pedigree, const CrossList& crosses,
                          const std::string& txtDir, const std::string& fileName, bool append) {
  if (!IsTextGenerations(pedigree.m_nGenerations)) return 0;
  if (!IsPlainFileName(fileName)) return 0;

  const std::string path = JoinPath(txtDir, fileName);
  std::FILE* file = OpenOutputFile(path, append);
  if (!file) return 0;
  off_t keep = 0;
  struct stat st;
  if (append && fstat(fileno(file), &st) == 0) keep = st.st_size;

  std::string text;
  if (append) text += kLineBreak;
  AppendLines(PedigreeBlock(pedigree), &text);
  AppendLines(CrossBlock(pedigree, crosses), &text);
  return WriteAndClose(file, text, keep) ? 1 : 0;
}

std::vector<std::string> PedigreeTextLines(const Pedigree& pedigree) {
  if (!IsTextGenerations(pedigree.m_nGenerations)) return {};
  return PedigreeBlock(pedigree);
}

std::vector<std::string> CrossTextLines(const Pedigree& pedigree, const CrossList& crosses) {
  if (!IsTextGenerations(pedigree.m_nGenerations)) return {};
  return CrossBlock(pedigree, crosses);
}

}  // namespace zelkova
