// The lines of a candidate list: the lookup's lines (Shift-JIS, each with
// its horse's record position), sorted once and decoded once, for a
// QListView.
//
// Lines are sorted by their bytes compared as unsigned numbers, equal lines
// in the order the lookup found them. The model keeps no horse data beyond
// the lines; a line's tooltip (its whole name, then what the describer
// says of the horse) is asked of the describer when the view wants it.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CCandidateModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The role that answers a line's record position (quint32).
  static constexpr int kPositionRole = Qt::UserRole;
  // Text about the horse at a record position, read when asked; empty for none.
  using Describer = std::function<QString(uint32_t pos)>;

  explicit CCandidateModel(QObject* parent = nullptr);

  // Replaces every line by `lines` (Shift-JIS line, record position).
  void SetLines(std::vector<std::pair<std::string, uint32_t>> lines);
  void Clear();
  void SetDescriber(Describer describer) { m_describer = std::move(describer); }

  int Count() const { return static_cast<int>(m_pos.size()); }
  // The line's bytes and record position; empty and 0 outside the list.
  std::string Sjis(int row) const;
  uint32_t Position(int row) const;
  // The first line whose text begins with `prefix` (letter case ignored),
  // or -1: the list box's select-by-prefix.
  int FindPrefix(const QString& prefix) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QString Text(int row) const;

  // The lines one after another in two buffers, bytes and decoded text,
  // each with the start of every line and the end of the last: a long list
  // costs a few allocations, not two per line, to make and to drop.
  std::string m_bytes;
  std::vector<uint32_t> m_byteStart;
  QString m_text;
  std::vector<uint32_t> m_textStart;
  std::vector<uint32_t> m_pos;
  Describer m_describer;
};
