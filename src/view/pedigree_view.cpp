#include "view/pedigree_view.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"
#include "database/recent_subjects.h"
#include "platform/notifier.h"
#include "resources/menu_table.h"
#include "resources/name_dialog_template.h"
#include "resources/strings.h"
#include "settings/font_faces.h"
#include "settings/keys.h"
#include "settings/line_sires.h"
#include "settings/profile.h"
#include "settings/recent_horses.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "shell/window_message.h"
#include "view/chart_accessible.h"
#include "view/chart_fonts.h"
#include "view/chart_render.h"
#include "view/chart_geometry.h"
#include "view/chart_placement.h"
#include "view/chart_subject.h"
#include "view/device_pixels.h"
#include "view/view_host.h"

CPedigreeView::CPedigreeView(zelkova::CPedigreeDoc& doc, zelkova::CProfile& profile,
                             IViewHost& host, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_host(host) {
  m_bPedigree = 0;
  setMouseTracking(true);  // the outlines of a repeated ancestor under the mouse
  const zelkova::FontFaces faces = zelkova::ReadFontFaces(profile);
  m_strEngFont = faces.m_strEngFont;
  m_strJpnFont = faces.m_strJpnFont;
  // White background, arrow cursor; the whole area is redrawn on resize.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setCursor(Qt::ArrowCursor);
  // The chart takes the keyboard focus by click and by Tab.
  setFocusPolicy(Qt::StrongFocus);
  InstallChartAccessibility();
  m_nGenerations = chart::HeldGenerations(profile.GetProfileInt(
      zelkova::keys::kEnviron, zelkova::keys::kChartGenerations,
      zelkova::keys::kChartGenerationsDefault));
  m_aLineSire = zelkova::ReadLineSires(profile);
  // The scroll bars show only while the chart is larger than the window.
  m_pHorizontal = new QScrollBar(Qt::Horizontal, this);
  m_pVertical = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_pHorizontal, m_pVertical}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
  }
  LayOutChart();
}

bool CPedigreeView::IsCommandEnabled(int id) const {
  const bool handled = m_handlers.count(id) != 0;
  switch (id) {
    case cmd::kOpenPedigree: return true;
    case cmd::kBack: return m_doc.CanGoBack();
    case cmd::kForward: return m_doc.CanGoForward();
    case cmd::kPlannedMating:
    case cmd::kRecentHorses: return true;
    case cmd::kTextOut:
    case cmd::kCrossTable:
    case cmd::kPedigreeAnalysis:
    case cmd::kPrint:
    case cmd::kPrintPreview:
    case cmd::kSaveImage:
    case cmd::kCopy: return handled && m_bPedigree != 0;
    // A planned foal has no race record.
    case cmd::kResults: return handled && m_bPedigree != 0 && !m_doc.Shown().IsPlanned();
    case cmd::kDirectories: return handled;
    case cmd::kZoomIn: return m_bPedigree != 0 && m_nZoomStep < kMaxZoomSteps;
    case cmd::kZoomOut: return m_bPedigree != 0 && m_nZoomStep > 0;
    case cmd::kZoomFit: return m_bPedigree != 0;
    case cmd::kLineColours: return handled;
    case cmd::kOffspring:
    case cmd::kSiblings:
    case cmd::kFemaleFamily: return FamilyApplies(id, 0);
    default: return cmd::GenerationsOfCommand(id) != 0;
  }
}

bool CPedigreeView::IsCommandChecked(int id) const {
  return cmd::GenerationsOfCommand(id) == m_nGenerations;
}

