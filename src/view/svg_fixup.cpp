/*
 * Rewrites an SVG in one pass, copying it from an XML reader to a writer. On the way it sets the
 * root's size in pixels, adds a generic kind to font families and clips each text that starts in
 * one of the given boxes. Start pushes a transform for each element and the end of the element
 * pops it, so the stack gives both the current coordinates and the depth. ClipText collects the
 * clip paths it needs in m_ids and m_boxes, and WriteClips writes them just before the root
 * closes, when the last text has been seen.
 */
#include "view/svg_fixup.h"

#include <QMap>
#include <QRegularExpression>
#include <QTransform>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "shell/font_setup.h"

namespace chartexport {
namespace {

// Slack around a clip box, in the boxes' own units: a box whose left edge is at 100 still takes an
// anchor at 99.5.
constexpr qreal kRounding = 0.5;

// "matrix(a,b,c,d,e,f)", the one form Qt's writer gives, on top of
// `parent`; anything else leaves `parent`.
QTransform Combined(const QStringView transform, const QTransform& parent) {
  static const QRegularExpression matrix(QStringLiteral(
      R"(^\s*matrix\(\s*([-+.eE\d]+)[\s,]+([-+.eE\d]+)[\s,]+([-+.eE\d]+)[\s,]+([-+.eE\d]+)[\s,]+([-+.eE\d]+)[\s,]+([-+.eE\d]+)\s*\)\s*$)"));
  const QRegularExpressionMatch m = matrix.match(transform.toString());
  if (!m.hasMatch()) return parent;
  auto at = [&m](int i) { return m.capturedView(i).toDouble(); };
  // Qt applies the left factor first, so the element's own matrix acts before its parent's. A
  // shift by 5 inside a parent scaled by 2 takes 0 to 10; the other order would give 5.
  return QTransform(at(1), at(2), at(3), at(4), at(5), at(6)) * parent;
}

// "'IPAMincho', serif": the family as it is quoted in CSS, then its kind.
QString FamilyList(const QString& family) {
  // Quotes already in the name are dropped, or the new pair would double them and break the CSS.
  QString quoted = family;
  quoted.remove(QLatin1Char('\''));
  return QStringLiteral("'%1', %2").arg(quoted, GenericFamily(family));
}

// Ten significant digits, where Qt's default of six would turn 1234.56789 into 1234.57.
QString Number(qreal value) { return QString::number(value, 'g', 10); }

class CSvgFixer {
 public:
  CSvgFixer(QSize size, const QList<QRectF>& clips) : m_size(size), m_clips(clips) {}

  QByteArray Run(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    // With namespace processing on, the reader would keep the xmlns declarations out of
    // attributes(), and the copy in Start would lose them.
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // The identity lies beneath the root's transform, so the stack holds two entries while the
    // root is the innermost open element.
    m_stack = {QTransform()};
    while (!reader.atEnd()) {
      switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
          writer.writeStartDocument(reader.documentVersion().toString(),
                                    reader.isStandaloneDocument());
          writer.writeCharacters(QStringLiteral("\n"));
          break;
        case QXmlStreamReader::StartElement: Start(reader, writer); break;
        case QXmlStreamReader::EndElement:
          if (m_stack.size() == 2) WriteClips(writer);  // the end of the root
          m_stack.removeLast();
          writer.writeEndElement();
          break;
        case QXmlStreamReader::Characters: writer.writeCharacters(reader.text().toString()); break;
        case QXmlStreamReader::Comment: writer.writeComment(reader.text().toString()); break;
        case QXmlStreamReader::EndDocument: writer.writeEndDocument(); break;
        // A read error also arrives here, and atEnd() then ends the loop. Document types and
        // processing instructions are not copied.
        default: break;
      }
    }
    // Broken input gives an empty array, not the half copied so far.
    if (reader.hasError()) return QByteArray();
    return out;
  }

