/*
 * Reads a PDF by position and swaps stream data without building a model of the objects. The
 * helpers step over one token or object at a time and pass -1 along, so a chain of calls needs one
 * test at its end. Read fills the offsets and the places of the table entries, which the other
 * methods rely on, so it comes first and must succeed. ReplaceStream merely records edits, as
 * positions in the bytes that were read. Written copies those bytes with the edits put in, then
 * moves the table's offsets and the startxref number to match.
 */
#include "view/pdf_file.h"

#include <algorithm>
#include <limits>

namespace chartexport {
namespace {

// Each entry of a cross-reference table: "oooooooooo ggggg n" and a
// two-byte line end.
constexpr int kEntry = 20;
// startxref stands this close to the end of a file.
constexpr int kTail = 1024;

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool IsDelimiter(char c) { return IsSpace(c) || QByteArrayView("()<>[]{}/%").contains(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every helper takes a position of -1 (nothing found before) and gives -1
// or false for it.

// Past blanks and comments from `at`.
qsizetype SkipSpace(const QByteArray& b, qsizetype at) {
  while (at >= 0 && at < b.size()) {
    if (IsSpace(b[at])) {
      ++at;
    } else if (b[at] == '%') {
      while (at < b.size() && b[at] != '\n' && b[at] != '\r') ++at;
    } else {
      break;
    }
  }
  return at;
}

// The whole number that starts at `at`, or -1; *end past it.
qint64 NumberAt(const QByteArray& b, qsizetype at, qsizetype* end) {
  if (at < 0) return -1;
  qsizetype i = at;
  while (i < b.size() && IsDigit(b[i])) ++i;
  // At most 12 digits are taken, so the value fits a qint64 and callers can add or multiply it by
  // the entry size without overflow. On failure *end keeps its old value.
  if (i == at || i - at > 12) return -1;
  *end = i;
  return b.mid(at, i - at).toLongLong();
}

// Whether keyword `word` stands at `at`, ending there.
bool KeywordAt(const QByteArray& b, qsizetype at, QByteArrayView word) {
  // The word has to be followed by a delimiter or the end of the data, so "R" is not found at the
  // start of "RG". The test of `at` against the size keeps sliced() within its range.
  if (at < 0) return false;
  const qsizetype end = at + word.size();
  return at <= b.size() && QByteArrayView(b).sliced(at).startsWith(word) &&
         (end >= b.size() || IsDelimiter(b[end]));
}

// Past one string "( ... )", its nested parentheses and escapes, from its
// "(" at `at`; -1 when it does not end.
qsizetype PastString(const QByteArray& b, qsizetype at) {
  int depth = 0;
  for (qsizetype i = at; i < b.size(); ++i) {
    // The character after a backslash is stepped over unseen, so in "(a\)b)" the first ")" does
    // not close the string.
    if (b[i] == '\\') {
      ++i;
    } else if (b[i] == '(') {
      ++depth;
    } else if (b[i] == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return -1;
}

// Past the object that starts at `at` (a number, a reference "n g R", a
// name, a string, an array or a dictionary); -1 when it does not end.
qsizetype PastObject(const QByteArray& b, qsizetype at) {
  if (at < 0 || at >= b.size()) return -1;
  if (b[at] == '(') return PastString(b, at);
  if (b.mid(at, 2) == "<<" || b[at] == '[') {
    // The closing mark is as long as the opening one, so its size also serves to step past the
    // opening.
    const QByteArray close = b[at] == '[' ? "]" : ">>";
    qsizetype i = SkipSpace(b, at + close.size());
    // Nested objects are passed whole by recursion, so an inner ">>" or "]" cannot end the outer
    // object. One that does not end gives -1, which stops the loop.
    while (i >= 0 && i < b.size() && b.mid(i, close.size()) != close)
      i = SkipSpace(b, PastObject(b, i));
    return i < 0 || i >= b.size() ? -1 : i + close.size();
  }
  // A hexadecimal string. The test for "<<" has to come before this one, as both start with "<".
  if (b[at] == '<') {
    const qsizetype end = b.indexOf('>', at);
    return end < 0 ? -1 : end + 1;
  }
  // The scan starts one past `at` because a name's own "/" is a delimiter. It also means that the
  // result always lies beyond `at`, so the loops over objects move forward.
  qsizetype i = at + 1;  // a name, a number or a keyword
  while (i < b.size() && !IsDelimiter(b[i])) ++i;
  // "n g R" is one object.
  qsizetype end = 0;
  // For "18 0 R" at 0, i is 2, g is 3, gEnd is 4 and r is 5, so the result is 6. In "[18 0 5]" no
  // R follows, and the 18 is passed alone.
  if (IsDigit(b[at]) && NumberAt(b, at, &end) >= 0) {
    const qsizetype g = SkipSpace(b, i);
    qsizetype gEnd = 0;
    if (g > i && NumberAt(b, g, &gEnd) >= 0) {
      const qsizetype r = SkipSpace(b, gEnd);
      if (r > gEnd && KeywordAt(b, r, "R")) return r + 1;
    }
  }
  return i;
}

// Past "n g obj" at `at`, or -1 when object `n` does not start there.
qsizetype PastObjectHeader(const QByteArray& b, qsizetype at, int n) {
  qsizetype end = 0;
  // A failed read gives -1, which differs from any object number, so it needs no test of its own.
  // The generation may be any number.
  if (NumberAt(b, at, &end) != n) return -1;
  const qsizetype generation = SkipSpace(b, end);
  if (generation == end || NumberAt(b, generation, &end) < 0) return -1;
  const qsizetype keyword = SkipSpace(b, end);
  return keyword > end && KeywordAt(b, keyword, "obj") ? keyword + 3 : -1;
}

// Where the value of key `key` of the dictionary at `at` stands: [*from,
// *to); false when it has no such key.
bool ValueSpan(const QByteArray& b, qsizetype at, QByteArrayView key, qsizetype* from,
               qsizetype* to) {
  if (at < 0 || b.mid(at, 2) != "<<") return false;
  at = SkipSpace(b, at + 2);
  // Keys and values are passed in pairs, so a key inside a nested dictionary is not taken for one
  // of this dictionary. When a key stands twice, the first one counts.
  while (at >= 0 && at < b.size() && b.mid(at, 2) != ">>") {
    const qsizetype keyEnd = PastObject(b, at);
    const qsizetype value = keyEnd < 0 ? -1 : SkipSpace(b, keyEnd);
    const qsizetype valueEnd = value < 0 ? -1 : PastObject(b, value);
    if (valueEnd < 0) return false;
    if (QByteArrayView(b).sliced(at, keyEnd - at) == key) {
      *from = value;
      *to = valueEnd;
      return true;
    }
    at = SkipSpace(b, valueEnd);
  }
  return false;
}

}  // namespace

bool CPdfFile::Read(const QByteArray& pdf, QString* problem) {
  m_pdf = pdf;
  m_offsets.clear();
  m_entries.clear();
  m_edits.clear();
  // The last startxref is the one wanted, as the word may also occur earlier, for instance inside
  // a stream.
  const qsizetype key = pdf.lastIndexOf("startxref");
  if (key < 0 || key < pdf.size() - kTail) {
    *problem = QStringLiteral("no startxref at the end of the file");
    return false;
  }
  m_start = SkipSpace(pdf, key + 9);
  const qint64 table = NumberAt(pdf, m_start, &m_startEnd);
  if (table < 0 || table >= key) {
    *problem = QStringLiteral("startxref names no place in the file");
    return false;
  }
  m_table = qsizetype(table);
  // A cross-reference stream is an object and begins with its number, "n g obj", which is how the
  // two messages below are told apart.
  if (!KeywordAt(pdf, m_table, "xref")) {
    qsizetype end = 0;
    *problem = NumberAt(pdf, m_table, &end) >= 0
                   ? QStringLiteral("the cross-reference table is a stream")
                   : QStringLiteral("startxref names no cross-reference table");
    return false;
  }
  return ReadTable(m_table + 4, problem);
}

bool CPdfFile::ReadTable(qsizetype at, QString* problem) {
  const QByteArray& b = m_pdf;
  at = SkipSpace(b, at);
  // Each section is a line "first count" followed by that many entries. At the end of the data no
  // number reads, so a table without a trailer fails instead of looping.
  while (!KeywordAt(b, at, "trailer")) {
    qsizetype end = 0, countEnd = 0;
    const qint64 first = NumberAt(b, at, &end);
    const qint64 count = first < 0 ? -1 : NumberAt(b, SkipSpace(b, end), &countEnd);
    qsizetype entry = count < 0 ? 0 : SkipSpace(b, countEnd);
    // The first bound lets object numbers fit an int; the second makes each entry below a full 20
    // bytes, so that e[19] exists.
    if (count < 0 || first + count > std::numeric_limits<int>::max() ||
        entry + count * kEntry > b.size()) {
      *problem = QStringLiteral("a cross-reference section does not read");
      return false;
    }
    for (qint64 i = 0; i < count; ++i, entry += kEntry) {
      const QByteArray e = b.mid(entry, kEntry);
      const bool fixed = std::all_of(e.begin(), e.begin() + 10, IsDigit) && e[10] == ' ' &&
                         std::all_of(e.begin() + 11, e.begin() + 16, IsDigit) && e[16] == ' ' &&
                         (e[17] == 'n' || e[17] == 'f') && IsSpace(e[18]) && IsSpace(e[19]);
      if (!fixed) {
        *problem =
            QStringLiteral("entry %1 of the cross-reference table does not read").arg(first + i);
        return false;
      }
      // Free entries go into neither list, so Written leaves them as they are.
      if (e[17] != 'n') continue;
      const int n = int(first + i);
      const qsizetype offset = e.left(10).toLongLong();
      // Checking that "n g obj" really stands at the offset here lets later lookups trust
      // m_offsets.
      if (offset >= m_table || PastObjectHeader(b, offset, n) < 0) {
        *problem = QStringLiteral("object %1 is not where the cross-reference table says").arg(n);
        return false;
      }
      m_offsets.insert(n, offset);
      m_entries << entry;
    }
    at = SkipSpace(b, entry);
  }
  const qsizetype trailer = SkipSpace(b, at + 7);
  const qsizetype trailerEnd = PastObject(b, trailer);
  if (trailerEnd < 0 || b.mid(trailer, 2) != "<<") {
    *problem = QStringLiteral("the trailer does not read");
    return false;
  }
  // Offsets in an earlier table would not be moved by Written, so such a file is refused.
  if (!Value(b.mid(trailer, trailerEnd - trailer), "/Prev").isEmpty()) {
    *problem = QStringLiteral("the file was updated (the trailer names an earlier table)");
    return false;
  }
  return true;
}

qsizetype CPdfFile::DictionaryAt(int n, qsizetype* end) const {
  const auto it = m_offsets.constFind(n);
  if (it == m_offsets.constEnd()) return -1;
  const qsizetype at = SkipSpace(m_pdf, PastObjectHeader(m_pdf, *it, n));
  if (at < 0 || m_pdf.mid(at, 2) != "<<") return -1;
  *end = PastObject(m_pdf, at);
  return *end < 0 ? -1 : at;
}

QByteArray CPdfFile::Dictionary(int n) const {
  qsizetype end = 0;
  const qsizetype at = DictionaryAt(n, &end);
  return at < 0 ? QByteArray() : m_pdf.mid(at, end - at);
}

QByteArray CPdfFile::Value(const QByteArray& dictionary, const QByteArray& key) {
  qsizetype from = 0, to = 0;
  return ValueSpan(dictionary, 0, key, &from, &to) ? dictionary.mid(from, to - from) : QByteArray();
}

int CPdfFile::Reference(const QByteArray& value) {
  // simplified() makes each run of blanks one space, so a reference broken over lines still splits
  // into three parts.
  const QList<QByteArray> parts = value.simplified().split(' ');
  bool ok = false;
  const int n = parts.size() == 3 && parts[2] == "R" ? parts[0].toInt(&ok) : -1;
  return ok ? n : -1;
}

bool CPdfFile::FindStream(int n, Stream* stream, QString* problem) const {
  qsizetype end = 0;
  const qsizetype at = DictionaryAt(n, &end);
  const qsizetype keyword = at < 0 ? -1 : SkipSpace(m_pdf, end);
  if (keyword < 0 || !KeywordAt(m_pdf, keyword, "stream")) {
    *problem = QStringLiteral("object %1 is no stream").arg(n);
    return false;
  }
  qsizetype from = 0, to = 0;
  if (ValueSpan(m_pdf, at, "/Filter", &from, &to)) {
    *problem = QStringLiteral("the stream of object %1 is compressed (%2)")
                   .arg(n)
                   .arg(QString::fromLatin1(m_pdf.mid(from, to - from)));
    return false;
  }
  // The length, written in the dictionary or in an object of its own.
  qint64 bytes = -1;
  // The span of the value is kept even when it is a reference: ReplaceStream then writes a plain
  // number over "18 0 R".
  if (ValueSpan(m_pdf, at, "/Length", &stream->length, &stream->lengthEnd)) {
    const QByteArray length = m_pdf.mid(stream->length, stream->lengthEnd - stream->length);
    const int ref = Reference(length);
    qsizetype numberEnd = 0;
    if (ref >= 0 && m_offsets.contains(ref))
      bytes = NumberAt(m_pdf, SkipSpace(m_pdf, PastObjectHeader(m_pdf, m_offsets.value(ref), ref)),
                       &numberEnd);
    else if (NumberAt(length, 0, &numberEnd) >= 0 && numberEnd == length.size())
      bytes = length.toLongLong();
  }
  // The data begins after the line end that follows "stream".
  stream->data = keyword + 6;
  // "\r\n" is tried first; the data would otherwise begin with the line end's own bytes, and its
  // length would be counted from the wrong place.
  if (m_pdf.mid(stream->data, 2) == "\r\n") stream->data += 2;
  else if (m_pdf.mid(stream->data, 1) == "\n") stream->data += 1;
  stream->dataEnd = stream->data + bytes;
  // When no length was read, bytes is still -1 and is refused here. Finding "endstream" right
  // after the data, blanks aside, confirms the length.
  if (bytes < 0 || stream->dataEnd > m_pdf.size() ||
      !KeywordAt(m_pdf, SkipSpace(m_pdf, stream->dataEnd), "endstream")) {
    *problem = QStringLiteral("the stream of object %1 does not end where its /Length says").arg(n);
    return false;
  }
  return true;
}

bool CPdfFile::StreamData(int n, QByteArray* data, QString* problem) const {
  Stream stream;
  if (!FindStream(n, &stream, problem)) return false;
  *data = m_pdf.mid(stream.data, stream.dataEnd - stream.data);
  return true;
}

void CPdfFile::ReplaceStream(int n, const QByteArray& data) {
  Stream stream;
  QString problem;
  // A stream that cannot be found is left alone without a report; StreamData gives the reason.
  if (!FindStream(n, &stream, &problem)) return;
  // FindStream looks at the bytes as read, not at earlier edits, so a second call for the same
  // object would record the same spans again. Call it once an object after a Read.
  m_edits << Edit{stream.length, stream.lengthEnd - stream.length, QByteArray::number(data.size())}
          << Edit{stream.data, stream.dataEnd - stream.data, data};
  std::sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
}

qsizetype CPdfFile::Moved(qsizetype offset) const {
  qsizetype moved = offset;
  // If a /Length goes from "100" to "1200" and its data from 100 to 1200 bytes, an offset between
  // the two moves by 1 and one after both by 1 + 1100 = 1101. An edit that starts at the offset
  // itself does not move it.
  for (const Edit& e : m_edits)
    if (e.at < offset) moved += e.text.size() - e.length;
  return moved;
}

QByteArray CPdfFile::Written() const {
  if (m_edits.isEmpty()) return m_pdf;
  QByteArray out;
  out.reserve(m_pdf.size() + 1024);
  qsizetype from = 0;
  // One pass suffices because the edits are sorted and apart; they must also end before the
  // startxref number, which is written next.
  for (const Edit& e : m_edits) {
    out += QByteArrayView(m_pdf).sliced(from, e.at - from);
    out += e.text;
    from = e.at + e.length;
  }
  out += QByteArrayView(m_pdf).sliced(from, m_start - from);
  out += QByteArray::number(Moved(m_table));
  out += QByteArrayView(m_pdf).sliced(m_startEnd);
  // The entries keep their width: each offset is written over the old.
  for (qsizetype entry : m_entries) {
    const qsizetype offset = m_pdf.mid(entry, 10).toLongLong();
    // The entry's own place has moved as well as the offset in it. With a shift of 1101,
    // "0000000123" becomes "0000001224"; the zeros keep the ten digits.
    out.replace(Moved(entry), 10, QByteArray::number(Moved(offset)).rightJustified(10, '0'));
  }
  return out;
}

}  // namespace chartexport
