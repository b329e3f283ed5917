#include "view/pdf_text.h"

#include <QList>
#include <QSet>
#include <algorithm>

#include "shell/sjis.h"

namespace chartexport {
namespace {

// Characters that Shift-JIS text never decodes to, each with the one it
// decodes to that fonts draw alike: where code page 932 and JIS X 0208 as
// Unicode maps it part ("〜" and "～"), and the look-alikes that the IPA
// fonts draw with one glyph ("·" and "･", a tab and a blank, ...).
struct Twin {
  uint other;
  uint cp932;
};
constexpr Twin kTwins[] = {
    {0x0009, 0x0020}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00A5, 0xFFE5}, {0x00A6, 0xFFE4},
    {0x00AC, 0xFFE2}, {0x00B7, 0xFF65}, {0x02BB, 0x2018}, {0x02BC, 0x2019}, {0x2003, 0x3000},
    {0x2014, 0x2015}, {0x2016, 0x2225}, {0x203E, 0xFFE3}, {0x2212, 0xFF0D}, {0x301C, 0xFF5E},
};

// Whether Shift-JIS text can hold `code`.
bool IsShiftJis(uint code) {
  const QString one{QChar(char16_t(code))};
  const std::string sjis = ToSjis(one);
  return (sjis != "?" || code == '?') && FromSjis(sjis, SjisText::kProgram) == one;
}

// The form of `code` that Shift-JIS text decodes to: a twin's, or, for a
// character Shift-JIS text cannot hold, its compatibility form when that
// is one it can (a radical "⼀" drawn like the kanji "一").
uint Cp932Form(uint code) {
  for (const Twin& t : kTwins)
    if (t.other == code) return t.cp932;
  if (code < 0x80 || IsShiftJis(code)) return code;
  const QString folded = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
  if (folded.size() == 1 && IsShiftJis(folded[0].unicode())) return folded[0].unicode();
  return code;
}

bool IsTwin(uint code) { return Cp932Form(code) != code; }

QByteArray Hex(uint value, int digits) {
  return '<' + QByteArray::number(value, 16).toUpper().rightJustified(digits, '0') + '>';
}

// The tokens of a CMap line: "<hex>", "[" and "]".
QList<QByteArray> Tokens(const QByteArray& line) {
  QList<QByteArray> tokens;
  for (qsizetype i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '<') {
      const qsizetype end = line.indexOf('>', i);
      if (end < 0) return {};
      tokens << line.mid(i, end - i + 1);
      i = end + 1;
    } else if (c == '[' || c == ']') {
      tokens << QByteArray(1, c);
      ++i;
    } else {
      ++i;
    }
  }
  return tokens;
}

// The value of a "<XXXX>" token of one UTF-16 unit; false for another.
bool Unit(const QByteArray& token, uint* value) {
  if (token.size() != 6) return false;
  bool ok = false;
  *value = token.mid(1, 4).toUInt(&ok, 16);
  return ok;
}

QByteArray Destination(const QByteArray& token) {
  uint value = 0;
  if (!Unit(token, &value) || !IsTwin(value)) return token;
  return Hex(Cp932Form(value), 4);
}

// One line of a bfrange section with every destination in its cp932 form;
// a run of consecutive destinations that holds a twin becomes a list.
QByteArray RangeLine(const QByteArray& line) {
  const QList<QByteArray> t = Tokens(line);
  uint lo = 0, hi = 0, first = 0;
  if (t.size() < 3 || !Unit(t[0], &lo) || !Unit(t[1], &hi) || hi < lo) return line;
  if (t[2] == "[") {
    QByteArray out = t[0] + ' ' + t[1] + " [";
    for (qsizetype i = 3; i < t.size() && t[i] != "]"; ++i) out += Destination(t[i]) + ' ';
    return out + ']';
  }
  if (!Unit(t[2], &first)) return line;
  bool twin = false;
  for (uint k = 0; k <= hi - lo && first + k <= 0xFFFF; ++k) twin = twin || IsTwin(first + k);
  if (!twin) return line;
  QByteArray out = t[0] + ' ' + t[1] + " [";
  for (uint k = 0; k <= hi - lo; ++k) out += Hex(Cp932Form(first + k), 4) + ' ';
  return out + ']';
}

QByteArray CharLine(const QByteArray& line) {
  const QList<QByteArray> t = Tokens(line);
  if (t.size() != 2) return line;
  return t[0] + ' ' + Destination(t[1]);
}

