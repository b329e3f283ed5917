#include "records/graded_race.h"

#include "platform/binary_file.h"
#include "platform/paths.h"

namespace zelkova {
namespace {

struct CountryFile {
  uint8_t letter;
  const char* fileName;
};

constexpr CountryFile kCountryFiles[] = {
    {'A', "AUS.GRD"}, {'C', "CAN.GRD"}, {'E', "ENG.GRD"}, {'F', "FRA.GRD"},
    {'G', "GER.GRD"}, {'I', "IRE.GRD"}, {'J', "JAP.GRD"}, {'N', "NEW.GRD"},
    {'R', "ITA.GRD"}, {'U', "USA.GRD"},
};

// A Ctrl-Z ends a file read in text mode, as on the system the files
// come from.
constexpr int kTextEndOfFile = 0x1A;

bool IsBlankWithinLine(int c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const char* GradedRaceFileName(uint8_t country) {
  for (const CountryFile& entry : kCountryFiles) {
    if (entry.letter == country) return entry.fileName;
  }
  return nullptr;
}

std::string RaceNameOf(const std::string& raceField) {
  return raceField.substr(0, raceField.find_first_of("*/"));
}

CGradedRaceReader::CGradedRaceReader(const IByteSource& file) : m_file(file) {
  m_buffer.reserve(kChunkSize);
}

int CGradedRaceReader::PeekRaw() {
  if (m_bEnd) return kEnd;
  if (m_bufferPos == m_buffer.size()) {
    m_buffer.resize(kChunkSize);
    size_t n = m_file.ReadAt(m_fileOffset, m_buffer.data(), kChunkSize);
    m_buffer.resize(n);
    m_fileOffset += n;
    m_bufferPos = 0;
    if (n == 0) {
      m_bEnd = true;
      return kEnd;
    }
  }
  return static_cast<unsigned char>(m_buffer[m_bufferPos]);
}

// One byte as text mode delivers it: CR LF (or a CR at the very end)
// becomes LF, and Ctrl-Z ends the file.
int CGradedRaceReader::Get() {
  if (m_bPeeked) {
    m_bPeeked = false;
    return m_nPeeked;
  }
  int c = PeekRaw();
  if (c == kEnd) return kEnd;
  if (c == kTextEndOfFile) {
    m_bEnd = true;
    return kEnd;
  }
  ++m_bufferPos;
  if (c == '\r') {
    int next = PeekRaw();
    if (next == '\n') ++m_bufferPos;
    if (next == '\n' || next == kEnd) return '\n';
  }
  return c;
}

int CGradedRaceReader::Peek() {
  if (!m_bPeeked) {
    m_nPeeked = Get();
    m_bPeeked = true;
  }
  return m_nPeeked;
}

bool CGradedRaceReader::ReadLine(GradedRaceLine& line) {
  for (;;) {
    if (!m_bFirstLine) SkipWhiteSpace();
    m_bFirstLine = false;
    if (Peek() == kEnd) return false;
    if (ParseLine(line)) return true;
    SkipRestOfLine();
  }
}

// Fields in the order of the line; the first rule broken ends the parse
// where it stands, and the caller drops the rest of the line.
bool CGradedRaceReader::ParseLine(GradedRaceLine& line) {
  if (!ReadField(',', kGradedMaxRaceField, line.raceField)) return false;
  Get();
  if (!ReadField(',', kGradedMaxCourse, line.course)) return false;
  Get();
  if (!ReadGrade(line.grade)) return false;
  if (Peek() != ',') return false;
  Get();
  return ReadField('\n', kGradedMaxKey, line.key);
}

// Reads 1 to maxBytes bytes up to `stop` (left unread). A line end or the
// end of the file before a comma, an empty field or a longer one fails.
bool CGradedRaceReader::ReadField(char stop, size_t maxBytes, std::string& out) {
  out.clear();
  int c;
  while ((c = Peek()) != kEnd && c != '\n' && c != stop) {
    if (out.size() == maxBytes) return false;
    out.push_back(static_cast<char>(Get()));
  }
  if (out.empty()) return false;
  return stop == '\n' || c == stop;
}

// A decimal integer with optional blanks and sign before it. Digits are
// summed modulo 2^32, whose low 8 bits are those of the true value, so any
// number of digits is read without overflow.
bool CGradedRaceReader::ReadGrade(uint8_t& grade) {
  while (IsBlankWithinLine(Peek())) Get();
  bool negative = false;
  if (Peek() == '+' || Peek() == '-') negative = Get() == '-';
  uint32_t value = 0;
  int digits = 0;
  for (int c = Peek(); c >= '0' && c <= '9'; c = Peek()) {
    value = value * 10u + static_cast<uint32_t>(Get() - '0');
    digits = 1;
  }
  if (!digits) return false;
  if (negative) value = 0u - value;
  grade = static_cast<uint8_t>(value & 0xFFu);
  return true;
}

void CGradedRaceReader::SkipRestOfLine() {
  int c;
  while ((c = Get()) != kEnd && c != '\n') {
  }
}

void CGradedRaceReader::SkipWhiteSpace() {
  int c;
  while ((c = Peek()) == '\n' || IsBlankWithinLine(c)) Get();
}

GradedLookup FindGradedRace(const std::string& dir, uint8_t country,
                            const std::string& key, GradedRace* race) {
  const char* fileName = GradedRaceFileName(country);
  if (!fileName) return GradedLookup::kOpenFailed;
  CBinaryFile file;
  bool opened = false;
  for (const std::string& path : ReadPathCandidates(dir, fileName)) {
    if ((opened = file.Open(path))) break;
  }
  if (!opened) return GradedLookup::kOpenFailed;
  CGradedRaceReader reader(file);
  GradedRaceLine line;
  while (reader.ReadLine(line)) {
    if (line.key != key) continue;
    race->name = RaceNameOf(line.raceField);
    race->grade = line.grade;
    race->course = line.course;
    return GradedLookup::kFound;
  }
  return GradedLookup::kNotFound;
}

}  // namespace zelkova
