#include "dialogs/family_model.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

// The horses as they were added, and what each column orders them by.
// Made by one fill and never changed after EndFill, so that a sort on a
// thread reads it while the window goes on.
struct CFamilyModel::CLines {
  struct CItem {
    zelkova::FamilyHorse horse;
    bool bold = false;
    int parent = kTop;
    std::vector<int> added;  // the horses below, in the order added
  };
  FamilyColumns columns{false, false};
  std::vector<CItem> items;
  std::vector<int> topAdded;
  // keys[c][horse]: the number column c orders by; empty for a column
  // ordered by its text.
  std::vector<std::vector<int32_t>> keys;

  void MakeKeys() {
    keys.assign(size_t(columns.Count()), {});
    for (int c = 0; c < columns.Count(); ++c) {
      if (columns.OrdersByText(c)) continue;
      keys[size_t(c)].reserve(items.size());
      for (const CItem& item : items) keys[size_t(c)].push_back(columns.NumberKey(item.horse, c));
    }
  }

  // The horses of one level in the order of `column`.
  std::vector<int> Ordered(const std::vector<int>& added, int column, Qt::SortOrder order) const {
    std::vector<int> shown = added;
    if (column < 0 || column >= columns.Count()) return shown;
    const bool up = order == Qt::AscendingOrder;
    if (columns.OrdersByText(column)) {
      // std::string compares its bytes as unsigned values.
      std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        const int c = columns.TextKey(items[size_t(a)].horse, column)
                          .compare(columns.TextKey(items[size_t(b)].horse, column));
        return up ? c < 0 : c > 0;
      });
    } else {
      const std::vector<int32_t>& key = keys[size_t(column)];
      std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return up ? key[size_t(a)] < key[size_t(b)] : key[size_t(b)] < key[size_t(a)];
      });
    }
    return shown;
  }
};

// Every level in the order of one sort.
struct CFamilyModel::COrder {
  unsigned generation = 0;
  std::vector<int> top;
  std::vector<std::pair<int, std::vector<int>>> below;  // the horses that have any

  static COrder Of(const CLines& lines, int column, Qt::SortOrder order, unsigned generation) {
    COrder o;
    o.generation = generation;
    o.top = lines.Ordered(lines.topAdded, column, order);
    for (size_t i = 0; i < lines.items.size(); ++i)
      if (!lines.items[i].added.empty())
        o.below.emplace_back(int(i), lines.Ordered(lines.items[i].added, column, order));
    return o;
  }
};

CFamilyModel::CFamilyModel(QObject* parent)
    : QAbstractItemModel(parent),
      m_pLines(std::make_shared<CLines>()),
      m_pWatcher(new QFutureWatcher<COrder>(this)) {
  connect(m_pWatcher, &QFutureWatcher<COrder>::finished, this, [this] {
    // Only the sort asked for last is shown; an older one's order is not.
    if (m_pWatcher->future().resultCount() == 0) return;
    COrder order = m_pWatcher->future().result();
    if (order.generation == m_nGeneration) Show(std::move(order));
  });
}

// A sort under way ends by itself; its lines go with it.
CFamilyModel::~CFamilyModel() = default;

QThreadPool* CFamilyModel::SortPool() {
  // One thread: sorts of one list follow each other, and only the last
  // one's order is shown.
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool(QCoreApplication::instance());
    p->setMaxThreadCount(1);
    return p;
  }();
  return pool;
}

void CFamilyModel::BeginFill(const FamilyColumns& columns, const QFont& font) {
  beginResetModel();
  ++m_nGeneration;  // a sort under way is of the old lines
  m_bSorting = false;
  m_bold = font;
  m_bold.setBold(true);
  m_pLines = std::make_shared<CLines>();
  m_pLines->columns = columns;
  m_topShown.clear();
  m_shown.clear();
  m_rows.clear();
}

int CFamilyModel::Add(int parent, const zelkova::FamilyHorse& horse, bool bold) {
  std::vector<CLines::CItem>& items = m_pLines->items;
  const int number = static_cast<int>(items.size());
  CLines::CItem item;
  item.horse = horse;
  item.bold = bold;
  item.parent = parent >= 0 && parent < number ? parent : kTop;
  std::vector<int>& added = item.parent == kTop ? m_pLines->topAdded : items[size_t(item.parent)].added;
  added.push_back(number);
  items.push_back(std::move(item));
  return number;
}

