#include "view/svg_fixup.h"

#include <QHash>
#include <QMap>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <tuple>

#include "shell/font_setup.h"

namespace chartexport {
namespace {

// Slack around a clip box, in the boxes' own units: a box whose left edge is at 100 still takes an
// anchor at 99.5.
constexpr qreal kRounding = 0.5;

// "matrix(a,b,c,d,e,f)", the one form Qt's writer gives; anything else is
// no transform.
QTransform ParsedMatrix(QStringView transform) {
  transform = transform.trimmed();
  if (!transform.startsWith(QLatin1String("matrix(")) || !transform.endsWith(QLatin1Char(')')))
    return QTransform();
  const QList<QStringView> parts =
      transform.mid(7, transform.size() - 8).split(QLatin1Char(','), Qt::SkipEmptyParts);
  if (parts.size() != 6) return QTransform();
  qreal m[6];
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    m[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok) return QTransform();
  }
  return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Ten significant digits, where Qt's default of six would turn 1234.56789 into 1234.57.
QString Number(qreal value) { return QString::number(value, 'g', 10); }

bool IsSpecial(QChar c) {
  const char16_t u = c.unicode();
  return u == '&' || u == '<' || u == '>' || u == '"' || u == '\t' || u == '\n' || u == '\r';
}

// `text` as it stands between the quotes of an attribute.
QString Escaped(QStringView text) {
  if (std::none_of(text.begin(), text.end(), IsSpecial)) return text.toString();
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\t': out += QLatin1String("&#9;"); break;
      case '\n': out += QLatin1String("&#10;"); break;
      case '\r': out += QLatin1String("&#13;"); break;
      default: out += c;
    }
  }
  return out;
}

// The span of the value of an attribute in a start tag as Qt's writer
// gives it, after `key` (' name="'): [*from, *to), or false when it is not
// written so.
bool ValueSpan(QStringView tag, QLatin1String key, qsizetype* from, qsizetype* to) {
  const qsizetype at = tag.indexOf(key);
  if (at < 0) return false;
  *from = at + key.size();
  *to = tag.indexOf(QLatin1Char('"'), *from);
  return *to >= 0;
}

// A text element as Qt's writer gave it: its start tag (families fixed),
// that tag without its x, where it is anchored and what stands between
// its tags, as written.
struct PendingText {
  QString tag, tagWithoutX;
  QTransform transform;
  QPointF anchor;
  bool anchored = false;
  QString content;
  bool open = false;  // its end tag not yet read
  bool Any() const { return !tag.isEmpty(); }
};

// Rewrites the file token by token: what needs no change is copied as it
// was written, and in the start tags only what changes.
class CSvgFixer {
 public:
  CSvgFixer(QSize size, const QList<QRectF>& clips) : m_size(size), m_clips(clips) {}

  QByteArray Run(const QByteArray& svg) {
    const QString in = QString::fromUtf8(svg);
    QXmlStreamReader reader(in);
    reader.setNamespaceProcessing(false);
    m_out.reserve(in.size() + in.size() / 8);
    m_stack = {QTransform()};
    // The reader has read a character past some tokens: the "<" of the tag
    // after a text, which goes with that tag. Blanks outside the root come
    // with no token of their own.
    qint64 at = 0;
    while (!reader.atEnd()) {
      const QXmlStreamReader::TokenType token = reader.readNext();
      if (reader.hasError()) return QByteArray();
      qint64 end = reader.characterOffset();
      const bool tag =
          token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement;
      if (!tag && end > at && in[end - 1] == QLatin1Char('<')) --end;
      if (tag && end > at) {
        const qint64 open = in.lastIndexOf(QLatin1Char('<'), end - 1);
        if (open > at) {
          FlushText();
          m_out += QStringView(in).mid(at, open - at);
          at = open;
        }
      }
      Token(reader, token, QStringView(in).mid(at, end - at));
      at = end;
    }
    FlushText();
    return m_out.toUtf8();
  }

