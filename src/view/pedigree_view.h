// The chart view: draws the document's pedigree of five to nine
// generations and handles the commands that concern the shown horse
// (back, forward, the recent horses, the double-click move, the context
// menu of a box) and the chart's display (its generations and zoom).
//
// The chart of five generations fills the whole client area, stretched
// both ways. A deeper chart fills it too, but never so small that a name
// is drawn smaller than the dialogs' smallest font: the chart is then
// larger than the window and scrolls (the wheel, the scroll bars, and the
// keyboard focus box kept in view). Zooming makes any chart larger than
// the window's fit, a step of 1.25 at a time; fitting goes back to it. The commands that open a dialog are the dialogs' own: the
// view asks for a horse to be chosen by a signal (open pedigree, planned
// mating), asks for a horse's family by a signal, or runs the handler
// registered for a command (text output, cross table, ...), and knows no
// dialog.
//
// The view keeps references to the document, the settings and its host;
// all three outlive it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/horse_category.h"
#include "settings/line_sires.h"
#include "view/chart_accessible.h"
#include "view/chart_legend.h"
#include "view/view_host.h"

class IViewHost;
class QPainter;
class QScrollBar;
struct ChartLook;

namespace chart {
struct CDevicePlacement;
}

namespace zelkova {
struct PedigreeSubject;
class CPedigreeDoc;
class CProfile;
struct Pedigree;
}  // namespace zelkova

class CPedigreeView : public QWidget, public IAccessibleChart {
  Q_OBJECT

 public:
  // Reads "EngFont" and "JpnFont" of "Environ."; an empty value is
  // replaced by the default ("Arial", "ＭＳ 明朝"), which is written back.
  CPedigreeView(zelkova::CPedigreeDoc& doc, zelkova::CProfile& profile, IViewHost& host,
                QWidget* parent = nullptr);
  // Runs the work still waiting for a paint (AfterNextPaint).
  ~CPedigreeView() override;

  // Enabling of the commands the view handles; false for any other id.
  bool IsCommandEnabled(int id) const;
  // Whether the menu item of command `id` carries a check mark: the
  // generations shown.
  bool IsCommandChecked(int id) const;
  // Runs a command if it is enabled; does nothing otherwise.
  void OnCommand(int id);
  // Registers the handler of a dialog command (text output, cross table,
  // directories, results). Without a handler the command stays disabled.
  void SetDialogHandler(int id, std::function<void()> handler);

  // Opens `subject`, which the user has just chosen (by name or as a planned
  // mating): the chart shows it and it becomes the newest recent horse,
  // written once the chart has been painted. When the document cannot
  // build it (its message has been shown) the chart and the history stay
  // as they were.
  void OpenChosen(const zelkova::PedigreeSubject& subject);

  // Runs `work` once the chart has been painted next, and asks for that
  // paint: what waits for the disk (a settings file written and flushed)
  // then comes after what the user waits to see. At once when the view is
  // not on the screen; work still waiting when the view goes runs then.
  void AfterNextPaint(std::function<void()> work);

  // The generations the chart shows (5 to 9): "ChartGenerations" of
  // "Environ." when the view is made, held to that range; 表示 → 世代
  // changes it, writes it back and builds the shown horse again.
  int Generations() const { return m_nGenerations; }
  void SetGenerations(int generations);

  // The line sires whose lines tint the chart (系統), in their order: the
  // settings' "Sire Lines" when the view is made. SetLineSires keeps the
  // first 32, writes them back and tints the chart anew.
  const std::vector<zelkova::LineSire>& LineSires() const { return m_aLineSire; }
  void SetLineSires(const std::vector<zelkova::LineSire>& sires);
  // The tints and the legend of the chart shown: read again whenever the
  // shown pedigree or the list changes.
  const chart::ChartLines& Lines() const { return m_lines; }
  // The strip below the chart (and its scroll bar) that shows the legend
  // of the lines present; empty when none is.
  QRect LegendArea() const;

