/*
 * Builds paths from Shift-JIS parts, converting each part before joining.
 */
#include "platform/paths.h"

#include "platform/codec.h"

namespace zelkova {

std::string JoinPath(const std::string& sjisDir, const std::string& sjisName) {
  return SjisToUtf8(sjisDir) + "/" + SjisToUtf8(sjisName);
}

std::vector<std::string> ReadPathCandidates(const std::string& sjisDir,
                                            const std::string& sjisName) {
  std::vector<std::string> paths{JoinPath(sjisDir, sjisName)};
  std::string raw = sjisDir + "/" + sjisName;
  // "AUS.GRD" in a plain ASCII directory converts to itself, so one path is enough.
  if (raw != paths.front()) paths.push_back(raw);
  return paths;
}

}  // namespace zelkova
