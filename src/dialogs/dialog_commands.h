// Wires the dialogs of the chart commands in: the view's text output
// (32770), cross table (32778), directory settings (32780), results
// (32781) and pedigree analysis (32800) commands, and the name dialog's
// text-output check box. Each
// command constructs its dialog on the stack, runs it modally and drops it;
// none repaints the view.
#pragma once

class CPedigreeView;

namespace zelkova {
class CPedigreeDoc;
}

// Registers the five dialog commands on `view` for `doc`, the document the
// view shows (both outlive the registration), and installs the name
// dialog's text-output hook.
void RegisterDialogCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc);
