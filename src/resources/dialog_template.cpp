/*
 * Builds Qt dialogs from template tables whose places and sizes are in dialog units. BuildDialog
 * resolves the template's font, derives the base units from it, makes one widget per control and
 * records the widgets by id and in radio groups. It then hands their natural rectangles to
 * FollowDialogSize, which sizes the dialog and lays the controls out from then on. The font has to
 * come first, since the units and with them the pixel rectangles depend on it. The Make functions
 * turn a control's flags into Qt properties.
 */
#include "resources/dialog_template.h"

#include "platform/muldiv.h"
#include "resources/path_edit.h"
#include "shell/font_setup.h"
#include "shell/window_fit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTreeView>
#include <cmath>

namespace res {

namespace {

using zelkova::MulDiv;

// kMultiline decides the widget class: a QPlainTextEdit with it, a line edit without. Code that
// fetches the control by type has to agree with the flag.
QWidget* MakeEdit(QWidget* parent, const ControlTemplate& c) {
  if (c.flags & kMultiline) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(c.flags & kReadOnly);
    if (!(c.flags & kBorder)) edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode((c.flags & kAutoHScroll) ? QPlainTextEdit::NoWrap
                                                   : QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy((c.flags & kHScroll) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy((c.flags & kVScroll) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    // QPlainTextEdit has no alignment setting of its own, so the centring goes through its
    // document's default text option.
    if (c.flags & kCentreText) {
      QTextOption option = edit->document()->defaultTextOption();
      option.setAlignment(Qt::AlignHCenter);
      edit->document()->setDefaultTextOption(option);
    }
    edit->setPlainText(QString::fromUtf8(c.text));
    return edit;
  }
  auto* edit = (c.flags & kPath) ? new CPathEdit(parent) : new QLineEdit(parent);
  edit->setText(QString::fromUtf8(c.text));
  edit->setFrame(c.flags & kBorder);
  edit->setReadOnly(c.flags & kReadOnly);
  if (c.flags & kCentreText) edit->setAlignment(Qt::AlignHCenter);
  if (c.flags & kUpperCase) {
    // textEdited reports the user's typing but not setText, so the setText below does not start
    // this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      const QString upper = text.toUpper();
      // Text already in capitals is left alone, because setText would clear the edit's undo
      // history.
      if (upper == text) return;
      // setText moves the cursor to the end; without the saved position, typing in the middle of a
      // name would jump there after each letter.
      const int cursor = edit->cursorPosition();
      edit->setText(upper);
      edit->setCursorPosition(cursor);
    });
  }
  return edit;
}

// A kListView becomes a bare QListView that shows nothing until it is given a model, and its order
// is the model's. A kListBox becomes a QListWidget with items of its own, which kSorted keeps in
// order.
QWidget* MakeListBox(QWidget* parent, const ControlTemplate& c) {
  QListView* list = nullptr;
  if (c.kind == ControlKind::kListView) {
    list = new QListView(parent);
  } else {
    auto* widget = new QListWidget(parent);
    widget->setSortingEnabled(c.flags & kSorted);
    list = widget;
  }
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (!(c.flags & kBorder)) list->setFrameShape(QFrame::NoFrame);
  if (c.flags & kMultiColumn) {
    // Lines run down a column and wrap into the next; columns scroll sideways.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    // Lays the items out again at each resize, so the number of lines in a column fits the new
    // height.
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    // Columns wrap at the list's height, which leaves nothing to scroll down to; kVScroll is not
    // read for a list of several columns.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((c.flags & kHScroll) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
  } else {
    list->setHorizontalScrollBarPolicy((c.flags & kHScroll) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((c.flags & kVScroll) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
  }
  return list;
}

QWidget* MakeTreeView(QWidget* parent, const ControlTemplate& c) {
  auto* tree = new QTreeView(parent);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view takes one row's height for the others, so the model must not ask for rows of
  // different heights.
  tree->setUniformRowHeights(true);
  tree->setAllColumnsShowFocus(true);
  // A list shows no branches; the dialog of a tree turns them on.
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  if (!(c.flags & kBorder)) tree->setFrameShape(QFrame::NoFrame);
  tree->setHorizontalScrollBarPolicy((c.flags & kHScroll) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
  tree->setVerticalScrollBarPolicy((c.flags & kVScroll) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
  // Sorted by a click on a column's header (through the model the dialog sets).
  tree->setSortingEnabled(c.flags & kSorted);
  return tree;
}

QWidget* MakeStatic(QWidget* parent, const ControlTemplate& c, Qt::Alignment align) {
  auto* label = new QLabel(QString::fromUtf8(c.text), parent);
  label->setAlignment(align | Qt::AlignTop);
  label->setWordWrap(true);
  // QLabel would otherwise guess from the content whether it is rich text; this way angle brackets
  // in a text appear as written.
  label->setTextFormat(Qt::PlainText);
  if (c.flags & kBorder) label->setFrameShape(QFrame::Box);
  return label;
}

// `icon` at `size` logical pixels on a screen of pixel ratio `ratio`: the
// icon's own image where one has exactly those pixels, else the next larger
// one scaled down smoothly (a QIcon never scales an image up, so at 1.25 it
// would give the 1x image, enlarged and blurred when shown).
QPixmap IconPixmap(const QIcon& icon, QSize size, qreal ratio) {
  // A 32 x 32 icon at ratio 1.25 needs 40 x 40 pixels. The request at ceil(1.25) = 2 can bring a
  // 64 x 64 image, which is then scaled down to 40 x 40.
  const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
  QPixmap pixmap = icon.pixmap(size, std::ceil(ratio));
  if (pixmap.size() != pixels && !pixmap.isNull()) {
    pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // Without the ratio the label would take the 40 pixels for 40 logical ones and show the icon too
  // large.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QWidget* MakeIcon(QWidget* parent, const ControlTemplate& c) {
  auto* label = new QLabel(parent);
  // A control without a text shows the application's window icon; otherwise the text names the
  // image file.
  QIcon icon = (c.text && *c.text) ? LoadIcon(QString::fromUtf8(c.text)) : QApplication::windowIcon();
  // Icons are 32 x 32 logical pixels, at the screen's pixel ratio made from
  // the larger image where one is; the template gives only the place.
  if (!icon.isNull()) label->setPixmap(IconPixmap(icon, QSize(32, 32), label->devicePixelRatioF()));
  // BuildDialog passes an icon on with an empty rectangle, so the layout moves it but never sizes
  // it; its size has to be fixed here.
  label->setFixedSize(32, 32);
  return label;
}

QWidget* MakeBlackFrame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Plain);
  QPalette palette = frame->palette();
  // A plain box frame is drawn in the WindowText colour, so setting it to black makes the line
  // independent of the desktop's theme.
  palette.setColor(QPalette::WindowText, Qt::black);
  frame->setPalette(palette);
  return frame;
}

QWidget* MakeControl(QWidget* parent, const ControlTemplate& c) {
  const QString text = QString::fromUtf8(c.text ? c.text : "");
  switch (c.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = new QPushButton(text, parent);
      // An auto-default button is pressed by Enter while it has the focus; the default button
      // answers Enter when the focus is on a control such as a line edit.
      button->setAutoDefault(true);
      button->setDefault(c.kind == ControlKind::kDefPushButton);
      return button;
    }
    case ControlKind::kEdit: return MakeEdit(parent, c);
    case ControlKind::kListBox:
    case ControlKind::kListView: return MakeListBox(parent, c);
    case ControlKind::kTreeView: return MakeTreeView(parent, c);
    case ControlKind::kStaticLeft: return MakeStatic(parent, c, Qt::AlignLeft);
    case ControlKind::kStaticCenter: return MakeStatic(parent, c, Qt::AlignHCenter);
    case ControlKind::kStaticRight: return MakeStatic(parent, c, Qt::AlignRight);
    case ControlKind::kGroupBox: return new QGroupBox(text, parent);
    case ControlKind::kRadio: return new QRadioButton(text, parent);
    case ControlKind::kCheckBox: return new QCheckBox(text, parent);
    case ControlKind::kComboBox: return new QComboBox(parent);
    case ControlKind::kIcon: return MakeIcon(parent, c);
    case ControlKind::kBlackFrame: return MakeBlackFrame(parent);
  }
  // A kind the switch does not name still yields a widget, so BuildDialog can use the result
  // without a null check.
  return new QWidget(parent);
}

// A radio run that is one tab stop: Tab reaches its checked button (the
// first while none is checked), and the arrow keys move to the next or
// previous button of the run, round at the ends, and check it.
class CRadioTabStop : public QObject {
 public:
  // The group is the parent, so this object goes when the group does. Listening to the group's
  // toggles moves the tab stop however a button came to be checked: by key, by mouse or from code.
  explicit CRadioTabStop(QButtonGroup* group) : QObject(group), m_group(group) {
    QObject::connect(group, &QButtonGroup::buttonToggled, this,
                     [this](QAbstractButton* button, bool checked) {
                       if (checked) HoldTabStop(button);
                     });
  }
  void Add(QAbstractButton* button) {
    button->installEventFilter(this);
    // The button must already be in the group. A count of 1 then marks the first button of the
    // run, which holds the tab stop until one is checked.
    button->setFocusPolicy(m_group->buttons().size() == 1 ? Qt::StrongFocus : Qt::ClickFocus);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
    if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
    if (step == 0) return false;
    const QList<QAbstractButton*> buttons = m_group->buttons();
    const qsizetype n = buttons.size();
    qsizetype i = buttons.indexOf(static_cast<QAbstractButton*>(watched));
    // At most n - 1 tries, so the search ends without a move when the other buttons are all
    // disabled or hidden.
    for (qsizetype tried = 1; i >= 0 && tried < n; ++tried) {
      // tried * step % n is taken as (tried * step) % n and may be negative, hence the added n.
      // With three buttons, i = 0 and step = -1, the first try gives (0 - 1 + 3) % 3 = 2, the last
      // button.
      QAbstractButton* next = buttons[(i + tried * step % n + n) % n];
      if (!next->isEnabled() || next->isHidden()) continue;
      next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      // click() emits clicked as a mouse click would, where setChecked would not. Checking the
      // button also brings the tab stop along through HoldTabStop.
      next->click();
      break;
    }
    // The arrow key is used up even when no button could be reached, so that the button's own
    // arrow key handling does not act on it as well.
    return true;
  }

 private:
  // StrongFocus accepts Tab and clicks, ClickFocus only clicks. The other buttons thus drop out of
  // the Tab sequence but can still be clicked.
  void HoldTabStop(QAbstractButton* holder) {
    for (QAbstractButton* button : m_group->buttons())
      button->setFocusPolicy(button == holder ? Qt::StrongFocus : Qt::ClickFocus);
  }
  QButtonGroup* m_group;
};

// Kinds that return false get no focus in BuildDialog, whatever their kTabStop flag says. A kind
// not listed counts as one that takes it.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::kStaticLeft:
    case ControlKind::kStaticCenter:
    case ControlKind::kStaticRight:
    case ControlKind::kGroupBox:
    case ControlKind::kIcon:
    case ControlKind::kBlackFrame: return false;
    default: return true;
  }
}

}  // namespace

// Finds the run whose button 0 is the control `firstId`; the id of a later button in the run gives
// null.
QButtonGroup* BuiltDialog::RadioGroup(int firstId) const {
  QWidget* first = Get<QWidget>(firstId);
  for (QButtonGroup* group : radioGroups) {
    if (!group->buttons().isEmpty() && group->button(0) == first) return group;
  }
  return nullptr;
}

QSize DialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The 52 letters make width / 26 twice the average letter width, and adding 1 before halving
  // rounds it. A width of 390 gives 15, then (15 + 1) / 2 = 8 for an average of 7.5.
  return QSize((width / 26 + 1) / 2, metrics.height());
}

