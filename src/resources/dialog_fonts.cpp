/*
 * Picks the dialog template with the smallest point size and returns the font that BuildDialog
 * would give that dialog.
 */
#include "resources/dialog_fonts.h"

#include "resources/about_dialog_template.h"
#include "resources/analysis_dialog_template.h"
#include "resources/cross_dialog_template.h"
#include "resources/dialog_120.h"
#include "resources/dialog_template.h"
#include "resources/family_dialog_template.h"
#include "resources/line_colours_template.h"
#include "resources/name_dialog_template.h"
#include "resources/path_dialog_template.h"
#include "resources/results_dialog_template.h"
#include "resources/text_out_dialog_template.h"
#include "resources/text_out_env_dialog_template.h"

namespace res {

QFont SmallestDialogFont() {
  // A dialog has a say in the result only if its template is listed here.
  const DialogTemplate* templates[] = {
      &AboutDialogTemplate(),      &CrossDialogTemplate(),        &Dialog120(),
      &FamilyListDialogTemplate(), &FemaleFamilyDialogTemplate(), &NameDialogTemplate(),
      &PathDialogTemplate(),       &ResultsDialogTemplate(),      &TextOutDialogTemplate(),
      &TextOutEnvDialogTemplate(), &LineColoursTemplate(),     &AnalysisDialogTemplate(),
  };
  // The strict comparison below keeps the first of several templates of equal size, so the order
  // of the array decides whose face is returned.
  const DialogTemplate* smallest = templates[0];
  for (const DialogTemplate* t : templates)
    if (t->pointSize < smallest->pointSize) smallest = t;
  return TemplateFont(*smallest);
}

}  // namespace res
