// Wires the dialogs that choose the chart's horse in: 血統オープン (32771)
// through the name dialog and 仮想配合 through the planned-mating dialog.
// Each runs its dialog modally over the view when the view asks for a
// choice and hands the horse or the pair chosen with OK to the view; a
// cancelled dialog leaves the chart and the history alone. A dialog closed
// on a horse goes, and the name dialog's category is written, once the
// chart has been painted.
#pragma once

class CPedigreeView;

namespace zelkova {
class CPedigreeDoc;
}

// Answers the view's requests for a horse with the two dialogs, over
// `doc`, the document the view shows (both outlive the registration). A
// second registration replaces the first.
void RegisterBreederCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc);
