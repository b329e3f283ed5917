// The lines of a candidate list: the lookup's lines (Shift-JIS, each with
// its horse's record position), for a QListView.
//
// A list is made (CLines, the sink a lookup writes into) before it is
// shown, and can be made on any thread; showing it then only swaps it in.
// The lines are kept as their bytes, one after another in one buffer, and
// decoded when the view asks for one, so that a list of tens of thousands
// of lines holds little more memory than its bytes. Lines keep the order
// the lookup gives them, or are sorted by their bytes compared as unsigned
// numbers, equal lines in the order the lookup found them. A list may hold
// one heading line (the line above the similar names): it shows its text,
// cannot be selected or chosen, and has no record position. The model
// keeps no horse data beyond the lines; a line's tooltip (its whole name,
// then what the describer says of the horse) is asked of the describer
// when the view wants it.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/candidate_sink.h"
#include "shell/sjis.h"

class QFont;

class CCandidateModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The role that answers a line's record position (quint32).
  static constexpr int kPositionRole = Qt::UserRole;
  // Text about the horse at a record position, read when asked; empty for none.
  using Describer = std::function<QString(uint32_t pos)>;

  // The advance of each character a line can hold in one font, so that the
  // widest of many lines is found without asking the font for each line
  // (and away from the window's thread): single-byte characters (ASCII and
  // half-width katakana) by their byte, double-byte characters as one
  // full-width advance.
  struct CharWidths {
    std::array<float, 256> single{};
    float wide = 0;
    // The width of Shift-JIS bytes in that font, character by character.
    float Of(const char* sjis, size_t n) const;
  };
  static CharWidths MeasureChars(const QFont& font);

  // A list being made: the lookup adds its lines in the order to show
  // them. Touches nothing of Qt's widgets, so it may be made on any thread.
  class CLines : public zelkova::ICandidateSink {
   public:
    int AddString(const std::string& line) override;
    void SetItemData(int index, uint32_t value) override;

    // Puts the lines in the list box's order: by their bytes.
    void SortByBytes();
    // Shows `text` as a heading line before the line now at `line` (at the
    // end when `line` is the number of lines).
    void SetHeading(int line, const QString& text);
    // Ends the making: finds the widest line by `widths` and lets go of
    // the room the buffers grew beyond the lines.
    void Finish(const CharWidths& widths);

    int Count() const { return Lines() + (m_nHeading >= 0 ? 1 : 0); }

   private:
    friend class CCandidateModel;
    int Lines() const { return static_cast<int>(m_pos.size()); }
    std::string m_bytes;             // every line's bytes, one after another
    std::vector<uint32_t> m_start;   // where each line begins in m_bytes
    std::vector<uint32_t> m_pos;     // each line's record position
    int m_nHeading = -1;             // the line the heading comes before; -1 none
    QString m_strHeading;
    int m_nWidest = -1;              // the widest line; -1 none
    float m_nWidestWidth = 0;
  };

  explicit CCandidateModel(QObject* parent = nullptr);

  // Replaces every line by `lines` (Shift-JIS line, record position), sorted.
  void SetLines(const std::vector<std::pair<std::string, uint32_t>>& lines);
  // Replaces every line by a list made.
  void Show(CLines lines);
  void Clear();
  void SetDescriber(Describer describer) { m_describer = std::move(describer); }

  // Rows, the heading included.
  int Count() const { return m_lines.Count(); }
  bool IsHeading(int row) const;
  int HeadingRow() const { return m_lines.m_nHeading; }
  // The line's bytes and record position; empty and 0 for the heading and
  // outside the list.
  std::string Sjis(int row) const;
  uint32_t Position(int row) const;
  // The row as shown; empty outside the list.
  QString Text(int row) const;
  // The row the widths gave as widest when the list was made; -1 none.
  int WidestRow() const;
  float WidestWidth() const { return m_lines.m_nWidestWidth; }
  // The first candidate row whose text begins with `prefix` (letter case
  // ignored), or -1: the list box's select-by-prefix.
  int FindPrefix(const QString& prefix) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // The line of a row that is no heading, or -1.
  int LineOf(int row) const;

  CLines m_lines;
  mutable CSjisDecoder m_decode{SjisText::kFromFiles};  // the lines hold names from files
  Describer m_describer;
};