QFont TemplateFont(const DialogTemplate& tmpl) {
  // The template's face as the font setup resolved it for the whole run.
  QFont font(ResolvedFamily(QString::fromUtf8(tmpl.fontFace)));
  // Qt needs a point size above 0, so a template without one gets 10 points.
  font.setPointSize(tmpl.pointSize > 0 ? tmpl.pointSize : 10);
  return font;
}

// A unit is a quarter of the base width across and an eighth of the base height down: with a base
// of 8 x 16, 11 units are 22 pixels either way.
int DuToPixelsX(int du, QSize base) { return MulDiv(du, base.width(), 4); }
int DuToPixelsY(int du, QSize base) { return MulDiv(du, base.height(), 8); }

QRect DuToPixels(const QRect& du, QSize base) {
  // Convert both corners, as MapDialogRect does, so that adjacent controls
  // meet without gaps or overlaps.
  const int left = DuToPixelsX(du.x(), base);
  const int top = DuToPixelsY(du.y(), base);
  // The edge is converted from the sum in units, so controls of equal width in units can differ by
  // a pixel, depending on where they start.
  const int right = DuToPixelsX(du.x() + du.width(), base);
  const int bottom = DuToPixelsY(du.y() + du.height(), base);
  return QRect(left, top, right - left, bottom - top);
}