void CPedigreeView::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  if (const int generations = cmd::GenerationsOfCommand(id)) {
    SetGenerations(generations);
    return;
  }
  const QPoint middle = ChartViewport().center();
  switch (id) {
    case cmd::kZoomIn: ZoomBy(1, middle); return;
    case cmd::kZoomOut: ZoomBy(-1, middle); return;
    case cmd::kZoomFit: ZoomBy(-m_nZoomStep, middle); return;
    default: break;
  }
  switch (id) {
    case cmd::kOpenPedigree: emit OpenPedigreeRequested(); break;
    case cmd::kBack: OnBack(); break;
    case cmd::kForward: OnForward(); break;
    case cmd::kPlannedMating: emit PlannedMatingRequested(); break;
    case cmd::kRecentHorses: OnRecentHorses(); break;
    case cmd::kOffspring:
    case cmd::kSiblings:
    case cmd::kFemaleFamily:
      emit FamilyRequested(id, 0, CategoryOf(0), m_doc.Shown().Pos(0));
      break;
    default:
      // The dialog commands do not repaint; their dialogs restore the chart
      // (and with it the history the panes show).
      m_handlers.at(id)();
      if (m_bPedigree) UpdateStatusPanes();
      m_host.CommandStateChanged();
      break;
  }
}

// An empty function removes the entry instead of being stored: IsCommandEnabled goes by the
// presence of the id, so a stored empty function would enable the command and throw when called.
void CPedigreeView::SetDialogHandler(int id, std::function<void()> handler) {
  if (handler) {
    m_handlers[id] = std::move(handler);
  } else {
    m_handlers.erase(id);
  }
  m_host.CommandStateChanged();
}

void CPedigreeView::SetGenerations(int generations) {
  generations = chart::HeldGenerations(generations);
  if (generations == m_nGenerations) return;
  m_nGenerations = generations;
  m_doc.Profile().WriteProfileInt(zelkova::keys::kEnviron, zelkova::keys::kChartGenerations,
                                  generations);
  // The shown horse at the new depth, its history as it was; the focus
  // box stays on its ancestor when the chart still holds it.
  m_nZoomStep = 0;
  const int focus = m_nFocusIndex;
  if (m_bPedigree && m_doc.ShowGenerations(generations)) {
    Refresh();
    if (focus <= chart::LastIndex(generations)) m_nFocusIndex = focus;
    ScrollIntoView(AncestorBox(m_nFocusIndex));
    return;
  }
  LayOutChart();
  update();
  m_host.CommandStateChanged();
}

void CPedigreeView::OpenChosen(const zelkova::PedigreeSubject& subject) {
  if (!m_doc.OpenSubject(subject, m_nGenerations)) return;
  m_bPedigree = 1;
  Refresh();
  AfterNextPaint([this, subject] { m_doc.RememberSubject(subject); });
}

// Without a native window, or while that window is hidden or not exposed, no paint can be counted
// on, so the work runs inside this call. Otherwise it joins the queue, and update() makes sure
// that a paint follows.
void CPedigreeView::AfterNextPaint(std::function<void()> work) {
  const QWindow* window = this->window()->windowHandle();
  if (!isVisible() || !window || !window->isExposed()) {
    work();
    return;
  }
  m_afterPaint.push_back(std::move(work));
  update();
}

void CPedigreeView::RunAfterPaint() {
  // Work may ask for more; that waits for the next paint.
  std::vector<std::function<void()>> work;
  // Swapping empties the member before any work runs, so work that calls AfterNextPaint appends to
  // a fresh list and not to the one being walked. If two paints each start a timer, the second
  // call finds nothing left to do.
  work.swap(m_afterPaint);
  for (auto& w : work) w();
}

// The destructor's body runs while the members still exist, which the queued work needs:
// OpenChosen's lambda reaches the document through `this`.
CPedigreeView::~CPedigreeView() { RunAfterPaint(); }

void CPedigreeView::OnBack() {
  if (m_doc.GoBack(m_nGenerations)) Refresh();
}

void CPedigreeView::OnForward() {
  if (m_doc.GoForward(m_nGenerations)) Refresh();
}

