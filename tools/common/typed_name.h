// Names typed on a tool's command line, in stored form by the same rule as
// the horse name dialog's name box.
#pragma once

#include <string>
#include <vector>

namespace zelkova::tools {

// A name or the beginning of one typed in UTF-8 (full-width katakana or
// hiragana as an input method gives them, full-width Latin, the stored
// half-width forms) in stored Shift-JIS form: NormalizeTypedName, then a
// Latin capital first letter folded to lower case (the dialog refuses it
// with a message instead). False when the text has no Shift-JIS form.
bool TypedNameToStored(const std::string& utf8, std::string* sjis);

// A whole name in UTF-8 as the tools print it or as it is typed ("Sea
// High", "Sky. VIII", full-width forms, the stored form) in the stored
// forms it can come from, the likelier first (StoredFormsOfShownName).
// False when the text has no Shift-JIS form.
bool ShownNameToStored(const std::string& utf8, std::vector<std::string>* forms);

}  // namespace zelkova::tools