// Call it once on a new dialog. The pointers in the result belong to the dialog's widgets and
// groups, and are valid only while the dialog lives.
BuiltDialog BuildDialog(QDialog& dialog, const DialogTemplate& tmpl) {
  BuiltDialog built;
  const QFont font = TemplateFont(tmpl);
  dialog.setFont(font);
  dialog.setWindowTitle(QString::fromUtf8(tmpl.caption));
  // Changing the window flags hides a window already on screen, so the dialog has to be built
  // before it is shown.
  dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
  built.baseUnits = DialogBaseUnits(font);
  // With base units of 8 x 16, a template of 227 x 208 units comes to 454 x 416 pixels.
  built.naturalSize = DuToPixels(QRect(0, 0, tmpl.w, tmpl.h), built.baseUnits).size();
  std::vector<QWidget*> widgets;

  QButtonGroup* radios = nullptr;
  CRadioTabStop* radioTabStop = nullptr;  // the run is one tab stop
  int radioIndex = 0;
  QWidget* previousFocus = nullptr;
  std::vector<QWidget*> beneath;
  for (const ControlTemplate& c : tmpl.controls) {
    QWidget* widget = MakeControl(&dialog, c);
    widgets.push_back(widget);
    widget->setFont(font);
    if (c.kind != ControlKind::kIcon) {
      widget->setGeometry(DuToPixels(QRect(c.x, c.y, c.w, c.h), built.baseUnits));
    } else {
      widget->move(DuToPixelsX(c.x, built.baseUnits), DuToPixelsY(c.y, built.baseUnits));
    }
    if (c.flags & kDisabled) widget->setEnabled(false);
    if (c.flags & kHidden) widget->setVisible(false);
    // A control with id -1 gets neither an object name nor an entry in the map, so it cannot be
    // looked up later.
    if (c.id >= 0) {
      widget->setObjectName(QString::number(c.id));
      built.controls[c.id] = widget;
    }

    // A radio run lasts until the next control that starts a group.
    if ((c.flags & kGroup) && c.kind != ControlKind::kRadio) radios = nullptr;
    bool inTabStopRun = false;
    if (c.kind == ControlKind::kRadio) {
      // A radio button opens a new run when none is open or when it has kGroup itself. Its
      // kTabStop decides whether the run is one tab stop; without it, each button follows its own
      // flag.
      if (radios == nullptr || (c.flags & kGroup)) {
        radios = new QButtonGroup(&dialog);
        radios->setExclusive(true);
        built.radioGroups.push_back(radios);
        radioIndex = 0;
        radioTabStop = (c.flags & kTabStop) ? new CRadioTabStop(radios) : nullptr;
      }
      // Ids count from 0 in template order, so the group's checkedId() is the index of the choice,
      // and RadioGroup can recognise a run by button 0.
      radios->addButton(static_cast<QRadioButton*>(widget), radioIndex++);
      inTabStopRun = radioTabStop != nullptr;
    }

    if (inTabStopRun) {
      // Every button of the run is in the tab chain; one at a time takes Tab.
      radioTabStop->Add(static_cast<QRadioButton*>(widget));
      if (previousFocus) QWidget::setTabOrder(previousFocus, widget);
      previousFocus = widget;
    } else if (!TakesFocus(c.kind)) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else {
      // A control without kTabStop can still be clicked into, but stays out of the tab chain built
      // here.
      widget->setFocusPolicy((c.flags & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
      if (c.flags & kTabStop) {
        if (previousFocus) QWidget::setTabOrder(previousFocus, widget);
        previousFocus = widget;
      }
    }
    if (c.kind == ControlKind::kGroupBox || c.kind == ControlKind::kBlackFrame) {
      beneath.push_back(widget);
    }
  }
  // Later widgets lie above earlier ones, so a box or frame listed after the controls it surrounds
  // would cover them and take their clicks.
  for (QWidget* widget : beneath) widget->lower();
  std::vector<FollowingControl> following;
  // The first loop added one widget for each control, in order, so k is valid for both lists.
  for (size_t k = 0; k < tmpl.controls.size(); ++k) {
    const ControlTemplate& c = tmpl.controls[k];
    const QRect natural = DuToPixels(QRect(c.x, c.y, c.w, c.h), built.baseUnits);
    // An icon keeps its own size.
    following.push_back({widgets[k], c.kind == ControlKind::kIcon ? QRect(natural.topLeft(), QSize())
                                                                  : natural,
                         c.follow});
  }
  // A resizable dialog keeps its size under its template id, so ids must differ between such
  // templates; -1 stands for a dialog that keeps none.
  FollowDialogSize(dialog, std::move(following), built.naturalSize, tmpl.resizable ? tmpl.id : -1);
  InstallScreenFit();
  return built;
}

void SetListColumnWidth(QListView* list, int width, int lineHeight) {
  if (!list || width <= 0) return;
  if (lineHeight <= 0) lineHeight = QFontMetrics(list->font()).height();
  // The grid gives each item a cell of this size, so columns stand `width` pixels apart however
  // long their texts are.
  list->setGridSize(QSize(width, lineHeight));
  list->setUniformItemSizes(true);
}

QIcon LoadIcon(const QString& file) {
  QIcon icon(file);
  QString twice = file;
  const qsizetype dot = twice.lastIndexOf(QLatin1Char('.'));
  twice.insert(dot < 0 ? twice.size() : dot, QLatin1String("@2x"));
  if (QFile::exists(twice)) icon.addFile(twice);
  return icon;
}

}  // namespace res
