#include "view/pdf_text.h"

#include <QList>

#include "shell/sjis.h"
#include "view/pdf_file.h"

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

}  // namespace

QByteArray WithShiftJisText(const QByteArray& pdf, QString* problem) {
  QString why;
  CPdfFile file;
  QList<int> maps;
  bool read = file.Read(pdf, &why);
  for (int n : read ? file.Objects() : QList<int>()) {
    const QByteArray font = file.Dictionary(n);
    if (CPdfFile::Value(font, "/Type") != "/Font") continue;
    const QByteArray map = CPdfFile::Value(font, "/ToUnicode");
    if (map.isEmpty()) continue;
    const int m = CPdfFile::Reference(map);
    if (m < 0) {
      why = QStringLiteral("the text-layer map of font object %1 is no reference").arg(n);
      read = false;
      break;
    }
    if (!maps.contains(m)) maps << m;
  }
  for (int m : read ? maps : QList<int>()) {
    QByteArray cmap;
    if (!file.StreamData(m, &cmap, &why)) {
      read = false;
      break;
    }
    const QByteArray rewritten = RewriteCMap(cmap);
    if (rewritten != cmap) file.ReplaceStream(m, rewritten);
  }
  if (problem) *problem = read ? QString() : why;
  return read ? file.Written() : pdf;
}

}  // namespace chartexport