void CPedigreeView::OnRecentHorses() {
  const std::vector<zelkova::RecentHorse> horses = zelkova::ReadRecentHorses(m_doc.Profile());
  if (horses.empty()) {
    WindowMessageBox(m_doc.Notifier(), res::LoadString(res::kIdsRecentEmpty),
                     zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
    return;
  }
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("recent-horses"));
  // In the dialogs' font, as the name dialog lists horses.
  menu.setFont(res::TemplateFont(res::NameDialogTemplate()));
  for (size_t k = 0; k < horses.size(); ++k) {
    // "&1" to "&9", then "1&0": the number is the access key.
    const QString number = k < 9 ? QStringLiteral("&%1").arg(k + 1) : QStringLiteral("1&0");
    menu.addAction(number + QLatin1Char(' ') +
                   FromSjis(zelkova::RecentHorseText(horses[k]), SjisText::kFromFiles))
        ->setData(int(k));
  }
  const QAction* chosen = menu.exec(mapToGlobal(rect().center()));
  if (!chosen) return;
  const zelkova::RecentHorse& horse = horses[size_t(chosen->data().toInt())];
  switch (m_doc.OpenRecentHorse(horse, m_nGenerations)) {
    case zelkova::CPedigreeDoc::RecentResult::kOpened:
      m_bPedigree = 1;
      Refresh();
      break;
    case zelkova::CPedigreeDoc::RecentResult::kStale:
      WindowMessageBox(m_doc.Notifier(),
                       res::LoadString(res::kIdsRecentStale)
                           .arg(FromSjis(zelkova::RecentHorseText(horse), SjisText::kFromFiles)),
                       zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
      m_host.CommandStateChanged();
      break;
    case zelkova::CPedigreeDoc::RecentResult::kFailed:
      break;  // the wrong-directory message has been shown
  }
}

void CPedigreeView::MoveToAncestorAt(QPoint pos, QSize size) {
  if (!m_bPedigree) return;
  MoveToAncestor(chart::HitTestAncestor(pos.x(), pos.y(), size.width(), size.height(),
                                        LaidOutGenerations()));
}

void CPedigreeView::MoveToAncestor(int index) {
  if (!m_bPedigree) return;
  const zelkova::Pedigree& pedigree = m_doc.Shown();
  if (index < 0 || index >= static_cast<int>(pedigree.Size())) return;
  const QString question = FromSjis(pedigree.Name(size_t(index)), SjisText::kFromFiles) +
                           QString::fromUtf8(" にトピックを移動します。");
  const int answer =
      WindowMessageBox(m_doc.Notifier(), question, zelkova::MB_YESNO | zelkova::MB_ICONQUESTION);
  if (answer != zelkova::IDYES || !m_doc.MoveToAncestor(index, m_nGenerations)) return;
  m_doc.Notifier().Beep();
  Refresh();
}

void CPedigreeView::MoveToHorse(const zelkova::PedigreeSubject& subject) {
  if (!m_doc.MoveToHorse(subject, m_nGenerations)) return;
  m_bPedigree = 1;
  Refresh();
}

namespace {

// Also the order of the items in the context menu.
const int kFamilyCommands[] = {cmd::kOffspring, cmd::kSiblings, cmd::kFemaleFamily};

// A horse's name as a read gives it, when a stored horse has it: not an
// unreadable record's (empty), not 未登録.
bool IsKnownName(const std::string& name) {
  return !name.empty() && name != zelkova::dbformat::kUnregistered;
}

// A horse of the pedigree arrays that is a stored one: neither record 1,
// the position of an unknown parent, nor an unknown name.
bool IsKnownHorse(uint32_t pos, const std::string& name) { return pos != 0 && IsKnownName(name); }

}  // namespace

zelkova::HorseCategory CPedigreeView::CategoryOf(int index) const {
  if (index == 0) return m_doc.Shown().m_nRootCategory;
  return zelkova::IsSire(index) ? zelkova::kStallion : zelkova::kBroodmare;
}

bool CPedigreeView::FamilyApplies(int id, int index) const {
  if (!m_bPedigree || !isSignalConnected(QMetaMethod::fromSignal(&CPedigreeView::FamilyRequested)))
    return false;
  const zelkova::Pedigree& p = m_doc.Shown();
  const size_t i = size_t(index);
  if (index < 0 || i >= p.Size()) return false;
  if ((index == 0 && p.IsPlanned()) || !IsKnownHorse(p.Pos(i), p.Name(i))) return false;
  const zelkova::HorseCategory category = CategoryOf(index);
  switch (id) {
    case cmd::kOffspring: return category == zelkova::kStallion || category == zelkova::kBroodmare;
    case cmd::kSiblings: return true;
    case cmd::kFemaleFamily: {
      const size_t dam = 2 * i + 2;
      if (dam < p.Size()) return IsKnownHorse(p.Pos(dam), p.Name(dam));
      // The last generation's dams are not in the pedigree: read the record.
      zelkova::HorseFacts facts;
      return m_doc.ReadHorseFacts(category, p.Pos(i), facts) && IsKnownName(facts.m_strDam);
    }
    default: return false;
  }
}

void CPedigreeView::ShowContextMenu(int index, QPoint at) {
  if (!m_bPedigree || index < 0 || index > chart::LastIndex(LaidOutGenerations()) ||
      size_t(index) >= m_doc.Shown().Size()) {
    return;
  }
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("chart-box"));
  constexpr int kMove = 0;
  if (index > 0) menu.addAction(res::LoadString(res::kIdsMoveHere))->setData(kMove);
  for (int id : kFamilyCommands) {
    QAction* action = menu.addAction(QString::fromUtf8(res::FindCommand(id)->text));
    action->setData(id);
    action->setStatusTip(res::LoadString(id));
    action->setEnabled(FamilyApplies(id, index));
  }
  const QAction* chosen = menu.exec(at);
  if (!chosen) return;
  const int id = chosen->data().toInt();
  if (id == kMove) {
    MoveToAncestor(index);
    return;
  }
  emit FamilyRequested(id, index, CategoryOf(index), m_doc.Shown().Pos(size_t(index)));
}

