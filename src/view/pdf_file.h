// A PDF file read through its cross-reference table, as Qt's writer lays
// it out: one table of fixed-width entries that startxref points to (no
// cross-reference stream, no earlier revision named by /Prev), every
// object in use where the table says. The data of plain streams can be
// replaced; the file is then written again with every object, the table
// and startxref moved to where they stand now.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace chartexport {

class CPdfFile {
 public:
  // Reads `pdf`; false with the reason in *problem when it is not laid out
  // as above.
  bool Read(const QByteArray& pdf, QString* problem);

  // The numbers of the objects in use, ascending.
  QList<int> Objects() const { return m_offsets.keys(); }
  // The dictionary of object `n` ("<< ... >>", of a dictionary or a
  // stream), or nothing when it holds none.
  QByteArray Dictionary(int n) const;
  // What key `key` ("/ToUnicode") of `dictionary` holds, as written
  // ("18 0 R"), or nothing when it has no such key.
  static QByteArray Value(const QByteArray& dictionary, const QByteArray& key);
  // The object that value `value` refers to ("18 0 R": 18), or -1.
  static int Reference(const QByteArray& value);

  // The data of stream object `n`; false with the reason when it is no
  // plain stream (compressed by a /Filter, or its /Length out of place).
  bool StreamData(int n, QByteArray* data, QString* problem) const;
  // Stream object `n`, whose data StreamData gave, holds `data` instead.
  void ReplaceStream(int n, const QByteArray& data);

  // The file with every replacement made.
  QByteArray Written() const;

 private:
  struct Stream {
    qsizetype length = 0, lengthEnd = 0;  // the value of its /Length
    qsizetype data = 0, dataEnd = 0;
  };
  struct Edit {
    qsizetype at = 0, length = 0;
    QByteArray text;
  };
  bool ReadTable(qsizetype at, QString* problem);
  // Where the dictionary of object `n` starts, and *end past it; -1 for none.
  qsizetype DictionaryAt(int n, qsizetype* end) const;
  bool FindStream(int n, Stream* stream, QString* problem) const;
  qsizetype Moved(qsizetype offset) const;

  QByteArray m_pdf;
  QMap<int, qsizetype> m_offsets;  // object -> where "n g obj" stands
  QList<qsizetype> m_entries;      // where each in-use entry of the table stands
  qsizetype m_table = 0;           // where "xref" stands
  qsizetype m_start = 0, m_startEnd = 0;  // the number after startxref
  QList<Edit> m_edits;             // in file order, none overlapping
};

}  // namespace chartexport
