#include "dialogs/candidate_model.h"

#include <algorithm>

#include "app/sjis.h"

namespace {

bool BytesLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

const std::string kNoLine;

}  // namespace

CCandidateModel::CCandidateModel(QObject* parent) : QAbstractListModel(parent) {}

void CCandidateModel::SetLines(std::vector<std::pair<std::string, uint32_t>> lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return BytesLess(a.first, b.first); });
  std::vector<Line> decoded;
  decoded.reserve(lines.size());
  CSjisDecoder decode;
  for (auto& [sjis, pos] : lines) {
    QString text = decode(sjis);
    decoded.push_back(Line{std::move(sjis), std::move(text), pos});
  }
  beginResetModel();
  m_lines.swap(decoded);
  endResetModel();
}

void CCandidateModel::Clear() {
  if (m_lines.empty()) return;
  beginResetModel();
  std::vector<Line>().swap(m_lines);  // give the memory back, not only the lines
  endResetModel();
}

const std::string& CCandidateModel::Sjis(int row) const {
  return row >= 0 && row < Count() ? m_lines[size_t(row)].sjis : kNoLine;
}

uint32_t CCandidateModel::Position(int row) const {
  return row >= 0 && row < Count() ? m_lines[size_t(row)].pos : 0;
}

int CCandidateModel::FindPrefix(const QString& prefix) const {
  if (prefix.isEmpty()) return -1;
  for (int row = 0; row < Count(); ++row) {
    if (m_lines[size_t(row)].text.startsWith(prefix, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

int CCandidateModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant CCandidateModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return QVariant();
  const Line& line = m_lines[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole: return line.text;
    case kPositionRole: return QVariant::fromValue<quint32>(line.pos);
    case Qt::ToolTipRole: {
      if (!m_describer) return QVariant();
      const QString text = m_describer(line.pos);
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default: return QVariant();
  }
}