  // The zoom: 0 fits the window; each step makes the chart 1.25 times as
  // large, up to kMaxZoomSteps.
  static constexpr int kMaxZoomSteps = 12;
  int ZoomStep() const { return m_nZoomStep; }
  // Zooms by `steps` (negative: out), keeping the chart's point under
  // `anchor` (a point of the view) where it is.
  void ZoomBy(int steps, QPoint anchor);
  // The chart as the view lays it out now, in the view's pixels: its whole
  // size, the part of the view it is shown in (the client area less the
  // scroll bars) and the chart's point at that part's top-left corner.
  QSize ChartSize() const;
  QRect ChartViewport() const;
  QPoint ScrollOffset() const;
  // The size below which a chart of `generations` would draw a name
  // smaller than the dialogs' smallest font on this view's screen; empty
  // for five generations, whose chart always fills the window.
  QSize ReadableChartSize(int generations) const;
  // The name box of ancestor `index` in the view's coordinates, where the
  // chart is scrolled to now (it may lie outside the view).
  QRect AncestorBox(int index) const override;
  // The ancestor whose band lies under the view's point `pos`; -1 outside
  // the chart's part shown.
  int AncestorAt(QPoint pos) const override;

  // Draws the chart (or, before the first pedigree, the white background)
  // for a client area of `size` pixels. paintEvent draws through it; tests
  // render into a QImage with it. On a device with a pixel ratio r the
  // chart is laid out for `size` x r device pixels, so that text and lines
  // are as sharp as the device allows.
  void Render(QPainter& painter, QSize size) const;

  // Tells the user what a command did, in status-bar pane 0 (through the
  // host).
  void ShowMessage(const QString& text) { m_host.ShowMessage(text); }

  // Writes status-bar panes 1 and 2 through the host: the horse Back returns
  // to and the shown horse's category. Every change of the shown pedigree
  // or its history calls it; painting never does.
  void UpdateStatusPanes();

  // Moves to the ancestor under the pixel `pos` of a chart drawn over
  // `size` pixels, after the user's confirmation (the double-click action).
  void MoveToAncestorAt(QPoint pos, QSize size);
  // Moves to ancestor `index` (1..LastIndex) after the same confirmation.
  void MoveToAncestor(int index);
  // Makes `subject` the shown horse, the history growing by it (a horse
  // chosen in a family dialog). When the document cannot build it (its
  // message has been shown) the chart and the history stay as they were.
  void MoveToHorse(const zelkova::PedigreeSubject& subject);

  // Whether family command `id` (産駒一覧, 兄弟, 牝系) applies to the horse
  // at ancestor index `index` (0 the subject): a stored horse, neither a
  // planned foal nor an unknown one (record 1 or 未登録); for 産駒一覧 a
  // stallion or a broodmare; for 牝系 one whose dam is known. False before
  // the first pedigree, for any other id, and while nobody answers
  // FamilyRequested.
  bool FamilyApplies(int id, int index) const;
  // The context menu of box `index` (0 the subject, 1.. an ancestor) at
  // the global point `at`: この馬へ移動 (not on the subject's box), then
  // 産駒一覧, 兄弟 and 牝系 as FamilyApplies enables them. Runs the item
  // chosen: the move with its confirmation, or FamilyRequested.
  void ShowContextMenu(int index, QPoint at);

  // The ancestor (1..LastIndex) that the keyboard focus box marks. Arrow
  // keys move it (and scroll it into view), Return moves to it (as a
  // double-click does), Backspace is Back. The box is drawn only while the
  // view has the focus, never by Render.
  int FocusIndex() const override { return m_nFocusIndex; }
  // The duplicate group outlined under the mouse; 0 for none.
  int HoverGroup() const { return m_nHoverGroup; }
  // The tooltip of duplicate group `group`: name, year, pattern and share
  // of its cross, as the cross table lists them.
  QString CrossTipText(int group) const;
  // The tooltip of ancestor `index` (1..LastIndex) that occurs once: its whole
  // name and year when the window shows the name cut (smaller or ending in
  // "…"), else nothing.
  QString NameTipText(int index) const;

  // The document's pedigree once one has been shown; null before (for the
  // view's accessibility interface).
  const zelkova::Pedigree* ShownPedigree() const override;

