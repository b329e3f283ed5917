// Joining a Shift-JIS directory and file name into a file-system path.
// Directories are joined with "/" and converted to UTF-8, the file system's
// encoding. For reading, the raw Shift-JIS bytes are tried as well, for
// files copied from an old disk whose names were never converted.
#pragma once

#include <string>
#include <vector>

namespace zelkova {

// dir + "/" + name, converted to UTF-8. An empty dir gives "/" + name,
// the root of the file system, as an empty directory setting always has.
std::string JoinPath(const std::string& sjisDir, const std::string& sjisName);

// The paths to try, in order, when opening an existing file for reading:
// the UTF-8 path, then the raw Shift-JIS bytes when they differ.
std::vector<std::string> ReadPathCandidates(const std::string& sjisDir,
                                            const std::string& sjisName);

}  // namespace zelkova
