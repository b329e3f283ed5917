#include "app/sjis.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/codec.h"

// Qt's "windows-31j" codec (ICU) does the everyday work. It marks a bad
// byte with U+001A and drops a lead byte cut off at the end, so a string it
// reports a decoding error for is decoded again by the core's codec, which
// puts U+FFFD in place of each bad byte; an encoding error is redone one
// character at a time.
namespace {
constexpr const char* kCodec = "windows-31j";
}

CSjisDecoder::CSjisDecoder() : m_decoder(kCodec, QStringConverter::Flag::Stateless) {}

QString CSjisDecoder::operator()(const std::string& sjis) {
  if (m_decoder.isValid()) {
    QString text = m_decoder(QByteArrayView(sjis.data(), qsizetype(sjis.size())));
    if (!m_decoder.hasError()) return text;
    // A fresh converter, so that the error mark is not carried to the next string.
    m_decoder = QStringDecoder(kCodec, QStringConverter::Flag::Stateless);
  }
  return QString::fromStdString(zelkova::SjisToUtf8(sjis));
}

QString FromSjis(const std::string& sjis) { return CSjisDecoder()(sjis); }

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
