#include "database/path_def.h"

#include <algorithm>
#include <vector>

#include "platform/binary_file.h"

namespace zelkova {
namespace {

// Five lines of at most 79 characters each, a line end counting as one
// character but taking up to two bytes: the first 512 bytes always hold them.
constexpr size_t kReadLimit = 512;

// Reads lines as fgets does on a file opened in text mode: CR LF and LF
// both read as "\n", a Ctrl-Z ends the file, and one read takes at most
// kPathDefMaxLine characters, stopping after "\n".
class CTextLineReader {
 public:
  explicit CTextLineReader(std::string_view bytes) : m_bytes(bytes) {}

  // False at the end of the file (nothing left to read).
  bool ReadLine(std::string* line) {
    line->clear();
    while (line->size() < kPathDefMaxLine && m_pos < m_bytes.size()) {
      char c = m_bytes[m_pos];
      if (c == '\x1A') {  // Ctrl-Z: end of a text file
        m_pos = m_bytes.size();
        break;
      }
      ++m_pos;
      if (c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
        c = '\n';
        ++m_pos;
      }
      line->push_back(c);
      if (c == '\n') break;
    }
    return !line->empty();
  }

 private:
  std::string_view m_bytes;
  size_t m_pos = 0;
};

bool Fail(PathDefError* error, PathDefFault fault, int line) {
  error->m_nFault = fault;
  error->m_nLine = line;
  return false;
}

}  // namespace

bool ParsePathDef(std::string_view bytes, PathDefDirs* dirs, PathDefError* error) {
  // The prefix of each line; 0 for the unused line 3.
  static constexpr size_t kPrefix[kPathDefLines] = {
      kPathDefSeisekiPrefix, kPathDefDataPrefix, 0, kPathDefTxtPrefix, kPathDefG1Prefix};
  CTextLineReader reader(bytes);
  std::string values[kPathDefLines];
  for (int i = 0; i < kPathDefLines; ++i) {
    std::string line;
    if (!reader.ReadLine(&line)) return Fail(error, PathDefFault::kTooFewLines, i + 1);
    // A NUL would silently cut the path where the file was damaged.
    if (line.find('\0') != std::string::npos) return Fail(error, PathDefFault::kNulByte, i + 1);
    if (line.back() == '\n') line.pop_back();
    if (line.size() < kPrefix[i]) return Fail(error, PathDefFault::kShortLine, i + 1);
    values[i] = line.substr(kPrefix[i]);
  }
  dirs->m_strSeisekiDir = std::move(values[0]);
  dirs->m_strDataDir = std::move(values[1]);
  dirs->m_strTxtDir = std::move(values[3]);
  dirs->m_strG1Dir = std::move(values[4]);
  *error = PathDefError{};
  return true;
}

bool ReadPathDef(const std::string& path, PathDefDirs* dirs, PathDefError* error) {
  CBinaryFile file;
  if (!file.Open(path)) return Fail(error, PathDefFault::kOpen, 0);
  size_t want = static_cast<size_t>(std::min<uint64_t>(file.Length(), kReadLimit));
  std::vector<char> buf(want);
  if (want > 0 && !file.ReadExact(0, buf.data(), want)) return Fail(error, PathDefFault::kRead, 0);
  return ParsePathDef(std::string_view(buf.data(), buf.size()), dirs, error);
}

std::string PathDefMessage(const PathDefError& error) {
  const std::string file = "PATH.DEF ";
  const std::string line = std::to_string(error.m_nLine) + " ";
  switch (error.m_nFault) {
    case PathDefFault::kNone:
      return "";
    case PathDefFault::kOpen:
      // を開けません
      return file + "\x82\xF0\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
    case PathDefFault::kRead:
      // を読み込めません
      return file + "\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1";
    case PathDefFault::kTooFewLines:
      // の行が足りません (5 行必要です)
      return file + "\x82\xCC\x8D\x73\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1 (5 " +
             "\x8D\x73\x95\x4B\x97\x76\x82\xC5\x82\xB7)";
    case PathDefFault::kShortLine:
      // の N 行目が短すぎます
      return file + "\x82\xCC " + line +
             "\x8D\x73\x96\xDA\x82\xAA\x92\x5A\x82\xB7\x82\xAC\x82\xDC\x82\xB7";
    case PathDefFault::kNulByte:
      // の N 行目に不正な文字があります
      return file + "\x82\xCC " + line +
             "\x8D\x73\x96\xDA\x82\xC9\x95\x73\x90\xB3\x82\xC8\x95\xB6\x8E\x9A\x82\xAA\x82\xA0"
             "\x82\xE8\x82\xDC\x82\xB7";
  }
  return "";
}

}  // namespace zelkova
