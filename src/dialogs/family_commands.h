// Wires the family dialogs in: 産駒一覧, 兄弟 and 牝系 of the 操作 menu (for
// the shown horse) and of the chart's context menu (for the horse of a
// box), both asked for by the view's FamilyRequested.
//
// Each request reads its family from the files afresh, with the busy
// cursor up while it reads (a pass over every record file); a wrong data
// directory shows the wrong-directory message and no dialog. The dialog
// runs modally over the main window; a line chosen in it becomes the shown
// horse with a history entry, so that Back returns to the horse shown
// before. Closed without a choice, the chart and the history stay.
#pragma once

class CPedigreeView;

namespace zelkova {
class CPedigreeDoc;
}

// Answers `view`'s family requests over `doc`, the document the view shows
// (both outlive the registration). A second registration replaces the first.
void RegisterFamilyCommands(CPedigreeView& view, zelkova::CPedigreeDoc& doc);