 private:
  void Token(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, QStringView raw) {
    if (m_text.open) {  // inside a text: kept as written, to its end tag
      if (token == QXmlStreamReader::StartElement) ++m_textDepth;
      if (token == QXmlStreamReader::EndElement && m_textDepth-- == 0) {
        m_text.open = false;
        return;
      }
      m_text.content += raw;
      return;
    }
    if (token == QXmlStreamReader::StartElement) {
      Start(reader, raw);
      return;
    }
    if (m_text.Any() && token == QXmlStreamReader::Characters && reader.isWhitespace()) {
      m_gap += raw;  // between a text and what follows it
      return;
    }
    FlushText();
    if (token == QXmlStreamReader::EndElement) {
      if (m_stack.size() == 2) WriteClips();  // the end of the root
      m_stack.removeLast();
    }
    m_out += raw;
  }

  void Start(const QXmlStreamReader& reader, QStringView raw) {
    const QXmlStreamAttributes attributes = reader.attributes();
    QTransform transform = m_stack.last();
    if (attributes.hasAttribute(QLatin1String("transform")))
      transform = Matrix(attributes.value(QLatin1String("transform"))) * transform;
    const bool root = m_stack.size() == 1;
    m_stack.append(transform);
    const QString tag = root ? RootTag(reader.qualifiedName(), attributes)
                             : WithFamilyList(raw, reader.qualifiedName(), attributes);
    if (reader.qualifiedName() == QLatin1String("text")) {
      OpenText(tag, attributes, transform);
      return;
    }
    FlushText();
    m_out += tag;
  }

  // Qt's writer gives one text element for each script of a drawn text
  // (kanji, kana and Latin letters apart), one after the other with the
  // same attributes but x, in the group of that drawText; the picture
  // sets the font before every text it draws, so they belong to one text
  // and become one element again, at the first one's place.
  void OpenText(const QString& tag, const QXmlStreamAttributes& attributes,
                const QTransform& transform) {
    m_stack.removeLast();  // the text's end tag (also that of "<text/>") is not passed on
    QString open = tag;
    if (open.endsWith(QLatin1String("/>"))) open.remove(open.size() - 2, 1);
    QString withoutX = open;
    qsizetype from = 0, to = 0;
    if (ValueSpan(tag, QLatin1String(" x=\""), &from, &to)) withoutX.remove(from, to - from);
    if (!m_text.Any() || m_text.tagWithoutX != withoutX || m_text.transform != transform) {
      FlushText();
      m_text.tag = open;
      m_text.tagWithoutX = withoutX;
      m_text.transform = transform;
      bool okX = false, okY = false;
      m_text.anchor = QPointF(attributes.value(QLatin1String("x")).toDouble(&okX),
                              attributes.value(QLatin1String("y")).toDouble(&okY));
      m_text.anchored = okX && okY;
    }
    m_gap.clear();
    m_text.open = true;
    m_textDepth = 0;
  }

  void FlushText() {
    if (!m_text.Any()) return;
    QString tag = m_text.tag;
    const QString clip = ClipOf(m_text);
    if (!clip.isEmpty()) tag.insert(tag.size() - 1, QStringLiteral(" clip-path=\"url(#%1)\"").arg(clip));
    m_out += tag;
    m_out += m_text.content;
    m_out += QLatin1String("</text>");
    m_out += m_gap;
    m_text = PendingText();
    m_gap.clear();
  }

  // The root's start tag with its width and height in pixels.
  QString RootTag(QStringView name, const QXmlStreamAttributes& attributes) {
    QString tag = QLatin1Char('<') + name.toString();
    for (const QXmlStreamAttribute& a : attributes) {
      const QStringView key = a.qualifiedName();
      QString value = a.value().toString();
      if (key == QLatin1String("width")) value = QStringLiteral("%1px").arg(m_size.width());
      if (key == QLatin1String("height")) value = QStringLiteral("%1px").arg(m_size.height());
      const bool family = key == QLatin1String("font-family");
      AppendAttribute(&tag, key, family ? FamilyList(value) : Escaped(value));
    }
    return tag + QLatin1Char('>');
  }

