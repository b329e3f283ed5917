// The horses of a family dialog as the model of its QTreeView: a list
// (every horse at the top) or a tree (each mare's offspring below her), in
// the columns of FamilyColumns. The model keeps copies of the horses and
// makes a cell's text only when the view asks for it, so that a list of
// many thousands of horses is filled at once.
//
// sort() orders the horses of each level by a column, each time from the
// order in which they were added, horses that compare equal keeping it; a
// column below 0 gives that order back. The view's selection and the
// branches it has expanded stay with their horses.
#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <optional>
#include <vector>

#include "database/family.h"
#include "database/pedigree_subject.h"
#include "dialogs/family_lines.h"

class CFamilyModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr int kTop = -1;  // the parent of the horses at the top

  explicit CFamilyModel(QObject* parent = nullptr);

  // Filling: BeginFill empties the model and gives it `columns`; each Add
  // puts `horse` below the horse whose number `parent` is (kTop for the
  // top) and gives its number; EndFill shows them, in the order added.
  // Horses marked `bold` are shown in a bold form of `font`.
  void BeginFill(const FamilyColumns& columns, const QFont& font);
  int Add(int parent, const zelkova::FamilyHorse& horse, bool bold = false);
  void EndFill();

  const FamilyColumns& Columns() const { return m_columns; }
  // The record of the horse of the line of `index`; none for an invalid one.
  std::optional<zelkova::PedigreeSubject> HorseAt(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  struct Node {
    zelkova::FamilyHorse horse;
    bool bold = false;
    int parent = kTop;
    int row = 0;                // in the parent's shown order
    std::vector<int> added;     // the horses below, in the order added
    std::vector<int> shown;     // the same, in the order shown
  };
  // The horses of a level: the top one's or those below node `parent`.
  const std::vector<int>& Shown(int parent) const {
    return parent == kTop ? m_topShown : m_nodes[size_t(parent)].shown;
  }
  const Node* NodeOf(const QModelIndex& index) const;
  void SortLevel(const std::vector<int>& added, std::vector<int>& shown, int column,
                 Qt::SortOrder order);
  void NumberRows(const std::vector<int>& shown);

  FamilyColumns m_columns{false, false};
  QFont m_bold;
  std::vector<Node> m_nodes;
  std::vector<int> m_topAdded, m_topShown;
};
