/*
 * Keeps candidate lines as bytes in one buffer and serves them to a view row by row. A maker adds
 * lines with AddString and SetItemData, may sort them, then sets a heading and calls Finish; Show
 * swaps the result into the model. Sorting comes before the other two, because it moves lines
 * without moving the heading and discards the widest line. Past a heading, rows run one ahead of
 * lines: LineOf turns a row into a line, WidestRow does the reverse.
 */
#include "dialogs/candidate_model.h"

#include <QFontMetricsF>
#include <algorithm>
#include <numeric>

#include "platform/sjis_chars.h"

namespace {

// The half-width katakana bytes and the character of the first.
constexpr unsigned char kFirstKana = 0xA1;
// The range maps straight onto Unicode: byte 0xB1 is 0xFF61 + 0x10 = U+FF71.
constexpr unsigned char kLastKana = 0xDF;
constexpr char16_t kFirstKanaChar = 0xFF61;

// Plain char may be signed, which would put a lead byte such as 0x83 before ASCII, hence the
// casts. A line that is the beginning of another sorts first.
bool BytesBefore(const char* a, size_t na, const char* b, size_t nb) {
  return std::lexicographical_compare(a, a + na, b, b + nb, [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

float CCandidateModel::CharWidths::Of(const char* sjis, size_t n) const {
  float width = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    // A lead byte that ends the line has no second byte and counts as a single one. The bytes 20
    // 8A BF measure single[0x20] + wide.
    if (zelkova::IsSjisLeadByte(b) && i + 1 < n) {
      width += wide;
      ++i;
    } else {
      width += single[b];
    }
  }
  return width;
}

// Asks the font once per character; the result is plain numbers that a lookup thread can take
// along to Finish.
CCandidateModel::CharWidths CCandidateModel::MeasureChars(const QFont& font) {
  const QFontMetricsF metrics(font);
  CharWidths widths;
  for (int b = 0x20; b < 0x7F; ++b) widths.single[size_t(b)] = float(metrics.horizontalAdvance(QChar(b)));
  for (int b = kFirstKana; b <= kLastKana; ++b)
    widths.single[size_t(b)] = float(metrics.horizontalAdvance(QChar(char16_t(kFirstKanaChar + b - kFirstKana))));
  // Any other byte shows as a replacement or a blank.
  const float other = float(metrics.horizontalAdvance(QChar(QChar::ReplacementCharacter)));
  // Zero marks a byte not measured above, lead bytes and control codes among them.
  for (float& w : widths.single)
    if (w == 0) w = other;
  widths.wide = float(metrics.horizontalAdvance(QChar(0x6F22)));  // 漢
  return widths;
}

// Returns the index that SetItemData expects; until that call the position is 0. Offsets are
// 32-bit, so the buffer must stay below 4 GiB.
int CCandidateModel::CLines::AddString(const std::string& line) {
  m_start.push_back(uint32_t(m_bytes.size()));
  m_bytes += line;
  m_pos.push_back(0);
  return Lines() - 1;
}

void CCandidateModel::CLines::SetItemData(int index, uint32_t value) {
  if (index >= 0 && index < Lines()) m_pos[size_t(index)] = value;
}

void CCandidateModel::CLines::SortByBytes() {
  const size_t n = m_pos.size();
  auto length = [this, n](size_t i) {
    // No line's end is stored: it is the next line's start, or the end of the buffer for the last.
    // Starts 0 and 5 in 12 bytes give lengths 5 and 7.
    return (i + 1 < n ? m_start[i + 1] : uint32_t(m_bytes.size())) - m_start[i];
  };
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return BytesBefore(m_bytes.data() + m_start[a], length(a), m_bytes.data() + m_start[b], length(b));
  });
  // Built apart from the old buffers, since length() and the copying still read those until the
  // swap.
  std::string bytes;
  bytes.reserve(m_bytes.size());
  std::vector<uint32_t> start, pos;
  start.reserve(n);
  pos.reserve(n);
  for (uint32_t i : order) {
    start.push_back(uint32_t(bytes.size()));
    bytes.append(m_bytes, m_start[i], length(i));
    pos.push_back(m_pos[i]);
  }
  m_bytes.swap(bytes);
  m_start.swap(start);
  m_pos.swap(pos);
  m_nWidest = -1;
}

void CCandidateModel::CLines::SetHeading(int line, const QString& text) {
  // Any negative line becomes 0, a heading on top, so a heading once set cannot be removed through
  // this call.
  m_nHeading = std::clamp(line, 0, Lines());
  m_strHeading = text;
}

void CCandidateModel::CLines::Finish(const CharWidths& widths) {
  m_bytes.shrink_to_fit();
  m_start.shrink_to_fit();
  m_pos.shrink_to_fit();
  m_nWidest = -1;
  m_nWidestWidth = 0;
  const size_t n = m_pos.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t end = i + 1 < n ? m_start[i + 1] : uint32_t(m_bytes.size());
    const float width = widths.Of(m_bytes.data() + m_start[i], end - m_start[i]);
    // Strictly greater, so the first of equally wide lines wins, and an empty list keeps -1 and
    // width 0. The heading is not measured.
    if (width > m_nWidestWidth) {
      m_nWidestWidth = width;
      m_nWidest = int(i);
    }
  }
}

