/*
 * Holds the horses of a family dialog as a tree for Qt's views. Every line is a node in one
 * vector, and its number there identifies it until the next fill: parents, child lists and the
 * internalId of a QModelIndex refer to it. Each level keeps its numbers twice, as added and as
 * shown; sorting rewrites only the shown list and the rows. A fill runs BeginFill, Add with
 * parents before their offspring, then EndFill.
 */
#include "dialogs/family_model.h"

#include <algorithm>

CFamilyModel::CFamilyModel(QObject* parent) : QAbstractItemModel(parent) {}

// Opens a model reset that EndFill closes, so the two must come in pairs; the rows are not
// numbered in between.
void CFamilyModel::BeginFill(const FamilyColumns& columns, const QFont& font) {
  beginResetModel();
  m_columns = columns;
  m_bold = font;
  m_bold.setBold(true);
  m_nodes.clear();
  m_topAdded.clear();
  m_topShown.clear();
}

int CFamilyModel::Add(int parent, const zelkova::FamilyHorse& horse, bool bold) {
  const int number = static_cast<int>(m_nodes.size());
  Node node;
  node.horse = horse;
  node.bold = bold;
  // A parent has to be in already; any other number puts the line at the top level.
  node.parent = parent >= 0 && parent < number ? parent : kTop;
  std::vector<int>& added = node.parent == kTop ? m_topAdded : m_nodes[size_t(node.parent)].added;
  // Has to precede the push_back on m_nodes, which may move the nodes and leave `added` dangling.
  added.push_back(number);
  m_nodes.push_back(std::move(node));
  return number;
}

void CFamilyModel::EndFill() {
  m_topShown = m_topAdded;
  NumberRows(m_topShown);
  for (Node& node : m_nodes) {
    node.shown = node.added;
    NumberRows(node.shown);
  }
  endResetModel();
}

// Has to follow each change of a shown list, because parent() reads the stored row: shown {4, 1,
// 7} gives node 4 row 0, node 1 row 1, node 7 row 2.
void CFamilyModel::NumberRows(const std::vector<int>& shown) {
  for (size_t r = 0; r < shown.size(); ++r) m_nodes[size_t(shown[r])].row = static_cast<int>(r);
}

const CFamilyModel::Node* CFamilyModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
    return nullptr;
  return &m_nodes[size_t(index.internalId())];
}

std::optional<zelkova::PedigreeSubject> CFamilyModel::HorseAt(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  if (!node) return std::nullopt;
  return zelkova::PedigreeSubject{node->horse.category, node->horse.pos};
}

QModelIndex CFamilyModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* above = NodeOf(parent);
  // A valid parent that yields no node must not pass for the top level.
  if (parent.isValid() && !above) return QModelIndex();
  const std::vector<int>& shown = Shown(above ? int(parent.internalId()) : kTop);
  if (row < 0 || size_t(row) >= shown.size() || column < 0 || column >= m_columns.Count())
    return QModelIndex();
  return createIndex(row, column, quintptr(shown[size_t(row)]));
}

QModelIndex CFamilyModel::parent(const QModelIndex& child) const {
  const Node* node = NodeOf(child);
  if (!node || node->parent == kTop) return QModelIndex();
  return createIndex(m_nodes[size_t(node->parent)].row, 0, quintptr(node->parent));
}

int CFamilyModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(m_topShown.size());
  const Node* node = NodeOf(parent);
  // Only column 0 has children, matching parent(), which answers with column 0.
  return node && parent.column() == 0 ? static_cast<int>(node->shown.size()) : 0;
}

int CFamilyModel::columnCount(const QModelIndex&) const { return m_columns.Count(); }

QVariant CFamilyModel::data(const QModelIndex& index, int role) const {
  const Node* node = NodeOf(index);
  if (!node) return QVariant();
  switch (role) {
    case Qt::DisplayRole: return m_columns.Text(node->horse, index.column());
    case Qt::TextAlignmentRole:
      if (m_columns.IsNumber(index.column())) return int(Qt::AlignRight | Qt::AlignVCenter);
      if (m_columns.At(index.column()) == FamilyColumn::kFull) return int(Qt::AlignCenter);
      return QVariant();
    case Qt::FontRole: return node->bold ? QVariant(m_bold) : QVariant();
    default: return QVariant();
  }
}

QVariant CFamilyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return m_columns.Header(section);
}

void CFamilyModel::SortLevel(const std::vector<int>& added, std::vector<int>& shown, int column,
                             Qt::SortOrder order) {
  shown = added;
  if (column < 0 || column >= m_columns.Count()) return;
  // Equal lines keep the order they were added in, descending too: `shown` starts from `added`,
  // and both tests are false for 0. Earlier sorts leave no trace.
  std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
    const int c = m_columns.Compare(m_nodes[size_t(a)].horse, m_nodes[size_t(b)].horse, column);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
}

void CFamilyModel::sort(int column, Qt::SortOrder order) {
  // Comes before the persistent indexes are read, since views may create more of them in answer to
  // this signal.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The view's current line, selection and open branches follow their horses.
  const QModelIndexList before = persistentIndexList();
  SortLevel(m_topAdded, m_topShown, column, order);
  NumberRows(m_topShown);
  for (Node& node : m_nodes) {
    SortLevel(node.added, node.shown, column, order);
    NumberRows(node.shown);
  }
  QModelIndexList after;
  after.reserve(before.size());
  // The number stays and only the row changes: node 4 moving from row 0 to row 2 turns (0, column,
  // 4) into (2, column, 4).
  for (const QModelIndex& index : before) {
    const int number = int(index.internalId());
    after << createIndex(m_nodes[size_t(number)].row, index.column(), quintptr(number));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
