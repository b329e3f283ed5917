// The lines of a candidate list: the lookup's lines (Shift-JIS, each with
// its horse's record position), decoded once, for a QListView.
//
// A list is made ready (CLines) before it is shown, which costs the time
// of decoding a long list and can be done on any thread; showing it then
// only swaps it in. Lines keep the order the lookup gives them, or are
// sorted by their bytes compared as unsigned numbers, equal lines in the
// order the lookup found them. A list may hold one heading line (the line
// above the similar names): it shows its text, cannot be selected or
// chosen, and has no record position. The model keeps no horse data beyond
// the lines; a line's tooltip (its whole name, then what the describer says
// of the horse) is asked of the describer when the view wants it.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QFont;

class CCandidateModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The role that answers a line's record position (quint32).
  static constexpr int kPositionRole = Qt::UserRole;
  // Text about the horse at a record position, read when asked; empty for none.
  using Describer = std::function<QString(uint32_t pos)>;
  using LookupLines = std::vector<std::pair<std::string, uint32_t>>;

  // The advance of each character a line can hold in one font, so that the
  // widest of many lines is found without asking the font for each line
  // (and away from the window's thread): single-byte characters (ASCII and
  // half-width katakana) by their byte, double-byte characters as one
  // full-width advance.
  struct CharWidths {
    std::array<float, 256> single{};
    float wide = 0;
    // The width of a Shift-JIS text in that font, character by character.
    float Of(const std::string& sjis) const;
  };
  static CharWidths MeasureChars(const QFont& font);

  // A list ready to show.
  class CLines {
   public:
    int Count() const { return static_cast<int>(m_pos.size()); }
    // The line the widths say is widest (-1 for none) and its width.
    int WidestRow() const { return m_nWidest; }
    float WidestWidth() const { return m_nWidestWidth; }

   private:
    friend class CCandidateModel;
    // The lines one after another in two buffers, bytes and decoded text,
    // each with the start of every line and the end of the last: a long
    // list costs a few allocations, not two per line, to make and to drop.
    std::string m_bytes;
    std::vector<uint32_t> m_byteStart;
    QString m_text;
    std::vector<uint32_t> m_textStart;
    std::vector<uint32_t> m_pos;
    int m_nHeading = -1;  // the heading's row; -1 none
    int m_nWidest = -1;
    float m_nWidestWidth = 0;
  };

  enum class Order { kAsGiven, kSorted };
  // Makes `lines` ready: in their own order or sorted, with `heading`
  // (UTF-16) as a line of its own before line `headingAt` (-1: no heading),
  // and the widest line by `widths`. Touches nothing of Qt's widgets, so it
  // may run on any thread.
  static CLines Prepare(LookupLines lines, Order order, int headingAt, const QString& heading,
                        const CharWidths& widths);

  explicit CCandidateModel(QObject* parent = nullptr);

  // Replaces every line by `lines` (Shift-JIS line, record position), sorted.
  void SetLines(LookupLines lines);
  // Replaces every line by a list made ready.
  void Show(CLines lines);
  void Clear();
  void SetDescriber(Describer describer) { m_describer = std::move(describer); }

  // Lines, the heading included.
  int Count() const { return m_lines.Count(); }
  bool IsHeading(int row) const { return row >= 0 && row == m_lines.m_nHeading; }
  int HeadingRow() const { return m_lines.m_nHeading; }
  // The line's bytes and record position; empty and 0 for the heading and
  // outside the list.
  std::string Sjis(int row) const;
  uint32_t Position(int row) const;
  // The line as shown; empty outside the list.
  QString Text(int row) const;
  // The line the widths gave as widest when the list was made; -1 none.
  int WidestRow() const { return m_lines.m_nWidest; }
  float WidestWidth() const { return m_lines.m_nWidestWidth; }
  // The first candidate line whose text begins with `prefix` (letter case
  // ignored), or -1: the list box's select-by-prefix.
  int FindPrefix(const QString& prefix) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  CLines m_lines;
  Describer m_describer;
};
