#include "shell/sjis.h"

#include <QByteArray>
#include <QChar>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/codec.h"
#include "platform/sjis_chars.h"

// Qt's "windows-31j" codec (ICU) does the everyday work. It marks a bad
// byte with U+001A and drops a lead byte cut off at the end, so a string it
// reports a decoding error for is decoded again: a program text by the
// core's codec, which puts U+FFFD in place of each bad character, a text
// from files one character at a time with one U+FFFD for each bad byte. An
// encoding error is redone one character at a time.
namespace {

constexpr const char* kCodec = "windows-31j";
constexpr QChar kReplacement(QChar::ReplacementCharacter);

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

// True when a text from files holds a control byte other than the CR LF
// line end.
bool HasStrayControl(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (!IsControl(b)) continue;
    if (b != '\r' || i + 1 >= sjis.size() || sjis[i + 1] != '\n') return true;
    ++i;
  }
  return false;
}

// One character's bytes decoded, or an empty text when they are not one.
QString DecodeOne(QStringDecoder& decoder, const char* bytes, qsizetype n) {
  const QString text = decoder(QByteArrayView(bytes, n));
  if (text.isEmpty() || text.contains(QChar(0x1A)) || text.contains(kReplacement))
    return QString();
  return text;
}

// A text from files, character by character: control bytes as blanks
// (CR LF kept), each byte that is not part of a character as one
// replacement character.
QString FromFileSjis(const std::string& sjis) {
  QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
  QString text;
  const size_t n = sjis.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (b == '\r' && i + 1 < n && sjis[i + 1] == '\n') {
      text += QStringLiteral("\r\n");
      i += 2;
    } else if (IsControl(b)) {
      text += QLatin1Char(' ');
      ++i;
    } else if (zelkova::IsSjisStrayByte(b)) {
      text += kReplacement;
      ++i;
    } else if (!zelkova::IsSjisLeadByte(b)) {
      const QString one = DecodeOne(decoder, sjis.data() + i, 1);
      text += one.isEmpty() ? QString(kReplacement) : one;
      ++i;
    } else if (i + 1 < n && zelkova::IsSjisTrailByte(static_cast<unsigned char>(sjis[i + 1]))) {
      const QString pair = DecodeOne(decoder, sjis.data() + i, 2);
      if (!pair.isEmpty()) {
        text += pair;
        i += 2;
      } else if (static_cast<unsigned char>(sjis[i + 1]) >= 0x80) {
        text += QString(2, kReplacement);  // two bytes, neither valid here
        i += 2;
      } else {
        text += kReplacement;  // the ASCII byte after it stands by itself
        ++i;
      }
    } else {
      text += kReplacement;  // a lead byte without its second byte
      ++i;
    }
  }
  return text;
}

}  // namespace

CSjisDecoder::CSjisDecoder(SjisText source)
    : m_source(source), m_decoder(kCodec, QStringConverter::Flag::Stateless) {}

QString CSjisDecoder::operator()(const std::string& sjis) {
  const bool fromFiles = m_source == SjisText::kFromFiles;
  if (fromFiles && HasStrayControl(sjis)) return FromFileSjis(sjis);
  if (m_decoder.isValid()) {
    QString text = m_decoder(QByteArrayView(sjis.data(), qsizetype(sjis.size())));
    if (!m_decoder.hasError()) return text;
    // A fresh converter, so that the error mark is not carried to the next string.
    m_decoder = QStringDecoder(kCodec, QStringConverter::Flag::Stateless);
  }
  return fromFiles ? FromFileSjis(sjis) : QString::fromStdString(zelkova::SjisToUtf8(sjis));
}

QString FromSjis(const std::string& sjis, SjisText source) { return CSjisDecoder(source)(sjis); }

std::string ToSjis(const QString& text) {
  QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return zelkova::Utf8ToSjis(text.toStdString());
  QByteArray bytes = encoder(text);
  if (!encoder.hasError()) return std::string(bytes.constData(), size_t(bytes.size()));
  // Again one character (code point) at a time, '?' for each one that has
  // no Shift-JIS form.
  std::string out;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QStringEncoder one(kCodec, QStringConverter::Flag::Stateless);
    QByteArray part = one(QStringView(text).mid(i, n));
    if (one.hasError() || part.isEmpty())
      out += '?';
    else
      out.append(part.constData(), size_t(part.size()));
    i += n;
  }
  return out;
}