CCandidateModel::CCandidateModel(QObject* parent) : QAbstractListModel(parent) {}

// Finish is not called on this path, so WidestRow answers -1 for such a list.
void CCandidateModel::SetLines(const std::vector<std::pair<std::string, uint32_t>>& lines) {
  CLines made;
  for (const auto& [line, pos] : lines) made.SetItemData(made.AddString(line), pos);
  made.SortByBytes();
  Show(std::move(made));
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

bool CCandidateModel::IsHeading(int row) const {
  // Row -1 must be ruled out first, since it equals the -1 that stands for no heading.
  return row >= 0 && row == m_lines.m_nHeading;
}

int CCandidateModel::LineOf(int row) const {
  if (row < 0 || row >= Count() || IsHeading(row)) return -1;
  return m_lines.m_nHeading >= 0 && row > m_lines.m_nHeading ? row - 1 : row;
}

int CCandidateModel::WidestRow() const {
  const int line = m_lines.m_nWidest;
  if (line < 0) return -1;
  return m_lines.m_nHeading >= 0 && line >= m_lines.m_nHeading ? line + 1 : line;
}

std::string CCandidateModel::Sjis(int row) const {
  const int line = LineOf(row);
  if (line < 0) return std::string();
  const size_t i = size_t(line);
  const size_t end = i + 1 < m_lines.m_pos.size() ? m_lines.m_start[i + 1] : m_lines.m_bytes.size();
  return m_lines.m_bytes.substr(m_lines.m_start[i], end - m_lines.m_start[i]);
}

QString CCandidateModel::Text(int row) const {
  if (IsHeading(row)) return m_lines.m_strHeading;
  if (LineOf(row) < 0) return QString();
  return m_decode(Sjis(row));
}

uint32_t CCandidateModel::Position(int row) const {
  const int line = LineOf(row);
  return line >= 0 ? m_lines.m_pos[size_t(line)] : 0;
}

int CCandidateModel::FindPrefix(const QString& prefix) const {
  // Every text begins with an empty prefix, which would otherwise select the first candidate.
  if (prefix.isEmpty()) return -1;
  for (int row = 0; row < Count(); ++row) {
    if (!IsHeading(row) && Text(row).startsWith(prefix, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

int CCandidateModel::rowCount(const QModelIndex& parent) const {
  // A flat list must report no children under a valid parent.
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
      // Without facts there is no tooltip at all, not even the name.
      if (facts.isEmpty()) return QVariant();
      // trimmed() takes off the blank that lookup lines begin with.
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