void CFamilyModel::EndFill() {
  m_pLines->MakeKeys();
  const std::vector<CLines::CItem>& items = m_pLines->items;
  m_topShown = m_pLines->topAdded;
  m_rows.assign(items.size(), 0);
  m_shown.assign(items.size(), {});
  NumberRows(m_topShown);
  for (size_t i = 0; i < items.size(); ++i) {
    m_shown[i] = items[i].added;
    NumberRows(m_shown[i]);
  }
  endResetModel();
}

const FamilyColumns& CFamilyModel::Columns() const { return m_pLines->columns; }

void CFamilyModel::NumberRows(const std::vector<int>& shown) {
  for (size_t r = 0; r < shown.size(); ++r) m_rows[size_t(shown[r])] = static_cast<int>(r);
}

int CFamilyModel::NumberOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.internalId() >= m_rows.size()) return -1;
  return int(index.internalId());
}

std::optional<zelkova::PedigreeSubject> CFamilyModel::HorseAt(const QModelIndex& index) const {
  const int number = NumberOf(index);
  if (number < 0) return std::nullopt;
  const zelkova::FamilyHorse& horse = m_pLines->items[size_t(number)].horse;
  return zelkova::PedigreeSubject{horse.category, horse.pos};
}

QModelIndex CFamilyModel::index(int row, int column, const QModelIndex& parent) const {
  const int above = NumberOf(parent);
  if (parent.isValid() && above < 0) return QModelIndex();
  const std::vector<int>& shown = Shown(above);
  if (row < 0 || size_t(row) >= shown.size() || column < 0 || column >= Columns().Count())
    return QModelIndex();
  return createIndex(row, column, quintptr(shown[size_t(row)]));
}

QModelIndex CFamilyModel::parent(const QModelIndex& child) const {
  const int number = NumberOf(child);
  if (number < 0) return QModelIndex();
  const int above = m_pLines->items[size_t(number)].parent;
  if (above == kTop) return QModelIndex();
  return createIndex(m_rows[size_t(above)], 0, quintptr(above));
}

int CFamilyModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(m_topShown.size());
  const int number = NumberOf(parent);
  return number >= 0 && parent.column() == 0 ? static_cast<int>(m_shown[size_t(number)].size())
                                             : 0;
}

int CFamilyModel::columnCount(const QModelIndex&) const { return Columns().Count(); }

QVariant CFamilyModel::data(const QModelIndex& index, int role) const {
  const int number = NumberOf(index);
  if (number < 0) return QVariant();
  const CLines::CItem& item = m_pLines->items[size_t(number)];
  const FamilyColumns& columns = Columns();
  switch (role) {
    case Qt::DisplayRole: return columns.Text(item.horse, index.column());
    case Qt::TextAlignmentRole:
      if (columns.IsNumber(index.column())) return int(Qt::AlignRight | Qt::AlignVCenter);
      if (columns.At(index.column()) == FamilyColumn::kFull) return int(Qt::AlignCenter);
      return QVariant();
    case Qt::FontRole: return item.bold ? QVariant(m_bold) : QVariant();
    default: return QVariant();
  }
}

QVariant CFamilyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return Columns().Header(section);
}

void CFamilyModel::sort(int column, Qt::SortOrder order) {
  const unsigned generation = ++m_nGeneration;
  if (m_pLines->items.size() <= size_t(std::max(m_nThreadedAbove, 0))) {
    m_bSorting = false;
    Show(COrder::Of(*m_pLines, column, order, generation));
    return;
  }
  m_bSorting = true;
  // The sort holds the lines it reads: a new fill or the model's end
  // leaves them to it.
  std::shared_ptr<const CLines> lines = m_pLines;
  m_pWatcher->setFuture(QtConcurrent::run(SortPool(), [lines, column, order, generation] {
    return COrder::Of(*lines, column, order, generation);
  }));
}

void CFamilyModel::Show(COrder order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The view's current line, selection and open branches follow their horses.
  const QModelIndexList before = persistentIndexList();
  m_topShown = std::move(order.top);
  NumberRows(m_topShown);
  for (auto& [number, shown] : order.below) {
    m_shown[size_t(number)] = std::move(shown);
    NumberRows(m_shown[size_t(number)]);
  }
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    const int number = int(index.internalId());
    after << createIndex(m_rows[size_t(number)], index.column(), quintptr(number));
  }
  changePersistentIndexList(before, after);
  m_bSorting = false;
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  emit Sorted();
}
