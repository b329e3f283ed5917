/*
 * Turns UTF-8 names into the stored Shift-JIS form; each function converts first and leaves its
 * output alone when that fails.
 */
#include "common/typed_name.h"

#include "database/name_normalize.h"
#include "database/shown_name.h"
#include "platform/codec.h"

namespace zelkova::tools {

bool TypedNameToStored(const std::string& utf8, std::string* sjis) {
  std::string typed;
  if (!Utf8ToSjis(utf8, &typed)) return false;
  *sjis = NormalizeTypedName(typed);
  // Only the first byte is folded; an empty result has none to test.
  if (!sjis->empty() && (*sjis)[0] >= 'A' && (*sjis)[0] <= 'Z')
    (*sjis)[0] = static_cast<char>((*sjis)[0] - 'A' + 'a');
  return true;
}

bool ShownNameToStored(const std::string& utf8, std::vector<std::string>* forms) {
  std::string shown;
  if (!Utf8ToSjis(utf8, &shown)) return false;
  *forms = StoredFormsOfShownName(shown);
  return true;
}

}  // namespace zelkova::tools
