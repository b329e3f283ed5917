// The font of the dialogs' text at its smallest: the chart keeps every
// name at least as large as this, so that no name reads smaller than the
// text of a dialog.
#pragma once

#include <QFont>

namespace res {

// The smallest of the dialog templates' fonts (the 10 points of the
// directory and text output dialogs), as the dialogs resolve it.
QFont SmallestDialogFont();

}  // namespace res
