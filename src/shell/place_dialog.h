// Puts a dialog over its owner: centred horizontally over the owner's client
// area, its top 30 pixels below the top of that area. The name, cross-table
// and results dialogs call it when they are set up.
#pragma once

#include <QRect>

class QDialog;
class QWidget;

// The owner's client area in global coordinates: for a main window the area
// below its menu bar (toolbar, central widget and status bar), for any
// other window its whole inside; the screen when there is no owner.
QRect OwnerClientRect(const QWidget* owner, const QWidget* dialog);

// Moves `dialog` (keeping its size) so that its left edge lies at
// left + (ownerWidth - dialogWidth) / 2, truncated towards zero and negative
// when the dialog is wider, and its top 30 pixels below the area's top.
// The owner is the top-level window of the dialog's parent.
void PlaceDialog(QDialog* dialog);