  int16_t m_bPedigree = 0;   // 1 once a pedigree has been shown
  std::string m_strEngFont;  // face for English names (Shift-JIS)
  std::string m_strJpnFont;  // face for Japanese names (Shift-JIS)

 signals:
  // 血統オープン: a horse is to be chosen by name; whoever chooses it
  // passes it to OpenChosen. Unanswered, the command does nothing.
  void OpenPedigreeRequested();
  // 仮想配合: a sire and a dam are to be chosen for a planned foal; the pair
  // goes to OpenChosen in the same way.
  void PlannedMatingRequested();
  // 産駒一覧, 兄弟 or 牝系 (`id`) of the horse at ancestor index `index`
  // (0 the subject), the record at `pos` of the file of `category`: from
  // the 操作 menu for the subject, from a box's context menu for any.
  void FamilyRequested(int id, int index, int category, quint32 pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The mouse's back and forward buttons run Back and Forward.
  void mousePressEvent(QMouseEvent* event) override;
  // Over a repeated ancestor's box: every box of its group outlined (on the
  // window only, never by Render) and a tooltip of its cross.
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A right-click: the context menu of the box under the mouse (HitTestBox).
  // From the keyboard (the menu key, Shift+F10): that of the focused box.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The wheel scrolls (with Shift across); with Ctrl it zooms about the
  // mouse.
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The generations the chart is laid out for: those of the shown
  // pedigree, or the chosen ones before the first.
  int LaidOutGenerations() const;
  // Works out the chart's size for the client area, the generations and
  // the zoom, and shows the scroll bars it needs, unless nothing of these
  // changed since the last time. A hidden view gets no resize events, so
  // whatever reads the layout asks for it.
  void LayOutChart() const;
  // Scrolls so that `box` (the view's coordinates) is wholly in view.
  void ScrollIntoView(const QRect& box);
  // Scrolls to the chart's left edge, its middle line (the subject) in
  // the middle of the view.
  void ScrollToSubject();
  // The chart as laid out now, in the pixels of a device of `ratio`.
  chart::CDevicePlacement PlaceOnDevice(qreal ratio) const;
  // What the chart is drawn with beside the pedigree.
  ChartLook Look() const;
  // Reads the lines of the shown pedigree's boxes for the list.
  void UpdateLines();
  // The legend's faces and line height on this view.
  int LegendLineHeight() const;
  void DrawFocusBox(QPainter& painter, const chart::CDevicePlacement& place) const;
  void DrawHoverOutlines(QPainter& painter, const chart::CDevicePlacement& place) const;
  void SetHoverGroup(int group);
  void OnBack();
  void OnForward();
  // 最近の馬: a popup menu of the recent horses; the one chosen opens, or
  // leaves the list with a message when the database no longer holds it.
  void OnRecentHorses();
  // The category of the file the horse at `index` is read from.
  zelkova::HorseCategory CategoryOf(int index) const;
  // The focus box's centre in global coordinates, where its menu opens.
  QPoint FocusBoxCentre() const;
  // The chart and the commands' enabling changed.
  void Refresh();
  void RunAfterPaint();

  zelkova::CPedigreeDoc& m_doc;
  IViewHost& m_host;
  std::map<int, std::function<void()>> m_handlers;
  int m_nFocusIndex = 1;
  int m_nHoverGroup = 0;
  int m_nGenerations = 5;
  int m_nZoomStep = 0;
  // As LayOutChart laid the chart out, and for what.
  mutable QSize m_chartSize;
  mutable int m_nLegendHeight = 0;
  struct LayoutKey {
    QSize size;
    int generations = 0;
    int zoom = 0;
    qreal ratio = 0;
    QList<chart::LegendEntry> legend;
    bool operator==(const LayoutKey&) const = default;
  };
  mutable LayoutKey m_laidOutFor;
  std::vector<zelkova::LineSire> m_aLineSire;
  chart::ChartLines m_lines;
  QScrollBar* m_pHorizontal = nullptr;  // children of the view
  QScrollBar* m_pVertical = nullptr;
  std::vector<std::function<void()>> m_afterPaint;  // in the order given
};