QPoint CPedigreeView::FocusBoxCentre() const {
  const QRect box = AncestorBox(m_nFocusIndex) & ChartViewport();
  return mapToGlobal(box.isEmpty() ? ChartViewport().center() : box.center());
}

void CPedigreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_bPedigree) return;
  event->accept();
  if (event->reason() != QContextMenuEvent::Mouse) {
    ShowContextMenu(m_nFocusIndex, FocusBoxCentre());
    return;
  }
  if (!ChartViewport().contains(event->pos())) return;
  const QPoint at = event->pos() + ScrollOffset();
  const QSize chartSize = ChartSize();
  ShowContextMenu(chart::HitTestBox(at.x(), at.y(), chartSize.width(), chartSize.height(),
                                    LaidOutGenerations()),
                  event->globalPos());
}

void CPedigreeView::Refresh() {
  // The panes follow the new pedigree at once; the chart paints later in
  // the same event-loop turn. The focus box starts again at the sire, and
  // a chart larger than the window shows the subject.
  if (m_bPedigree) UpdateStatusPanes();
  m_nFocusIndex = 1;
  UpdateLines();
  LayOutChart();
  ScrollToSubject();
  update();
  m_host.CommandStateChanged();
}

void CPedigreeView::UpdateStatusPanes() {
  const std::vector<zelkova::HistoryEntry>& history = m_doc.History();
  if (history.size() > 1) {
    m_host.SetStatusPane(
        1, QString::fromUtf8("← ") + FromSjis(history[history.size() - 2].m_strName, SjisText::kFromFiles));
  } else {
    m_host.SetStatusPane(1, QString(25, QLatin1Char(' ')));
  }
  // A planned foal is no horse of a category yet.
  if (m_doc.Shown().IsPlanned()) {
    m_host.SetStatusPane(2, QString::fromUtf8("仮想配合"));
    return;
  }
  m_host.SetStatusPane(2, QString::fromUtf8(chart::CategoryText(m_doc.Shown().m_nRootCategory)));
}

void CPedigreeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_bPedigree) {
    Render(painter, size());
  } else {
    // The part of the chart shown, laid out on the device's own pixels.
    const CDevicePixels pixels(painter, size());
    const chart::CDevicePlacement place = PlaceOnDevice(pixels.Ratio());
    painter.setClipRect(place.viewport);
    painter.translate(place.viewport.topLeft() - place.offset);
    RenderChartPixels(painter, place.chart, m_doc.Shown(), Look(),
                      QRect(place.offset, place.viewport.size()));
    if (hasFocus()) DrawFocusBox(painter, place);
    if (m_nHoverGroup != 0) DrawHoverOutlines(painter, place);
  }
  if (m_bPedigree && !m_lines.legend.isEmpty()) {
    const int line = LegendLineHeight();
    const chart::CNameFaces faces(m_strEngFont, m_strJpnFont, line * chart::kLegendTextShare, this);
    painter.setClipRect(LegendArea());
    chart::DrawLegend(painter, LegendArea(), m_lines.legend, line, faces);
  }
  // After this paint has reached the screen.
  if (!m_afterPaint.empty()) QTimer::singleShot(0, this, &CPedigreeView::RunAfterPaint);
}

void CPedigreeView::DrawFocusBox(QPainter& painter, const chart::CDevicePlacement& place) const {
  // A dotted black frame of one device pixel just outside the name box of
  // the focused ancestor, where the hover outline goes: the names keep
  // the box's edge pixels clear, so a pixel lies between frame and text.
  const chart::Rect box = place.NameBox(m_nFocusIndex);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(box.left - 1, box.top - 1, box.right - box.left + 1, box.bottom - box.top + 1));
}

void CPedigreeView::keyPressEvent(QKeyEvent* event) {
  // The menu key and Shift+F10 open the focused box's context menu.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (m_bPedigree && ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                      (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))) {
    event->accept();
    ShowContextMenu(m_nFocusIndex, FocusBoxCentre());
    return;
  }
  if (!m_bPedigree || event->modifiers() & ~(Qt::KeypadModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  auto step = [this](chart::Step s) {
    m_nFocusIndex = chart::StepFocus(m_nFocusIndex, s, LaidOutGenerations());
    ScrollIntoView(AncestorBox(m_nFocusIndex));
    update();
    // Assistive technology, when active, hears which ancestor box has the
    // focus now.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_nFocusIndex - 1);
    QAccessible::updateAccessibility(&focus);
  };
  switch (event->key()) {
    case Qt::Key_Left: step(chart::Step::kLeft); break;
    case Qt::Key_Right: step(chart::Step::kRight); break;
    case Qt::Key_Up: step(chart::Step::kUp); break;
    case Qt::Key_Down: step(chart::Step::kDown); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: MoveToAncestor(m_nFocusIndex); break;
    case Qt::Key_Backspace: OnCommand(cmd::kBack); break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

// paintEvent draws the focus box only while the view has the focus, so gaining or losing it needs
// a repaint.
void CPedigreeView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CPedigreeView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void CPedigreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (mouseGrabber() == this) releaseMouse();
  // The exact right and bottom edge pixels count as the last inside.
  const QPoint pos = event->position().toPoint();
  if (!ChartViewport().adjusted(0, 0, 1, 1).contains(pos)) return;
  MoveToAncestorAt(pos + ScrollOffset(), ChartSize());
}

// Both side buttons go through OnCommand, so they do nothing when Back or Forward is disabled.
void CPedigreeView::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::BackButton: OnCommand(cmd::kBack); break;
    case Qt::ForwardButton: OnCommand(cmd::kForward); break;
    default: QWidget::mousePressEvent(event); break;
  }
}

const zelkova::Pedigree* CPedigreeView::ShownPedigree() const {
  return m_bPedigree ? &m_doc.Shown() : nullptr;
}

void CPedigreeView::Render(QPainter& painter, QSize size) const {
  RenderChart(painter, size, m_doc.Shown(), m_bPedigree != 0, Look());
}