QByteArray RewriteCMap(const QByteArray& cmap) {
  enum class Section { kNone, kRange, kChar } section = Section::kNone;
  QList<QByteArray> lines = cmap.split('\n');
  for (QByteArray& line : lines) {
    const QByteArray word = line.trimmed();
    if (word.endsWith("beginbfrange")) {
      section = Section::kRange;
    } else if (word.endsWith("beginbfchar")) {
      section = Section::kChar;
    } else if (word == "endbfrange" || word == "endbfchar") {
      section = Section::kNone;
    } else if (section == Section::kRange) {
      line = RangeLine(line);
    } else if (section == Section::kChar) {
      line = CharLine(line);
    }
  }
  return lines.join('\n');
}

// The number that starts at `at`, or -1.
qint64 NumberAt(const QByteArray& bytes, qsizetype at, qsizetype* end) {
  qsizetype i = at;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
  if (i == at) return -1;
  *end = i;
  return bytes.mid(at, i - at).toLongLong();
}

// The objects that stand as ToUnicode maps.
QSet<qint64> MapObjects(const QByteArray& pdf) {
  QSet<qint64> objects;
  const QByteArray key("/ToUnicode ");
  for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
    qsizetype end = 0;
    const qint64 n = NumberAt(pdf, at + key.size(), &end);
    if (n > 0 && pdf.mid(end, 4) == " 0 R") objects.insert(n);
  }
  return objects;
}

struct Edit {
  qsizetype at = 0;      // where the replaced bytes start
  qsizetype length = 0;  // how many bytes they were
  QByteArray text;       // what stands there now
};

// The edit of object `n`'s stream, when it is a plain stream whose map
// changes.
bool EditOf(const QByteArray& pdf, qint64 n, Edit* edit) {
  const QByteArray head = '\n' + QByteArray::number(n) + " 0 obj\n";
  const qsizetype object = pdf.indexOf(head);
  if (object < 0) return false;
  const QByteArray lengthKey("<< /Length ");
  const qsizetype dict = object + head.size();
  if (pdf.mid(dict, lengthKey.size()) != lengthKey) return false;
  qsizetype end = 0;
  const qint64 length = NumberAt(pdf, dict + lengthKey.size(), &end);
  const QByteArray open(" >>\nstream\n");
  if (length < 0 || pdf.mid(end, open.size()) != open) return false;
  const qsizetype data = end + open.size();
  if (data + length > pdf.size() || !pdf.mid(data + length, 10).contains("endstream"))
    return false;
  const QByteArray map = RewriteCMap(pdf.mid(data, length));
  if (map == pdf.mid(data, length)) return false;
  edit->at = dict;
  edit->length = data + length - dict;
  edit->text = lengthKey + QByteArray::number(map.size()) + open + map;
  return true;
}

}  // namespace

QByteArray WithShiftJisText(const QByteArray& pdf) {
  QList<Edit> edits;
  for (qint64 n : MapObjects(pdf)) {
    Edit edit;
    if (EditOf(pdf, n, &edit)) edits << edit;
  }
  if (edits.isEmpty()) return pdf;
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  auto moved = [&edits](qint64 offset) {
    for (const Edit& e : edits)
      if (e.at < offset) offset += e.text.size() - e.length;
    return offset;
  };

  // The cross-reference table: one section of fixed-width entries.
  const QByteArray startKey("startxref\n");
  const qsizetype start = pdf.lastIndexOf(startKey);
  qsizetype tableEnd = 0;
  const qint64 table = start < 0 ? -1 : NumberAt(pdf, start + startKey.size(), &tableEnd);
  if (table < 0 || pdf.mid(table, 7) != "xref\n0 ") return pdf;
  qsizetype countEnd = 0;
  const qint64 count = NumberAt(pdf, table + 7, &countEnd);
  const qsizetype entries = countEnd + 1;
  constexpr int kEntry = 20;
  if (count <= 0 || pdf[countEnd] != '\n' || entries + count * kEntry > start) return pdf;
  for (const Edit& e : edits)
    if (e.at + e.length > table) return pdf;

  QByteArray out;
  out.reserve(pdf.size() + 256);
  qsizetype from = 0;
  for (const Edit& e : edits) {
    out += pdf.mid(from, e.at - from) + e.text;
    from = e.at + e.length;
  }
  out += pdf.mid(from, entries - from);
  for (qint64 i = 0; i < count; ++i) {
    QByteArray entry = pdf.mid(entries + i * kEntry, kEntry);
    if (entry[17] == 'n') {
      bool ok = false;
      const qint64 offset = entry.left(10).toLongLong(&ok);
      if (!ok) return pdf;
      entry.replace(0, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
    }
    out += entry;
  }
  const qsizetype trailer = entries + count * kEntry;
  out += pdf.mid(trailer, start + startKey.size() - trailer);
  out += QByteArray::number(moved(table)) + pdf.mid(tableEnd);
  return out;
}

}  // namespace chartexport
