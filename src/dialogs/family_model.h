// The horses of a family dialog as the model of its QTreeView: a list
// (every horse at the top) or a tree (each mare's offspring below her), in
// the columns of FamilyColumns. The model keeps copies of the horses and
// makes a cell's text only when the view asks for it, so that a list of
// many thousands of horses is filled at once.
//
// sort() orders the horses of each level by a column, each time from the
// order in which they were added, horses that compare equal keeping it; a
// column below 0 gives that order back. What each column orders by is
// made once, when the lines are filled. A sort of more lines than
// ThreadedSortAbove() runs on a thread of the pool, so that the window
// goes on meanwhile: the view keeps the order it shows until the new one
// is ready. A newer sort, or a new fill, replaces a sort under way, whose
// order is then never shown; the lines it reads stay alive until it ends,
// so the dialog may close meanwhile. Sorted() tells that the order asked
// for last is shown. The view's selection and the branches it has
// expanded stay with their horses.
#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <memory>
#include <optional>
#include <vector>

#include "database/family.h"
#include "database/pedigree_subject.h"
#include "dialogs/family_lines.h"

template <typename T>
class QFutureWatcher;
class QThreadPool;

class CFamilyModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr int kTop = -1;  // the parent of the horses at the top
  // A sort of more lines than this takes longer than a frame of the
  // window: it runs on a thread.
  static constexpr int kThreadedSortLines = 4000;

  explicit CFamilyModel(QObject* parent = nullptr);
  ~CFamilyModel() override;

  // Filling: BeginFill empties the model and gives it `columns`; each Add
  // puts `horse` below the horse whose number `parent` is (kTop for the
  // top) and gives its number; EndFill shows them, in the order added.
  // Horses marked `bold` are shown in a bold form of `font`.
  void BeginFill(const FamilyColumns& columns, const QFont& font);
  int Add(int parent, const zelkova::FamilyHorse& horse, bool bold = false);
  void EndFill();

  const FamilyColumns& Columns() const;
  // The record of the horse of the line of `index`; none for an invalid one.
  std::optional<zelkova::PedigreeSubject> HorseAt(const QModelIndex& index) const;

  // The lines above which a sort runs on a thread (kThreadedSortLines).
  int ThreadedSortAbove() const { return m_nThreadedAbove; }
  void SetThreadedSortAbove(int lines) { m_nThreadedAbove = lines; }
  // A sort on a thread is under way: its order is not shown yet.
  bool Sorting() const { return m_bSorting; }
  // The threads the sorts run on: a pool of their own, so that a sort
  // never waits behind the work Qt gives its global pool (painting among
  // it), nor keeps that work waiting. It goes with the application, once
  // its sorts have ended.
  static QThreadPool* SortPool();

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  // The order of the sort asked for last is shown.
  void Sorted();

 private:
  struct CLines;  // the horses and what they are ordered by
  struct COrder;  // the lines of every level in the order to show

  // The horses of a level: the top one's or those below horse `parent`.
  const std::vector<int>& Shown(int parent) const {
    return parent == kTop ? m_topShown : m_shown[size_t(parent)];
  }
  // The horse of `index`, or -1 for none.
  int NumberOf(const QModelIndex& index) const;
  void Show(COrder order);
  void NumberRows(const std::vector<int>& shown);

  QFont m_bold;
  std::shared_ptr<CLines> m_pLines;  // shared with the sorts under way
  // The order shown: each level's horses, and each horse's row in its level.
  std::vector<int> m_topShown;
  std::vector<std::vector<int>> m_shown;
  std::vector<int> m_rows;
  int m_nThreadedAbove = kThreadedSortLines;
  unsigned m_nGeneration = 0;  // of the order asked for last
  bool m_bSorting = false;
  QFutureWatcher<COrder>* m_pWatcher = nullptr;  // a child of the model
};
