// PATH.DEF from one input, parsed from its bytes and read from a file;
// both ways agree and keep every value within its line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "database/path_def.h"
#include "fuzz_support.h"

using namespace zelkova;

namespace {

// Calls abort instead of using assert, so a broken rule still ends the run when NDEBUG is defined.
void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const PathDefDirs& a, const PathDefDirs& b) {
  return a.m_strSeisekiDir == b.m_strSeisekiDir && a.m_strDataDir == b.m_strDataDir &&
         a.m_strTxtDir == b.m_strTxtDir && a.m_strG1Dir == b.m_strG1Dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchDir() + "/PATH.DEF";
  // The input has no terminating zero and may hold zero bytes, so its length comes from size
  // alone.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Four different non-empty markers, so a failed parse that cleared, overwrote or swapped a
  // directory shows up in the comparison below.
  PathDefDirs parsed{"s", "d", "t", "g"};
  PathDefError parseError;
  const bool ok = ParsePathDef(bytes, &parsed, &parseError);
  Check(ok == (parseError.m_nFault == PathDefFault::kNone));
  if (ok) {
    // A value shares its line with a fixed prefix, so its limit is the line limit less that
    // prefix.
    Check(parsed.m_strSeisekiDir.size() <= kPathDefMaxLine - kPathDefSeisekiPrefix);
    Check(parsed.m_strDataDir.size() <= kPathDefMaxLine - kPathDefDataPrefix);
    Check(parsed.m_strTxtDir.size() <= kPathDefMaxLine - kPathDefTxtPrefix);
    Check(parsed.m_strG1Dir.size() <= kPathDefMaxLine - kPathDefG1Prefix);
  } else {
    Check(Same(parsed, PathDefDirs{"s", "d", "t", "g"}));  // untouched
    Check(!PathDefMessage(parseError).empty());
  }

  fuzz::WriteFile(path, bytes);
  // Starts from the same markers as parsed, so the final comparison also holds when both ways fail
  // and leave them alone.
  PathDefDirs read{"s", "d", "t", "g"};
  PathDefError readError;
  Check(ReadPathDef(path, &read, &readError) == ok);
  Check(readError.m_nFault == parseError.m_nFault && readError.m_nLine == parseError.m_nLine);
  Check(Same(read, parsed));
  return 0;
}
