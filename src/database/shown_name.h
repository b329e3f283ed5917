// The stored forms a name as the system shows it can come from, so that a
// name copied from a tool's output or the chart ("Sea High", "Sky. VIII",
// full-width "Ｓｅａ　Ｈｉｇｈ") finds its horse as the stored form does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkova {

// The stored forms of a shown or typed name (Shift-JIS), the likelier
// first: the typed-name rule (NormalizeTypedName), with every ASCII
// capital in lower case when the name begins with a Latin letter (the
// display capitalises English names, FormatHorseName); then, when it ends
// in a blank and a Roman numeral I to X in ASCII letters, the same name
// with the double-byte numeral Ⅰ to Ⅹ in their place, which the pedigree
// shows in that way. Stored forms come back as themselves, first.
std::vector<std::string> StoredFormsOfShownName(std::string_view sjis);

}  // namespace zelkova
