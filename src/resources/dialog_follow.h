// The part of the dialog builder that makes a dialog's controls follow its
// size (Follow in dialog_template.h) and keeps the size of a resizable one
// for the run.
#pragma once

#include <vector>

#include "resources/dialog_template.h"

class QDialog;
class QWidget;

namespace res {

// Gives `dialog` its size limits and first size from `tmpl` (the size
// last kept for a resizable template) and lays `widgets`, the controls of
// `tmpl` in template order, out at every size from then on.
void FollowDialogSize(QDialog& dialog, const DialogTemplate& tmpl, const BuiltDialog& built,
                      const std::vector<QWidget*>& widgets);

// Forgets the sizes kept in this run (tests).
void ForgetKeptSizes();

}  // namespace res
