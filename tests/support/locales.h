// Whether the machine has a locale, for the tests that run the tools in
// one (scripts/setup.sh test generates ja_JP.UTF-8 and ja_JP.EUC-JP).
#pragma once

#include <locale.h>

namespace zelkova::testing {

inline bool HasLocale(const char* name) {
  locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
  if (!locale) return false;
  ::freelocale(locale);
  return true;
}

}  // namespace zelkova::testing
