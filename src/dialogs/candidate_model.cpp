#include "dialogs/candidate_model.h"

#include <QFontMetricsF>

#include "database/candidate_sink.h"
#include "platform/codec.h"
#include "shell/sjis.h"

namespace {

// The first half-width katakana byte and its character.
constexpr unsigned char kFirstKana = 0xA1;
constexpr unsigned char kLastKana = 0xDF;
constexpr char16_t kFirstKanaChar = 0xFF61;

}  // namespace

float CCandidateModel::CharWidths::Of(const std::string& sjis) const {
  float width = 0;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (zelkova::IsSjisLeadByte(b) && i + 1 < sjis.size()) {
      width += wide;
      ++i;
    } else {
      width += single[b];
    }
  }
  return width;
}

CCandidateModel::CharWidths CCandidateModel::MeasureChars(const QFont& font) {
  const QFontMetricsF metrics(font);
  CharWidths widths;
  for (int b = 0x20; b < 0x7F; ++b) widths.single[size_t(b)] = float(metrics.horizontalAdvance(QChar(b)));
  for (int b = kFirstKana; b <= kLastKana; ++b)
    widths.single[size_t(b)] = float(metrics.horizontalAdvance(QChar(char16_t(kFirstKanaChar + b - kFirstKana))));
  // A byte shown as a replacement or blank.
  const float other = float(metrics.horizontalAdvance(QChar(QChar::ReplacementCharacter)));
  for (int b = 0; b < 256; ++b)
    if (widths.single[size_t(b)] == 0) widths.single[size_t(b)] = other;
  widths.wide = float(metrics.horizontalAdvance(QChar(0x6F22)));  // 漢
  return widths;
}

CCandidateModel::CLines CCandidateModel::Prepare(LookupLines lines, Order order, int headingAt,
                                                 const QString& heading, const CharWidths& widths) {
  if (order == Order::kSorted) zelkova::SortCandidateLines(lines);
  if (headingAt > int(lines.size())) headingAt = int(lines.size());
  size_t bytes = 0;
  for (const auto& line : lines) bytes += line.first.size();
  CLines out;
  const size_t rows = lines.size() + (headingAt >= 0 ? 1 : 0);
  out.m_bytes.reserve(bytes);
  out.m_text.reserve(qsizetype(bytes) + heading.size());  // a byte gives at most one UTF-16 unit
  out.m_byteStart.reserve(rows + 1);
  out.m_textStart.reserve(rows + 1);
  out.m_pos.reserve(rows);
  CSjisDecoder decode;
  auto addHeading = [&] {
    out.m_nHeading = out.Count();
    out.m_byteStart.push_back(uint32_t(out.m_bytes.size()));
    out.m_textStart.push_back(uint32_t(out.m_text.size()));
    out.m_text += heading;
    out.m_pos.push_back(0);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (int(i) == headingAt) addHeading();
    const auto& [sjis, position] = lines[i];
    const float width = widths.Of(sjis);
    if (width > out.m_nWidestWidth) {
      out.m_nWidestWidth = width;
      out.m_nWidest = out.Count();
    }
    out.m_byteStart.push_back(uint32_t(out.m_bytes.size()));
    out.m_textStart.push_back(uint32_t(out.m_text.size()));
    out.m_bytes += sjis;
    out.m_text += decode(sjis);
    out.m_pos.push_back(position);
  }
  if (headingAt == int(lines.size())) addHeading();
  out.m_byteStart.push_back(uint32_t(out.m_bytes.size()));
  out.m_textStart.push_back(uint32_t(out.m_text.size()));
  return out;
}

CCandidateModel::CCandidateModel(QObject* parent) : QAbstractListModel(parent) {}

void CCandidateModel::SetLines(LookupLines lines) {
  Show(Prepare(std::move(lines), Order::kSorted, -1, QString(), CharWidths{}));
}

void CCandidateModel::Show(CLines lines) {
  beginResetModel();
  std::swap(m_lines, lines);
  endResetModel();
  // The old lines go here, after the view has let go of them.
}

void CCandidateModel::Clear() {
  if (Count() == 0) return;
  Show(CLines());
}

std::string CCandidateModel::Sjis(int row) const {
  if (row < 0 || row >= Count()) return std::string();
  const auto start = m_lines.m_byteStart[size_t(row)];
  return m_lines.m_bytes.substr(start, m_lines.m_byteStart[size_t(row) + 1] - start);
}

QString CCandidateModel::Text(int row) const {
  if (row < 0 || row >= Count()) return QString();
  const uint32_t start = m_lines.m_textStart[size_t(row)];
  return m_lines.m_text.mid(start, m_lines.m_textStart[size_t(row) + 1] - start);
}

uint32_t CCandidateModel::Position(int row) const {
  return row >= 0 && row < Count() ? m_lines.m_pos[size_t(row)] : 0;
}

int CCandidateModel::FindPrefix(const QString& prefix) const {
  if (prefix.isEmpty()) return -1;
  for (int row = 0; row < Count(); ++row) {
    if (IsHeading(row)) continue;
    const uint32_t start = m_lines.m_textStart[size_t(row)];
    const QStringView text =
        QStringView(m_lines.m_text).mid(start, m_lines.m_textStart[size_t(row) + 1] - start);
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
    case kPositionRole: return QVariant::fromValue<quint32>(Position(index.row()));
    case Qt::ToolTipRole: {
      // The whole name (a narrow column cuts it), then the horse's facts.
      if (!m_describer || IsHeading(index.row())) return QVariant();
      const QString facts = m_describer(Position(index.row()));
      if (facts.isEmpty()) return QVariant();
      return QString(Text(index.row()).trimmed() + QLatin1Char('\n') + facts);
    }
    default: return QVariant();
  }
}

Qt::ItemFlags CCandidateModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The heading is text only: neither the mouse nor the keys can take it.
  if (IsHeading(index.row())) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