  // A start tag with its font family followed by its generic family.
  QString WithFamilyList(QStringView raw, QStringView name, const QXmlStreamAttributes& attributes) {
    if (!attributes.hasAttribute(QLatin1String("font-family"))) return raw.toString();
    const QString families = FamilyList(attributes.value(QLatin1String("font-family")).toString());
    qsizetype from = 0, to = 0;
    if (ValueSpan(raw, QLatin1String(" font-family=\""), &from, &to)) {
      QString tag = raw.left(from).toString();
      tag += families;
      tag += raw.mid(to);
      return tag;
    }
    // Not in the writer's usual form: the tag written anew.
    QString tag = QLatin1Char('<') + name.toString();
    for (const QXmlStreamAttribute& a : attributes)
      AppendAttribute(&tag, a.qualifiedName(),
                      a.qualifiedName() == QLatin1String("font-family") ? families
                                                                         : Escaped(a.value()));
    return tag + (raw.endsWith(QLatin1String("/>")) ? QLatin1String("/>") : QLatin1String(">"));
  }

  // The writer repeats a few transforms for every group: each is read once.
  QTransform Matrix(QStringView transform) {
    if (transform != m_lastTransformText) {
      m_lastTransformText = transform.toString();
      m_lastTransform = ParsedMatrix(transform);
    }
    return m_lastTransform;
  }

  static void AppendAttribute(QString* tag, QStringView key, const QString& escaped) {
    *tag += QLatin1Char(' ');
    *tag += key;
    *tag += QLatin1String("=\"");
    *tag += escaped;
    *tag += QLatin1Char('"');
  }

  // "'IPAMincho', serif": the family as it is quoted in CSS, then its
  // kind, escaped for an attribute.
  QString FamilyList(const QString& family) {
    auto known = m_families.constFind(family);
    if (known != m_families.constEnd()) return *known;
    QString quoted = family;
    quoted.remove(QLatin1Char('\''));
    return *m_families.insert(
        family, Escaped(QStringLiteral("'%1', %2").arg(quoted, GenericFamily(family))));
  }

  // The clip of a text whose anchor lies in one of the boxes, or nothing.
  QString ClipOf(const PendingText& text) {
    if (!text.anchored) return QString();
    const QPointF anchor = text.transform.map(text.anchor);
    for (int i = 0; i < m_clips.size(); ++i) {
      // The file rounds positions to six digits: a text at a box's left
      // edge may stand a hair left of it.
      if (!m_clips[i].adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(anchor))
        continue;
      const QTransform& t = text.transform;
      const ClipKey key{i, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
      auto it = m_ids.find(key);
      if (it == m_ids.end()) {
        it = m_ids.emplace(key, QStringLiteral("box%1").arg(m_ids.size())).first;
        m_boxes.insert(it->second, t.inverted().mapRect(m_clips[i]));
      }
      return it->second;
    }
    return QString();
  }

  void WriteClips() {
    FlushText();
    if (m_boxes.isEmpty()) return;
    m_out += QLatin1String("<defs>");
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
      m_out += QStringLiteral(
                   "<clipPath id=\"%1\" clipPathUnits=\"userSpaceOnUse\">"
                   "<rect x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"/></clipPath>")
                   .arg(it.key(), Number(it->x()), Number(it->y()), Number(it->width()),
                        Number(it->height()));
    }
    m_out += QLatin1String("</defs>");
  }

  QSize m_size;
  const QList<QRectF>& m_clips;
  QString m_out;
  QList<QTransform> m_stack;
  PendingText m_text;  // the text being read or last read, not yet written
  int m_textDepth = 0;
  QString m_gap;       // the blanks after it
  QHash<QString, QString> m_families;  // family -> list, escaped
  QString m_lastTransformText;
  QTransform m_lastTransform;
  // A box under one transform.
  using ClipKey = std::tuple<int, qreal, qreal, qreal, qreal, qreal, qreal>;
  std::map<ClipKey, QString> m_ids;  // -> id
  QMap<QString, QRectF> m_boxes;   // id -> box in the text's own units
};

}  // namespace

QByteArray FixSvg(const QByteArray& svg, QSize size, const QList<QRectF>& clips) {
  return CSvgFixer(size, clips).Run(svg);
}

}  // namespace chartexport
