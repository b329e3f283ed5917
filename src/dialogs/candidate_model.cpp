#include "dialogs/candidate_model.h"

#include "database/candidate_sink.h"
#include "shell/sjis.h"

CCandidateModel::CCandidateModel(QObject* parent) : QAbstractListModel(parent) {}

void CCandidateModel::SetLines(std::vector<std::pair<std::string, uint32_t>> lines) {
  zelkova::SortCandidateLines(lines);
  size_t bytes = 0;
  for (const auto& line : lines) bytes += line.first.size();
  std::string allBytes;
  allBytes.reserve(bytes);
  QString allText;
  allText.reserve(qsizetype(bytes));  // a byte gives at most one UTF-16 unit
  std::vector<uint32_t> byteStart, textStart, pos;
  byteStart.reserve(lines.size() + 1);
  textStart.reserve(lines.size() + 1);
  pos.reserve(lines.size());
  CSjisDecoder decode;
  for (const auto& [sjis, position] : lines) {
    byteStart.push_back(uint32_t(allBytes.size()));
    textStart.push_back(uint32_t(allText.size()));
    allBytes += sjis;
    allText += decode(sjis);
    pos.push_back(position);
  }
  byteStart.push_back(uint32_t(allBytes.size()));
  textStart.push_back(uint32_t(allText.size()));
  lines = {};  // the lookup's lines are not needed beside the list
  beginResetModel();
  m_bytes.swap(allBytes);
  m_text.swap(allText);
  m_byteStart.swap(byteStart);
  m_textStart.swap(textStart);
  m_pos.swap(pos);
  endResetModel();
}

void CCandidateModel::Clear() {
  if (m_pos.empty()) return;
  beginResetModel();
  // Swapped with empty ones, so that the memory goes back, not only the lines.
  std::string().swap(m_bytes);
  m_text = QString();
  std::vector<uint32_t>().swap(m_byteStart);
  std::vector<uint32_t>().swap(m_textStart);
  std::vector<uint32_t>().swap(m_pos);
  endResetModel();
}

std::string CCandidateModel::Sjis(int row) const {
  if (row < 0 || row >= Count()) return std::string();
  return m_bytes.substr(m_byteStart[size_t(row)], m_byteStart[size_t(row) + 1] - m_byteStart[size_t(row)]);
}

QString CCandidateModel::Text(int row) const {
  const uint32_t start = m_textStart[size_t(row)];
  return m_text.mid(start, m_textStart[size_t(row) + 1] - start);
}

uint32_t CCandidateModel::Position(int row) const {
  return row >= 0 && row < Count() ? m_pos[size_t(row)] : 0;
}

int CCandidateModel::FindPrefix(const QString& prefix) const {
  if (prefix.isEmpty()) return -1;
  for (int row = 0; row < Count(); ++row) {
    const uint32_t start = m_textStart[size_t(row)];
    const QStringView text = QStringView(m_text).mid(start, m_textStart[size_t(row) + 1] - start);
    if (text.startsWith(prefix, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

int CCandidateModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant CCandidateModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return QVariant();
  switch (role) {
    case Qt::DisplayRole: return Text(index.row());
    case kPositionRole: return QVariant::fromValue<quint32>(m_pos[size_t(index.row())]);
    case Qt::ToolTipRole: {
      // The whole name (a narrow column cuts it), then the horse's facts.
      if (!m_describer) return QVariant();
      const QString facts = m_describer(m_pos[size_t(index.row())]);
      if (facts.isEmpty()) return QVariant();
      return QString(Text(index.row()).trimmed() + QLatin1Char('\n') + facts);
    }
    default: return QVariant();
  }
}