 private:
  void Start(const QXmlStreamReader& reader, QXmlStreamWriter& writer) {
    const QStringView name = reader.qualifiedName();
    const QXmlStreamAttributes in = reader.attributes();
    QTransform transform = m_stack.last();
    if (in.hasAttribute(QStringLiteral("transform")))
      transform = Combined(in.value(QStringLiteral("transform")), transform);
    // Pushed even when the element has no transform of its own, because each end tag pops one
    // entry.
    m_stack.append(transform);
    const bool root = m_stack.size() == 2;
    writer.writeStartElement(name.toString());
    for (const QXmlStreamAttribute& a : in) {
      const QString key = a.qualifiedName().toString();
      if (root && (key == QLatin1String("width") || key == QLatin1String("height"))) {
        const int px = key == QLatin1String("width") ? m_size.width() : m_size.height();
        writer.writeAttribute(key, QStringLiteral("%1px").arg(px));
      } else if (key == QLatin1String("font-family")) {
        writer.writeAttribute(key, FamilyList(a.value().toString()));
      } else {
        writer.writeAttribute(key, a.value().toString());
      }
    }
    // Has to follow the attribute loop directly: the writer takes further attributes only until
    // the element's content begins.
    if (name == QLatin1String("text")) ClipText(in, transform, writer);
  }

  // The clip of a text whose anchor lies in one of the boxes.
  void ClipText(const QXmlStreamAttributes& in, const QTransform& transform,
                QXmlStreamWriter& writer) {
    bool okX = false, okY = false;
    const qreal x = in.value(QStringLiteral("x")).toDouble(&okX);
    const qreal y = in.value(QStringLiteral("y")).toDouble(&okY);
    // A text without a plain number for both x and y is left unclipped.
    if (!okX || !okY) return;
    // The clip boxes are given in the root's coordinates, so the anchor is taken there before the
    // comparison. The first box that holds it wins.
    const QPointF anchor = transform.map(QPointF(x, y));
    for (int i = 0; i < m_clips.size(); ++i) {
      // The file rounds positions to six digits: a text at a box's left
      // edge may stand a hair left of it.
      if (!m_clips[i].adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(anchor))
        continue;
      // A clip path is read in the coordinates of the text that uses it, so one box needs a
      // separate path for each transform. Texts that agree in both share one.
      const QString key = QStringLiteral("%1:%2,%3,%4,%5,%6,%7")
                              .arg(i)
                              .arg(transform.m11())
                              .arg(transform.m12())
                              .arg(transform.m21())
                              .arg(transform.m22())
                              .arg(transform.dx())
                              .arg(transform.dy());
      auto it = m_ids.find(key);
      if (it == m_ids.end()) {
        it = m_ids.insert(key, QStringLiteral("box%1").arg(m_ids.size()));
        // Takes the box back into the text's units: under a scale of 2, a box at x 100 with width
        // 60 is stored as x 50 with width 30.
        m_boxes.insert(*it, transform.inverted().mapRect(m_clips[i]));
      }
      writer.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(*it));
      return;
    }
  }

  void WriteClips(QXmlStreamWriter& writer) {
    if (m_boxes.isEmpty()) return;
    writer.writeStartElement(QStringLiteral("defs"));
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
      writer.writeStartElement(QStringLiteral("clipPath"));
      writer.writeAttribute(QStringLiteral("id"), it.key());
      writer.writeAttribute(QStringLiteral("clipPathUnits"), QStringLiteral("userSpaceOnUse"));
      // An empty element needs no end call, so the writeEndElement below closes the clipPath, and
      // the one after the loop closes defs.
      writer.writeEmptyElement(QStringLiteral("rect"));
      writer.writeAttribute(QStringLiteral("x"), Number(it->x()));
      writer.writeAttribute(QStringLiteral("y"), Number(it->y()));
      writer.writeAttribute(QStringLiteral("width"), Number(it->width()));
      writer.writeAttribute(QStringLiteral("height"), Number(it->height()));
      writer.writeEndElement();
    }
    writer.writeEndElement();
  }

  QSize m_size;
  // A reference, not a copy: the caller's list must outlive the fixer, as it does in FixSvg, where
  // the fixer lasts for one expression.
  const QList<QRectF>& m_clips;
  QList<QTransform> m_stack;
  QMap<QString, QString> m_ids;    // clip and transform -> id
  QMap<QString, QRectF> m_boxes;   // id -> box in the text's own units
};

}  // namespace

QByteArray FixSvg(const QByteArray& svg, QSize size, const QList<QRectF>& clips) {
  return CSvgFixer(size, clips).Run(svg);
}

}  // namespace chartexport
